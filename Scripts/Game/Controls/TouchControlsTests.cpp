// The touch controls on the frame fixture: a 1136 x 640 screen, an
// orthographic touch camera (size 5, at z -10) carrying the hub, scripted
// engine touches and the input kit stepped by the player loop. On it one
// percent of the view is 0.1 world units (the height's), a pixel 1/64.
#include <cmath>
#include <gtest/gtest.h>
#include "Platform/InputKit/InputKitControlType.h"
#include "Platform/InputKit/InputKitManager.h"
#include "Platform/InputKit/InputKitTestSupport.h"
#include "Runtime/Player/Input/InputTestSupport.h"
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Controls/ScreenButton.h"
#include "Scripts/Game/Controls/ScreenStick.h"
#include "Scripts/Game/Controls/TouchControlHub.h"
#include "Tests/Support/GameFrameFixture.h"

namespace
{
    using namespace TarvoGame;
    namespace TE = TarvoEngine;

    // Where the default left stick rests and where the default button sits,
    // in screen pixels.
    constexpr float kStickX = 128, kStickY = 128;
    constexpr float kButtonX = 1072, kButtonY = 64;
    // The default knob travel (7.5 % of the view) in pixels.
    constexpr float kTravelPixels = 48;

    class TouchControlsTest : public GameTests::GameFrameTest
    {
    protected:
        void SetUp() override
        {
            GameFrameTest::SetUp();
            m_PreviousScreen = GetScreenManagerPtr();
            SetScreenManager(&m_Screen);
        }

        void TearDown() override { SetScreenManager(m_PreviousScreen); }

        // The touch camera; its controls are made under it before the hub.
        Ref<TE::GameObject> MakeRig()
        {
            Ref<TE::GameObject> rig = MakeGameObject("Touch Camera");
            rig->get_transform()->set_position(TE::Vector3(0, 0, -10));
            Ref<TE::Camera> camera = rig->AddComponent<TE::Camera>();
            camera->set_orthographic(true);
            camera->set_orthographicSize(5);
            return rig;
        }

        template<class T>
        Ref<T> AddControl(const Ref<TE::GameObject>& rig, const char* name)
        {
            Ref<TE::GameObject> child = New<TE::GameObject>(GameTests::Text(name));
            child->get_transform()->SetParent(rig->get_transform(), false);
            return child->AddComponent<T>();
        }

        Ref<TouchControlHub> StartHub(const Ref<TE::GameObject>& rig, bool activateOnTouch = false)
        {
            Ref<TouchControlHub> hub = rig->AddComponent<TouchControlHub>();
            hub->touchCamera = rig->GetComponent<TE::Camera>();
            hub->activateOnTouch = activateOnTouch;
            RunFrames(2);
            return hub;
        }

        void Touches(std::vector<TouchRecord> touches)
        {
            m_Input.touches = std::move(touches);
            RunFrames(1);
        }

        static TouchRecord Finger(int32_t id, float x, float y, int32_t phase)
        {
            TouchRecord touch = ::Touch(x, y, phase);
            touch.fingerId = id;
            touch.pressure = 1;
            touch.maximumPossiblePressure = 1;
            return touch;
        }

        static float Control(int32_t id) { return TouchControlHub::get_Device()->ControlValue(id); }

        TestInputSource m_Input;
        ScopedInputKit m_Kit;

    private:
        TarvoFixedScreen m_Screen;
        ScreenManager* m_PreviousScreen = nullptr;
    };

    TEST_F(TouchControlsTest, HubReportsVanishedStationaryAndWrappedFingers)
    {
        StartHub(MakeRig());
        // A stationary touch arrives as a move, with its delta.
        Touches({ Finger(1, 100, 100, kTouchBegan) });
        EXPECT_EQ(0, TouchControlHub::GetTouch(0)->phase);
        Touches({ Finger(1, 110, 100, kTouchStationary) });
        ASSERT_EQ(1, TouchControlHub::get_TouchCount());
        EXPECT_EQ(1, TouchControlHub::GetTouch(0)->phase);
        EXPECT_FLOAT_EQ(10, TouchControlHub::GetTouch(0)->positionDelta.x);
        // The finger vanishes: reported once as ended, then dropped.
        Touches({});
        ASSERT_EQ(1, TouchControlHub::get_TouchCount());
        EXPECT_EQ(3, TouchControlHub::GetTouch(0)->phase);
        const Ref<TouchPoint> ended = TouchControlHub::GetTouch(0);
        Touches({});
        EXPECT_EQ(0, TouchControlHub::get_TouchCount());
        EXPECT_FALSE(TouchControlHub::FindPoint(1));
        // A negative x gets the screen width; a new finger 1 is a new point.
        Touches({ Finger(1, -36, 50, kTouchBegan) });
        EXPECT_FLOAT_EQ(1100, TouchControlHub::GetTouch(0)->position.x);
        EXPECT_NE(ended.GetObject(), TouchControlHub::GetTouch(0).GetObject());
    }

    TEST_F(TouchControlsTest, PoolHandsOutItsSixteenPointsThenNewOnes)
    {
        Ref<TouchPointPool> pool = New<TouchPointPool>(16);
        for (int32_t finger = 0; finger < 16; ++finger)
            pool->FindOrTake(finger)->phase = 1;
        EXPECT_EQ(0, pool->get_FreeCount());
        Ref<TouchPoint> seventeenth = pool->FindOrTake(16);
        EXPECT_EQ(16, seventeenth->fingerId);
        EXPECT_EQ(seventeenth.GetObject(), pool->FindOrTake(16).GetObject());
        seventeenth->phase = 3;
        pool->DropEnded();
        EXPECT_EQ(16, pool->get_InUse()->get_Count());
        EXPECT_EQ(0, pool->get_FreeCount()) << "ended points are not reused";
    }

    TEST(TouchPointTest, PressureFractionStaysInRange)
    {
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
        auto at = [](float degreesFromUp) {
            const float r = degreesFromUp * 3.14159265f / 180.0f;
            return TE::Vector2(std::sin(r) * 2, std::cos(r) * 2);
        };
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
        std::vector<int32_t> expected = { 3, 4, 1, 2, 8, 9, 6, 7, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 106 };
        for (int32_t id = 500; id <= 519; ++id)
            expected.push_back(id);
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < device->get_ControlCount(); ++i)
            ids.push_back(device->ControlIdAt(i));
        EXPECT_EQ(expected, ids);
        EXPECT_TRUE(device->get_IsAttached());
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
        EXPECT_FLOAT_EQ(0.1f, TouchControlHub::get_WorldPerPercent());
        EXPECT_FLOAT_EQ(1.0f / 64, TouchControlHub::get_WorldPerPixel());
        const TE::Vector3 unknown = ScreenControl::AnchorOffsetToWorld(ScreenAnchor(12), TE::Vector2(), LayoutUnits::Percent, true);
        EXPECT_NEAR(-8.875f, unknown.x, 1e-4f);
        EXPECT_NEAR(-5.0f, unknown.y, 1e-4f);
        struct PixelCase
        {
            float offset, expected;
        } pixels[] = { { 2.5f, 2 }, { 3.5f, 4 } };
        for (const PixelCase& c : pixels)
        {
            const TE::Vector3 at = ScreenControl::AnchorOffsetToWorld(ScreenAnchor::Centre, TE::Vector2(c.offset, 0), LayoutUnits::Pixels, true);
            EXPECT_FLOAT_EQ(c.expected / 64, at.x) << c.offset;
        }
        const TE::Rect percent = TouchControlHub::UnitsToWorld(TE::Rect(0, 0, 50, 100), LayoutUnits::Percent);
        EXPECT_NEAR(-8.875f, percent.get_xMin(), 1e-4f);
        EXPECT_NEAR(10.0f, percent.get_height(), 1e-4f);
        const TE::Rect inPixels = TouchControlHub::UnitsToWorld(TE::Rect(568, 320, 64.5f, 128), LayoutUnits::Pixels);
        EXPECT_FLOAT_EQ(0, inPixels.get_xMin());
        EXPECT_FLOAT_EQ(1, inPixels.get_width());
        EXPECT_FLOAT_EQ(2, inPixels.get_height());
    }

    TEST_F(TouchControlsTest, StickDraggedPastItsTravelGivesFullValueAndReleaseZeroesIt)
    {
        const Ref<TE::GameObject> rig = MakeRig();
        Ref<ScreenStick> stick = AddControl<ScreenStick>(rig, "Left Stick");
        stick->returnTime = 1;
        StartHub(rig);
        Touches({ Finger(1, kStickX, kStickY, kTouchBegan) });
        Touches({ Finger(1, kStickX + 2 * kTravelPixels, kStickY, kTouchMoved) });
        EXPECT_NEAR(1, stick->get_Value().get_magnitude(), 1e-5f);
        EXPECT_FLOAT_EQ(1, Control(kInputControlLeftStickRight));
        EXPECT_FLOAT_EQ(0, Control(kInputControlLeftStickLeft));
        Touches({ Finger(1, kStickX + 2 * kTravelPixels, kStickY, kTouchEnded) });
        EXPECT_FLOAT_EQ(0, Control(kInputControlLeftStickRight)) << "zero in the kit update of the release";
        EXPECT_FALSE(stick->get_Held());
        EXPECT_FALSE(TE::Vector3::op_Equality(stick->get_KnobPosition(), stick->get_RingPosition())) << "the knob still glides";
    }

    TEST_F(TouchControlsTest, StickOptionsShapeTheValue)
    {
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
            stick->snapCount = c.snap;
            stick->axisLock = c.lock;
            Touches({ Finger(1, kStickX, kStickY, kTouchBegan) });
            Touches({ Finger(1, kStickX + c.dx, kStickY + c.dy, kTouchMoved) });
            const TE::Vector3 value = stick->get_Value();
            const TE::Vector3 direction = TE::Vector3(value.x, value.y, 0).get_normalized();
            EXPECT_NEAR(c.x, c.snap != 0 ? direction.x : value.x, 1e-3f) << c.name;
            EXPECT_NEAR(c.y, c.snap != 0 ? direction.y : value.y, 1e-3f) << c.name;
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
        Touches({ Finger(1, kStickX + 200, kStickY + 200, kTouchBegan) });
        EXPECT_FALSE(stick->get_Held()) << "in the area but off the ring";
        Touches({});
        Touches({});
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
        EXPECT_FLOAT_EQ(1.5f, button->button->get_WorldSize().x);
        EXPECT_FLOAT_EQ(7.875f, button->get_ButtonPosition().x);
        EXPECT_TRUE(button->get_Pressed());
        EXPECT_FLOAT_EQ(1, Control(kInputControlAction1));
        EXPECT_FALSE(button->heldPoint);
        // An ended point still presses in its frame.
        Touches({ Finger(1, kButtonX, kButtonY, kTouchEnded) });
        EXPECT_FLOAT_EQ(1, Control(kInputControlAction1));
        Touches({});
        EXPECT_FLOAT_EQ(0, Control(kInputControlAction1));
        // A held button: a second finger changes nothing; release on exit.
        button->releaseOnExit = true;
        button->slideOn = false;
        Touches({ Finger(2, kButtonX, kButtonY, kTouchBegan) });
        Touches({ Finger(2, kButtonX, kButtonY, kTouchMoved), Finger(3, kButtonX, kButtonY, kTouchBegan) });
        Touches({ Finger(2, kButtonX, kButtonY, kTouchMoved), Finger(3, kButtonX, kButtonY, kTouchEnded) });
        EXPECT_TRUE(button->get_Pressed());
        EXPECT_FLOAT_EQ(1, Control(kInputControlAction1));
        Touches({ Finger(2, 600, 300, kTouchMoved) });
        EXPECT_FALSE(button->get_Pressed());
        EXPECT_FLOAT_EQ(0, Control(kInputControlAction1));
    }

    TEST_F(TouchControlsTest, FirstTouchActivatesDisabledControls)
    {
        const Ref<TE::GameObject> rig = MakeRig();
        Ref<ScreenButton> button = AddControl<ScreenButton>(rig, "Fire");
        StartHub(rig, true);
        TouchControlHub::set_ControlsEnabled(false);
        EXPECT_FALSE(button->get_enabled());
        Touches({ Finger(1, kButtonX, kButtonY, kTouchBegan) });
        EXPECT_TRUE(button->get_enabled());
        EXPECT_EQ(TouchControlHub::get_Device()->get_Serial(), InputKitManager::GetActiveDevice().GetSerial());
    }
}
