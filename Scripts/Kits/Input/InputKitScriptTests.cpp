// The input kit as scripts read it, over controllers of the scriptable
// source, stepped by hand.
#include <gtest/gtest.h>
#include <string>
#include "Platform/InputKit/InputKitTestSupport.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Kits/Input/InputManager.h"
#include "Scripts/Kits/Input/PlayerActions.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace InputKit;

    Ref<String> Text(const char* text) { return String::NewFromUTF8(text); }

    // The message of the script exception the body raises ("<none>").
    template<class Body>
    std::string RaisedMessage(Body body)
    {
        // Only script exceptions, which are thrown as pointers, become text here; any other C++
        // exception passes through to the test framework.
        try
        {
            body();
        }
        catch (Exception* exception)
        {
            // Lives until the catch block ends, so it is still in place while the message is read
            // and copied into the returned string.
            HandledScriptException handled;
            return exception->GetMessage()->ToUTF8().c_str();
        }
        return "<none>";
    }

    class InputKitScriptTest : public InputKitTest
    {
    protected:
        // As a member of the fixture it keeps one script frame open for the whole body of each
        // test.
        ScriptFrameScope m_Frame;
    };

    // Goes through three states: no device used, the second one used, then the first. Refs compare
    // by object, so the equality checks also cover the identity of the wrappers.
    TEST_F(InputKitScriptTest, TheActiveDeviceIsTheWrapperOfTheDeviceUsedLastElseNull)
    {
        EXPECT_EQ(InputDevice::get_Null(), InputManager::get_ActiveDevice());
        InputKitDevice& first = Source().AddController("first");
        InputKitDevice& second = Source().AddController("second");
        // Pressing on the controller added last, with the first left idle, makes its use the
        // reason it becomes active.
        Source().SetButton(second, kInputControlAction1, true);
        Frame();
        Ref<InputDevice> active = InputManager::get_ActiveDevice();
        EXPECT_EQ("second", active->get_Name()->ToUTF8());
        EXPECT_EQ(active, InputManager::get_ActiveDevice()) << "one wrapper per device";
        EXPECT_TRUE(active->get_Action1()->get_WasPressed());
        // The x of 0.5 must show up both as the stick's axis and as the value of its Right
        // control. The y of -0.5 is read through the last changed stick, which therefore has to be
        // the right one.
        Source().SetStick(first, kInputKitRightStick, Vector2f(0.5f, -0.5f));
        Frame();
        active = InputManager::get_ActiveDevice();
        EXPECT_EQ("first", active->get_Name()->ToUTF8());
        EXPECT_EQ(0.5f, active->get_RightStick()->get_X());
        EXPECT_EQ(-0.5f, active->get_LastChangedStick()->get_Y());
        EXPECT_EQ(0.5f, active->get_RightStick()->get_Right()->get_Value());
        // Use of the real devices must not show in the empty one.
        EXPECT_TRUE(InputDevice::get_Null()->GetControl(InputControlType::Action1)->get_Value() == 0.0f);
    }

    // IsPressed is the held state and WasPressed the change: frames 0, 1 and 2 all read as
    // pressed, but only frame 0 reads as a press.
    TEST_F(InputKitScriptTest, CommandWasPressedOnlyInTheFirstOfThreeHeldFrames)
    {
        InputKitDevice& pad = Source().AddController("pad");
        Source().SetButton(pad, kInputControlCommand, true);
        // Fetched before the first frame, so the loop also shows that a wrapper reads the present
        // state and not a copy from when it was made.
        Ref<InputDevice> device = InputDevice::ForSerial(pad.GetSerial());
        for (int frame = 0; frame < 3; ++frame)
        {
            Frame();
            EXPECT_TRUE(device->get_CommandIsPressed()) << "frame " << frame;
            EXPECT_EQ(frame == 0, device->get_CommandWasPressed()) << "frame " << frame;
        }
    }

    TEST_F(InputKitScriptTest, DetachingRaisesTheScriptEventOnceAndLogsAFailingHandler)
    {
        // The lambda captures the Ref and not the list's contents, so the handler and the test
        // work on one list.
        Ref<List<Ref<InputDevice>>> detached = New<List<Ref<InputDevice>>>();
        Ref<InputManager::DeviceEvent> record = InputManager::DeviceEvent::FromLambda([detached](Ref<InputDevice> device) { detached->Add(device); });
        Ref<InputManager::DeviceEvent> fail = InputManager::DeviceEvent::FromLambda([](Ref<InputDevice>) {
            Raise(New<InvalidOperationException>(String::NewFromUTF8("handler failed")));
        });
        InputManager::add_OnDeviceDetached(record);
        InputKitDevice& pad = Source().AddController("pad");
        Source().SetButton(pad, kInputControlAction2, true);
        // The held button makes the pad active and leaves a control down at the moment of
        // detaching.
        Frame();
        Ref<InputDevice> device = InputManager::get_ActiveDevice();
        ASSERT_EQ("pad", device->get_Name()->ToUTF8());

        InputKitManager::DetachDevice(pad);
        // The pad is already detached here; the count of 1 below shows that the repeat raises
        // nothing.
        InputKitManager::DetachDevice(pad);
        EXPECT_EQ(1, detached->get_Count());
        EXPECT_EQ(device, detached->get_Item(0));
        EXPECT_EQ(InputDevice::get_Null(), InputManager::get_ActiveDevice());
        // The button was never let go at the source, yet the kept wrapper reads it as up because
        // its device is gone.
        EXPECT_FALSE(device->get_Action2()->get_IsPressed());

        // Taking the recording handler off first leaves the failing one alone for the next detach,
        // which is why the final count is still 1.
        InputManager::remove_OnDeviceDetached(record);
        InputManager::add_OnDeviceDetached(fail);
        {
            // Errors are allowed in this scope because the logged failure is the expected result.
            LogCapture log(LogCapture::kAllowErrors);
            InputKitDevice& other = Source().AddController("other");
            Source().Remove(other);
            bool logged = false;
            for (const CapturedLogMessage& message : log.GetMessages())
                logged |= message.type == kLogTypeError && message.message.find("handler failed") != std::string::npos;
            EXPECT_TRUE(logged);
        }
        // The event is static, so the handler would otherwise still be subscribed after the test.
        InputManager::remove_OnDeviceDetached(fail);
        EXPECT_EQ(1, detached->get_Count());
    }

    TEST_F(InputKitScriptTest, SetUpHandlersRunOnceAtTheFirstUpdateOrTheNextOneWhenAddedLater)
    {
        Ref<List<Ref<String>>> runs = New<List<Ref<String>>>();
        // Two handlers wait together, so the count of 2 after one frame shows that both ran and
        // that neither ran twice.
        InputManager::add_OnSetup(Action<>::FromLambda([runs]() { runs->Add(Text("early")); }));
        InputManager::add_OnSetup(Action<>::FromLambda([runs]() { runs->Add(Text("early too")); }));
        EXPECT_EQ(0, runs->get_Count());
        Frame();
        ASSERT_EQ(2, runs->get_Count());
        // Adding runs nothing by itself, even after set-up: the count stays 2 until the next frame
        // makes it 3. The frame after that would make it 4 if the handler were kept.
        InputManager::add_OnSetup(Action<>::FromLambda([runs]() { runs->Add(Text("late")); }));
        EXPECT_EQ(2, runs->get_Count());
        Frame();
        Frame();
        ASSERT_EQ(3, runs->get_Count()) << "each handler runs once";
        EXPECT_EQ("late", runs->get_Item(2)->ToUTF8());
    }

    // Four controls that belong to no device, so the test may feed the stick through Update.
    Ref<TwoAxisControl> MakeDirections()
    {
        return New<TwoAxisControl>(New<InputControl>(), New<InputControl>(), New<InputControl>(), New<InputControl>());
    }

    TEST_F(InputKitScriptTest, ATwoAxisControlAtThresholdHalfReportsADirectionGoingDownOncePerPress)
    {
        Ref<TwoAxisControl> directions = MakeDirections();
        directions->set_Threshold(0.5f);
        struct Step
        {
            float x, y;
            bool downWentDown, rightWentDown;
        };
        // The rows run in order on one stick, since a press depends on the row before. A value
        // must pass 0.5 and not just reach it: -0.5 leaves Down up and -0.9 presses it. The row
        // (0.6, 0) lets Down go, so -0.7 counts as a new press.
        const Step steps[] = {
            { 0.0f, -0.4f, false, false }, // below the threshold
            { 0.0f, -0.5f, false, false }, // at it: not yet pressed
            { 0.0f, -0.9f, true, false },
            { 0.2f, -1.0f, false, false }, // still held
            { 0.6f, 0.0f, false, true },
            { 0.0f, -0.7f, true, false },  // a second press
        };
        for (const Step& step : steps)
        {
            SCOPED_TRACE(testing::Message() << step.x << ", " << step.y);
            directions->Update(step.x, step.y, 1.0f / 60.0f);
            EXPECT_EQ(step.downWentDown, directions->get_Down()->get_WasPressed());
            EXPECT_EQ(step.rightWentDown, directions->get_Right()->get_WasPressed());
            EXPECT_FALSE(directions->get_Up()->get_IsPressed());
            EXPECT_EQ(step.y, directions->get_Y());
        }
        // The inversion is kit-wide and reaches a script's own stick too, so it is turned on only
        // after the steps above have run without it.
        InputManager::set_InvertYAxis(true);
        directions->Update(0.0f, 0.8f, 0.0f);
        EXPECT_TRUE(directions->get_Down()->get_IsPressed()) << "inverted: +y is down";
    }

    TEST_F(InputKitScriptTest, TwoAxisControlsRefuseMissingControlsAndDeviceSticksRefuseUpdates)
    {
        // The third argument is the empty one, and the message has to name it.
        EXPECT_EQ("Value cannot be null.\nParameter name: up", RaisedMessage([] {
            New<TwoAxisControl>(New<InputControl>(), New<InputControl>(), Ref<InputControl>(), New<InputControl>());
        }));
        Ref<InputDevice> device = InputDevice::ForSerial(Source().AddController("pad").GetSerial());
        // A device's controls get their values from the kit, so a script's attempt to feed them
        // must raise.
        EXPECT_EQ(KitTexts::kDeviceControlFedByDevice, RaisedMessage([device] { device->get_LeftStick()->Update(1, 0, 0); }));
        EXPECT_EQ(KitTexts::kDeviceControlFedByDevice, RaisedMessage([device] { device->get_Action1()->UpdateWithValue(1); }));
    }

    // Follows one action set through its sources: the active device, then a device of its own,
    // then nothing once destroyed.
    TEST_F(InputKitScriptTest, ActionSetsReadTheirDeviceOrTheActiveOneUntilDestroyed)
    {
        InputKitDevice& first = Source().AddController("first");
        InputKitDevice& second = Source().AddController("second");
        Ref<PlayerActionSet> set = New<PlayerActionSet>();
        Ref<PlayerAction> left = set->CreatePlayerAction(Text("left"));
        Ref<PlayerAction> right = set->CreatePlayerAction(Text("right"));
        Ref<PlayerAction> down = set->CreatePlayerAction(Text("down"));
        Ref<PlayerAction> up = set->CreatePlayerAction(Text("up"));
        left->AddDefaultBinding(InputControlType::LeftStickLeft);
        right->AddDefaultBinding(InputControlType::LeftStickRight);
        down->AddDefaultBinding(InputControlType::LeftStickDown);
        up->AddDefaultBinding(InputControlType::LeftStickUp);
        // The order is left, right, down, up, with down before up, unlike the TwoAxisControl
        // constructor, whose third argument is up.
        Ref<PlayerTwoAxisAction> move = set->CreateTwoAxisPlayerAction(left, right, down, up);

        Ref<PlayerActionSet> other = New<PlayerActionSet>();
        Ref<PlayerAction> foreign = other->CreatePlayerAction(Text("foreign"));
        // The first two actions do belong to the set, so the refusal has to come from checking the
        // later arguments as well.
        EXPECT_EQ(KitTexts::kActionOfAnotherSet, RaisedMessage([set, left, right, foreign] { set->CreateTwoAxisPlayerAction(left, right, foreign, foreign); }));

        Source().SetStick(second, kInputKitLeftStick, Vector2f(-1.0f, 0.5f));
        Frame();
        EXPECT_EQ(-1.0f, move->get_X()) << "the active device";
        EXPECT_EQ(0.5f, move->get_Y());
        // The second controller's stick is still held at -1, so reading 0 shows that only the
        // first is consulted. For the left action, going from held to idle counts as a release.
        set->set_Device(InputDevice::ForSerial(first.GetSerial()));
        Frame();
        EXPECT_EQ(0.0f, move->get_X()) << "its own device";
        EXPECT_TRUE(left->get_WasReleased());

        Source().SetStick(first, kInputKitLeftStick, Vector2f(0.25f, 0.0f));
        Frame();
        EXPECT_EQ(0.25f, move->get_X());
        // The stick is still at 0.25, so the zero read next comes from the destroyed set and not
        // from the device.
        set->Destroy();
        EXPECT_TRUE(set->get_IsDestroyed());
        EXPECT_EQ(0.0f, move->get_X());
        EXPECT_FALSE(right->get_IsPressed());
        EXPECT_EQ(KitTexts::kActionSetDestroyed, RaisedMessage([set] { set->CreatePlayerAction(Text("late")); }));
    }
}
