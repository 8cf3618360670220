// The swipe and track areas on the touch-control frame fixture: which
// controls a gesture presses, kit update by kit update, and what reaches
// the sticks.
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Platform/InputKit/InputKitControlType.h"
#include "Scripts/Game/Controls/ScreenSwipeArea.h"
#include "Scripts/Game/Controls/ScreenTrackArea.h"
#include "Scripts/Game/Controls/TouchControlsTestSupport.h"
#include "Scripts/Game/Controls/TouchScreenDevice.h"

namespace
{
    using namespace TarvoGame;
    namespace TE = TarvoEngine;

    // The screen's centre, inside both areas' default touch area.
    constexpr float kCentreX = 568, kCentreY = 320;

    // Sets up a swipe area and plays whole gestures on it, giving back one string per kit update.
    // The track test builds its own rig.
    class TouchAreasTest : public TouchControlsTest
    {
    protected:
        // The settings are in place before StartHub runs. Each direction and the tap have a
        // control of their own, so that Pressed can tell them apart.
        Ref<ScreenSwipeArea> StartSwipeArea()
        {
            const Ref<TE::GameObject> rig = MakeRig();
            Ref<ScreenSwipeArea> area = AddControl<ScreenSwipeArea>(rig, "Swipe");
            area->upControl = kInputControlDPadUp;
            area->rightControl = kInputControlDPadRight;
            area->downControl = kInputControlDPadDown;
            area->leftControl = kInputControlDPadLeft;
            area->tapControl = kInputControlAction1;
            area->stickTarget = StickTarget::LeftStick;
            StartHub(rig);
            return area;
        }

        // The swipe controls pressed in this kit update, by name.
        static std::string Pressed()
        {
            const struct
            {
                int32_t id;
                const char* name;
            } controls[] = { { kInputControlDPadUp, "up" }, { kInputControlDPadRight, "right" }, { kInputControlDPadDown, "down" },
                { kInputControlDPadLeft, "left" }, { kInputControlAction1, "tap" } };
            std::string pressed;
            // Two controls down at once would read as "up+tap" and none as "-", so an expected
            // string also rules out extra presses.
            for (const auto& control : controls)
                if (Control(control.id) == 1)
                    pressed += (pressed.empty() ? "" : "+") + std::string(control.name);
            return pressed.empty() ? "-" : pressed;
        }

        // Down at the centre, one move per step (pixels from the last
        // point), up where the last step ended: what each kit update
        // pressed, the lift's and the one after it included.
        std::vector<std::string> Gesture(const std::vector<TE::Vector2>& steps)
        {
            // The result has three entries more than there are steps: the touch-down, the lift and
            // the empty frame after it. Two steps give five strings.
            std::vector<std::string> pressed;
            float x = kCentreX, y = kCentreY;
            Touches({ Finger(1, x, y, kTouchBegan) });
            pressed.push_back(Pressed());
            for (const TE::Vector2& step : steps)
            {
                x += step.x;
                y += step.y;
                Touches({ Finger(1, x, y, kTouchMoved) });
                pressed.push_back(Pressed());
            }
            // The lift adds no movement of its own, so its distance from the start is that of the
            // summed steps.
            Touches({ Finger(1, x, y, kTouchEnded) });
            pressed.push_back(Pressed());
            Touches({});
            pressed.push_back(Pressed());
            return pressed;
        }
    };

    // The sensitivity (0.1 world units) is 6.4 pixels.
    TEST_F(TouchAreasTest, ASwipeFiresEachNewDirectionForOneKitUpdateAndALiftNearItsStartIsATap)
    {
        // One step of 10 pixels passes the sensitivity by itself. Two creeps make 6 pixels and
        // stay under it; a third makes 9 and counts as a swipe.
        const TE::Vector2 up(0, 10), right(10, 0), creep(3, 0);
        // In the up, right, up case the second step up is silent because that control was the last
        // one pressed; up fires again once right has come between. The lift is 20 pixels right and
        // 30 up from the start, about 36 away, so no tap follows.
        const struct
        {
            const char* name;
            bool oneSwipePerTouch;
            std::vector<TE::Vector2> steps;
            std::vector<std::string> expected;
        } cases[] = {
            { "steps under the sensitivity, ending near the start", false, { creep, creep }, { "-", "-", "-", "tap", "-" } },
            // Steps count from the last point that counted, so creeping adds up.
            { "creeping past the sensitivity", false, { creep, creep, creep }, { "-", "-", "-", "right", "-", "-" } },
            { "up, right and up again", false, { up, up, right, right, up }, { "-", "up", "-", "right", "-", "up", "-", "-" } },
            { "a tap without moving", false, {}, { "-", "tap", "-" } },
            { "one swipe per touch fires once", true, { up, right, up }, { "-", "up", "-", "-", "-", "-" } },
        };
        const Ref<ScreenSwipeArea> area = StartSwipeArea();
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            // One area serves every case: OnPointDown clears the state that the gesture before
            // left behind.
            area->oneSwipePerTouch = c.oneSwipePerTouch;
            EXPECT_EQ(c.expected, Gesture(c.steps));
        }
    }

    TEST_F(TouchAreasTest, DisablingAnAreaMidGestureLetsGoOfItsFinger)
    {
        const Ref<ScreenSwipeArea> swipe = StartSwipeArea();
        Touches({ Finger(1, kCentreX, kCentreY, kTouchBegan) });
        ASSERT_TRUE(swipe->heldPoint);
        swipe->set_enabled(false);
        // The state is read from the area itself, because the hub passes over a disabled control
        // and asks it for no write.
        EXPECT_FALSE(swipe->heldPoint);
        EXPECT_TRUE(swipe->fire) << "let go where it came down: a tap";
        EXPECT_EQ(kInputControlAction1, swipe->nextControl);
    }

    TEST_F(TouchAreasTest, TheSwipeStickIsAUnitVectorOrZeroAndSnapsToAnAxis)
    {
        const Ref<ScreenSwipeArea> area = StartSwipeArea();
        for (const int32_t snapCount : { 0, 4 })
        {
            SCOPED_TRACE(snapCount);
            area->snapCount = snapCount;
            Touches({ Finger(1, kCentreX, kCentreY, kTouchBegan) });
            EXPECT_FLOAT_EQ(0, Control(kInputControlLeftStickRight));
            // The movement is about 10.8 pixels, over the sensitivity. Its unit vector is about
            // (0.93, 0.37), which snapping to four directions turns into (1, 0).
            Touches({ Finger(1, kCentreX + 10, kCentreY + 4, kTouchMoved) });
            const float right = Control(kInputControlLeftStickRight), up = Control(kInputControlLeftStickUp);
            EXPECT_NEAR(1, right * right + up * up, 1e-5f) << "unit length, never partial";
            // Checks both ways: with 4 the upward part must be zero, with 0 it must still be
            // there.
            EXPECT_EQ(snapCount == 4, up == 0) << up;
            Touches({ Finger(1, kCentreX + 10, kCentreY + 4, kTouchEnded) });
            EXPECT_FLOAT_EQ(0, Control(kInputControlLeftStickRight)) << "zero once lifted";
            Touches({});
        }
    }

    TEST_F(TouchAreasTest, TheTrackAreaSendsViewPercentMovementAndShortSmallTouchesTap)
    {
        const Ref<TE::GameObject> rig = MakeRig();
        Ref<ScreenTrackArea> area = AddControl<ScreenTrackArea>(rig, "Track");
        area->scale = 0.5f;
        area->tapControl = kInputControlAction1;
        StartHub(rig);
        Touches({ Finger(1, kCentreX, kCentreY, kTouchBegan) });
        // 1 % of the view's width, at half scale.
        Touches({ Finger(1, kCentreX + 11.36f, kCentreY, kTouchMoved) });
        EXPECT_NEAR(0.5f, Control(kInputControlLeftStickRight), 1e-4f);
        // The hub raises no event for a stationary finger, so currentPosition stays equal to the
        // lastPosition of the write before.
        Touches({ Finger(1, kCentreX + 11.36f, kCentreY, kTouchStationary) });
        EXPECT_FLOAT_EQ(0, Control(kInputControlLeftStickRight)) << "a finger that does not move sends nothing";
        // Both tap limits hold: 0.375 s is within 0.5, and 11.36 pixels, at 64 to the world unit,
        // are within 1.0.
        Touches({ Finger(1, kCentreX + 11.36f, kCentreY, kTouchEnded) });
        EXPECT_FLOAT_EQ(1, Control(kInputControlAction1)) << "three frames of 0.125 s, 0.18 world units";
        Touches({});
        EXPECT_FLOAT_EQ(0, Control(kInputControlAction1)) << "a tap lasts one kit update";

        // Each row breaks one condition and keeps the others: 5 frames of 0.125 s are 0.625 s,
        // over 0.5; 65 pixels are about 1.016 world units, over 1.0; the last row would be a tap
        // but for its zero control.
        const struct
        {
            const char* name;
            int32_t tapControl;
            int32_t heldFrames;
            float movedPixels;
        } noTaps[] = {
            { "held past the maximum tap time", kInputControlAction1, 5, 0 },
            { "moved past the maximum tap movement", kInputControlAction1, 1, 65 },
            { "no tap control", 0, 1, 0 },
        };
        for (const auto& c : noTaps)
        {
            SCOPED_TRACE(c.name);
            area->tapControl = c.tapControl;
            Touches({ Finger(2, kCentreX, kCentreY, kTouchBegan) });
            // Starts at 1 because the lifting frame adds an interval itself: 5 held frames are the
            // touch-down, four stationary frames and then the lift.
            for (int32_t frame = 1; frame < c.heldFrames; ++frame)
                Touches({ Finger(2, kCentreX, kCentreY, kTouchStationary) });
            Touches({ Finger(2, kCentreX + c.movedPixels, kCentreY, kTouchEnded) });
            EXPECT_FLOAT_EQ(0, Control(kInputControlAction1));
            Touches({});
        }
    }
}
