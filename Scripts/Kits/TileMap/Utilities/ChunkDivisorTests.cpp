// The cell reads' division by the chunk sizes: the multiplication gives the
// quotient of a plain division for every divisor class and the numerators
// at its edges, and a tile system's reads follow a change of chunk size.
#include <climits>
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"
#include "Scripts/Kits/TileMap/Utilities/ChunkDivisor.h"

namespace
{
    using namespace TileMapTests;

    TEST(ChunkDivisorTest, GivesThePlainQuotientAcrossDivisorsAndNumerators)
    {
        // 1 (shift 31), powers of two (multiplier 2^31), one past a power
        // of two (the largest error e), the usual chunk sizes, odd primes
        // past 16 bits and the largest divisor. The numerators reach the
        // multiples of d on both sides, the largest int32, and the largest
        // int32 leaving remainder d - 1, where a shift one short fails.
        const int32_t divisors[] = { 1, 2, 3, 4, 5, 7, 30, 32, 33, 100, 1000, 65537, (1 << 30) + 1, 1 << 30, 2147483629, INT32_MAX };
        for (const int32_t d : divisors)
        {
            TileMapKit::ChunkDivisor divisor;
            const int32_t numerators[] = { 0, 1, d - 1, d, d < INT32_MAX ? d + 1 : d, 0, 2 * (d / 2) + 1, 12345, 1 << 20, 999999937, INT32_MAX - 1, INT32_MAX, d - 1,
                static_cast<int32_t>((int64_t{ INT32_MAX } + 1) / d * d - 1) };
            for (const int32_t n : numerators)
            {
                const TileMapKit::ChunkDivision split = divisor.Divide(n, d);
                EXPECT_EQ(n / d, split.quotient) << n << " / " << d;
                EXPECT_EQ(n % d, split.remainder) << n << " % " << d;
            }
        }
    }

    TEST(ChunkDivisorTest, ANewDivisorNeverReusesTheLastMultiplier)
    {
        // Each step's divisor differs from the last, in either direction and
        // to and from 1 and from a damaged size below 1, which reads as
        // quotient 0 and remainder n and leaves the kept multiplier alone;
        // only comparing the divisor gives the new quotient.
        const struct { int32_t n, d, quotient, remainder; } steps[] = {
            { 5, 3, 1, 2 }, { 4, 2, 2, 0 }, { 4, 5, 0, 4 }, { 3, 1, 3, 0 }, { 3, 4, 0, 3 }, { 60, 30, 2, 0 },
            { 7, 0, 0, 7 }, { 61, 30, 2, 1 }, { 9, -4, 0, 9 }, { 61, 32, 1, 29 }, { 61, 32, 1, 29 },
        };
        TileMapKit::ChunkDivisor divisor;
        for (const auto& step : steps)
        {
            const TileMapKit::ChunkDivision split = divisor.Divide(step.n, step.d);
            EXPECT_EQ(step.quotient, split.quotient) << step.n << " / " << step.d;
            EXPECT_EQ(step.remainder, split.remainder) << step.n << " % " << step.d;
        }
    }

    TEST_F(TileMapTest, CellReadsFollowAChangeOfChunkSize)
    {
        Ref<TileSystem> system = MakeSystem(12, 12, 3, 3);
        Ref<RecordingBrush> brush = MakeBrush();
        for (int32_t i = 0; i < 12; ++i)
            brush->Paint(system, i, 11 - i);
        ASSERT_FALSE(system->GetTileOrNull(5, 6).IsNull()) << "read once with chunks of 3";
        // The same cells in chunks of 5 by 2: a division kept for 3 would
        // look in the wrong chunk and slot.
        system->Resize(12, 12, 0, 0, 5, 2, true);
        for (int32_t row = 0; row < 12; ++row)
            for (int32_t column = 0; column < 12; ++column)
                EXPECT_EQ(column == 11 - row, !system->GetTileOrNull(row, column).IsNull()) << row << ", " << column;
    }
}
