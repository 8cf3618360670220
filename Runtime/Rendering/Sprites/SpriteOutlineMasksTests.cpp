#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Utilities/CpuFeatures.h"
#include "Runtime/Rendering/Sprites/SpriteOutlineMasks.h"

namespace
{
uint32_t NextMaskTestRandom(uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// A width x height mask with about one bit in oneIn set (none for 0).
void FillRandomMask(SpriteBitRows& mask, int32_t width, int32_t height, uint32_t oneIn, uint32_t& seed)
{
    ASSERT_TRUE(mask.Resize(width, height));
    for (int32_t y = 0; y < height; ++y)
        for (size_t k = 0; k < mask.Stride(); ++k)
            mask.Row(y)[k] = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (oneIn != 0 && NextMaskTestRandom(seed) % oneIn == 0)
                mask.ToggleSpan(y, x, x + 1);
}

// The bits past each row's width are clear.
int32_t CountBitsPastWidth(const SpriteBitRows& mask)
{
    const int32_t used = mask.Width() & 63;
    int32_t wrong = 0;
    for (int32_t y = 0; y < mask.Height() && used != 0; ++y)
        wrong += (mask.Row(y)[mask.Stride() - 1] >> used) != 0 ? 1 : 0;
    return wrong;
}
}

// The widest alpha test (AVX2 where the CPU has it) and the baseline one
// set exactly the pixels whose alpha is above 0: rows of whole words, rows
// with a tail and rows shorter than a word, colour bytes that are set where
// alpha is 0 and alphas on both sides of the sign bit.
TEST(SpriteOutlineMasks, EveryAlphaTestPathSetsThePixelsWithAlpha)
{
    const struct
    {
        int32_t width, height;
    } sizes[] = { { 1, 1 }, { 31, 2 }, { 32, 3 }, { 64, 1 }, { 65, 2 }, { 96, 3 }, { 127, 2 }, { 128, 4 }, { 200, 3 } };
    const uint8_t alphas[] = { 0, 0, 0, 1, 127, 128, 255 };
    uint32_t seed = 7;
    auto next = [&seed] { return NextMaskTestRandom(seed); };
    // Without AVX2 the widest path falls back to the baseline: that is run
    // and checked, but the test reports itself skipped for the AVX2 code.
    const bool widestRuns = CpuHasAvx2();
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        std::vector<ColorRGBA32> pixels(size_t(size.width) * size.height);
        for (ColorRGBA32& pixel : pixels)
            pixel = ColorRGBA32(uint8_t(next()), uint8_t(next()), uint8_t(next()), alphas[next() % 7]);
        for (SpriteMaskPath path : { SpriteMaskPath::kWidest, SpriteMaskPath::kBaseline })
        {
            SpriteBitRows mask;
            ASSERT_TRUE(BuildSpritePixelMask(pixels.data(), size.width, size.height, mask, path));
            int32_t wrong = CountBitsPastWidth(mask);
            for (int32_t y = 0; y < size.height; ++y)
                for (int32_t x = 0; x < size.width; ++x)
                    wrong += mask.Test(x, y) != (pixels[size_t(y) * size.width + x].a > 0) ? 1 : 0;
            EXPECT_EQ(0, wrong) << (path == SpriteMaskPath::kWidest ? "widest" : "baseline");
        }
    }
    if (!widestRuns)
        GTEST_SKIP() << "no AVX2 on this CPU: the widest alpha test was not run";
}

// Growth sets exactly the pixels within city-block distance extrude of a set
// pixel: one-word rows (only the last word's line runs), rows ending on and
// just past a word, one to three rows (the border rows OR themselves), and
// extrudes that reach past the whole mask.
TEST(SpriteOutlineMasks, GrowthSetsThePixelsWithinTheCityBlockDistance)
{
    const int32_t widths[] = { 1, 63, 64, 65, 129 };
    const uint32_t extrudes[] = { 1, 2, 32 };
    uint32_t seed = 11;
    for (int32_t width : widths)
        for (int32_t height = 1; height <= 3; ++height)
            for (uint32_t extrude : extrudes)
            {
                SCOPED_TRACE(testing::Message() << width << " x " << height << ", extrude " << extrude);
                SpriteBitRows source, grown;
                FillRandomMask(source, width, height, 97, seed);
                // At least one pixel set, away from the corner, so the
                // distance limit shows in every mask.
                if (!source.Test(width / 2, height / 2))
                    source.ToggleSpan(height / 2, width / 2, width / 2 + 1);
                FillRandomMask(grown, width, height, 0, seed);
                for (int32_t y = 0; y < height; ++y)
                    for (size_t k = 0; k < source.Stride(); ++k)
                        grown.Row(y)[k] = source.Row(y)[k];
                ASSERT_TRUE(GrowSpritePixelMask(grown, extrude));
                int32_t wrong = CountBitsPastWidth(grown);
                for (int32_t y = 0; y < height; ++y)
                    for (int32_t x = 0; x < width; ++x)
                    {
                        bool near = false;
                        for (int32_t sy = 0; sy < height && !near; ++sy)
                            for (int32_t sx = 0; sx < width && !near; ++sx)
                                near = source.Test(sx, sy) && uint32_t(std::abs(sx - x) + std::abs(sy - y)) <= extrude;
                        wrong += grown.Test(x, y) != near ? 1 : 0;
                    }
                EXPECT_EQ(0, wrong);
            }
}

// FindSet gives the first set bit at or after its start in row-major order,
// as a scan bit by bit does: from every start (mid-word, at the width, on
// the last row) in masks of one bit anywhere (so the four-word skip ends on
// every word, across row ends and short of the mask's end), sparse random
// masks, and an empty mask.
TEST(SpriteOutlineMasks, FindSetGivesTheFirstSetBitFromItsStart)
{
    const int32_t widths[] = { 1, 63, 64, 65, 130 };
    const int32_t height = 5;
    uint32_t seed = 5;
    // Walking the starts back from the mask's end, the answer a bit-by-bit
    // scan gives is the last set bit passed; a start at the width answers
    // as the next row's first bit does.
    auto check = [](const SpriteBitRows& mask) {
        int32_t wrong = 0;
        bool expected = false;
        int32_t expectedX = 0, expectedY = 0;
        for (int32_t y = mask.Height() - 1; y >= 0; --y)
            for (int32_t x = mask.Width(); x >= 0; --x)
            {
                if (x < mask.Width() && mask.Test(x, y))
                {
                    expected = true;
                    expectedX = x;
                    expectedY = y;
                }
                int32_t foundX = x, foundY = y;
                const bool found = mask.FindSet(foundX, foundY);
                wrong += found != expected || (found && (foundX != expectedX || foundY != expectedY)) ? 1 : 0;
            }
        return wrong;
    };
    for (int32_t width : widths)
    {
        SCOPED_TRACE(testing::Message() << "width " << width);
        SpriteBitRows mask;
        FillRandomMask(mask, width, height, 0, seed);
        EXPECT_EQ(0, check(mask)) << "empty";
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                mask.ToggleSpan(y, x, x + 1);
                EXPECT_EQ(0, check(mask)) << "one bit at " << x << ", " << y;
                mask.ToggleSpan(y, x, x + 1);
            }
        for (uint32_t oneIn : { 3u, 40u, 300u })
        {
            FillRandomMask(mask, width, height, oneIn, seed);
            EXPECT_EQ(0, check(mask)) << "one bit in " << oneIn;
        }
    }
}
