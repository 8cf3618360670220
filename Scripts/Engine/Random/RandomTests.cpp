// Random from a fixed generator state: the integer and float range rules and
// the order in which the sphere and circle points take their draws.
#include <gtest/gtest.h>
#include <cmath>
#include <initializer_list>
#include <limits>
#include "Runtime/Core/Math/Random.h"
#include "Scripts/Engine/Random/Random.h"

namespace
{
    using TarvoEngine::Random;

    const int32_t kRandomIntMin = std::numeric_limits<int32_t>::min();
    const int32_t kRandomIntMax = std::numeric_limits<int32_t>::max();

    // A generator whose next draws are exactly these words (at most three):
    // draw k mixes word k of x, y, z into the previous draw, so each of those
    // words is solved for in turn, starting from w = 0.
    Rand GeneratorDrawing(std::initializer_list<uint32_t> draws)
    {
        Rand generator;
        uint32_t* words[] = { &generator.x, &generator.y, &generator.z };
        generator.x = generator.y = generator.z = generator.w = 0;
        uint32_t previous = 0;
        int k = 0;
        for (uint32_t draw : draws)
        {
            // draw = previous ^ (previous >> 19) ^ t ^ (t >> 8), t = s ^ (s << 11).
            const uint32_t mixed = draw ^ previous ^ (previous >> 19);
            const uint32_t t = mixed ^ (mixed >> 8) ^ (mixed >> 16) ^ (mixed >> 24);
            *words[k++] = t ^ (t << 11) ^ (t << 22);
            previous = draw;
        }
        return generator;
    }

    bool SameState(const Rand& a, const Rand& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

    class RandomTest : public ::testing::Test
    {
    protected:
        void Use(std::initializer_list<uint32_t> draws) { GetGlobalRandom() = GeneratorDrawing(draws); }
        void TearDown() override { GetGlobalRandom() = m_Saved; }

    private:
        Rand m_Saved = GetGlobalRandom();
    };

    TEST_F(RandomTest, TheStateBuilderYieldsTheRequestedDraws)
    {
        Rand generator = GeneratorDrawing({ 0x12345678u, 0xFFFFFFFFu, 7u });
        EXPECT_EQ(0x12345678u, generator.Get());
        EXPECT_EQ(0xFFFFFFFFu, generator.Get());
        EXPECT_EQ(7u, generator.Get());
    }

    TEST_F(RandomTest, IntegerRangesExcludeTheSecondBound)
    {
        const struct
        {
            int32_t min, max;
            uint32_t draw;
            int32_t expected;
        } cases[] = {
            { 0, 10, 10, 0 },
            { 0, 10, 19, 9 },
            { 0, 10, 0xFFFFFFFFu, 5 },
            { 10, 0, 9, 1 },
            { 10, 0, 10, 10 },
            { -3, 3, 5, 2 },
            // The span 4294967295 does not fit an int: the maximum is never drawn.
            { kRandomIntMin, kRandomIntMax, 0xFFFFFFFEu, kRandomIntMax - 1 },
            { kRandomIntMin, kRandomIntMax, 0xFFFFFFFFu, kRandomIntMin },
            { kRandomIntMax, kRandomIntMin, 0xFFFFFFFEu, kRandomIntMin + 1 },
        };
        for (const auto& c : cases)
        {
            Use({ c.draw });
            EXPECT_EQ(c.expected, Random::Range(c.min, c.max)) << c.min << ".." << c.max << " draw " << c.draw;
        }
    }

    TEST_F(RandomTest, EqualIntegerBoundsGiveTheBoundWithoutADraw)
    {
        Use({ 3 });
        const Rand before = GetGlobalRandom();
        EXPECT_EQ(5, Random::Range(5, 5));
        EXPECT_TRUE(SameState(before, GetGlobalRandom()));
        EXPECT_EQ(3, Random::Range(0, 10)) << "the next call still gets the first draw";
    }

    TEST_F(RandomTest, FloatsComeFromTheLow23BitsAndReachBothBounds)
    {
        const struct
        {
            uint32_t draw;
            float value, upward, downward; // Range(2, 7) and Range(7, 2)
        } cases[] = {
            { 0x007FFFFFu, 1.0f, 2.0f, 7.0f },
            { 0xFFFFFFFFu, 1.0f, 2.0f, 7.0f },
            { 0x00000000u, 0.0f, 7.0f, 2.0f },
            { 0xFF800000u, 0.0f, 7.0f, 2.0f },
        };
        for (const auto& c : cases)
        {
            Use({ c.draw });
            EXPECT_EQ(c.value, Random::get_value()) << std::hex << c.draw;
            Use({ c.draw });
            EXPECT_EQ(c.upward, Random::Range(2.0f, 7.0f)) << std::hex << c.draw;
            Use({ c.draw });
            EXPECT_EQ(c.downward, Random::Range(7.0f, 2.0f)) << std::hex << c.draw;
        }
    }

    // A draw whose z, (1 - t) - t, is not 1 - 2t in single precision.
    uint32_t DrawWhereTheTwoZFormsDiffer()
    {
        for (uint32_t bits = 1; bits < 0x7FFFFFu; ++bits)
        {
            const float t = Rand::ToFloat(bits);
            if ((1.0f - t) - t != 1.0f - 2.0f * t)
                return bits;
        }
        return 0;
    }

    TEST_F(RandomTest, SpherePointsTakeZFromTheFirstDrawAndTheAngleFromTheSecond)
    {
        const uint32_t half = 0x3FFFFFu; // t just under 0.5
        const uint32_t differing = DrawWhereTheTwoZFormsDiffer();
        ASSERT_NE(0u, differing);
        const float t = Rand::ToFloat(differing);

        // The first draw is t = 0: z = 1 and no angle matters.
        Use({ 0, half });
        EXPECT_EQ(TarvoEngine::Vector3(0, 0, 1), Random::get_onUnitSphere());
        Use({ differing, half });
        EXPECT_EQ((1.0f - t) - t, Random::get_onUnitSphere().z);

        // The second draw is t = 1: the angle is 0, so y is 0 and x is s.
        Use({ differing, 0x7FFFFFu });
        const TarvoEngine::Vector3 onSphere = Random::get_onUnitSphere();
        const float z = (1.0f - t) - t;
        EXPECT_EQ(std::sqrt(1.0f - z * z), onSphere.x);
        EXPECT_EQ(0.0f, onSphere.y);

        // Inside: the third draw is the radius, its cube root.
        Use({ 0, half, differing });
        const TarvoEngine::Vector3 inside = Random::get_insideUnitSphere();
        EXPECT_EQ(0.0f, inside.x);
        EXPECT_EQ(0.0f, inside.y);
        EXPECT_EQ(std::pow(t, 0.33333334f), inside.z);
    }

    TEST_F(RandomTest, CirclePointsTakeTheAngleFromTheFirstDrawAndTheRadiusFromTheSecond)
    {
        const uint32_t quarter = 0x1FFFFFu;
        // The first draw is t = 1: the angle is 0 and the point lies on +x.
        Use({ 0x7FFFFFu, quarter });
        const TarvoEngine::Vector2 onAxis = Random::get_unitCirclePoint();
        EXPECT_EQ(std::sqrt(1.0f - Rand::ToFloat(quarter)), onAxis.x);
        EXPECT_EQ(0.0f, onAxis.y);
        // The second draw is t = 1: the radius is 0.
        Use({ quarter, 0x7FFFFFu });
        EXPECT_EQ(TarvoEngine::Vector2(0, 0), Random::get_unitCirclePoint());
    }
}
