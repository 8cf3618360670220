/*
 * Checks the rect arithmetic of the caret, selection and composition marks on hand-picked
 * positions, so no font, style or device is involved.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/IMGUI/Measuring/GUITextMarks.h"

TEST(GUITextMarks, TheCaretAtTheEndOfAFullRectStaysOnePixelInside)
{
    const Rectf rect(0.0f, 0.0f, 20.0f, 20.0f);
    // A caret at x = 20 would cover 20 to 21, past the right edge at 20, so it moves to 19. That
    // takes both the text-end flag and reaching the edge.
    EXPECT_EQ(Rectf(19.0f, 0.0f, 1.0f, 20.0f), CaretRect(Vector2f(20.0f, 0.0f), 20.0f, true, rect));
    EXPECT_EQ(Rectf(20.0f, 0.0f, 1.0f, 20.0f), CaretRect(Vector2f(20.0f, 0.0f), 20.0f, false, rect));
    EXPECT_EQ(Rectf(12.0f, 0.0f, 1.0f, 20.0f), CaretRect(Vector2f(12.0f, 0.0f), 20.0f, true, rect));
}

TEST(GUITextMarks, ASelectionIsOneRectPerLineOrBlock)
{
    const Rectf content(0.0f, 0.0f, 100.0f, 60.0f);
    // The end pixel counts: 10 to 30 is 21 wide.
    const struct
    {
        Vector2f from, to;
        std::vector<Rectf> rects;
    } cases[] = {
        { { 10, 0 }, { 30, 0 }, { { 10, 0, 21, 20 } } },
        { { 30, 0 }, { 15, 40 }, { { 30, 0, 70, 20 }, { 0, 20, 100, 20 }, { 0, 40, 16, 20 } } },
        { { 30, 0 }, { 0, 40 }, { { 30, 0, 70, 20 }, { 0, 20, 100, 20 } } },
    };
    for (const auto& entry : cases)
        EXPECT_EQ(entry.rects, SelectionRects(entry.from, entry.to, 20.0f, content)) << entry.to.x << ", " << entry.to.y;
}

TEST(GUITextMarks, TheCompositionUnderlineIsAtLeastOnePixelThickOnEveryLine)
{
    const Rectf content(0.0f, 0.0f, 100.0f, 60.0f);
    EXPECT_EQ((std::vector<Rectf>{ { 10, 18, 20, 1 } }), CompositionRects(Vector2f(10, 0), Vector2f(30, 0), 20.0f, content));
    // The thickness is 0.03 x 100 = 3 here, while 0.03 x 20 = 0.6 above is raised to 1.
    EXPECT_EQ((std::vector<Rectf>{ { 10, 92, 20, 3 } }), CompositionRects(Vector2f(10, 0), Vector2f(30, 0), 100.0f, content));
    EXPECT_EQ((std::vector<Rectf>{ { 10, 18, 91, 1 }, { 0, 38, 30, 1 } }), CompositionRects(Vector2f(10, 0), Vector2f(30, 20), 20.0f, content));
    // A line height of zero gives no rects.
    EXPECT_TRUE(CompositionRects(Vector2f(10, 0), Vector2f(30, 20), 0.0f, content).empty());
}
