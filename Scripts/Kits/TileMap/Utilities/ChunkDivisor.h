#pragma once
// Division of a cell's row or column by a chunk size, for the cell reads,
// which divide twice per call.
//
// One multiplication and one shift stand in for a hardware division, which
// costs several times the rest of the read. Every read divides the same way,
// whatever cell the last read asked for: remembering the last quotient's
// span of numerators would save the multiplication, but a walk leaves the
// span at every chunk edge, and the mispredicted branch there and the span
// written anew cost more than the multiplication.
//
// For 2^(l-1) < d <= 2^l (l = 0 for d = 1) and s = 31 + l, the multiplier
// m = 2^s / d rounded up is below 2^32, so n * m fits 64 bits for every
// n below 2^31. It gives floor(n * m / 2^s) = floor(n / d) exactly: with
// m * d = 2^s + e, e < d, and n = q * d + r, n * m / 2^s is
// q + (r + n * e / 2^s) / d, and n * e < 2^31 * 2^l = 2^s keeps the
// fraction below 1. A 64-bit product and a shift, not the high word of a
// 128-bit product: inlined into a reader's loop, that one turned the loop's
// counter into a two-word one.
//
// The divisor the multiplier was made for is kept beside it; a divisor that
// differs is taken afresh, so a reader passing the current chunk size sees
// every resize and every loaded size without those paths knowing about it.
#include <cstdint>

namespace TileMapKit
{
    // Wide, as the readers index arrays with them: kept narrow, each index
    // made from them took one more instruction to widen.
    struct ChunkDivision
    {
        int64_t quotient;
        int64_t remainder;
    };

    struct ChunkDivisor
    {
        // n / d and n % d, for 0 <= n. A divisor below 1, which only damaged
        // data holds, gives quotient 0 and remainder n; the readers' index
        // checks then judge the cell.
        ChunkDivision Divide(int32_t n, int32_t d)
        {
            if (__builtin_expect(d == divisor, 1))
                return Apply(n, d);
            return DivideAfresh(n, d);
        }

    private:
        ChunkDivision Apply(int32_t n, int32_t d) const
        {
            const int64_t quotient = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(n)) * multiplier) >> shift);
            return { quotient, n - quotient * d };
        }

        // Out of line: it runs once per size change, and inlined into a
        // reader's loop it only lengthens the loop.
        [[gnu::noinline]] ChunkDivision DivideAfresh(int32_t n, int32_t d)
        {
            if (d < 1)
                return { 0, n };
            const uint32_t l = d == 1 ? 0 : 32 - static_cast<uint32_t>(__builtin_clz(static_cast<uint32_t>(d) - 1));
            divisor = d;
            shift = 31 + l;
            multiplier = ((uint64_t{ 1 } << shift) + static_cast<uint32_t>(d) - 1) / static_cast<uint32_t>(d);
            return Apply(n, d);
        }

        // Divisor 0 with multiplier 0 gives quotient 0 and remainder n, as
        // a divisor below 1 asks; no other divisor below 1 is kept.
        int32_t divisor = 0;
        uint32_t shift = 0;
        uint64_t multiplier = 0;
    };
}
