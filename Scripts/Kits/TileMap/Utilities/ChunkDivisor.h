#pragma once
// Division of a cell's row or column by a chunk size, for the cell reads,
// which divide twice per call.
//
// Reads mostly walk a map in rows or columns, so most cells fall in the
// span of numerators that gave the last quotient: that quotient and the
// offset into its span come back after one subtraction and two compares.
// A divisor differing from the one the span was made with always divides
// afresh, so a reader passing the current chunk size sees every resize and
// every loaded size without those paths knowing about it.
//
// Afresh, one multiplication stands in for a hardware division, which
// costs several times the rest of the read. For a divisor d from 2 up,
// M = 2^64 / d rounded up gives floor(M * n / 2^64) = floor(n / d) exactly
// for every 32-bit n: the rounding of M adds less than 2^-32 to n / d, less
// than the 1 / d between n / d and the next integer. A divisor of 1 has no
// 64-bit M and gives n.
#include <cstdint>

namespace TileMapKit
{
    struct ChunkDivisor
    {
        // n / d, with n % d in remainder, for 0 <= n and 1 <= d.
        int32_t Divide(int32_t n, int32_t d, int32_t& remainder)
        {
            const uint32_t offset = static_cast<uint32_t>(n) - spanStart;
            if (__builtin_expect(d == divisor && offset < static_cast<uint32_t>(d), 1))
            {
                remainder = static_cast<int32_t>(offset);
                return quotient;
            }
            DivideAfresh(n, d);
            remainder = static_cast<int32_t>(static_cast<uint32_t>(n) - spanStart);
            return quotient;
        }

    private:
        // Out of line, and writing only the span: inlined into a reader's
        // loop, its 128-bit product turned the loop's counter into a
        // two-word one, and an out-of-line remainder by address sent the
        // reader's locals to memory.
        [[gnu::noinline]] void DivideAfresh(int32_t n, int32_t d)
        {
            if (d != divisor)
            {
                divisor = d;
                multiplier = d > 1 ? UINT64_MAX / static_cast<uint32_t>(d) + 1 : 0;
            }
            quotient = d == 1 ? n : static_cast<int32_t>((static_cast<unsigned __int128>(multiplier) * static_cast<uint32_t>(n)) >> 64);
            spanStart = static_cast<uint32_t>(quotient) * static_cast<uint32_t>(d);
        }

        // No divisor is 0: the first division is made afresh.
        int32_t divisor = 0;
        uint64_t multiplier = 0;
        int32_t quotient = 0;
        uint32_t spanStart = 0;
    };
}
