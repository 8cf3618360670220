/*
 * Pins the xorshift sequences and the mapping from raw draws to floats, integers and points.
 * RandWithNextDraw feeds a chosen draw into the mappings, SameState tells whether two generators
 * have consumed alike, and the lane and sampler tests replay the same seed in a second generator.
 * The last test reseeds the process-wide generator, which changes the sequence for whatever draws
 * from it afterwards.
 */
#include "Runtime/Core/Math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ctime>
#include <set>

namespace
{
    // A generator whose next Get() returns value: with x = 0 the draw is
    // w ^ (w >> 19), which w = value ^ (value >> 19) inverts.
    Rand RandWithNextDraw(uint32_t value)
    {
        Rand rand;
        rand.x = 0;
        rand.y = 0;
        rand.z = 0;
        // One xor is enough to invert: value >> 19 reaches only the low 13 bits, so w >> 19 equals
        // value >> 19 and cancels it.
        rand.w = value ^ (value >> 19);
        return rand;
    }

    bool SameState(const Rand& a, const Rand& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
}

TEST(Random, SetSeedChainsTheMultiplierAndPinsTheFirstDraws)
{
    // Seed 0 does not leave an all-zero state: with multiplier m the words are 0, then 1, then m +
    // 1, then (m + 1) * m + 1 wrapped to 32 bits.
    Rand zero(0);
    EXPECT_EQ(zero.x, 0u);
    EXPECT_EQ(zero.y, 1u);
    EXPECT_EQ(zero.z, 1812433254u);
    EXPECT_EQ(zero.w, 1900727103u);

    struct Case { uint32_t seed; uint32_t draws[4]; };
    const Case cases[] = {
        { 0, { 0x714ac516u, 0x714ac336u, 0x215638c0u, 0x06621ce6u } },
        { 42, { 0xf3001c1bu, 0xae3578fau, 0x6556926bu, 0x9c365c9bu } },
    };
    for (const Case& c : cases)
    {
        Rand rand;
        rand.SetSeed(c.seed);
        for (uint32_t expected : c.draws)
            EXPECT_EQ(rand.Get(), expected) << "seed " << c.seed;
    }
}

TEST(Random, FloatAndRangeFloatMapTheLow23BitsOntoTheClosedUnitInterval)
{
    // Bits above the low 23 have no effect, so 0xFFFFFFFF gives 1 and 0xFF800000 gives 0.
    // RangeFloat(5, 10) weights its first bound by t, hence 5 when t is 1.
    struct Case { uint32_t draw; float value; float range5To10; };
    const Case cases[] = {
        { 0x007FFFFFu, 1.0f, 5.0f },
        { 0xFFFFFFFFu, 1.0f, 5.0f },
        { 0x00000000u, 0.0f, 10.0f },
        { 0xFF800000u, 0.0f, 10.0f },
        { 0x00400000u, 4194304.0f * (1.0f / 8388607.0f), 0.0f }, // range not checked
    };
    for (const Case& c : cases)
    {
        Rand rand = RandWithNextDraw(c.draw);
        EXPECT_EQ(rand.GetFloat(), c.value) << std::hex << c.draw;
        if (c.range5To10 != 0.0f)
        {
            Rand ranged = RandWithNextDraw(c.draw);
            EXPECT_EQ(ranged.RangeFloat(5.0f, 10.0f), c.range5To10) << std::hex << c.draw;
        }
    }
}

TEST(Random, RangeIntUsesUnsignedSpansAndBothBoundOrders)
{
    // The remainders behind the rows: 23 % 10 = 3; 4294967295 % 10 = 5, so -5 + 5 = 0; 7 % 3 = 1,
    // so 5 - 1 = 4. Between the extreme bounds the span is 2^32 - 1, so the draw 0xFFFFFFFF leaves
    // 0 and returns min.
    struct Case { int32_t min; int32_t max; uint32_t draw; int32_t expected; };
    const Case cases[] = {
        { 0, 10, 23, 3 },
        { -5, 5, 0xFFFFFFFFu, 0 },
        { 5, 2, 7, 4 },
        { INT32_MIN, INT32_MAX, 0xFFFFFFFEu, INT32_MAX - 1 },
        { INT32_MIN, INT32_MAX, 0xFFFFFFFFu, INT32_MIN },
        { INT32_MAX, INT32_MIN, 0xFFFFFFFEu, INT32_MIN + 1 },
    };
    for (const Case& c : cases)
    {
        Rand rand = RandWithNextDraw(c.draw);
        EXPECT_EQ(rand.RangeInt(c.min, c.max), c.expected) << c.min << ", " << c.max;
    }

    Rand rand(7);
    const Rand before = rand;
    EXPECT_EQ(rand.RangeInt(3, 3), 3);
    EXPECT_TRUE(SameState(rand, before)) << "equal bounds must not draw";

    std::set<int32_t> reversed;
    for (int i = 0; i < 1000; ++i)
    {
        EXPECT_EQ(rand.RangeInt(0, 1), 0);
        reversed.insert(rand.RangeInt(5, 2));
        const int32_t wide = rand.RangeInt(INT32_MIN, INT32_MAX);
        EXPECT_LT(wide, INT32_MAX);
    }
    // With the bounds reversed the second one is excluded: 5 minus a remainder of 0 to 2 cannot
    // reach 2.
    EXPECT_EQ(reversed, (std::set<int32_t> { 3, 4, 5 }));
}

TEST(Random, Rand4LanesMatchScalarGeneratorsSpacedBy367)
{
    // Lane 0 starts 256 below 2^32, so adding 367 wraps lane 1 to seed 111.
    const uint32_t seed = 0xFFFFFF00u; // lane seeds wrap around 2^32
    Rand4 rand4(seed);
    Rand lanes[4] = { Rand(seed), Rand(seed + 367u), Rand(seed + 734u), Rand(seed + 1101u) };
    for (int draw = 0; draw < 8; ++draw)
    {
        uint32_t bits[4];
        float floats[4];
        rand4.Get(bits);
        rand4.GetFloat(floats);
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(bits[k], lanes[k].Get()) << "lane " << k;
            EXPECT_EQ(floats[k], lanes[k].GetFloat()) << "lane " << k;
        }
    }
}

TEST(Random, SamplersTakeTheirDrawsInOrder)
{
    for (uint32_t seed = 1; seed < 200; ++seed)
    {
        Rand rand(seed);
        Rand draws(seed);
        // The inside-sphere sampler takes z, angle and radius from draws one to three, the surface
        // sampler z and angle from the first two, and the circle its angle, then its radius.
        const float u1 = draws.GetFloat();
        const float u2 = draws.GetFloat();
        const float u3 = draws.GetFloat();

        const Vector3f inside = RandomPointInsideUnitSphere(rand);
        EXPECT_TRUE(SameState(rand, draws));
        const float radius = Magnitude(inside);
        EXPECT_NEAR(radius, std::cbrt(u3), 1e-5f);
        EXPECT_NEAR(inside.z, (1.0f - 2.0f * u1) * radius, 1e-5f);

        Rand onRand(seed);
        const Vector3f on = RandomPointOnUnitSphere(onRand);
        EXPECT_EQ(on.z, 1.0f - 2.0f * u1);
        EXPECT_NEAR(Magnitude(on), 1.0f, 1e-5f);
        // atan2 returns -pi to pi while the sampler's angle runs from 0 to 2 pi; remainder folds
        // it into the same range.
        EXPECT_NEAR(std::atan2(on.y, on.x), std::remainder((1.0f - u2) * 6.2831855f, 6.2831855f), 1e-4f);

        Rand circleRand(seed);
        const Vector2f circle = RandomPointInsideUnitCircle(circleRand);
        EXPECT_NEAR(std::sqrt(Dot(circle, circle)), std::sqrt(1.0f - u2), 1e-5f);
        EXPECT_NEAR(std::atan2(circle.y, circle.x), std::remainder((1.0f - u1) * 6.2831855f, 6.2831855f), 1e-3f);
    }
}

TEST(Random, InitGlobalRandomSeedsFromTheClock)
{
    // Reading the clock on both sides brackets the seed, which SetSeed stores unchanged in x.
    const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
    InitGlobalRandom();
    const uint32_t after = static_cast<uint32_t>(std::time(nullptr));
    Rand& global = GetGlobalRandom();
    EXPECT_EQ(&global, &GetGlobalRandom());
    EXPECT_GE(global.x, before);
    EXPECT_LE(global.x, after);
    EXPECT_EQ(global.y, global.x * Rand::kSeedMultiplier + 1);
}
