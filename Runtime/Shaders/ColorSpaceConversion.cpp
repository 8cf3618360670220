/*
 * Converts single colour components with piecewise curves: linear near zero, an offset power curve
 * up to 1 and a plain power above. Negative input differs by direction, staying negative towards
 * linear but becoming 0 towards gamma.
 */
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include <cmath>
#include <cstring>

namespace
{
float FloatFromBits(unsigned bits)
{
    // Copying the bytes avoids the undefined behaviour of a pointer cast.
    float value;
    memcpy(&value, &bits, sizeof(value));
    return value;
}

// The read-back exponents, bit for bit.
const float kInverse2Point4 = FloatFromBits(0x3ED55556u);
const float kInverse2Point2 = FloatFromBits(0x3EE8BA2Fu);
}

float GammaToLinearSpace(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return powf((value + 0.055f) / 1.055f, 2.4f);
    if (value == 1.0f)
        return 1.0f;
    return powf(value, 2.2f);
}

float LinearToGammaSpace(float value)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    if (value < 1.0f)
        return powf(value, kInverse2Point4) * 1.055f - 0.055f;
    if (value == 1.0f)
        return 1.0f;
    return powf(value, kInverse2Point2);
}
