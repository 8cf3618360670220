#pragma once

// Scalar constants and helpers shared by the math value types.

// Pi and two pi as the float literals the math routines are defined with.
constexpr float kPI = 3.1415927f;
constexpr float kTwoPI = 6.2831855f;

// Degrees to radians by the same steps the projection setup uses.
constexpr float Deg2Rad(float degrees)
{
    return degrees / 360.0f * 2.0f * kPI;
}

inline bool CompareApproximately(float a, float b, float epsilon)
{
    const float difference = a - b;
    return (difference < 0.0f ? -difference : difference) <= epsilon;
}
