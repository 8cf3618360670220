/*
 * Compares whole packed words with ones assembled field by field, covering clamping, the rounding
 * carry and the lowest exponent.
 */
#include <gtest/gtest.h>
#include <limits>
#include "Runtime/Core/Math/SharedExponentColor.h"

namespace
{
uint32_t MakeRGB9E5Word(uint32_t r, uint32_t g, uint32_t b, uint32_t exponentField)
{
    return r | (g << 9) | (b << 18) | (exponentField << 27);
}
}

TEST(PackRGB9E5, PacksMantissasAndTheSharedExponent)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        float r, g, b;
        uint32_t expected;
    };
    // For 1 the exponent is 0 and the scale 2^-8, hence mantissa 256 and field 0 + 16. The value
    // 1e-10 is held at the smallest scale, 2^-24, where it rounds to 0.
    const Case cases[] = {
        {"black", 0, 0, 0, 0},
        {"unit red", 1, 0, 0, MakeRGB9E5Word(256, 0, 0, 16)},
        {"mixed", 1, 0.5f, 0.25f, MakeRGB9E5Word(256, 128, 64, 16)},
        {"negative and NaN", -3, nan, 2, MakeRGB9E5Word(0, 0, 256, 17)},
        {"above the largest value", 1e9f, 65408, inf, MakeRGB9E5Word(511, 511, 511, 31)},
        {"rounding to 512 raises the exponent", 511.9f, 0, 0, MakeRGB9E5Word(256, 0, 0, 25)},
        {"below the smallest exponent", 1e-10f, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PackRGB9E5(c.r, c.g, c.b), c.expected);
    }
}
