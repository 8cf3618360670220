#include "Runtime/Core/Math/Half.h"

namespace
{
    constexpr std::array<uint32_t, 65536> BuildToFloatTable()
    {
        std::array<uint32_t, 65536> table {};
        for (uint32_t h = 0; h < 65536; ++h)
        {
            const uint32_t sign = (h & 0x8000) << 16;
            uint32_t exponent = (h >> 10) & 0x1F;
            uint32_t mantissa = h & 0x3FF;
            if (exponent == 0 && mantissa == 0)
            {
                table[h] = sign;
                continue;
            }
            if (exponent == 0)
            {
                // Denormal: normalise, so the float holds the exact value.
                exponent = 113;
                while ((mantissa & 0x400) == 0)
                {
                    mantissa <<= 1;
                    --exponent;
                }
                mantissa &= 0x3FF;
            }
            else if (exponent == 31)
                exponent = 255;
            else
                exponent += 112;
            table[h] = sign | (exponent << 23) | (mantissa << 13);
        }
        return table;
    }

    constexpr std::array<uint16_t, 512> BuildExponentTable()
    {
        // Exponents 1-29 only: values of exponent 30 may round up past the
        // largest half and must take convert, which reports the overflow.
        std::array<uint16_t, 512> table {};
        for (int i = 0; i < 256; ++i)
        {
            const int e = i - 112;
            if (e >= 1 && e <= 29)
            {
                table[i] = static_cast<uint16_t>(e << 10);
                table[i + 256] = static_cast<uint16_t>((e << 10) | 0x8000);
            }
        }
        return table;
    }

    struct TruncatingTables
    {
        std::array<uint16_t, 256> base {};
        std::array<uint8_t, 256> shift {};
    };

    constexpr TruncatingTables BuildTruncatingTables()
    {
        TruncatingTables tables;
        for (int i = 0; i < 256; ++i)
        {
            const int e = i - 127;
            uint16_t base;
            int shift;
            if (e < -24)
            {
                base = 0x0000;
                shift = 24;
            }
            else if (e < -14)
            {
                base = static_cast<uint16_t>(0x0400 >> (-e - 14));
                shift = -e - 1;
            }
            else if (e <= 15)
            {
                base = static_cast<uint16_t>((e + 15) << 10);
                shift = 13;
            }
            else if (e < 128)
            {
                base = 0x7C00;
                shift = 24;
            }
            else
            {
                base = 0x7C00;
                shift = 13;
            }
            tables.base[i] = base;
            tables.shift[i] = static_cast<uint8_t>(shift);
        }
        return tables;
    }

    constexpr TruncatingTables kTruncatingTables = BuildTruncatingTables();

    // A float multiplication that overflows, so the hardware overflow flag is
    // raised as for any float arithmetic overflowing to infinity. The operands
    // are volatile so the compiler cannot fold it away.
    void RaiseOverflowFlag()
    {
        volatile float f = 1e10f;
        for (int i = 0; i < 10; ++i)
            f = f * f;
    }
}

constinit const std::array<uint32_t, 65536> half::kToFloatTable = BuildToFloatTable();
constinit const std::array<uint16_t, 512> half::kExponentTable = BuildExponentTable();
constinit const std::array<uint16_t, 256> HalfConversion::kBaseTable = kTruncatingTables.base;
constinit const std::array<uint8_t, 256> HalfConversion::kShiftTable = kTruncatingTables.shift;

uint16_t half::convert(uint32_t bits)
{
    const uint32_t sign = (bits >> 16) & 0x8000;
    int exponent = static_cast<int>((bits >> 23) & 0xFF) - 112;
    uint32_t mantissa = bits & 0x7FFFFF;

    if (exponent <= 0)
    {
        // Below 2^-25 even rounding cannot reach the smallest denormal; the
        // sign is not kept.
        if (exponent < -10)
            return 0;
        // Denormal half: restore the hidden bit and shift it into place,
        // rounding on the highest dropped bit. A carry gives the smallest
        // normal half.
        mantissa = (mantissa | 0x800000) >> (1 - exponent);
        if (mantissa & 0x1000)
            mantissa += 0x2000;
        return static_cast<uint16_t>(sign | (mantissa >> 13));
    }

    if (exponent == 0xFF - 112)
    {
        if (mantissa == 0)
            return static_cast<uint16_t>(sign | 0x7C00);
        // Keep a NaN a NaN even when its top mantissa bits are zero.
        mantissa >>= 13;
        return static_cast<uint16_t>(sign | 0x7C00 | mantissa | (mantissa == 0));
    }

    if (mantissa & 0x1000)
    {
        mantissa += 0x2000;
        if (mantissa & 0x800000)
        {
            mantissa = 0;
            exponent += 1;
        }
    }
    if (exponent >= 31)
    {
        RaiseOverflowFlag();
        return static_cast<uint16_t>(sign | 0x7C00);
    }
    return static_cast<uint16_t>(sign | (static_cast<uint32_t>(exponent) << 10) | (mantissa >> 13));
}
