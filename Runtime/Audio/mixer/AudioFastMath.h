#pragma once
// The quick base-2 power and logarithm the mixer's units use per sample,
// and the time coefficient built on them: coef(a, n) is the per-sample
// factor that moves a smoothed value by the fraction a in n samples (1 for
// n <= 0).
#include <cmath>
#include <cstdint>
#include <cstring>

namespace AudioFastMath
{
    inline float FastExp2(float x)
    {
        x = x < -127.0f ? -127.0f : x;
        const float i = std::floor(x);
        const float f = x - i;
        return (0.31772992f * f * f + 0.6822701f * f + 1.0f) * std::ldexp(1.0f, int(i));
    }

    // For y > 0.
    inline float FastLog2(float y)
    {
        uint32_t bits;
        std::memcpy(&bits, &y, sizeof(bits));
        const int exponent = int((bits >> 23) & 0xFF) - 127;
        const uint32_t mantissaBits = (bits & 0x007FFFFFu) | 0x3F800000u;
        float mantissa;
        std::memcpy(&mantissa, &mantissaBits, sizeof(mantissa));
        const float m = mantissa - 1.0f;
        return float(exponent) + 1.4379071f * m + m * m * (0.19438113f * m - 0.63228822f);
    }

    inline float coef(float a, float n)
    {
        return n <= 0.0f ? 1.0f : 1.0f - FastExp2(FastLog2(1.0f - a) / n);
    }
}
