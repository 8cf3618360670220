#pragma once

// Conversions between 32-bit floats and 16-bit IEEE 754 half floats (1 sign
// bit, 5 exponent bits with bias 15, 10 mantissa bits). Two float-to-half
// converters exist side by side and differ in rounding: HalfConversion
// truncates, half rounds (ties up). All tables are built at compile time, so
// every conversion works from the first instruction of the process on, on
// any thread.

#include <array>
#include <bit>
#include <cstdint>

namespace half
{
    // Float bit pattern of every half value.
    extern const std::array<uint32_t, 65536> kToFloatTable;
    // Indexed by the float's sign and exponent (bits 23-31): the half's sign
    // and exponent bits when every value with that exponent (after rounding,
    // but for the top two exponents) is a normal half; 0 where convert must
    // decide.
    extern const std::array<uint16_t, 512> kExponentTable;

    inline float ToFloat(uint16_t h)
    {
        return std::bit_cast<float>(kToFloatTable[h]);
    }

    // The slow path of FromFloat, for float bits whose exponent the table
    // leaves to it: denormal and tiny results, overflow, infinities and NaNs.
    // An overflow to infinity raises the floating-point overflow flag.
    uint16_t convert(uint32_t bits);

    // Rounds to the nearest half, ties away from zero. Both zeros give 0x0000.
    inline uint16_t FromFloat(float f)
    {
        if (f == 0.0f)
            return 0;
        const uint32_t bits = std::bit_cast<uint32_t>(f);
        const uint32_t exponent = kExponentTable[bits >> 23];
        if (exponent != 0)
        {
            // A mantissa that rounds past its top carries into the exponent:
            // the next power of two.
            return static_cast<uint16_t>(exponent + (((bits & 0x7FFFFF) + 0x1000) >> 13));
        }
        return convert(bits);
    }
}

namespace HalfConversion
{
    // Indexed by the float's biased exponent: the half's exponent bits (or a
    // denormal's leading bit) and the right shift applied to the 23-bit
    // mantissa.
    extern const std::array<uint16_t, 256> kBaseTable;
    extern const std::array<uint8_t, 256> kShiftTable;

    // Truncates towards zero; out-of-range magnitudes give infinity, tiny ones
    // a zero of the input's sign.
    inline uint16_t FloatToHalf(float f)
    {
        const uint32_t bits = std::bit_cast<uint32_t>(f);
        const uint32_t exponent = (bits >> 23) & 0xFF;
        const uint32_t mantissa = bits & 0x7FFFFF;
        uint32_t h = ((bits >> 16) & 0x8000) | kBaseTable[exponent] | (mantissa >> kShiftTable[exponent]);
        // A NaN whose top ten mantissa bits are zero would read as infinity.
        h |= static_cast<uint32_t>(exponent == 0xFF && mantissa != 0 && (h & 0x3FF) == 0);
        return static_cast<uint16_t>(h);
    }
}
