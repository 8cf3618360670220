/*
 * Compares the rounded position and size of each row with pixels worked out by hand.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Math/Rect.h"

// The far edge is rounded where it lies, not the size on its own.
TEST(RectRounding, BothCornersRoundToTheNearestPixel)
{
    // The same width of 10.4 becomes 11 from x = 0.4 (far edge 10.8, so 11 - 0) but 10 from x =
    // 0.6 (far edge 11, so 11 - 1).
    const struct
    {
        Rectf rect;
        RectInt expected;
    } rows[] = {
        { Rectf(0.4f, 0.6f, 10.4f, 2.0f), RectInt{ 0, 1, 11, 2 } },
        { Rectf(0.6f, 0.0f, 10.4f, 0.4f), RectInt{ 1, 0, 10, 0 } },
        { Rectf(-1.6f, -0.4f, 3.2f, 0.8f), RectInt{ -2, 0, 4, 0 } },
        { Rectf(284.0f, 160.0f, 568.0f, 320.0f), RectInt{ 284, 160, 568, 320 } },
    };
    for (const auto& row : rows)
    {
        const RectInt rounded = RoundRectfToRectInt(row.rect);
        EXPECT_EQ(row.expected.x, rounded.x);
        EXPECT_EQ(row.expected.y, rounded.y);
        EXPECT_EQ(row.expected.width, rounded.width);
        EXPECT_EQ(row.expected.height, rounded.height);
    }
}
