/*
 * Checks both float-to-half converters and the table back to floats against hand-worked cases and
 * against a second calculation in double arithmetic. HalfValue and ReferenceHalf supply the
 * expected results without touching the lookup tables, so an error in a table cannot hide itself.
 * Fixed cases pin the edges, one loop takes in all 65536 halves, and another strides through the
 * finite floats of both signs. The last test watches the floating-point overflow flag, which is
 * state outside the functions and has to be cleared around each use.
 */
#include "Runtime/Core/Math/Half.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <limits>

namespace
{
    float FloatFromBits(uint32_t bits) { return std::bit_cast<float>(bits); }

    const float kFloatInfinity = std::numeric_limits<float>::infinity();

    // Value of a finite half, computed independently of the tables.
    double HalfValue(uint16_t h)
    {
        // Finite halves only: exponent 31 would come out as an ordinary number. Subnormals count
        // steps of 2^-24; normals add the hidden 1024, so 0x3C00 gives 1024 x 2^(15-25) = 1.
        const int exponent = (h >> 10) & 0x1F;
        const int mantissa = h & 0x3FF;
        const double magnitude = exponent == 0 ? std::ldexp(mantissa, -24) : std::ldexp(1024 + mantissa, exponent - 25);
        return (h & 0x8000) ? -magnitude : magnitude;
    }

    // Half of a finite, non-zero float in double arithmetic: the nearest half
    // (ties away from zero) when rounding, else the one towards zero.
    // Rounding loses the sign below 2^-25; truncation keeps it.
    uint16_t ReferenceHalf(float f, bool rounding)
    {
        const uint16_t sign = std::signbit(f) ? 0x8000 : 0;
        const double magnitude = std::fabs(static_cast<double>(f));
        // Exactly 2^-25 passes this test: it is half a unit, and rounds up to 0x0001.
        if (rounding && magnitude < std::ldexp(1.0, -25))
            return 0;
        int exponent;
        std::frexp(magnitude, &exponent);
        // frexp returns a fraction in [0.5, 1), so exponent - 1 is the power of two below the
        // value. The clamp at -14 gives all subnormals the same 2^-24 spacing. For 65520 the unit
        // is 2^5 and units is 2047.5: rounding makes 2048 x 32 = 65536, an infinity, while
        // truncation makes 2047 x 32 = 65504.
        const int unitExponent = std::max(exponent - 1, -14) - 10;
        const double units = magnitude / std::ldexp(1.0, unitExponent);
        const double quantized = std::ldexp(rounding ? std::floor(units + 0.5) : std::floor(units), unitExponent);
        if (quantized >= 65536.0)
            return sign | 0x7C00;
        // Tested after quantizing, so 1023.5 x 2^-24 rounded up to 2^-14 is encoded as the normal
        // 0x0400.
        if (quantized < std::ldexp(1.0, -14))
            return sign | static_cast<uint16_t>(quantized / std::ldexp(1.0, -24));
        // The exponent is taken again because rounding may have carried the value to the next
        // power of two.
        std::frexp(quantized, &exponent);
        const double mantissa = quantized / std::ldexp(1.0, exponent - 1) - 1.0;
        return sign | static_cast<uint16_t>(((exponent - 1 + 15) << 10) | static_cast<int>(mantissa * 1024.0));
    }
}

TEST(Half, FromFloatRoundsTiesUpAndFloatToHalfTruncates)
{
    struct Case { float value; uint16_t rounded; uint16_t truncated; };
    // The two expected columns differ at ties and for tiny negatives: 65520 lies midway between
    // 65504 and 65536, and -2^-26 keeps its sign only when truncated.
    const Case cases[] = {
        { 1.0f, 0x3C00, 0x3C00 },
        { 65504.0f, 0x7BFF, 0x7BFF },
        { 65520.0f, 0x7C00, 0x7BFF },
        { -65520.0f, 0xFC00, 0xFBFF },
        { std::ldexp(1.0f, -14), 0x0400, 0x0400 },
        { std::ldexp(1.0f, -24), 0x0001, 0x0001 },
        { -std::ldexp(1.0f, -24), 0x8001, 0x8001 },
        { std::ldexp(1.0f, -25), 0x0001, 0x0000 },
        { std::ldexp(1.0f, -26), 0x0000, 0x0000 },
        { -std::ldexp(1.0f, -26), 0x0000, 0x8000 },
        { 1.0f + std::ldexp(1.0f, -11), 0x3C01, 0x3C00 },
        { std::ldexp(1023.5f, -24), 0x0400, 0x03FF },
        { 1e-8f, 0x0000, 0x0000 },
        { -1e-8f, 0x0000, 0x8000 },
        { 1e6f, 0x7C00, 0x7C00 },
        { 0.0f, 0x0000, 0x0000 },
        { -0.0f, 0x0000, 0x8000 },
        { kFloatInfinity, 0x7C00, 0x7C00 },
        { -kFloatInfinity, 0xFC00, 0xFC00 },
        { FloatFromBits(0x7F800001u), 0x7C01, 0x7C01 }, // NaN below the half's mantissa stays NaN
        { FloatFromBits(0xFFC00000u), 0xFE00, 0xFE00 },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(half::FromFloat(c.value), c.rounded) << c.value;
        EXPECT_EQ(HalfConversion::FloatToHalf(c.value), c.truncated) << c.value;
    }
}

TEST(Half, ToFloatGivesExactValues)
{
    struct Case { uint16_t h; uint32_t floatBits; };
    const Case cases[] = {
        { 0x0001, 0x33800000u }, // 2^-24
        { 0x03FF, 0x387FC000u }, // largest denormal
        { 0x3C00, 0x3F800000u },
        { 0x7BFF, 0x477FE000u }, // 65504
        { 0x7C00, 0x7F800000u },
        { 0xFC00, 0xFF800000u },
        { 0x8000, 0x80000000u },
        { 0x7E01, 0x7FC02000u },
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::bit_cast<uint32_t>(half::ToFloat(c.h)), c.floatBits) << std::hex << c.h;
}

TEST(Half, EveryHalfRoundTripsThroughBothConverters)
{
    for (uint32_t i = 0; i < 65536; ++i)
    {
        const uint16_t h = static_cast<uint16_t>(i);
        const float f = half::ToFloat(h);
        // Infinities and NaNs have no HalfValue; the bit comparisons below still cover them.
        if (((h >> 10) & 0x1F) != 0x1F)
        {
            ASSERT_EQ(static_cast<double>(f), HalfValue(h)) << std::hex << i;
        }
        ASSERT_EQ(HalfConversion::FloatToHalf(f), h) << std::hex << i;
        // Negative zero is the one half that FromFloat does not give back.
        ASSERT_EQ(half::FromFloat(f), h == 0x8000 ? 0x0000 : h) << std::hex << i;
    }
}

TEST(Half, ConvertersAgreeWithExactArithmeticAcrossTheFloatRange)
{
    // A stride prime to every power of two visits every exponent with varied
    // mantissas, including the values that round across an exponent.
    for (uint64_t bits = 1; bits < 0x7F800000u; bits += 1021)
    {
        for (uint32_t sign : { 0u, 0x80000000u })
        {
            const float f = FloatFromBits(static_cast<uint32_t>(bits) | sign);
            ASSERT_EQ(half::FromFloat(f), ReferenceHalf(f, true)) << f;
            ASSERT_EQ(HalfConversion::FloatToHalf(f), ReferenceHalf(f, false)) << f;
        }
    }
}

TEST(Half, RoundingOverflowRaisesTheOverflowFlag)
{
    struct Case { float value; bool overflows; };
    const Case cases[] = { { 65504.0f, false }, { 65520.0f, true }, { -1e10f, true } };
    for (const Case& c : cases)
    {
        // The flag is sticky: without this, one overflowing case would make the next appear to
        // overflow too.
        std::feclearexcept(FE_OVERFLOW);
        // The result is dropped, as only the flag matters. 65504 also goes through convert, since
        // its exponent is 30, but it does not round up and must leave the flag clear.
        half::FromFloat(c.value);
        EXPECT_EQ(std::fetestexcept(FE_OVERFLOW) != 0, c.overflows) << c.value;
    }
    std::feclearexcept(FE_OVERFLOW);
}
