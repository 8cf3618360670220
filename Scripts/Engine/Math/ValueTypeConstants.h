#pragma once
// The thresholds and factors the math value types share, as the float
// values their formulas use.
namespace TarvoEngine::ValueTypes
{
    // Squared distance under which two vectors compare equal: (1e-5)².
    constexpr float kEqualityTolerance = 9.99999944e-11f;
    // Length at or below which a vector normalises to zero.
    constexpr float kNormalizationCutoff = 9.99999975e-06f;
    constexpr float kRadiansToDegrees = 57.2957802f;
    constexpr float kDegreesToRadians = 0.0174532924f;
}
