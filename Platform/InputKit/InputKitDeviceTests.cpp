/*
 * Checks devices and their manager at two levels. Some tests add controllers to the fixture's
 * source and run whole frames, which covers the choice of the active device, attach and detach
 * events and the order of the phases. Others build a device directly and commit it with tick
 * numbers of their own, which covers how writes combine, the null control and the stick split.
 * Handlers registered with the manager point at locals, so each test removes them before it ends.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Platform/InputKit/InputKitDevice.h"
#include "Platform/InputKit/InputKitManager.h"
#include "Platform/InputKit/InputKitTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using InputKitDeviceTest = InputKitTest;

    TEST_F(InputKitDeviceTest, TheActiveDeviceIsTheOneUsedLastElseTheEmptyDevice)
    {
        InputKitDevice& first = Source().AddController("first");
        InputKitDevice& second = Source().AddController("second");
        Frame();
        // Neither device has changed a value yet, and being attached is not enough to become
        // active.
        EXPECT_TRUE(InputKitManager::GetActiveDevice().IsNull()) << "attached but unused";

        Source().SetButton(second, kInputControlAction2, true);
        Frame();
        EXPECT_EQ(&second, &InputKitManager::GetActiveDevice());

        // Holding a button is no new use: the other device's stick wins.
        Source().SetStick(first, kInputKitLeftStick, Vector2f(0.3f, 0.0f));
        // The held button commits the same value again, so second keeps the stamp of its press,
        // tick 2, while the stick stamps first with tick 3.
        Frame();
        EXPECT_EQ(&first, &InputKitManager::GetActiveDevice());
        Frame();
        EXPECT_EQ(&first, &InputKitManager::GetActiveDevice()) << "nothing changed since";

        // Releasing is a use too.
        Source().SetButton(second, kInputControlAction2, false);
        // The value goes from 1 to 0, which is a change like a press and stamps second with tick
        // 5.
        Frame();
        EXPECT_EQ(&second, &InputKitManager::GetActiveDevice());

        // A device asking for activation counts as used now.
        InputKitDevice touch("touch", true);
        // The device has no controls, so no commit can stamp it; only the request below can.
        InputKitManager::AttachDevice(touch);
        Frame();
        EXPECT_EQ(&second, &InputKitManager::GetActiveDevice());
        // Takes the current tick, 6, which is newer than second's 5. The next frame then picks the
        // device.
        touch.RequestActivation();
        Frame();
        EXPECT_EQ(&touch, &InputKitManager::GetActiveDevice());
    }

    TEST_F(InputKitDeviceTest, TheStickReportedIsTheOneThatChangedLast)
    {
        InputKitDevice& pad = Source().AddController("pad");
        // Both change ticks are still 0, and a tie reads as the left stick.
        EXPECT_EQ(kInputKitLeftStick, pad.GetLastChangedStick()) << "before either changed";
        Source().SetStick(pad, kInputKitRightStick, Vector2f(0.0f, -1.0f));
        Frame();
        EXPECT_EQ(kInputKitRightStick, pad.GetLastChangedStick());
        Source().SetStick(pad, kInputKitLeftStick, Vector2f(0.5f, 0.25f));
        Frame();
        EXPECT_EQ(kInputKitLeftStick, pad.GetLastChangedStick());
        // The right stick held still keeps its value but not the report.
        Frame();
        EXPECT_EQ(kInputKitLeftStick, pad.GetLastChangedStick());
        // The stick is rebuilt from its controls on every commit, so a held value stays readable
        // while its change tick stands still.
        EXPECT_EQ(-1.0f, pad.GetStick(kInputKitRightStick).y);
        EXPECT_EQ(0.5f, pad.GetStick(kInputKitLeftStick).x);
        EXPECT_EQ(0.25f, pad.GetStick(kInputKitLeftStick).y);
        Source().SetStick(pad, kInputKitRightStick, Vector2f(0.0f, 0.0f));
        Frame();
        EXPECT_EQ(kInputKitRightStick, pad.GetLastChangedStick()) << "returning to rest is a change";
    }

    TEST_F(InputKitDeviceTest, AHeldControlIsPressedEachFrameAndPressedThisFrameInTheFirstOnly)
    {
        // Each round adds a fresh pad and removes it at the end, so no held value or edge carries
        // over to the next id.
        for (int32_t id : { kInputControlLeftTrigger, kInputControlRightTrigger, kInputControlAction1, kInputControlCommand })
        {
            SCOPED_TRACE(GetInputKitControlTypeName(id));
            InputKitDevice& pad = Source().AddController("pad");
            // The device owns the control, so this reference is good only until the pad is removed
            // at the end of the round.
            const InputKitControl& control = pad.FindControl(id);
            Source().SetButton(pad, id, true);
            for (int frame = 0; frame < 3; ++frame)
            {
                Frame();
                EXPECT_TRUE(control.IsPressed()) << "frame " << frame;
                // The edge needs the previous frame to be unpressed, which holds for frame 0
                // alone; from frame 1 on the last state is pressed too.
                EXPECT_EQ(frame == 0, control.WasPressed()) << "frame " << frame;
            }
            Source().SetButton(pad, id, false);
            Frame();
            EXPECT_FALSE(control.IsPressed());
            EXPECT_TRUE(control.WasReleased());
            Source().Remove(pad);
        }
    }

    TEST_F(InputKitDeviceTest, WithinOneTickTheLargerMagnitudeWinsAndAnUnwrittenControlReadsZero)
    {
        // The device is never attached, so the test picks the ticks and commits by hand.
        InputKitDevice device("touch", true);
        InputKitControl& control = device.RegisterControl(kInputControlAction1, "A");
        EXPECT_EQ(&control, &device.RegisterControl(kInputControlAction1, "again")) << "a taken slot gives its control";
        EXPECT_EQ(1u, device.GetControls().size());
        // 0.4 is pending first, -0.9 replaces it by magnitude and 0.2 is too small to replace
        // that. The winner keeps its sign.
        control.SetValue(7, 0.4f);
        control.SetValue(7, -0.9f);
        control.SetValue(7, 0.2f);
        device.Commit(7);
        EXPECT_EQ(-0.9f, control.GetValue());
        control.SetValue(7, 1.0f); // a write for a tick already committed
        // The late write stays pending for tick 7 and does not match tick 8, so the control reads
        // 0.
        device.Commit(8);
        EXPECT_EQ(0.0f, control.GetValue());
        // -0.9 counted as pressed, because the magnitude is compared with the threshold of 0;
        // going to 0 is therefore a release.
        EXPECT_TRUE(control.WasReleased());
    }

    TEST_F(InputKitDeviceTest, SlotsOutsideTheTableAndEmptySlotsGiveTheNullControl)
    {
        InputKitDevice device("touch", true);
        {
            // Both refusals log an error, and the capture lives just long enough to take them. 521
            // is the first id past the table.
            LogCapture log;
            EXPECT_TRUE(device.RegisterControl(kInputControlSlotCount, "past the end").IsNull());
            EXPECT_TRUE(device.RegisterControl(-1, "negative").IsNull());
            log.ExpectMessage("Input device \"touch\" has no control slot 521", kLogTypeError);
            log.ExpectMessage("Input device \"touch\" has no control slot -1", kLogTypeError);
        }
        // Id 500 lies inside the table but nothing registered it, so this is the empty-slot case
        // and not the range case.
        InputKitControl& empty = device.FindControl(kInputControlButton0);
        EXPECT_EQ(&InputKitControl::Null(), &empty);
        // Touch buttons write to their target whatever it is: nothing sticks.
        empty.SetValue(1, 1.0f);
        empty.Commit(1);
        EXPECT_FALSE(InputKitControl::Null().IsPressed());
        // Neither the refused registrations nor the lookup added a control to the device.
        EXPECT_TRUE(device.GetControls().empty());
    }

    TEST_F(InputKitDeviceTest, StickWritesSplitIntoDirectionsAndFollowTheInvertOption)
    {
        InputKitDevice device("touch", true);
        device.RegisterStandardControls();
        // An x of -0.5 becomes left 0.5 and right 0; a y of 0.75 becomes up 0.75 and down 0.
        device.SetRightStick(Vector2f(-0.5f, 0.75f), 1);
        device.Commit(1);
        EXPECT_EQ(0.5f, device.FindControl(kInputControlRightStickLeft).GetValue());
        EXPECT_EQ(0.0f, device.FindControl(kInputControlRightStickRight).GetValue());
        EXPECT_EQ(0.75f, device.FindControl(kInputControlRightStickUp).GetValue());
        EXPECT_EQ(0.0f, device.FindControl(kInputControlRightStickDown).GetValue());
        InputKitManager::SetInvertYAxis(true);
        // The option is applied when the stick is written, not when it is read, so a new write in
        // a new tick is needed to show it.
        device.SetRightStick(Vector2f(-0.5f, 0.75f), 2);
        device.Commit(2);
        EXPECT_EQ(0.75f, device.FindControl(kInputControlRightStickDown).GetValue());
        EXPECT_EQ(-0.75f, device.GetStick(kInputKitRightStick).y);
    }

    // Records the devices the events name. The manager calls plain functions and hands back the
    // pointer given at registration, which leads to this object; the device pointers are not
    // owned.
    struct DeviceEvents
    {
        std::vector<InputKitDevice*> attached, detached;
        static void OnAttached(InputKitDevice& device, void* self) { static_cast<DeviceEvents*>(self)->attached.push_back(&device); }
        static void OnDetached(InputKitDevice& device, void* self) { static_cast<DeviceEvents*>(self)->detached.push_back(&device); }
    };

    TEST_F(InputKitDeviceTest, DetachingRaisesTheEventOnceAndTheActiveDeviceFallsBackToTheEmptyDevice)
    {
        DeviceEvents events;
        InputKitManager::AddDeviceAttachedHandler(&DeviceEvents::OnAttached, &events);
        InputKitManager::AddDeviceDetachedHandler(&DeviceEvents::OnDetached, &events);
        InputKitDevice& pad = Source().AddController("pad");
        // The source has attached the pad already, so attaching it again must raise no second
        // event.
        InputKitManager::AttachDevice(pad);
        EXPECT_EQ(1u, events.attached.size()) << "attached once";
        Source().SetButton(pad, kInputControlAction1, true);
        Frame();
        ASSERT_EQ(&pad, &InputKitManager::GetActiveDevice());

        InputKitManager::DetachDevice(pad);
        // The second call finds the device detached and must stay silent.
        InputKitManager::DetachDevice(pad);
        Frame();
        EXPECT_EQ(1u, events.detached.size());
        // The test for an empty list keeps a failed count above from indexing past its end.
        EXPECT_EQ(&pad, events.detached.empty() ? nullptr : events.detached[0]);
        EXPECT_TRUE(InputKitManager::GetActiveDevice().IsNull());
        // Detaching does not destroy the device: its controls can still be read, and they were set
        // to 0.
        EXPECT_FALSE(pad.FindControl(kInputControlAction1).IsPressed()) << "nothing stays held";
        EXPECT_EQ(0, InputKitManager::GetAttachedDeviceCount());

        // Removing the device it no longer reports again; the kit forgets it.
        const int32_t serial = pad.GetSerial();
        Source().Remove(pad);
        EXPECT_EQ(1u, events.detached.size());
        EXPECT_EQ(nullptr, InputKitManager::FindDevice(serial));
        // The manager holds a pointer to the local events object, so the handlers must go before
        // it does.
        InputKitManager::RemoveDeviceAttachedHandler(&DeviceEvents::OnAttached, &events);
        InputKitManager::RemoveDeviceDetachedHandler(&DeviceEvents::OnDetached, &events);
    }

    // Writes the phases into one list, so that their order across handlers can be compared; update
    // and commit add their tick.
    struct PhaseLog
    {
        std::vector<std::string> phases;
        static void OnSetup(void* self) { static_cast<PhaseLog*>(self)->phases.push_back("setup"); }
        static void OnUpdate(uint64_t tick, float, void* self) { static_cast<PhaseLog*>(self)->phases.push_back("update " + std::to_string(tick)); }
        static void OnCommit(uint64_t tick, float, void* self) { static_cast<PhaseLog*>(self)->phases.push_back("commit " + std::to_string(tick)); }
    };

    TEST_F(InputKitDeviceTest, SetupRunsOnceAndEachTickUpdatesBeforeItCommits)
    {
        PhaseLog log;
        InputKitManager::AddSetupHandler(&PhaseLog::OnSetup, &log);
        InputKitManager::AddUpdateDevicesHandler(&PhaseLog::OnUpdate, &log);
        InputKitManager::AddCommitDevicesHandler(&PhaseLog::OnCommit, &log);
        Frame();
        Frame();
        // The third frame runs without handlers: the log stays at two ticks while the tick count
        // still reaches 3.
        InputKitManager::RemoveSetupHandler(&PhaseLog::OnSetup, &log);
        InputKitManager::RemoveUpdateDevicesHandler(&PhaseLog::OnUpdate, &log);
        InputKitManager::RemoveCommitDevicesHandler(&PhaseLog::OnCommit, &log);
        Frame();
        EXPECT_EQ((std::vector<std::string>{ "setup", "update 1", "commit 1", "update 2", "commit 2" }), log.phases);
        EXPECT_EQ(3u, InputKitManager::GetCurrentTick());
    }

    TEST_F(InputKitDeviceTest, ASetupHandlerAddedAfterTheFirstUpdateRunsOnceAtTheNext)
    {
        // The first update is over before the handler exists, so its setup call must come from a
        // later one. Of the two frames that follow, just one may call it.
        Frame();
        PhaseLog log;
        InputKitManager::AddSetupHandler(&PhaseLog::OnSetup, &log);
        Frame();
        Frame();
        InputKitManager::RemoveSetupHandler(&PhaseLog::OnSetup, &log);
        EXPECT_EQ((std::vector<std::string>{ "setup" }), log.phases);
    }

    TEST_F(InputKitDeviceTest, ASecondCommitInOneTickKeepsTheTicksEdges)
    {
        InputKitDevice device("touch", true);
        InputKitControl& control = device.RegisterControl(kInputControlAction1, "A");
        // The first pass presses in tick 1 and the second releases in tick 2, so both edges are
        // put through a repeated commit.
        for (float value : { 1.0f, 0.0f })
        {
            const uint64_t tick = value > 0 ? 1 : 2;
            control.SetValue(tick, value);
            control.Commit(tick);
            // Without the rewind in Commit this call would take the first commit's result as the
            // previous state, and the edge would be lost.
            control.Commit(tick);
            EXPECT_EQ(value, control.GetValue());
            EXPECT_EQ(value > 0, control.WasPressed()) << tick;
            EXPECT_EQ(value == 0, control.WasReleased()) << tick;
        }
    }
}
