// The device test panels and the keyboard-and-mouse device on the touch
// controls' frame fixture: the kit stepped by the player loop, controllers
// of the scriptable source, keys held through the engine's input manager.
#include <gtest/gtest.h>
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Input/KeyNames.h"
#include "Scripts/Game/Controls/TouchControlsTestSupport.h"
#include "Scripts/Game/FrontEnd/TestPanels/InputDeviceDemo.h"
#include "Scripts/Game/FrontEnd/TestPanels/InputDevicePanels.h"
#include "Scripts/Kits/Input/InputManager.h"

namespace
{
    using namespace TarvoGame;
    namespace TE = TarvoEngine;

    // Adds keyboard control and short frames to the touch controls' fixture.
    class DeviceTestPanelsTest : public TouchControlsTest
    {
    protected:
        // Releases the keys these tests hold before the base fixture is torn down. A test that
        // holds another key must add it to this list.
        void TearDown() override
        {
            for (const char* key : { "left", "right", "up", "space" })
                Hold(key, false);
            TouchControlsTest::TearDown();
        }

        // The key stays in the given state over the following frames until it is set again.
        void Hold(const char* key, bool down) { m_Keys->SetKeyState(StringToKey(core::string(key)), down); }

        // Frames of 0.02 s.
        void ShortFrames(int count)
        {
            for (int i = 0; i < count; ++i)
            {
                // The clock moves before the frame runs, so that the frame sees the 0.02 s as its
                // own time step.
                m_Clock.Advance(0.02);
                PlayerLoopFrame(false);
            }
        }

        ScopedInputManager m_Keys;
    };

    // Calls the static function directly, so it needs no kit, device or frames.
    TEST(KeyboardMouseDeviceTest, SmoothAxisStepsTowardsTheTargetAndFollowsItAtSensitivityOne)
    {
        const struct
        {
            float from, to, dt, sensitivity, expected;
        } cases[] = { { 0, 1, 0.02f, 0.1f, 0.2f }, { 0.5f, -1, 0.02f, 0.1f, 0.2f }, { 0, 1, 0.02f, 1.0f, 1.0f }, { 0, 1, 0.02f, 5.0f, 1.0f },
            { 0, 1, 0.02f, 0.0f, 0.002f }, { 0, 1, 1.0f, 0.1f, 1.0f }, { 0.3f, 0.3f, 0.02f, 0.1f, 0.3f } };
        // The first case steps 0.1 × 0.02 × 100 = 0.2 of the way; the second goes from 0.5 by 0.2
        // × -1.5 to 0.2. Sensitivity 5 is clamped to 1 and jumps to the target, 0 is clamped to
        // 0.001 and moves by 0.002. A dt of 1 would give a step of 10, which is clamped to 1 and
        // does not overshoot.
        for (const auto& c : cases)
            EXPECT_NEAR(c.expected, KeyboardMouseDevice::SmoothAxis(c.from, c.to, c.dt, c.sensitivity), 1e-5f)
                << c.from << " -> " << c.to << " at " << c.sensitivity;
    }

    // The cases with two buttons check the priority, the others the single colours and the
    // fallback.
    TEST_F(DeviceTestPanelsTest, TheButtonColourIsTheFirstPressedActionsElseWhite)
    {
        InputKitDevice& pad = m_Kit.Source().AddController("pad");
        // The script-side view of the native controller, found by its serial.
        const Ref<InputKit::InputDevice> device = InputKit::InputDevice::ForSerial(pad.GetSerial());
        const struct
        {
            std::vector<int32_t> pressed;
            TE::Color colour;
        } cases[] = { { {}, TE::Color::get_white() }, { { kInputControlAction1, kInputControlAction4 }, TE::Color::get_green() },
            { { kInputControlAction2, kInputControlAction3 }, TE::Color::get_red() }, { { kInputControlAction3, kInputControlAction4 }, TE::Color::get_blue() },
            { { kInputControlAction4 }, TE::Color::get_yellow() } };
        for (const auto& c : cases)
        {
            // Sets all four buttons in each case, pressed or not, so nothing stays held from the
            // case before.
            for (int32_t id = kInputControlAction1; id <= kInputControlAction4; ++id)
                m_Kit.Source().SetButton(pad, id, std::find(c.pressed.begin(), c.pressed.end(), id) != c.pressed.end());
            // The kit has to run an update before the new button states can be read.
            RunFrames(1);
            EXPECT_TRUE(TE::Color::op_Equality(c.colour, DeviceButtonColour(device))) << c.pressed.size();
        }
    }

    // Goes through three active devices in turn: the empty one, the touch screen's and a
    // controller. The first two must leave the controls on, since switching them off is not undone
    // by ControllerTest.
    TEST_F(DeviceTestPanelsTest, TheControllerTestSwitchesTheTouchControlsOffOnlyForAnotherDevice)
    {
        const Ref<TE::GameObject> rig = MakeRig();
        StartHub(rig);
        MakeComponent<ControllerTest>("Cube");
        RunFrames(2);
        EXPECT_TRUE(TouchControlHub::get_ControlsEnabled()) << "the empty device is active";
        TouchControlHub::get_Device()->RequestActivation();
        RunFrames(2);
        // Without this the next check could pass merely because the empty device was still active.
        ASSERT_EQ(TouchControlHub::get_Device()->get_Serial(), InputKit::InputManager::get_ActiveDevice()->GetSerial());
        EXPECT_TRUE(TouchControlHub::get_ControlsEnabled()) << "the touch screen's own device is active";
        InputKitDevice& pad = m_Kit.Source().AddController("pad");
        // The press is the input by which the pad takes over as the active device.
        m_Kit.Source().SetButton(pad, kInputControlAction2, true);
        RunFrames(1);
        EXPECT_FALSE(TouchControlHub::get_ControlsEnabled());
    }

    // Follows one device from set-up to disabling. rightStickObject is left unset, so Update also
    // runs through its null check.
    TEST_F(DeviceTestPanelsTest, TheVirtualDeviceAttachesAtSetUpFollowsTheKeysAndGoesWhenDisabled)
    {
        const Ref<TE::GameObject> left = MakeGameObject("Left");
        const Ref<VirtualDeviceTest> test = MakeComponent<VirtualDeviceTest>("VirtualDevice");
        test->leftStickObject = left;
        // The first frame runs the kit's set-up, whose event calls AttachDevice.
        ShortFrames(1);
        ASSERT_TRUE(test->device->get_IsAttached());
        // Both arrows cancel; up rises by a fifth of the rest each 0.02 s.
        Hold("left", true);
        Hold("right", true);
        Hold("up", true);
        Hold("space", true);
        ShortFrames(1);
        // left gives -1 and right gives 1, so the target for x is 0.
        EXPECT_NEAR(0.0f, test->device->keyX, 1e-6f);
        EXPECT_NEAR(0.2f, test->device->keyY, 1e-5f);
        ShortFrames(1);
        // The rest after the first frame is 0.8, and 0.2 + 0.2 × 0.8 = 0.36.
        EXPECT_NEAR(0.36f, test->device->keyY, 1e-5f);
        const Ref<InputKit::InputDevice> active = InputKit::InputManager::get_ActiveDevice();
        // Shows by its name that the virtual device is the active one, which the stick and button
        // checks below depend on.
        EXPECT_EQ(GameTexts::kKeyboardMouseDeviceName, std::string(active->get_Name()->ToUTF8().c_str()));
        EXPECT_NEAR(0.36f, active->get_LeftStick()->get_Y(), 1e-5f) << "committed in the kit's update";
        EXPECT_TRUE(active->get_Action1()->get_IsPressed());
        // Turned about the world's right axis only: the stick's x is 0.
        const TE::Vector3 angles = left->get_transform()->get_eulerAngles();
        // One 0.02 s frame with the stick at 0.36 turns 500 × 0.02 × 0.36 = 3.6 degrees, well
        // above this bound.
        EXPECT_GT(angles.x, 1.0f);
        EXPECT_NEAR(0.0f, angles.y, 1e-3f);
        // Disabling calls OnDisable, which detaches the device; after one more frame the kit is
        // back on its empty device.
        test->set_enabled(false);
        ShortFrames(1);
        EXPECT_FALSE(test->device->get_IsAttached());
        EXPECT_EQ(InputKit::InputDevice::get_Null(), InputKit::InputManager::get_ActiveDevice());
    }

    // The input demo's colour: halfway between red or white and green or
    // white.
    TEST(InputDeviceDemoColour, TheMeanOfRedForTheFirstButtonAndGreenForTheSecond)
    {
        // With both held, the mean of (1, 0, 0) and (0, 1, 0) is (0.5, 0.5, 0). Alpha is 1
        // throughout, as both colours mixed are opaque.
        const struct
        {
            bool first, second;
            TE::Color colour;
        } cases[] = {
            { false, false, TE::Color(1.0f, 1.0f, 1.0f, 1.0f) },
            { true, false, TE::Color(1.0f, 0.5f, 0.5f, 1.0f) },
            { false, true, TE::Color(0.5f, 1.0f, 0.5f, 1.0f) },
            { true, true, TE::Color(0.5f, 0.5f, 0.0f, 1.0f) },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.first << c.second);
            const TE::Color shown = InputDemoColour(c.first, c.second);
            // Compared channel by channel, so a failure tells which one differs.
            EXPECT_FLOAT_EQ(c.colour.r, shown.r);
            EXPECT_FLOAT_EQ(c.colour.g, shown.g);
            EXPECT_FLOAT_EQ(c.colour.b, shown.b);
            EXPECT_FLOAT_EQ(c.colour.a, shown.a);
        }
    }
}
