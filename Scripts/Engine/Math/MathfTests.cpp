// Mathf: its rounding, clamping, angle and smoothing rules and its epsilon.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Math/ValueTypeTestSupport.h"

namespace
{
    using TarvoEngine::Mathf;

    using TarvoEngine::ValueTypes::kNaN;
    // Also serves as the unlimited maxSpeed in the smoothing tests.
    const float kInfinity = std::numeric_limits<float>::infinity();
    const int32_t kIntMin = std::numeric_limits<int32_t>::min();
    const int32_t kIntMax = std::numeric_limits<int32_t>::max();

    TEST(Mathf, RoundingHalvesToEvenAndIntegerFormsSaturate)
    {
        // Halves alternate between rounding down and up because the even neighbour wins. 2.4999998
        // lies just below a half. 8388609 is above 2^23, where floats have no fraction bits, so it
        // must come back unchanged; adding 0.5 in float first would give 8388610.
        const struct
        {
            float value, rounded;
        } halves[] = { { 0.5f, 0 }, { 1.5f, 2 }, { 2.5f, 2 }, { 3.5f, 4 }, { -0.5f, -0.0f }, { -1.5f, -2 }, { -2.5f, -2 }, { 2.4999998f, 2 }, { 8388609.0f, 8388609.0f } };
        for (const auto& c : halves)
        {
            EXPECT_EQ(c.rounded, Mathf::Round(c.value)) << c.value;
            // Equality treats 0 and -0 as the same, so the sign of the -0.5 case needs its own
            // check.
            EXPECT_EQ(std::signbit(c.rounded), std::signbit(Mathf::Round(c.value))) << c.value;
            EXPECT_EQ(static_cast<int32_t>(c.rounded), Mathf::RoundToInt(c.value)) << c.value;
        }
        EXPECT_EQ(-2, Mathf::RoundToInt(-2.5f));
        EXPECT_EQ(3, Mathf::CeilToInt(2.1f));
        EXPECT_EQ(-3, Mathf::FloorToInt(-2.1f));
        // One table serves all three conversions, because out-of-range values and NaN are settled
        // by the shared float-to-integer step after rounding.
        const struct
        {
            float value;
            int32_t expected;
        } limits[] = { { 1e10f, kIntMax }, { -1e10f, kIntMin }, { kNaN, 0 }, { kInfinity, kIntMax } };
        for (const auto& c : limits)
        {
            EXPECT_EQ(c.expected, Mathf::RoundToInt(c.value)) << c.value;
            EXPECT_EQ(c.expected, Mathf::CeilToInt(c.value)) << c.value;
            EXPECT_EQ(c.expected, Mathf::FloorToInt(c.value)) << c.value;
        }
    }

    TEST(Mathf, ApproximatelyScalesItsToleranceAndFloorsItAtEightEpsilons)
    {
        // The value is the smallest normal float, which shows that the flush-to-zero choice was
        // made. Eight times it is about 9.404e-38, so the table below has 9.4e-38 inside the
        // tolerance and 9.41e-38 outside.
        EXPECT_EQ(1.17549435e-38f, Mathf::GetEpsilon());
        const struct
        {
            float a, b;
            bool expected;
        } cases[] = {
            { 0, 1e-38f, true }, { 0, 9.4e-38f, true }, { 0, 9.41e-38f, false }, { 1000000, 1000000.9f, true },
            { 1, 1.00001f, false }, { 1, 1.0000005f, true }, { -5, 5, false }, { kNaN, kNaN, false },
        };
        for (const auto& c : cases)
        {
            // Both argument orders are tried, since the result must be symmetric. The NaN row is
            // false because a comparison with NaN fails.
            EXPECT_EQ(c.expected, Mathf::Approximately(c.a, c.b)) << c.a << " ~ " << c.b;
            EXPECT_EQ(c.expected, Mathf::Approximately(c.b, c.a)) << c.b << " ~ " << c.a;
        }
    }

    TEST(Mathf, AnglesAndRangesWrapAsScriptsExpect)
    {
        // LerpAngle(350, 10, 3) clamps t to 1 and stays unwrapped at 350 + 20 = 370. PingPong
        // gives 1 for both 3 and 5, once on the way down and once on the way up again.
        // MoveTowards(0.1, 0.3, 5) must return the target's own bits.
        const struct
        {
            const char* name;
            float actual, expected;
        } cases[] = {
            { "Repeat(-1, 360)", Mathf::Repeat(-1, 360), 359 },
            { "Repeat(725, 360)", Mathf::Repeat(725, 360), 5 },
            { "PingPong(3, 2)", Mathf::PingPong(3, 2), 1 },
            { "PingPong(5, 2)", Mathf::PingPong(5, 2), 1 },
            { "DeltaAngle(350, 10)", Mathf::DeltaAngle(350, 10), 20 },
            { "DeltaAngle(10, 350)", Mathf::DeltaAngle(10, 350), -20 },
            { "DeltaAngle(0, 180)", Mathf::DeltaAngle(0, 180), 180 },
            { "LerpAngle(350, 10, 0.5)", Mathf::LerpAngle(350, 10, 0.5f), 360 },
            { "LerpAngle(350, 10, 3)", Mathf::LerpAngle(350, 10, 3), 370 },
            { "Lerp(2, 4, -1)", Mathf::Lerp(2, 4, -1), 2 },
            { "Lerp(2, 4, 0.25)", Mathf::Lerp(2, 4, 0.25f), 2.5f },
            { "InverseLerp(5, 5, 7)", Mathf::InverseLerp(5, 5, 7), 0 },
            { "InverseLerp(0, 10, 15)", Mathf::InverseLerp(0, 10, 15), 1 },
            { "InverseLerp(10, 0, 7.5)", Mathf::InverseLerp(10, 0, 7.5f), 0.25f },
            { "MoveTowards(0, 10, 20)", Mathf::MoveTowards(0, 10, 20), 10 },
            { "MoveTowards(0.1, 0.3, 5)", Mathf::MoveTowards(0.1f, 0.3f, 5), 0.3f },
            { "MoveTowards(10, 0, 3)", Mathf::MoveTowards(10, 0, 3), 7 },
            { "MoveTowards(0, 10, -2)", Mathf::MoveTowards(0, 10, -2), -2 },
            { "Log(8, 2)", Mathf::Log(8, 2), 3 },
            { "Pow(2, 10)", Mathf::Pow(2, 10), 1024 },
        };
        // Compared without a tolerance, so a reordered formula that rounds differently can fail
        // here.
        for (const auto& c : cases)
            EXPECT_EQ(c.expected, c.actual) << c.name;
        // 5 / 0 is infinity, and infinity times the zero length is NaN; PingPong inherits it from
        // Repeat.
        EXPECT_TRUE(std::isnan(Mathf::Repeat(5, 0)));
        EXPECT_TRUE(std::isnan(Mathf::PingPong(5, 0)));
        // The logarithm of base 1 is 0, so no power of it reaches 8; the result is NaN, not
        // infinity.
        EXPECT_TRUE(std::isnan(Mathf::Log(8, 1)));
    }

    TEST(Mathf, ClampMinAndMaxFollowTheirTestOrderWithNaNs)
    {
        // With the limits reversed, 5 is below min and gives 10 before max is looked at. 15 passes
        // the min test, exceeds max and gives 0.
        EXPECT_EQ(10, Mathf::Clamp(5.0f, 10.0f, 0.0f));
        EXPECT_EQ(10, Mathf::Clamp(5, 10, 0));
        EXPECT_EQ(0, Mathf::Clamp(15, 10, 0));
        // Both comparisons with NaN are false, so the value falls through unchanged.
        EXPECT_TRUE(std::isnan(Mathf::Clamp01(kNaN)));
        EXPECT_EQ(1, Mathf::Clamp01(kInfinity));
        EXPECT_EQ(0, Mathf::Clamp01(-0.5f));
        // A NaN operand gives b, on either side.
        EXPECT_EQ(2, Mathf::Min(kNaN, 2.0f));
        EXPECT_TRUE(std::isnan(Mathf::Min(2.0f, kNaN)));
        EXPECT_EQ(2, Mathf::Max(kNaN, 2.0f));
        EXPECT_TRUE(std::isnan(Mathf::Max(2.0f, kNaN)));
        EXPECT_EQ(1, Mathf::Sign(kNaN));
        // -0 is not less than 0, so it counts as positive despite its sign bit.
        EXPECT_EQ(1, Mathf::Sign(-0.0f));
        EXPECT_EQ(-1, Mathf::Sign(-1e-30f));
        // Negating the most negative int wraps round to itself.
        EXPECT_EQ(kIntMin, Mathf::Abs(kIntMin));
        EXPECT_EQ(7, Mathf::Abs(-7));
        EXPECT_FALSE(std::signbit(Mathf::Abs(-0.0f)));
        EXPECT_EQ(-3, Mathf::Min(4, -3));
        EXPECT_EQ(4, Mathf::Max(4, -3));
    }

    TEST(Mathf, SmoothDampNeverPassesTheTarget)
    {
        // smoothTime 0 and below act as 0.0001.
        for (float tiny : { 0.0f, -1.0f })
        {
            // Each call changes its velocity, so the two runs need separate variables with the
            // same start.
            float velocity = 0.5f, reference = 0.5f;
            EXPECT_EQ(Mathf::SmoothDamp(0, 10, reference, 0.0001f, kInfinity, 0.00001f), Mathf::SmoothDamp(0, 10, velocity, tiny, kInfinity, 0.00001f)) << tiny;
            EXPECT_EQ(reference, velocity) << tiny;
        }
        // The step would pass the target: the target, at rest.
        float velocity = 100;
        // Here omega is 20, x is 2 and the decay is 1 / 6.8. The carried term is (100 - 20) * 0.1
        // = 8, so the raw output is 1 + 7 / 6.8, about 2.03, and is pulled back to 1.
        EXPECT_EQ(1, Mathf::SmoothDamp(0, 1, velocity, 0.1f, kInfinity, 0.1f));
        EXPECT_EQ(0, velocity);
        // A step of zero time at the target divides zero by zero.
        velocity = 1;
        // The position stays exactly 5; only the velocity suffers.
        EXPECT_EQ(5, Mathf::SmoothDamp(5, 5, velocity, 0.3f, kInfinity, 0));
        EXPECT_TRUE(std::isnan(velocity));
        // maxSpeed limits how far ahead the goal may be: as if it were 2 away.
        float limited = 0, near = 0;
        // maxSpeed 2 times smoothTime 1 caps the distance at 2, so both the position and the
        // velocity match a goal of 2.
        const float step = Mathf::SmoothDamp(0, 100, limited, 1, 2, 0.1f);
        EXPECT_EQ(Mathf::SmoothDamp(0, 2, near, 1, kInfinity, 0.1f), step);
        EXPECT_GT(step, 0);
        EXPECT_EQ(near, limited);
        // SmoothDampAngle goes the short way round, up through 360.
        float angular = 0;
        // Heading for 10 directly would turn downwards; aiming at 370 makes both the angle and its
        // velocity rise.
        const float turned = Mathf::SmoothDampAngle(350, 10, angular, 0.5f, kInfinity, 0.1f);
        EXPECT_GT(turned, 350);
        EXPECT_LT(turned, 370);
        EXPECT_GT(angular, 0);
    }

    TEST(Mathf, PowerOfTwoTestsGoThroughTheirInternalCalls)
    {
        // 1073741825 is 2^30 + 1. The next power is 2^31, whose bits read as a signed int are the
        // minimum.
        const struct
        {
            int32_t value, next;
        } cases[] = { { 0, 0 }, { 1, 1 }, { 5, 8 }, { 64, 64 }, { -3, 0 }, { 1073741825, kIntMin } };
        for (const auto& c : cases)
            EXPECT_EQ(c.next, Mathf::NextPowerOfTwo(c.value)) << c.value;
        EXPECT_TRUE(Mathf::IsPowerOfTwo(0));
        // The minimum int has a single bit set, so it passes when judged by its bits.
        EXPECT_TRUE(Mathf::IsPowerOfTwo(kIntMin));
        EXPECT_TRUE(Mathf::IsPowerOfTwo(1024));
        EXPECT_FALSE(Mathf::IsPowerOfTwo(6));
    }
}
