// The headless host's scripted touches: phases follow from frame to frame.
#include <gtest/gtest.h>
#include "Platform/Host/HeadlessInputSource.h"
#include "Platform/Host/HostTouchRouting.h"

namespace
{
    // Builds one frame's snapshot from pairs of finger id and position, so that the table below
    // can list frames inline.
    ScriptedTouches::Fingers Down(std::initializer_list<std::pair<int32_t, Vector2f>> fingers)
    {
        ScriptedTouches::Fingers result;
        for (const auto& finger : fingers)
        {
            ScriptedTouches::Finger down;
            down.id = finger.first;
            down.position = finger.second;
            result.push_back(down);
        }
        return result;
    }

    TEST(ScriptedTouches, FingersBeginMoveStayAndEndOnce)
    {
        struct Frame
        {
            ScriptedTouches::Fingers fingers;
            std::vector<std::pair<int32_t, int32_t>> expected; // finger, phase
        };
        // Each row is judged against the one before it. Finger 0 goes from (10, 10) to (14, 10) in
        // the second row and so has moved; in the third it stands still while finger 1 is gone,
        // and the ended record comes after those of the fingers still down. The last row shows
        // that an end is not repeated.
        const Frame frames[] = {
            { Down({ { 0, Vector2f(10, 10) } }), { { 0, kTouchBegan } } },
            { Down({ { 0, Vector2f(14, 10) }, { 1, Vector2f(50, 50) } }), { { 0, kTouchMoved }, { 1, kTouchBegan } } },
            { Down({ { 0, Vector2f(14, 10) } }), { { 0, kTouchStationary }, { 1, kTouchEnded } } },
            { Down({}), { { 0, kTouchEnded } } },
            { Down({}), {} },
        };
        HeadlessInputSource source(nullptr);
        for (const Frame& frame : frames)
        {
            source.Touches().SetFingers(frame.fingers, 0.1f);
            // The count is asserted first, so a surplus record fails the test and the loop asks
            // only for touches that exist.
            ASSERT_EQ(int32_t(frame.expected.size()), source.GetTouchCount());
            for (size_t i = 0; i < frame.expected.size(); ++i)
            {
                TouchRecord touch;
                ASSERT_TRUE(source.GetTouch(int32_t(i), touch));
                EXPECT_EQ(frame.expected[i].first, touch.fingerId);
                EXPECT_EQ(frame.expected[i].second, touch.phase) << "finger " << touch.fingerId;
            }
        }
        // The table ended with no finger down, so finger 2 begins here; going from (1, 1) to (4,
        // 5) then gives the delta (3, 4).
        source.Touches().SetFingers(Down({ { 2, Vector2f(1, 1) } }), 0.1f);
        source.Touches().SetFingers(Down({ { 2, Vector2f(4, 5) } }), 0.1f);
        TouchRecord moved;
        ASSERT_TRUE(source.GetTouch(0, moved));
        EXPECT_EQ(Vector2f(3, 4), moved.deltaPosition);
        EXPECT_EQ(1, source.GetActiveTouchCount());
        // One touch is reported, so index 1 is past the end and answers false.
        EXPECT_FALSE(source.GetTouch(1, moved));
    }

    TEST(ScriptedTouches, CancelledFingersAreReportedOnceAndRoutedTouchesNever)
    {
        HeadlessInputSource source(nullptr);
        source.Touches().SetFingers(Down({ { 0, Vector2f(10, 10) }, { 1, Vector2f(20, 20) } }), 0.1f);
        source.Touches().CancelFingers(0.1f);
        ASSERT_EQ(2, source.GetTouchCount());
        TouchRecord touch;
        ASSERT_TRUE(source.GetTouch(1, touch));
        EXPECT_EQ(kTouchCanceled, touch.phase);
        EXPECT_EQ(0, source.GetActiveTouchCount()) << "a cancelled touch is not active";
        // An empty frame would end any finger still remembered as down; none is, because
        // cancelling forgot both.
        source.Touches().SetFingers(Down({}), 0.1f);
        EXPECT_EQ(0, source.GetTouchCount()) << "a cancelled finger does not end later";

        // The router takes finger 1's touches: the engine sees only finger 0's.
        SetHostTouchRouter([](const TouchRecord& routed) { return routed.fingerId == 1; });
        source.Touches().SetFingers(Down({ { 0, Vector2f(10, 10) }, { 1, Vector2f(20, 20) } }), 0.1f);
        // The router is not part of the source, so it is removed before the assertions, which can
        // leave the test early. The touches were already routed inside SetFingers, so removing it
        // does not change the result.
        SetHostTouchRouter(nullptr);
        ASSERT_EQ(1, source.GetTouchCount());
        ASSERT_TRUE(source.GetTouch(0, touch));
        EXPECT_EQ(0, touch.fingerId);
    }
}
