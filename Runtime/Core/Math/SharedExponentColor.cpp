/*
 * Clamps the three channels, takes one power-of-two scale from the largest and rounds each channel
 * to nine bits at that scale, so a small channel beside a large one loses precision.
 */
#include "Runtime/Core/Math/SharedExponentColor.h"
#include <algorithm>
#include <bit>
#include <cmath>

// 511 * 128: a full mantissa at the top exponent.
static const float kRGB9E5MaxValue = 65408.0f;

static float ClampRGB9E5Component(float value)
{
    // Written so that NaN fails the comparison and becomes 0.
    if (!(value > 0.0f))
        return 0.0f;
    return std::min(value, kRGB9E5MaxValue);
}

uint32_t PackRGB9E5(float r, float g, float b)
{
    const float red = ClampRGB9E5Component(r);
    const float green = ClampRGB9E5Component(g);
    const float blue = ClampRGB9E5Component(b);
    const float largest = std::max(red, std::max(green, blue));
    const int32_t floatExponent = static_cast<int32_t>((std::bit_cast<uint32_t>(largest) >> 23) & 0xFF) - 127;
    int32_t exponent = std::max(floatExponent, -16);
    float scale = std::ldexp(1.0f, exponent - 8);
    // 511.9 has exponent 8 and scale 1 and would round to 512, which needs ten bits. Doubling the
    // scale makes it 256 with exponent field 25.
    if (std::floor(largest / scale + 0.5f) == 512.0f)
    {
        scale *= 2.0f;
        ++exponent;
    }
    const uint32_t redBits = static_cast<uint32_t>(std::floor(red / scale + 0.5f));
    const uint32_t greenBits = static_cast<uint32_t>(std::floor(green / scale + 0.5f));
    const uint32_t blueBits = static_cast<uint32_t>(std::floor(blue / scale + 0.5f));
    return redBits | (greenBits << 9) | (blueBits << 18) | (static_cast<uint32_t>(exponent + 16) << 27);
}
