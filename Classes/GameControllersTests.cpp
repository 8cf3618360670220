/*
 * Checks the path from SDL's virtual pads through SampleJoysticks to the input manager's rows and
 * keys, and on to the input kit's devices. Each test attaches pads, runs a frame so that they are
 * picked up, changes their controls and runs another frame before reading results. The sampler's
 * state is shared by the whole process, so the fixture resets it on both sides of a test.
 */
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <string>
#include "Classes/ControllerDevices.h"
#include "Classes/Engine/PlatformBridges.h"
#include "Classes/GameControllers.h"
#include "Platform/Host/Window/HostGameControllers.h"
#include "Platform/InputKit/InputKitControlType.h"
#include "Platform/InputKit/InputKitTestSupport.h"
#include "Runtime/Player/Input/InputTestSupport.h"

namespace
{
// Looks the key up by the same name the sampler builds, such as "joystick 1 button 14", so the
// test needs no key codes of its own.
bool Key(const InputManager& input, const std::string& name)
{
    return input.GetKey(TarvoStringToKey(name.c_str()));
}

// SDL's virtual controllers stand in for real pads; a machine without SDL's
// controller subsystem skips.
class GameControllersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drops a probe left by an earlier test; the sampling call after it then opens the
        // controllers afresh, which has to happen before a virtual pad can be attached.
        ResetJoysticks();
        SampleJoysticks(*m_Input);
        if (!HostGameControllers::IsOpen())
            GTEST_SKIP() << "no SDL controller subsystem here: " << SDL_GetError();
    }
    void TearDown() override
    {
        // These handles go first, while the joystick subsystem is still open; ResetJoysticks
        // closes the controllers last. After a skipped SetUp the list is empty and the loop does
        // nothing.
        for (SDL_Joystick* joystick : m_Joysticks)
            SDL_JoystickClose(joystick);
        // Runs from the highest index down, because detaching a device shifts the indexes of those
        // after it.
        for (int device = SDL_NumJoysticks() - 1; device >= 0; --device)
            if (SDL_JoystickIsVirtual(device))
                SDL_JoystickDetachVirtual(device);
        RemoveControllerDevices();
        ResetJoysticks();
    }
    // Returns null when SDL cannot attach or open the device, so callers assert on the result. The
    // pad has no hats; its d-pad is driven through buttons. The open handle is what the SDL calls
    // that set virtual axes and buttons take.
    SDL_Joystick* Attach(int axes, int buttons)
    {
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, 0);
        SDL_Joystick* joystick = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
        if (joystick != nullptr)
            m_Joysticks.push_back(joystick);
        return joystick;
    }
    InputManager& Input() { return *m_Input; }
    // One frame: the previous frame's key sets cleared, then sampled.
    void Frame()
    {
        m_Input->EndFrame();
        SampleJoysticks(*m_Input);
    }

    ScopedInputManager m_Input;
    // The test's own handles. SDL counts the opens of a joystick, so closing one here does not
    // close the one the sampler uses.
    std::vector<SDL_Joystick*> m_Joysticks;
};

TEST_F(GameControllersTest, AnExtendedPadFillsRowOneAndItsKeys)
{
    SDL_Joystick* pad = Attach(SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX);
    ASSERT_NE(nullptr, pad);
    // Connected on one frame, moved before the next.
    Frame();
    // 16384 of 32767 is about 0.50002, which is why the axes are compared with a tolerance of
    // 1e-4.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 16384);
    // Pushed fully up.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, -32767);
    // SDL's raw y grows downwards while the pad state's grows upwards; SampleController negates it
    // again, so fully down ends as 1 on axis 3.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    // A fifth of the way in (SDL maps the raw range onto the trigger's).
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -20000);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    Frame();

    struct Axis { int32_t axis; float value; };
    const Axis axes[] = { { 0, 0.5f }, { 1, -1.0f }, { 2, -1.0f }, { 3, 1.0f }, { 4, 0.0f }, { 7, 1.0f }, { 14, 1.0f },
        { 13, 0.0f }, { 10, 1.0f }, { 11, 1.0f } };
    // Axis 10 is expected to be 1 although the left trigger is only about 0.19 in: (32768 - 20000)
    // / 65535. A button's axis needs no more than a value other than 0.
    for (const Axis& a : axes)
        EXPECT_NEAR(a.value, Input().GetJoystickPosition(1, a.axis), 1e-4f) << a.axis;
    struct Button { int32_t button; bool pressed; };
    // The left trigger is under half way: its axis is 1, its key is up.
    for (const Button& b : { Button{ 14, true }, Button{ 7, true }, Button{ 11, true }, Button{ 10, false }, Button{ 13, false }, Button{ 0, false } })
    {
        EXPECT_EQ(b.pressed, Key(Input(), "joystick 1 button " + std::to_string(b.button))) << b.button;
        EXPECT_EQ(b.pressed, Key(Input(), "joystick button " + std::to_string(b.button))) << b.button;
    }

    JoystickNames names;
    HostGameControllers::GetJoystickNames(names);
    // Asserted, not just expected, since the next check reads the first entry.
    ASSERT_EQ(1u, names.size());
    EXPECT_EQ("[extended,wireless] joystick 1 by " + std::string(HostGameControllers::GetName(0).c_str()), names[0].c_str());
    // Room for eight characters and the terminator, so the name is cut after "[extende".
    char small[9];
    HostGameControllers::GetJoystickName(0, small, sizeof(small));
    EXPECT_STREQ("[extende", small);
    // No controller has index 3, which gives the fallback name.
    HostGameControllers::GetJoystickName(3, small, sizeof(small));
    EXPECT_STREQ("unknown", small);
}

TEST_F(GameControllersTest, APausePressIsButtonZeroForOneFrameAndTwoCancel)
{
    SDL_Joystick* pad = Attach(SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX);
    ASSERT_NE(nullptr, pad);
    Frame();
    // SDL has to be updated after the press and again after the release. With a single update at
    // the end the button would look untouched and no press would be counted.
    const auto press = [pad] {
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
        SDL_GameControllerUpdate();
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 0);
        SDL_GameControllerUpdate();
    };
    struct Case { int presses; bool pressed; };
    // The cases run in sequence on one pad. The one with 0 presses follows a reported press and
    // shows that the toggle was used up by that frame; 3 presses flip it three times and leave it
    // set.
    for (const Case& c : { Case{ 1, true }, Case{ 0, false }, Case{ 2, false }, Case{ 3, true } })
    {
        SCOPED_TRACE(c.presses);
        for (int i = 0; i < c.presses; ++i)
            press();
        Frame();
        EXPECT_EQ(c.pressed, Key(Input(), "joystick 1 button 0"));
        EXPECT_EQ(c.pressed, Key(Input(), "joystick button 0"));
    }
}

TEST_F(GameControllersTest, ALaterBasicPadJoinsAsRowTwoWithTheDpadAsItsStick)
{
    // The full pad comes first and takes row 1, so the basic one has to land in row 2.
    ASSERT_NE(nullptr, Attach(SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX));
    Frame();
    // Two axes only: no right stick, no triggers.
    SDL_Joystick* basic = Attach(2, SDL_CONTROLLER_BUTTON_MAX);
    ASSERT_NE(nullptr, basic);
    Frame();
    EXPECT_EQ(2, HostGameControllers::GetCount());
    SDL_JoystickSetVirtualButton(basic, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
    SDL_JoystickSetVirtualButton(basic, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualButton(basic, SDL_CONTROLLER_BUTTON_B, 1);
    // A marker on the right stick's axis: a basic pad must not write there, so 0.25 has to survive
    // the next frame.
    Input().SetJoystickPosition(2, 2, 0.25f);
    Frame();
    ASSERT_EQ(2, HostGameControllers::GetCount());
    // Left alone gives 0 - 1 = -1 on axis 0, and down alone gives 1 - 0 = 1 on axis 1.
    EXPECT_FLOAT_EQ(-1.0f, Input().GetJoystickPosition(2, 0));
    EXPECT_FLOAT_EQ(1.0f, Input().GetJoystickPosition(2, 1));
    EXPECT_FLOAT_EQ(0.25f, Input().GetJoystickPosition(2, 2));
    EXPECT_TRUE(Key(Input(), "joystick 2 button 13"));
    // Pad 1 does not hold B, yet the shared key below is down because pad 2 does.
    EXPECT_FALSE(Key(Input(), "joystick 1 button 13"));
    EXPECT_TRUE(Key(Input(), "joystick button 13"));
    JoystickNames names;
    HostGameControllers::GetJoystickNames(names);
    ASSERT_EQ(2u, names.size());
    // Finding the text at position 0 means the name starts with it; the rest is the device's own
    // name.
    EXPECT_EQ(0u, std::string(names[1].c_str()).find("[basic,wireless] joystick 2 by ")) << names[1].c_str();
}

// Each connected controller is one device of the input kit for as long as
// it stays connected; the kit reads its controls at its own update.
TEST_F(GameControllersTest, EachControllerIsAnInputKitDeviceWhileConnected)
{
    ScopedInputKit kit;
    // Same order as in the real frame: the joystick rows, then the device list, then the kit's
    // update, without which the controls would keep their old values.
    const auto frame = [this] {
        Frame();
        SyncControllerDevices();
        InputKitManager::Update(1.0f / 60.0f);
    };
    SDL_Joystick* first = Attach(SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX);
    SDL_Joystick* second = Attach(SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    frame();
    ASSERT_EQ(2, InputKitManager::GetAttachedDeviceCount());
    InputKitDevice& firstDevice = *InputKitManager::GetAttachedDevice(0);
    // The serial is kept instead of the index because the second device moves to index 0 once the
    // first is gone.
    const int32_t secondSerial = InputKitManager::GetAttachedDevice(1)->GetSerial();
    EXPECT_EQ(HostGameControllers::GetName(0), firstDevice.GetName());

    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_Y, 1);
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualAxis(second, SDL_CONTROLLER_AXIS_LEFTX, 16384);
    SDL_JoystickSetVirtualAxis(second, SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    SDL_JoystickSetVirtualAxis(second, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    frame();
    InputKitDevice& secondDevice = *InputKitManager::FindDevice(secondSerial);
    struct Control { int32_t id; float value; };
    const Control controls[] = { { kInputControlAction1, 1 }, { kInputControlAction2, 0 }, { kInputControlAction4, 1 },
        { kInputControlDPadLeft, 1 }, { kInputControlDPadRight, 0 }, { kInputControlRightTrigger, 1 }, { kInputControlLeftTrigger, 0 },
        { kInputControlLeftStickRight, 0.5f }, { kInputControlRightStickDown, 1 } };
    for (const Control& c : controls)
        EXPECT_NEAR(c.value, secondDevice.FindControl(c.id).GetValue(), 1e-4f) << GetInputKitControlTypeName(c.id);
    // The first pad was never touched, so a press here would mean that the devices read each
    // other's controller.
    EXPECT_FALSE(firstDevice.FindControl(kInputControlAction1).IsPressed());
    EXPECT_EQ(secondSerial, InputKitManager::GetActiveDevice().GetSerial()) << "the pad last used is the active device";

    // The first goes: its device is detached, the second keeps its own.
    const int32_t firstSerial = firstDevice.GetSerial();
    SDL_JoystickClose(first);
    // Taken off the list so that TearDown does not close the same handle a second time.
    m_Joysticks.erase(m_Joysticks.begin());
    SDL_JoystickDetachVirtual(0);
    frame();
    EXPECT_EQ(nullptr, InputKitManager::FindDevice(firstSerial));
    ASSERT_EQ(1, InputKitManager::GetAttachedDeviceCount());
    EXPECT_EQ(secondSerial, InputKitManager::GetAttachedDevice(0)->GetSerial());
    // The button was never released, so the surviving device must still follow its own pad after
    // the indexes have shifted.
    EXPECT_TRUE(secondDevice.FindControl(kInputControlAction1).IsPressed());

    RemoveControllerDevices();
    EXPECT_EQ(0, InputKitManager::GetAttachedDeviceCount());
}
}
