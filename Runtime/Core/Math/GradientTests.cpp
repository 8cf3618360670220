/*
 * Tests key storage, evaluation and baking of gradients through the public interface. Small
 * helpers build a gradient from key lists and evaluate a single time, so most tests are tables of
 * cases. Results that pass through blending are compared with a tolerance; stored keys, byte
 * colours and baked times are compared exactly. The baking tests use the gradient's own byte
 * evaluation as the reference for the baked colours.
 */
#include "Runtime/Core/Math/Gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    const ColorRGBAf kRed(1, 0, 0, 1);
    const ColorRGBAf kGreen(0, 1, 0, 1);
    const ColorRGBAf kBlue(0, 0, 1, 1);

    Gradient MakeGradient(std::vector<Gradient::ColorKey> colorKeys, std::vector<Gradient::AlphaKey> alphaKeys, GradientMode mode)
    {
        Gradient gradient;
        // Colours go in before alphas because the repair of a single colour key copies a whole
        // entry, alpha included.
        gradient.SetColorKeys(colorKeys.data(), static_cast<int>(colorKeys.size()));
        gradient.SetAlphaKeys(alphaKeys.data(), static_cast<int>(alphaKeys.size()));
        gradient.SetMode(mode);
        return gradient;
    }

    ColorRGBAf EvaluateAlone(const Gradient& gradient, float time)
    {
        // Filling all lanes with one time makes every lane follow the same segment, so the first
        // lane speaks for all.
        const float times[4] = { time, time, time, time };
        ColorRGBAf colors[4];
        gradient.Evaluate4(times, colors);
        return colors[0];
    }

    void ExpectColorNear(const ColorRGBAf& actual, const ColorRGBAf& expected, const char* what)
    {
        // The tolerance covers time quantization: a key at 0.5 is stored as 32768, so at 0.75 the
        // second of three segments is at 16383.25 / 32767 = 0.49999, not exactly half.
        EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
        EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
        EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
        EXPECT_NEAR(actual.a, expected.a, 1e-4f) << what;
    }
}

TEST(Gradient, SetColorKeysClampsCountsAndTimesAndRepairsSingleKeys)
{
    Gradient single;
    // The alpha of 0.1 must be ignored; entry 0 keeps the default alpha of 1.
    const Gradient::ColorKey one[] = { { ColorRGBAf(0.25f, 0.5f, 0.75f, 0.1f), 0.3f } };
    single.SetColorKeys(one, 1);
    ASSERT_EQ(single.GetNumColorKeys(), 2);
    EXPECT_EQ(single.GetColorTime(0), 0);
    EXPECT_EQ(single.GetColorTime(1), 65535);
    EXPECT_EQ(single.GetKey(1), single.GetKey(0)) << "the whole entry is copied";
    EXPECT_EQ(single.GetKey(0).r, 0.25f);

    Gradient nine;
    Gradient::ColorKey keys[9];
    for (int i = 0; i < 9; ++i)
        keys[i] = { ColorRGBAf(i / 8.0f, 0, 0, 1), i / 8.0f };
    // The surplus key is cut off by position before sorting, so key 7 is the eighth one given,
    // with red 7/8.
    nine.SetColorKeys(keys, 9);
    ASSERT_EQ(nine.GetNumColorKeys(), 8);
    EXPECT_EQ(nine.GetKey(7).r, 7 / 8.0f);

    Gradient clamped;
    // Clamping comes before sorting: 1.5 becomes 65535 and -0.5 becomes 0, which puts blue first.
    const Gradient::ColorKey outside[] = { { kRed, 1.5f }, { kBlue, -0.5f } };
    clamped.SetColorKeys(outside, 2);
    EXPECT_EQ(clamped.GetColorTime(0), 0);
    EXPECT_EQ(clamped.GetColorTime(1), 65535);
    EXPECT_EQ(clamped.GetKey(0).b, 1.0f) << "sorted by time";
}

TEST(Gradient, SortingMovesOnlyTheSortedListsPartOfEachEntry)
{
    Gradient gradient;
    const Gradient::AlphaKey alphas[] = { { 0.1f, 0.0f }, { 0.2f, 0.4f }, { 0.3f, 1.0f } };
    // Alphas are set first so that the colour sort below would be caught if it moved them along
    // with the colours.
    gradient.SetAlphaKeys(alphas, 3);
    // Reversed times with a tie: the tied keys keep their order.
    const Gradient::ColorKey colors[] = { { kRed, 1.0f }, { kGreen, 0.5f }, { kBlue, 0.5f }, { ColorRGBAf(1, 1, 1, 1), 0.25f } };
    gradient.SetColorKeys(colors, 4);
    EXPECT_EQ(gradient.GetKey(0), ColorRGBAf(1, 1, 1, 0.1f));
    EXPECT_EQ(gradient.GetKey(1), ColorRGBAf(0, 1, 0, 0.2f));
    EXPECT_EQ(gradient.GetKey(2), ColorRGBAf(0, 0, 1, 0.3f));
    // Entry 3 has no alpha key. Its alpha is the 0 from construction, because only entries 0 and 1
    // start out white.
    EXPECT_EQ(gradient.GetKey(3), ColorRGBAf(1, 0, 0, 0.0f));
    // 0.25 * 65535 + 0.5 = 16384.25, truncated to 16384.
    EXPECT_EQ(gradient.GetColorTime(0), 16384);
    EXPECT_EQ(gradient.GetColorTime(1), 32768);
    EXPECT_EQ(gradient.GetColorTime(3), 65535);

    const Gradient::AlphaKey reversed[] = { { 0.9f, 0.75f }, { 0.8f, 0.25f } };
    // The opposite direction: sorting alphas must leave the already sorted colours where they are.
    gradient.SetAlphaKeys(reversed, 2);
    EXPECT_EQ(gradient.GetKey(0), ColorRGBAf(1, 1, 1, 0.8f));
    EXPECT_EQ(gradient.GetKey(1), ColorRGBAf(0, 1, 0, 0.9f));
    EXPECT_EQ(gradient.GetAlphaTime(0), 16384);

    const Gradient::AlphaKey one[] = { { 0.5f, 0.5f } };
    // The single alpha lands in entry 0 and the repair copies it to entry 1, where the green
    // colour key must survive.
    gradient.SetAlphaKeys(one, 1);
    EXPECT_EQ(gradient.GetNumAlphaKeys(), 2);
    EXPECT_EQ(gradient.GetKey(1).a, 0.5f);
    EXPECT_EQ(gradient.GetKey(1).g, 1.0f) << "an alpha repair leaves the colour alone";
}

TEST(Gradient, EvaluatesBlendAndFixedModes)
{
    const Gradient blend = MakeGradient({ { kRed, 0.0f }, { kBlue, 1.0f } }, { { 1.0f, 0.0f }, { 0.0f, 1.0f } }, kGradientModeBlend);
    const Gradient fixed = MakeGradient({ { kRed, 0.0f }, { kBlue, 1.0f } }, { { 1.0f, 0.0f }, { 0.0f, 1.0f } }, kGradientModeFixed);
    const Gradient three = MakeGradient({ { kRed, 0.0f }, { kGreen, 0.5f }, { kBlue, 1.0f } }, { { 1.0f, 0.0f }, { 1.0f, 1.0f } }, kGradientModeBlend);
    const Gradient defaults;

    struct Case { const Gradient* gradient; float time; ColorRGBAf expected; const char* what; };
    // In the fixed gradient 1e-6 scales to about 0.066 key steps, already past the first key at 0,
    // so the second key's values apply.
    const Case cases[] = {
        { &blend, 0.5f, ColorRGBAf(0.5f, 0, 0.5f, 0.5f), "blend half way" },
        { &blend, -1.0f, ColorRGBAf(1, 0, 0, 1), "blend before the first key" },
        { &blend, 2.0f, ColorRGBAf(0, 0, 1, 0), "blend after the last key" },
        { &fixed, 0.0f, ColorRGBAf(1, 0, 0, 1), "fixed at 0" },
        { &fixed, 1e-6f, ColorRGBAf(0, 0, 1, 0), "fixed just after 0" },
        { &fixed, 0.5f, ColorRGBAf(0, 0, 1, 0), "fixed half way" },
        { &three, 0.75f, ColorRGBAf(0, 0.5f, 0.5f, 1), "second segment" },
        { &three, std::numeric_limits<float>::quiet_NaN(), ColorRGBAf(1, 0, 0, 1), "NaN takes the first key" },
        { &defaults, 0.3f, ColorRGBAf(1, 1, 1, 1), "default gradient" },
    };
    for (const Case& c : cases)
        ExpectColorNear(EvaluateAlone(*c.gradient, c.time), c.expected, c.what);
}

TEST(Gradient, EachLaneOfEvaluate4EqualsItsTimeAlone)
{
    // Both modes are run because they start the segment loop at different keys and fill lanes by
    // different code.
    for (GradientMode mode : { kGradientModeBlend, kGradientModeFixed })
    {
        const Gradient gradient = MakeGradient(
            { { kRed, 0.1f }, { kGreen, 0.3f }, { ColorRGBAf(0.2f, 0.4f, 0.6f, 1), 0.55f }, { kBlue, 0.8f }, { kRed, 0.9f } },
            { { 0.0f, 0.0f }, { 1.0f, 0.2f }, { 0.3f, 0.6f }, { 0.7f, 1.0f } }, mode);
        // Lanes whose segments lie far apart, in both orders, and out of range.
        const float lanes[][4] = {
            { 0.0f, 0.95f, 0.2f, 0.6f },
            { 1.2f, 0.31f, -0.4f, 0.3f },
            { 0.55f, 0.5500001f, 0.85f, 0.1f },
            { 0.89f, 0.05f, 0.7f, 0.4f },
        };
        for (const auto& times : lanes)
        {
            ColorRGBAf together[4];
            gradient.Evaluate4(times, together);
            // Exact equality is intended: a lane's arithmetic must not depend on which segments
            // the other lanes need or on when they finish.
            for (int lane = 0; lane < 4; ++lane)
                EXPECT_EQ(together[lane], EvaluateAlone(gradient, times[lane])) << "mode " << mode << " t " << times[lane];
        }
    }
}

TEST(Gradient, EvaluateColor32x4ClampsAndClearsNaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The keys themselves are out of range, which key storage allows; only times are clamped
    // there. Red stays NaN through blending, so the byte conversion has to turn it into 0.
    const Gradient gradient = MakeGradient({ { ColorRGBAf(nan, 2.0f, -1.0f, 1), 0.0f }, { ColorRGBAf(nan, 0.5f, 0.2f, 1), 1.0f } },
        { { 1.0f, 0.0f }, { 1.0f, 1.0f } }, kGradientModeBlend);
    const float times[4] = { 0.0f, 0.25f, 0.5f, 1.0f };
    ColorRGBA32 bytes[4];
    gradient.EvaluateColor32x4(times, bytes);
    // At time 0 the first key applies unblended: green 2 clamps to 255 and blue -1 to 0.
    EXPECT_EQ(bytes[0], ColorRGBA32(0, 255, 0, 255));
    EXPECT_EQ(bytes[2], ColorRGBA32(0, 255, 0, 255)); // g 1.25 clamps, b -0.4 clamps
    EXPECT_EQ(bytes[3], ColorRGBA32(0, 128, 51, 255)); // 0.5 * 255 + 0.5 truncates to 128
}

TEST(OptimizedGradient, BuildBakesDistinctKeyTimes)
{
    struct Case
    {
        const char* what;
        Gradient gradient;
        // Includes the closing 1 that baking appends, so two distinct key times give 3. The times
        // listed for a case also cover the padding up to four.
        int keyCount;
        std::vector<float> times;
    };
    // Computed like the shift in the baking code, so that the shifted times can be compared
    // exactly.
    const float step = 1.0f / 65535.0f;
    const Case cases[] = {
        { "default gradient", Gradient(), 3, { 0.0f, 1.0f, 1.0f, 1.0f } },
        { "merged colour and alpha times",
            MakeGradient({ { kRed, 0.0f }, { kBlue, 1.0f } }, { { 1.0f, 0.0f }, { 0.0f, 0.5f } }, kGradientModeBlend), 4,
            { 0.0f, 32768 / 65535.0f, 1.0f, 1.0f } },
        // The time moved into a removed duplicate's place is itself a duplicate.
        { "duplicate moved into place",
            MakeGradient({ { kRed, 0.0f }, { kBlue, 0.5f } }, { { 1.0f, 0.0f }, { 0.0f, 0.0f } }, kGradientModeBlend), 3,
            { 0.0f, 32768 / 65535.0f, 1.0f, 1.0f } },
        { "fixed mode shifts times", MakeGradient({ { kRed, 0.0f }, { kBlue, 1.0f } }, { { 1.0f, 0.0f }, { 1.0f, 1.0f } }, kGradientModeFixed), 3,
            { 0.0f - step, 1.0f - step, 1.0f, 1.0f } },
    };
    for (const Case& c : cases)
    {
        OptimizedGradient optimized;
        optimized.Build(c.gradient);
        EXPECT_EQ(optimized.keyCount, c.keyCount) << c.what;
        for (size_t i = 0; i < c.times.size(); ++i)
        {
            // Exact comparison works because the expected values are formed by the same float
            // divisions and subtractions as the baked ones.
            EXPECT_EQ(optimized.times[i], c.times[i]) << c.what << " time " << i;
            if (i > 0)
            {
                // The inverses of the padding are checked as well. Where neighbouring times are
                // both 1, each side divides by zero and gives infinity, which compares equal to
                // itself.
                EXPECT_EQ(optimized.invDeltaTimes[i], 1.0f / (c.times[i] - c.times[i - 1])) << c.what << " inverse " << i;
            }
            ColorRGBA32 expected[4];
            // The same time in all four lanes gives the direct evaluation to compare with,
            // whichever lane the baking used for this entry.
            const float times[4] = { c.times[i], c.times[i], c.times[i], c.times[i] };
            c.gradient.EvaluateColor32x4(times, expected);
            EXPECT_EQ(optimized.colors[i], expected[0]) << c.what << " colour " << i;
        }
    }
}

TEST(OptimizedGradient, SixteenDistinctTimesEndAtOne)
{
    Gradient::ColorKey colors[8];
    Gradient::AlphaKey alphas[8];
    for (int i = 0; i < 8; ++i)
    {
        // Colour times cover 0 to 7/16 and alpha times 8/16 to 15/16, so no two coincide and all
        // 16 slots are taken.
        colors[i] = { kRed, i / 16.0f };
        alphas[i] = { 1.0f, (i + 8) / 16.0f };
    }
    Gradient gradient;
    gradient.SetColorKeys(colors, 8);
    gradient.SetAlphaKeys(alphas, 8);
    OptimizedGradient optimized;
    optimized.Build(gradient);
    EXPECT_EQ(optimized.keyCount, 16);
    // Entry 14 is the second largest time, 14/16 from alpha key 6, and must be kept. The largest,
    // 15/16, gives up its slot to the closing 1, so the count stays at 16.
    EXPECT_EQ(optimized.times[14], gradient.GetAlphaTime(6) / 65535.0f);
    EXPECT_EQ(optimized.times[15], 1.0f);
}
