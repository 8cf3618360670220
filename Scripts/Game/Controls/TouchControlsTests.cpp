// The hub, the points, the sticks and the buttons on the touch-control
// frame fixture (TouchControlsTestSupport.h).
#include <cmath>
#include <vector>
#include <gtest/gtest.h>
#include "Platform/InputKit/InputKitControlType.h"
#include "Platform/InputKit/InputKitManager.h"
#include "Platform/InputKit/InputKitTestSupport.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Player/Input/InputTestSupport.h"
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Application/Application.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Controls/ScreenButton.h"
#include "Scripts/Game/Controls/ScreenStick.h"
#include "Scripts/Game/Controls/TouchControlHub.h"
#include "Scripts/Game/Controls/TouchControlsTestSupport.h"
#include "Tests/Support/GameFrameFixture.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace TarvoGame;
    namespace TE = TarvoEngine;

    // Where the default left stick rests and where the default button sits,
    // in screen pixels.
    constexpr float kStickX = 128, kStickY = 128;
    // A percent of the view is 6.4 pixels on the 1136 x 640 screen. The stick's 128 is 20 percent
    // in from the left and bottom edges; the button's 64 is 10 percent in from the right and
    // bottom, so its x is 1136 - 64 = 1072.
    constexpr float kButtonX = 1072, kButtonY = 64;
    // The default knob travel (7.5 % of the view) in pixels.
    constexpr float kTravelPixels = 48;


    // Follows one finger through the point list frame by frame. Each Touches call replaces the
    // scripted touches and runs exactly one frame, so every check sees the state that single frame
    // left.
    TEST_F(TouchControlsTest, HubReportsVanishedStationaryAndWrappedFingers)
    {
        StartHub(MakeRig());
        // A stationary touch arrives as a move, with its delta.
        Touches({ Finger(1, 100, 100, kTouchBegan) });
        EXPECT_EQ(0, TouchControlHub::GetTouch(0)->phase);
        // The finger has moved 10 pixels although the engine calls it stationary; the point must
        // carry phase 1 and a delta of 110 - 100 = 10.
        Touches({ Finger(1, 110, 100, kTouchStationary) });
        ASSERT_EQ(1, TouchControlHub::get_TouchCount());
        EXPECT_EQ(1, TouchControlHub::GetTouch(0)->phase);
        EXPECT_FLOAT_EQ(10, TouchControlHub::GetTouch(0)->positionDelta.x);
        // The finger vanishes: reported once as ended, then dropped.
        Touches({});
        ASSERT_EQ(1, TouchControlHub::get_TouchCount());
        EXPECT_EQ(3, TouchControlHub::GetTouch(0)->phase);
        // Held on to so that the identity check at the end compares a later point with this very
        // object, after the hub has let go of it.
        const Ref<TouchPoint> ended = TouchControlHub::GetTouch(0);
        // The point outlives its finger by one frame only: the first empty frame set phase 3, this
        // second one removes it, and a lookup by finger id then finds nothing.
        Touches({});
        EXPECT_EQ(0, TouchControlHub::get_TouchCount());
        EXPECT_FALSE(TouchControlHub::FindPoint(1));
        // A negative x gets the screen width; a new finger 1 is a new point.
        Touches({ Finger(1, -36, 50, kTouchBegan) });
        // The hub adds the width of 1136 to a negative x, so -36 becomes 1100.
        EXPECT_FLOAT_EQ(1100, TouchControlHub::GetTouch(0)->position.x);
        EXPECT_NE(ended.GetObject(), TouchControlHub::GetTouch(0).GetObject());
    }

    // The pool is driven directly, without a hub or frames, so its growth and its dropping of
    // points can be checked alone.
    TEST_F(TouchControlsTest, PoolHandsOutItsSixteenPointsThenNewOnes)
    {
        Ref<TouchPointPool> pool = New<TouchPointPool>(16);
        // Each new finger id takes one free point. Phase 1 marks it as still moving, so the
        // DropEnded call further down leaves these sixteen in use.
        for (int32_t finger = 0; finger < 16; ++finger)
            pool->FindOrTake(finger)->phase = 1;
        EXPECT_EQ(0, pool->get_FreeCount());
        // With no free point left the pool makes a new one instead of failing. Asking again for
        // finger 16 must return that same point, or a finger would be split over two points.
        Ref<TouchPoint> seventeenth = pool->FindOrTake(16);
        EXPECT_EQ(16, seventeenth->fingerId);
        EXPECT_EQ(seventeenth.GetObject(), pool->FindOrTake(16).GetObject());
        seventeenth->phase = 3;
        pool->DropEnded();
        // Only the seventeenth had phase 3, so 17 points in use become 16. The free count staying
        // at 0 shows that a dropped point does not go back to be handed out again.
        EXPECT_EQ(16, pool->get_InUse()->get_Count());
        EXPECT_EQ(0, pool->get_FreeCount()) << "ended points are not reused";
    }

    TEST(TouchPointTest, PressureFractionStaysInRange)
    {
        // The fraction is pressure over maximum, kept between 0.001 and 1: 0.5 of 2 gives 0.25, 3
        // of 1 is cut to 1, and 0 of 1 is lifted to 0.001. A maximum of 0 must also give 0.001
        // rather than a division by zero.
        struct Case
        {
            float pressure, maximum, expected;
        } cases[] = { { 0, 1, 0.001f }, { 0.5f, 2, 0.25f }, { 3, 1, 1 }, { 0, 0, 0.001f } };
        for (const Case& c : cases)
        {
            Ref<TouchPoint> point = New<TouchPoint>();
            point->pressure = c.pressure;
            point->maximumPressure = c.maximum;
            EXPECT_FLOAT_EQ(c.expected, point->get_PressureFraction()) << c.pressure << " of " << c.maximum;
        }
    }

    TEST(ScreenControlTest, SnapsDirectionsAndAppliesTheDeadZone)
    {
        // Builds a vector of length 2 at an angle measured clockwise from straight up, hence sine
        // for x and cosine for y. A length other than 1 shows that snapping keeps the length and
        // changes only the direction.
        auto at = [](float degreesFromUp) {
            const float r = degreesFromUp * 3.14159265f / 180.0f;
            return TE::Vector2(std::sin(r) * 2, std::cos(r) * 2);
        };
        // With 4 directions the sectors meet at 45 degrees, so 44 goes up and 46 goes right. With
        // 8 the nearest direction to 50 is 45 degrees, where length 2 splits into the square root
        // of 2 on each axis. A count of 0 returns the vector as it came.
        struct SnapCase
        {
            int32_t count;
            TE::Vector2 v;
            TE::Vector3 expected;
        } snaps[] = { { 4, at(44), TE::Vector3(0, 2, 0) }, { 4, at(46), TE::Vector3(2, 0, 0) }, { 4, at(170), TE::Vector3(0, -2, 0) },
            { 8, at(50), TE::Vector3(std::sqrt(2.0f), std::sqrt(2.0f), 0) }, { 0, TE::Vector2(0.3f, 0.4f), TE::Vector3(0.3f, 0.4f, 0) } };
        for (const SnapCase& c : snaps)
        {
            const TE::Vector3 got = ScreenControl::SnapDirection(c.count, c.v);
            EXPECT_NEAR(c.expected.x, got.x, 1e-4f) << c.count;
            EXPECT_NEAR(c.expected.y, got.y, 1e-4f) << c.count;
        }
        // Between the two radii the length is rescaled: (0.5 - 0.1) / (0.9 - 0.1) = 0.5. Below the
        // inner radius it is 0, past the outer one 1. The last two cases have equal radii, where
        // that division would have a zero divisor: a length of 0.5 gives 1 and a zero vector stays
        // zero.
        struct ZoneCase
        {
            float length, inner, outer, expected;
        } zones[] = { { 0.5f, 0.1f, 0.9f, 0.5f }, { 0.05f, 0.1f, 0.9f, 0 }, { 0.95f, 0.1f, 0.9f, 1 }, { 0.5f, 0.5f, 0.5f, 1 }, { 0, 0, 0, 0 } };
        for (const ZoneCase& c : zones)
            EXPECT_NEAR(c.expected, ScreenControl::CircularDeadZone(TE::Vector2(0, c.length), c.inner, c.outer).get_magnitude(), 1e-6f) << c.length;
    }

    TEST_F(TouchControlsTest, DeviceHasItsControlsInOrderAndIgnoresUnknownTargets)
    {
        StartHub(MakeRig());
        const Ref<TouchScreenDevice> device = TouchControlHub::get_Device();
        // The order matters as well as the set, because ControlIdAt looks controls up by index.
        // These 21 ids are followed by the twenty from 500 to 519, which makes 41 controls.
        std::vector<int32_t> expected = { 3, 4, 1, 2, 8, 9, 6, 7, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 106 };
        for (int32_t id = 500; id <= 519; ++id)
            expected.push_back(id);
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < device->get_ControlCount(); ++i)
            ids.push_back(device->ControlIdAt(i));
        EXPECT_EQ(expected, ids);
        EXPECT_TRUE(device->get_IsAttached());
        // None of these is in the list above: 5 falls in a gap and 520 is one past the last id.
        // Sending and committing to them must neither fail nor add a control to the device.
        for (int32_t id : { 0, 5, 520 })
        {
            ScreenControl::SendButtonState(id, true, 99, 0);
            ScreenControl::CommitButtonControl(id, 99);
            EXPECT_FALSE(device->HasControl(id)) << id;
        }
    }

    TEST_F(TouchControlsTest, LayoutUsesTheSmallerAxisAndRoundsPixelsToEven)
    {
        StartHub(MakeRig());
        // A hundredth of the height is 10 / 100 = 0.1 units and a hundredth of the width 17.75 /
        // 100 = 0.1775; the smaller one is used. A pixel is 10 / 640 = 1/64.
        EXPECT_FLOAT_EQ(0.1f, TouchControlHub::get_WorldPerPercent());
        EXPECT_FLOAT_EQ(1.0f / 64, TouchControlHub::get_WorldPerPixel());
        // An anchor value of 12 with no offset lands on the view's bottom left corner: half the
        // width is 8.875 units and half the height 5.
        const TE::Vector3 unknown = ScreenControl::AnchorOffsetToWorld(ScreenAnchor(12), TE::Vector2(), LayoutUnits::Percent, true);
        EXPECT_NEAR(-8.875f, unknown.x, 1e-4f);
        EXPECT_NEAR(-5.0f, unknown.y, 1e-4f);
        // Both offsets lie exactly between two whole pixels. Rounding halves upwards would turn
        // 2.5 into 3, so the pair tells rounding to even apart from it.
        struct PixelCase
        {
            float offset, expected;
        } pixels[] = { { 2.5f, 2 }, { 3.5f, 4 } };
        for (const PixelCase& c : pixels)
        {
            const TE::Vector3 at = ScreenControl::AnchorOffsetToWorld(ScreenAnchor::Centre, TE::Vector2(c.offset, 0), LayoutUnits::Pixels, true);
            EXPECT_FLOAT_EQ(c.expected / 64, at.x) << c.offset;
        }
        // A rectangle is measured from the view's bottom left corner, so x 0 is the left edge at
        // -8.875, and 100 percent of the height is the full 10 units.
        const TE::Rect percent = TouchControlHub::UnitsToWorld(TE::Rect(0, 0, 50, 100), LayoutUnits::Percent);
        EXPECT_NEAR(-8.875f, percent.get_xMin(), 1e-4f);
        EXPECT_NEAR(10.0f, percent.get_height(), 1e-4f);
        // Pixel (568, 320) is the middle of the screen and so the world origin. The width of 64.5
        // pixels comes out as 64, which is exactly one unit; 128 pixels are two.
        const TE::Rect inPixels = TouchControlHub::UnitsToWorld(TE::Rect(568, 320, 64.5f, 128), LayoutUnits::Pixels);
        EXPECT_FLOAT_EQ(0, inPixels.get_xMin());
        EXPECT_FLOAT_EQ(1, inPixels.get_width());
        EXPECT_FLOAT_EQ(2, inPixels.get_height());
    }

    TEST_F(TouchControlsTest, StickDraggedPastItsTravelGivesFullValueAndReleaseZeroesIt)
    {
        const Ref<TE::GameObject> rig = MakeRig();
        Ref<ScreenStick> stick = AddControl<ScreenStick>(rig, "Left Stick");
        // A return that takes time is what lets the last check tell the value, which drops at
        // once, from the knob, which is still on its way back.
        stick->returnTime = 1;
        StartHub(rig);
        Touches({ Finger(1, kStickX, kStickY, kTouchBegan) });
        // 96 pixels is twice the travel, so the value must be cut to length 1 and not reach 2.
        Touches({ Finger(1, kStickX + 2 * kTravelPixels, kStickY, kTouchMoved) });
        EXPECT_NEAR(1, stick->get_Value().get_magnitude(), 1e-5f);
        // The stick's x is split over two controls that each hold a positive amount, so a push to
        // the right leaves the left one at 0.
        EXPECT_FLOAT_EQ(1, Control(kInputControlLeftStickRight));
        EXPECT_FLOAT_EQ(0, Control(kInputControlLeftStickLeft));
        Touches({ Finger(1, kStickX + 2 * kTravelPixels, kStickY, kTouchEnded) });
        EXPECT_FLOAT_EQ(0, Control(kInputControlLeftStickRight)) << "zero in the kit update of the release";
        EXPECT_FALSE(stick->get_Held());
        EXPECT_FALSE(TE::Vector3::op_Equality(stick->get_KnobPosition(), stick->get_RingPosition())) << "the knob still glides";
    }

    TEST_F(TouchControlsTest, StickOptionsShapeTheValue)
    {
        // Drags are in pixels and the travel is 48, so 24 and 18 give 0.5 and 0.375. A drag of
        // (60, 80) is 100 long and is cut to length 1 along its own direction, (0.6, 0.8). For the
        // snaps, (18, 24) is about 37 degrees from up and goes up; (48, 40) is about 50 degrees
        // and goes to the diagonal.
        struct Case
        {
            const char* name;
            int32_t snap;
            AxisLock lock;
            float dx, dy;
            float x, y;
        } cases[] = { { "free", 0, AxisLock::None, 24, 18, 0.5f, 0.375f }, { "past the travel", 0, AxisLock::None, 60, 80, 0.6f, 0.8f },
            { "snap 4", 4, AxisLock::None, 18, 24, 0, 1 }, { "snap 8", 8, AxisLock::None, 48, 40, 0.7071f, 0.7071f },
            { "lock x", 0, AxisLock::Horizontal, 24, 18, 0.5f, 0 } };
        const Ref<TE::GameObject> rig = MakeRig();
        Ref<ScreenStick> stick = AddControl<ScreenStick>(rig, "Left Stick");
        StartHub(rig);
        for (const Case& c : cases)
        {
            // The options are changed on the running stick between touches, so they must take
            // effect without the hub being started again.
            stick->snapCount = c.snap;
            stick->axisLock = c.lock;
            // The finger starts exactly on the stick's rest position, so the next frame's drag is
            // the whole offset from the ring's centre.
            Touches({ Finger(1, kStickX, kStickY, kTouchBegan) });
            Touches({ Finger(1, kStickX + c.dx, kStickY + c.dy, kTouchMoved) });
            const TE::Vector3 value = stick->get_Value();
            // The snapped cases are compared by direction alone, since their length still depends
            // on how far the finger was dragged: (18, 24) is 30 of 48 pixels long, not a full
            // push. The unsnapped cases compare the value itself.
            const TE::Vector3 direction = TE::Vector3(value.x, value.y, 0).get_normalized();
            EXPECT_NEAR(c.x, c.snap != 0 ? direction.x : value.x, 1e-3f) << c.name;
            EXPECT_NEAR(c.y, c.snap != 0 ? direction.y : value.y, 1e-3f) << c.name;
            // One frame for the release and one empty frame to drop the point, so that finger 1
            // begins the next case as a new finger.
            Touches({ Finger(1, kStickX, kStickY, kTouchEnded) });
            Touches({});
        }
    }

    TEST_F(TouchControlsTest, StickWithoutCentreOnTouchTakesHoldOnlyOnTheRing)
    {
        const Ref<TE::GameObject> rig = MakeRig();
        Ref<ScreenStick> stick = AddControl<ScreenStick>(rig, "Left Stick");
        stick->centreOnTouch = false;
        StartHub(rig);
        const TE::Vector3 ring = stick->get_RingPosition();
        // This finger is at pixel (328, 328), inside the stick's touch area, the left half of the
        // view, but more than three units from the ring on each axis.
        Touches({ Finger(1, kStickX + 200, kStickY + 200, kTouchBegan) });
        EXPECT_FALSE(stick->get_Held()) << "in the area but off the ring";
        // The first empty frame reports finger 1 as ended and the second drops it, so finger 2
        // meets a stick with no other touch around.
        Touches({});
        Touches({});
        // 20 pixels right of the centre is on the ring. The ring must stay where it is while the
        // knob goes to the finger, 20/64 = 0.3125 units away; with centring on touch the ring
        // would move instead.
        Touches({ Finger(2, kStickX + 20, kStickY, kTouchBegan) });
        EXPECT_TRUE(stick->get_Held());
        EXPECT_TRUE(TE::Vector3::op_Equality(ring, stick->get_RingPosition()));
        EXPECT_NEAR(20.0f / 64, stick->get_KnobPosition().x - ring.x, 1e-4f);
    }

    TEST_F(TouchControlsTest, ButtonPressesForHeldAndSlidingFingers)
    {
        const Ref<TE::GameObject> rig = MakeRig();
        Ref<ScreenButton> button = AddControl<ScreenButton>(rig, "Fire");
        StartHub(rig);
        // Slide on: a finger from elsewhere presses without being held.
        Touches({ Finger(1, 600, 300, kTouchBegan) });
        EXPECT_FLOAT_EQ(0, Control(kInputControlAction1));
        Touches({ Finger(1, kButtonX, kButtonY, kTouchMoved) });
        EXPECT_TRUE(button->button->get_Ready());
        // The default size is 15 percent, so 15 x 0.1 = 1.5 units. The centre's x is (1072 - 568)
        // / 64 = 7.875.
        EXPECT_FLOAT_EQ(1.5f, button->button->get_WorldSize().x);
        EXPECT_FLOAT_EQ(7.875f, button->get_ButtonPosition().x);
        EXPECT_TRUE(button->get_Pressed());
        EXPECT_FLOAT_EQ(1, Control(kInputControlAction1));
        // A finger that slid on presses the button but does not own it; only a touch that began on
        // the button is kept as the held point.
        EXPECT_FALSE(button->heldPoint);
        // An ended point still presses in its frame.
        Touches({ Finger(1, kButtonX, kButtonY, kTouchEnded) });
        EXPECT_FLOAT_EQ(1, Control(kInputControlAction1));
        Touches({});
        EXPECT_FLOAT_EQ(0, Control(kInputControlAction1));
        // A held button: a second finger changes nothing; release on exit.
        button->releaseOnExit = true;
        // With sliding off, the presses below can come only from the finger that holds the button.
        button->slideOn = false;
        // Finger 2 begins on the button and becomes its holder. Finger 3 then lands and lifts on
        // the same spot, and its end must not release a button it does not hold.
        Touches({ Finger(2, kButtonX, kButtonY, kTouchBegan) });
        Touches({ Finger(2, kButtonX, kButtonY, kTouchMoved), Finger(3, kButtonX, kButtonY, kTouchBegan) });
        Touches({ Finger(2, kButtonX, kButtonY, kTouchMoved), Finger(3, kButtonX, kButtonY, kTouchEnded) });
        EXPECT_TRUE(button->get_Pressed());
        EXPECT_FLOAT_EQ(1, Control(kInputControlAction1));
        // The holder leaves the button without lifting. Release on exit lets go in that same frame
        // and the control falls to 0.
        Touches({ Finger(2, 600, 300, kTouchMoved) });
        EXPECT_FALSE(button->get_Pressed());
        EXPECT_FLOAT_EQ(0, Control(kInputControlAction1));
    }

    TEST_F(TouchControlsTest, FirstTouchActivatesDisabledControls)
    {
        const Ref<TE::GameObject> rig = MakeRig();
        Ref<ScreenButton> button = AddControl<ScreenButton>(rig, "Fire");
        // The second argument turns on activation by touch, which is off by default in StartHub.
        StartHub(rig, true);
        // Disabling goes through to the controls' own enabled flags, as the button shows. The hub
        // itself keeps running, otherwise the touch below could not switch them on again.
        TouchControlHub::set_ControlsEnabled(false);
        EXPECT_FALSE(button->get_enabled());
        Touches({ Finger(1, kButtonX, kButtonY, kTouchBegan) });
        EXPECT_TRUE(button->get_enabled());
        // The touch also makes the hub's device the kit's active one. The serial is compared
        // because it identifies the device.
        EXPECT_EQ(TouchControlHub::get_Device()->get_Serial(), InputKitManager::GetActiveDevice().GetSerial());
    }

    // One hub at a time: a second live hub is destroyed at once with a
    // warning; once the first is gone a new one takes over.
    TEST_F(TouchControlsTest, OnlyOneHubLivesAtATime)
    {
        const Ref<TE::GameObject> rig = MakeRig();
        const Ref<TouchControlHub> first = StartHub(rig);
        // A separate object with its own camera, so that the second hub is turned away because a
        // hub already lives, not because the two share an object.
        const Ref<TE::GameObject> other = MakeRig();
        {
            LogCapture log(LogCapture::kAllowErrors);
            const Ref<TouchControlHub> second = other->AddComponent<TouchControlHub>();
            // AddComponent still returns a reference, but the hub behind it was destroyed while
            // being added, so the engine's conversion to bool gives false.
            EXPECT_FALSE(TE::Object::op_Implicit(second));
            size_t warnings = 0;
            for (const CapturedLogMessage& message : log.GetMessages())
                warnings += message.type == kLogTypeWarning;
            EXPECT_EQ(1u, warnings);
        }
        EXPECT_EQ(first.GetObject(), TouchControlHub::get_Instance().GetObject());
        // Destroyed at once rather than at the end of the frame, because the next line expects the
        // instance to be gone and no frame runs in between.
        TE::Object::DestroyImmediate(first);
        EXPECT_FALSE(TouchControlHub::get_Exists());
        const Ref<TouchControlHub> next = other->AddComponent<TouchControlHub>();
        EXPECT_EQ(next.GetObject(), TouchControlHub::get_Instance().GetObject());
    }

    TEST_F(TouchControlsTest, ConversionsGiveZeroWhileTheCameraHasNoOrthographicSize)
    {
        const Ref<TE::GameObject> rig = MakeRig();
        StartHub(rig);
        // The top right corner is at x 8.875. Checking it first shows that the conversions worked
        // with this camera, so the zeros below come from the size change.
        EXPECT_GT(TouchControlHub::ScreenToWorld(1136, 640).x, 8.0f);
        rig->GetComponent<TE::Camera>()->set_orthographicSize(0);
        // The three points would all give something other than zero with a usable camera, the view
        // conversion included, so a zero result cannot be a correct one by chance.
        const TE::Vector3 conversions[] = { TouchControlHub::ScreenToWorld(1136, 640), TouchControlHub::ViewToWorld(1, 1),
            TouchControlHub::ScreenToView(1136, 640) };
        for (const TE::Vector3& converted : conversions)
            EXPECT_TRUE(TE::Vector3::op_Equality(TE::Vector3(), converted)) << converted.x << ", " << converted.y;
    }

    // A setter marks the sprite dirty only when the value changes.
    TEST(ControlSpriteTest, SettersMarkDirtyOnlyOnAChange)
    {
        // Each row sets one property twice: first to the value a new sprite already has, then to
        // another. The first column therefore also fixes the defaults, such as an oval of 10 by 10
        // percent. Several changes touch a single component, green, alpha or height, so a
        // comparison that skipped one would miss them.
        const struct
        {
            const char* name;
            void (*same)(const Ref<ControlSprite>&);
            void (*changed)(const Ref<ControlSprite>&);
        } cases[] = {
            { "sprites", [](const Ref<ControlSprite>& s) { s->SetSprites(Ref<TE::Sprite>(), Ref<TE::Sprite>()); },
                [](const Ref<ControlSprite>& s) { s->set_PressedSprite(New<TE::Sprite>()); } },
            { "released colour", [](const Ref<ControlSprite>& s) { s->set_ReleasedColour(TE::Color(1, 1, 1, 0.5f)); },
                [](const Ref<ControlSprite>& s) { s->set_ReleasedColour(TE::Color(1, 0, 1, 0.5f)); } },
            { "pressed colour", [](const Ref<ControlSprite>& s) { s->set_PressedColour(TE::Color(1, 1, 1, 1)); },
                [](const Ref<ControlSprite>& s) { s->set_PressedColour(TE::Color(1, 1, 1, 0)); } },
            { "shape", [](const Ref<ControlSprite>& s) { s->set_Shape(SpriteShape::Oval); },
                [](const Ref<ControlSprite>& s) { s->set_Shape(SpriteShape::Rectangle); } },
            { "size units", [](const Ref<ControlSprite>& s) { s->set_SizeUnits(LayoutUnits::Percent); },
                [](const Ref<ControlSprite>& s) { s->set_SizeUnits(LayoutUnits::Pixels); } },
            { "size", [](const Ref<ControlSprite>& s) { s->set_Size(TE::Vector2(10, 10)); }, [](const Ref<ControlSprite>& s) { s->set_Size(TE::Vector2(10, 12)); } },
            { "pressed", [](const Ref<ControlSprite>& s) { s->set_Pressed(false); }, [](const Ref<ControlSprite>& s) { s->set_Pressed(true); } },
        };
        for (const auto& c : cases)
        {
            // A new sprite for every row, since a flag left over from the row before would make
            // the first check fail.
            const Ref<ControlSprite> sprite = New<ControlSprite>();
            c.same(sprite);
            EXPECT_FALSE(sprite->get_Dirty()) << c.name;
            c.changed(sprite);
            EXPECT_TRUE(sprite->get_Dirty()) << c.name;
        }
    }

    // An oval covers strictly inside its ellipse, a rectangle up to and
    // including its edge. Offsets are in halves of the sprite's size, from a
    // centre at the origin so the edge sums are exact.
    TEST_F(TouchControlsTest, SpritesCoverStrictlyInsideAnOvalAndUpToARectanglesEdge)
    {
        const Ref<TE::GameObject> rig = MakeRig();
        Ref<ScreenButton> button = AddControl<ScreenButton>(rig, "Fire");
        StartHub(rig);
        ControlSprite& sprite = *button->button;
        sprite.set_Position(TE::Vector3());
        const TE::Vector2 half(sprite.get_WorldSize().x / 2, sprite.get_WorldSize().y / 2);
        // Stops here if the sprite was never laid out. With a size of zero all the offsets below
        // would fall on the centre and the cases would prove nothing.
        ASSERT_GT(half.x, 0.5f);
        const struct
        {
            SpriteShape shape;
            float fx, fy;
            // At (0.8, 0.8) the oval's sum is 0.64 + 0.64 = 1.28, more than 1, so the point is
            // outside although a rectangle of the same size would cover it. The edge cases at 1
            // separate the strict test from the inclusive one.
            bool covered;
        } cases[] = { { SpriteShape::Oval, 1, 0, false }, { SpriteShape::Oval, 0.99f, 0, true }, { SpriteShape::Oval, 0.8f, 0.8f, false },
            { SpriteShape::Rectangle, 1, 0, true }, { SpriteShape::Rectangle, 1, 1, true }, { SpriteShape::Rectangle, 1.01f, 0, false } };
        for (const auto& c : cases)
        {
            sprite.shape = c.shape;
            EXPECT_EQ(c.covered, sprite.Covers(c.fx * half.x, c.fy * half.y)) << int(c.shape) << " at " << c.fx << ", " << c.fy;
        }
    }

    // A pressed look's tint eases over at 5 a second a channel (0.625 a
    // frame of 0.125 s); equal looks never change the tint.
    TEST_F(TouchControlsTest, PressedTintEasesAtFiveTimesTheFrameTimeAChannel)
    {
        const Ref<TE::GameObject> rig = MakeRig();
        Ref<ScreenButton> eased = AddControl<ScreenButton>(rig, "Eased");
        Ref<ScreenButton> steady = AddControl<ScreenButton>(rig, "Steady");
        // From all zeros to all ones, so every channel has the same full distance to go and any of
        // them can be checked for the step.
        eased->button->releasedColour = TE::Color(0, 0, 0, 0);
        eased->button->pressedColour = TE::Color(1, 1, 1, 1);
        // 10 percent in from the right, as the other button, but 40 percent up, which keeps the
        // two sprites apart so that each finger presses only one.
        steady->offset = TE::Vector2(-10, 40);
        steady->button->releasedColour = steady->button->pressedColour = TE::Color(0.2f, 0.4f, 0.6f, 0.8f);
        StartHub(rig);
        // The steady button sits 30 percent above the other; at 6.4 pixels a percent that is 64 +
        // 192 = 256 pixels.
        const float steadyY = kButtonY + 30 * 6.4f;
        Touches({ Finger(1, kButtonX, kButtonY, kTouchBegan), Finger(2, kButtonX, steadyY, kTouchBegan) });
        ASSERT_TRUE(eased->get_Pressed() && steady->get_Pressed());
        EXPECT_FLOAT_EQ(0.625f, eased->button->spriteRenderer->get_color().g) << "one frame's step, not at once";
        Touches({ Finger(1, kButtonX, kButtonY, kTouchMoved), Finger(2, kButtonX, steadyY, kTouchMoved) });
        // A second full step would reach 1.25; the tint must stop at the target of 1.
        EXPECT_FLOAT_EQ(1, eased->button->spriteRenderer->get_color().a);
        EXPECT_FLOAT_EQ(0.4f, steady->button->spriteRenderer->get_color().g);
        // The ended fingers still slide on in their frame; then released.
        Touches({});
        Touches({});
        EXPECT_FALSE(eased->get_Pressed());
        // The first empty frame still counts as pressed, so only the second eases back: 1 - 0.625
        // = 0.375.
        EXPECT_FLOAT_EQ(0.375f, eased->button->spriteRenderer->get_color().r) << "released, easing back";
        EXPECT_FLOAT_EQ(0.4f, steady->button->spriteRenderer->get_color().g);
    }

    // With the drag ring the ring follows a finger past the travel, the
    // knob staying at its edge.
    TEST_F(TouchControlsTest, DragRingFollowsTheFingerPastTheTravel)
    {
        const Ref<TE::GameObject> rig = MakeRig();
        Ref<ScreenStick> stick = AddControl<ScreenStick>(rig, "Left Stick");
        stick->dragRing = true;
        StartHub(rig);
        const TE::Vector3 rest = stick->get_RingPosition();
        Touches({ Finger(1, kStickX, kStickY, kTouchBegan) });
        // The finger is three travels out. The ring moves by the two that are too many, 96 pixels
        // or 1.5 units, and the knob stays one travel, 0.75 units, beyond it with the value at
        // full.
        Touches({ Finger(1, kStickX + 3 * kTravelPixels, kStickY, kTouchMoved) });
        EXPECT_NEAR(2 * kTravelPixels / 64, stick->get_RingPosition().x - rest.x, 1e-4f);
        EXPECT_NEAR(kTravelPixels / 64, stick->get_KnobPosition().x - stick->get_RingPosition().x, 1e-4f);
        EXPECT_NEAR(1, stick->get_Value().x, 1e-5f);
    }

    // A return time of 0: the ring comes home at its distance a second, the
    // knob at the knob-travel setting (7.5 world units, not the world
    // travel of 0.75) a second, so it is back on the ring after one frame.
    TEST_F(TouchControlsTest, ReturnTimeZeroReturnsAtTheDistanceAndTheTravelSettingASecond)
    {
        const Ref<TE::GameObject> rig = MakeRig();
        Ref<ScreenStick> stick = AddControl<ScreenStick>(rig, "Left Stick");
        stick->returnTime = 0;
        StartHub(rig);
        const TE::Vector3 rest = stick->get_RingPosition();
        // Beginning 32 pixels beside the rest position moves the ring there, 0.5 units from home,
        // which gives it a way to return.
        Touches({ Finger(1, kStickX + 32, kStickY, kTouchBegan) });
        Touches({ Finger(1, kStickX + 32 + 2 * kTravelPixels, kStickY, kTouchMoved) });
        Touches({ Finger(1, kStickX + 32 + 2 * kTravelPixels, kStickY, kTouchEnded) });
        // The speed is the distance per second, here 0.5, so one frame of 0.125 s takes off 0.0625
        // and leaves 0.4375.
        const float ringAway = 0.5f;
        EXPECT_NEAR(ringAway - ringAway * 0.125f, stick->get_RingPosition().x - rest.x, 1e-4f);
        // The knob was one travel beyond the ring, at 1.25, and the ring is now at 0.4375, a gap
        // of 0.8125. Its step of 7.5 x 0.125 = 0.9375 covers that, where a speed of 0.75 would
        // move it by less than 0.1.
        EXPECT_TRUE(TE::Vector3::op_Equality(stick->get_RingPosition(), stick->get_KnobPosition()));
    }

    // With use pressure a held button sends its finger's pressure fraction,
    // never below 0.001, so it stays pressed; sliding fingers send the
    // largest fraction among those over it.
    TEST_F(TouchControlsTest, PressureButtonSendsTheFingersPressure)
    {
        const Ref<TE::GameObject> rig = MakeRig();
        Ref<ScreenButton> button = AddControl<ScreenButton>(rig, "Fire");
        button->usePressure = true;
        StartHub(rig);
        // Finger gives every touch full pressure, so this replaces both pressure fields to make
        // fractions below 1.
        auto pressing = [](int32_t id, float x, int32_t phase, float pressure, float maximum) {
            TouchRecord touch = Finger(id, x, kButtonY, phase);
            touch.pressure = pressure;
            touch.maximumPossiblePressure = maximum;
            return touch;
        };
        Touches({ pressing(1, kButtonX, kTouchBegan, 0, 1) });
        EXPECT_TRUE(button->get_Pressed());
        EXPECT_FLOAT_EQ(0.001f, Control(kInputControlAction1));
        Touches({ pressing(1, kButtonX, kTouchMoved, 0.5f, 2) });
        EXPECT_FLOAT_EQ(0.25f, Control(kInputControlAction1));
        // The release frame and an empty one after it clear finger 1, so the sliding part starts
        // with a button nobody holds.
        Touches({ pressing(1, kButtonX, kTouchEnded, 0.5f, 2) });
        Touches({});
        EXPECT_FALSE(button->get_Pressed());
        // Both fingers begin at x 600, away from the button, so neither can become its holder when
        // they move onto it.
        Touches({ pressing(2, 600, kTouchBegan, 1, 1), pressing(3, 600, kTouchBegan, 1, 1) });
        // The second finger is 4 pixels off centre, well inside the button's half width of 48. The
        // larger of 0.3 and 0.6 is sent, not their sum or the first one found.
        Touches({ pressing(2, kButtonX, kTouchMoved, 0.3f, 1), pressing(3, kButtonX + 4, kTouchMoved, 0.6f, 1) });
        EXPECT_FLOAT_EQ(0.6f, Control(kInputControlAction1));
        EXPECT_FALSE(button->heldPoint);
    }

    // The screen measured at the first frame's end too: a setting changed
    // after the frame's scripts is laid out before the next frame.
    TEST_F(TouchControlsTest, FirstFrameMeasuresAgainAtItsEnd)
    {
        const Ref<TE::GameObject> rig = MakeRig();
        // Static because the late step's function captures nothing and can reach the stick only
        // this way.
        static StaticRef<ScreenStick> s_Stick;
        s_Stick = AddControl<ScreenStick>(rig, "Left Stick");
        // The hub is added by hand because StartHub runs two frames, and the point here is what
        // happens within the first.
        Ref<TouchControlHub> hub = rig->AddComponent<TouchControlHub>();
        hub->touchCamera = rig->GetComponent<TE::Camera>();
        // Borrows a late step of the player loop, one that comes after the frame's scripts but
        // before the hub measures at the frame's end. The step's former function is kept and put
        // back straight after the frame.
        PlayerLoopFunction& lateStep = GetPlayerLoopCallbacks().steps[kPlayerLoopCanvasPrepareRenderingSlot];
        const PlayerLoopFunction previous = lateStep;
        lateStep = [] { s_Stick.Get()->offset = TE::Vector2(40, 20); };
        RunFrames(1);
        lateStep = previous;
        // 40 percent at 0.1 units is 4 units from the left edge. The default of 20 percent would
        // have left the stick at -6.875.
        EXPECT_NEAR(-8.875f + 4.0f, s_Stick.Get()->get_transform()->get_position().x, 1e-4f);
        // The static would otherwise keep the stick referenced after the test is over.
        s_Stick = Ref<ScreenStick>();
    }

    // A new screen size lays every control out again at the next frame.
    TEST_F(TouchControlsTest, ScreenSizeChangeRelaysOutTheControls)
    {
        const Ref<TE::GameObject> rig = MakeRig();
        Ref<ScreenStick> stick = AddControl<ScreenStick>(rig, "Left Stick");
        Ref<ScreenButton> button = AddControl<ScreenButton>(rig, "Fire");
        StartHub(rig);
        // Width and height change places, so the smaller axis changes too, and with it the size of
        // a percent. One frame must be enough for the hub to notice.
        m_Screen.width = 640;
        m_Screen.height = 1136;
        RunFrames(1);
        // Portrait: the view is 10 units high and 640/1136 of it wide; a
        // percent is now the width's.
        const float halfWidth = 5.0f * 640.0f / 1136.0f;
        // A hundredth of the whole width, which is twice the half width: about 2.817 x 0.02 =
        // 0.0563 units, down from 0.1.
        const float percent = halfWidth * 0.02f;
        EXPECT_NEAR(percent, TouchControlHub::get_WorldPerPercent(), 1e-5f);
        // Offsets and sizes keep their percentages and only the scale changes: the stick stays 20
        // percent from the left edge, the button 10 from the right and 15 wide.
        EXPECT_NEAR(-halfWidth + 20 * percent, stick->get_RingPosition().x, 1e-4f);
        EXPECT_NEAR(halfWidth - 10 * percent, button->get_ButtonPosition().x, 1e-4f);
        EXPECT_NEAR(15 * percent, button->button->get_WorldSize().x, 1e-4f);
    }

    // Outlines, recorded from the gizmo calls.
    struct RecordedLine
    {
        Vector3f from, to;
        ColorRGBAf colour;
    };
    // The recorders below are plain functions with no object to write to, so the lines and the
    // current colour live in function statics that the tests share.
    std::vector<RecordedLine>& RecordedLines()
    {
        static std::vector<RecordedLine> s_Lines;
        return s_Lines;
    }
    ColorRGBAf& GizmoColour()
    {
        static ColorRGBAf s_Colour;
        return s_Colour;
    }
    // The colour and the line arrive in separate calls. Each line is stored with the colour last
    // set, as the gizmo state works, so lines can later be counted by colour.
    void RecordLine(Vector3f* from, Vector3f* to) { RecordedLines().push_back(RecordedLine{ *from, *to, GizmoColour() }); }
    void RecordColour(ColorRGBAf* colour) { GizmoColour() = *colour; }

    class TouchOutlineTest : public TouchControlsTest
    {
    protected:
        void SetUp() override
        {
            TouchControlsTest::SetUp();
            // The gizmo calls are replaced by the recorders while m_Recorders lives, so outlines
            // can be drawn without a renderer.
            m_Recorders.Add("TarvoEngine.Gizmos::INTERNAL_CALL_DrawLine", &RecordLine).Add("TarvoEngine.Gizmos::INTERNAL_set_color", &RecordColour);
            // The list is static and may still hold the lines of an earlier test.
            RecordedLines().clear();
        }

        void TearDown() override
        {
            // Takes away the current camera that a test set before its objects go, so the render
            // manager is not left pointing at a camera that no longer exists.
            GetRenderManager().SetCurrentCamera(nullptr, nullptr);
            TouchControlsTest::TearDown();
        }

        // Exact comparison works because the colours are recorded just as they were passed, with
        // no arithmetic on the way. Alpha is not compared.
        static size_t LinesOf(float r, float g, float b)
        {
            size_t count = 0;
            for (const RecordedLine& line : RecordedLines())
                count += line.colour.r == r && line.colour.g == g && line.colour.b == b;
            return count;
        }

        ScopedInternalCallDoubles m_Recorders;
    };

    // The outline messages draw only for the matching gizmo mode (selected:
    // 1; plain: 3, or 2 while not playing) and a camera whose culling mask
    // holds the control's layer.
    TEST_F(TouchOutlineTest, OutlinesFollowTheGizmoModeAndTheCullingMask)
    {
        const Ref<TE::GameObject> rig = MakeRig();
        Ref<ScreenButton> button = AddControl<ScreenButton>(rig, "Fire");
        Ref<TouchControlHub> hub = StartHub(rig);
        // The mask is set on the native camera behind the script object, since the render
        // manager's current camera is a native one too.
        Camera& camera = *static_cast<Camera*>(Scripting::GetWrapperNativePtr(ToScriptingObject(hub->touchCamera.GetObject())));
        GetRenderManager().SetCurrentCamera(&camera, nullptr);
        // Read once rather than assumed, because the expected result for UnlessPlaying depends on
        // it.
        const bool playing = TE::Application::get_isPlaying();
        const struct
        {
            GizmoMode mode;
            bool selected;
            uint32_t mask;
            // Always draws for the plain message and not for the selected one, so a selected
            // control is not drawn twice. In the last row ~1u clears just bit 0, the button's
            // layer, which must silence a mode that otherwise draws.
            bool draws;
        } cases[] = { { GizmoMode::Always, false, ~0u, true }, { GizmoMode::Always, true, ~0u, false }, { GizmoMode::WhenSelected, true, ~0u, true },
            { GizmoMode::WhenSelected, false, ~0u, false }, { GizmoMode::UnlessPlaying, false, ~0u, !playing }, { GizmoMode::Never, false, ~0u, false },
            { GizmoMode::Never, true, ~0u, false }, { GizmoMode::Always, false, ~1u, false } };
        for (const auto& c : cases)
        {
            hub->gizmoMode = c.mode;
            camera.SetCullingMask(c.mask);
            RecordedLines().clear();
            if (c.selected)
                button->OnDrawGizmosSelected();
            else
                button->OnDrawGizmos();
            EXPECT_EQ(c.draws, !RecordedLines().empty()) << int(c.mode) << " selected " << c.selected << " mask " << c.mask;
        }
    }

    // A stick's outline: its ring and knob yellow, the travel circle red,
    // the touch area green; a rectangular sprite is four lines around it.
    TEST_F(TouchOutlineTest, StickOutlineDrawsItsSpritesTravelAndArea)
    {
        const Ref<TE::GameObject> rig = MakeRig();
        Ref<ScreenStick> stick = AddControl<ScreenStick>(rig, "Left Stick");
        Ref<ScreenButton> button = AddControl<ScreenButton>(rig, "Fire");
        // A rectangle needs four lines, which makes the button's outline easy to check corner by
        // corner at the end.
        button->button->shape = SpriteShape::Rectangle;
        StartHub(rig);
        // Called directly, so neither the gizmo mode nor the culling mask plays a part here.
        stick->DrawOutline();
        // Four lines belong to the area; the rest are three ovals of equal line count: ring, knob
        // and travel circle. They come in that order with the area last, which the indices below
        // rely on.
        const size_t ovalLines = (RecordedLines().size() - 4) / 3;
        EXPECT_EQ(2 * ovalLines, LinesOf(1, 0.921568632f, 0.0156862754f));
        EXPECT_EQ(ovalLines, LinesOf(1, 0, 0));
        ASSERT_EQ(4u, LinesOf(0, 1, 0));
        // The area's corners: the left half of the view.
        const RecordedLine& bottom = RecordedLines()[RecordedLines().size() - 4];
        EXPECT_NEAR(-8.875f, bottom.from.x, 1e-4f);
        EXPECT_NEAR(-5.0f, bottom.from.y, 1e-4f);
        EXPECT_NEAR(0.0f, bottom.to.x, 1e-4f);
        // The travel circle's radius is the world travel.
        const RecordedLine& firstRed = RecordedLines()[2 * ovalLines];
        // The circle's first line starts directly to the right of its centre, so the x difference
        // is the whole radius.
        EXPECT_NEAR(0.75f, firstRed.from.x - stick->get_RingPosition().x, 1e-4f);

        // The stick's lines are removed so that the button's begin at index 0.
        RecordedLines().clear();
        button->DrawOutline();
        ASSERT_EQ(4u, RecordedLines().size());
        const TE::Vector3 at = button->get_ButtonPosition();
        // The 1.5 unit sprite reaches 0.75 to each side. The first line starts at the bottom left
        // corner and the second at the right side, so the outline runs along the bottom first.
        EXPECT_NEAR(at.x - 0.75f, RecordedLines()[0].from.x, 1e-4f);
        EXPECT_NEAR(at.y - 0.75f, RecordedLines()[0].from.y, 1e-4f);
        EXPECT_NEAR(at.x + 0.75f, RecordedLines()[1].from.x, 1e-4f);
    }
}
