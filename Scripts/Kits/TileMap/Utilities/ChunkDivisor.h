#pragma once
// Division of a cell's row or column by a chunk size with one multiplication
// instead of a hardware division: the cell reads divide twice per call, and
// a hardware division costs several times the rest of the read. For a
// divisor d from 2 up, M = 2^64 / d rounded up gives floor(M * n / 2^64) =
// floor(n / d) exactly for every 32-bit n: the rounding of M adds less than
// 2^-32 to n / d, less than the 1 / d between n / d and the next integer. A
// divisor of 1 has no 64-bit M and returns n.
//
// The divisor it was made for is kept beside M, so a reader that refreshes
// it when the size differs sees every resize and every loaded size without
// those paths knowing about it.
#include <cstdint>

namespace TileMapKit
{
    struct ChunkDivisor
    {
        // Makes M for d when d is not the divisor already held.
        void Follow(int32_t d)
        {
            if (d == divisor)
                return;
            divisor = d;
            multiplier = d > 1 ? UINT64_MAX / static_cast<uint32_t>(d) + 1 : 0;
        }
        // n / divisor for 0 <= n and a divisor of at least 1.
        int32_t Divide(int32_t n) const
        {
            if (divisor == 1)
                return n;
            return static_cast<int32_t>((static_cast<unsigned __int128>(multiplier) * static_cast<uint32_t>(n)) >> 64);
        }

        int32_t divisor = 0;
        uint64_t multiplier = 0;
    };
}
