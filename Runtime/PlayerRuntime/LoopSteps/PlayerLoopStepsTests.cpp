/*
 * Runs the player's frame steps against a recording graphics device and screen manager, and
 * compares the order of device calls with what each mode must give. The fixture registers the
 * steps into a cleared callback table; Frame() then runs one loop and takes the log it left.
 * Further doubles for rendering, textures, input and scripts count or record what reaches them.
 * Hooks in the table are plain function pointers, so state they share with a test lives in
 * statics. The table and the present flags are process-wide, so every test holds a
 * ScopedPlayerLoopState, directly or through the fixture, that puts them back.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "Platform/InputKit/InputKitActionSet.h"
#include "Platform/InputKit/InputKitManager.h"
#include "Platform/InputKit/ScriptableDeviceSource.h"
#include "Runtime/Objects/Modules/RenderLoopModule.h"
#include "Runtime/Objects/Modules/TextureModule.h"
#include "Runtime/Objects/Scripting/ScriptingBridgeTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Input/InputTestSupport.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerLoopSteps.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerLoopTestSupport.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Player/Time/TimeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
using Log = std::vector<std::string>;

// The slots the player fills, by step: 1, 2, 13, 14, 17, 18, 19, 20, 21, 22, 25,
// 26, 28, 39, 46, 50, 53, 57, 59, 64, 65, 69, 72, 76, 80, 81, 82, 91, 93, 94, 95,
// 97, 98, 100, 101, 102, 103, 104, 107, 109.
const std::set<int32_t> kPlayerSlots = { 0, 1, 12, 13, 16, 17, 18, 19, 20, 21, 24, 25, 27, 37, 44, 49, 51, 56, 58, 63, 64, 68, 75, 71, 79,
    80, 81, 89, 90, 91, 92, 94, 95, 97, 98, 99, 100, 101, 104, 106 };

// Recognised by its address alone, so the body has nothing to do.
void Sentinel() {}
void SentinelDisplay(int32_t) {}

// Starting from a sentinel in every slot shows both kinds of mistake: a player slot that still
// holds it was not registered, and another slot that no longer holds it was written to. Starting
// from null would hide a step that clears a slot it does not own.
TEST(PlayerLoopSteps, RegistrationFillsExactlyThePlayerSlotsOverwritingThem)
{
    // Taken before the sentinels go in, so that its destructor brings back the earlier table.
    ScopedPlayerLoopState state;
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    for (PlayerLoopFunction& step : callbacks.steps)
        step = &Sentinel;
    callbacks.slot110 = callbacks.canvasWillRenderBegin = callbacks.canvasWillRenderEnd = &Sentinel;
    callbacks.canvasPrepareRenderingPass1 = callbacks.canvasPrepareRenderingPass2 = &Sentinel;
    callbacks.slot117 = callbacks.slot118 = callbacks.collectTextRenderingCaches = &Sentinel;
    callbacks.renderDisplayOverlayCanvases = callbacks.renderDisplayIMGUI = &SentinelDisplay;

    RegisterPlayerLoopCallbacks();

    for (int32_t slot = 0; slot < kPlayerLoopStepSlotCount; ++slot)
    {
        SCOPED_TRACE(slot);
        if (kPlayerSlots.count(slot) != 0)
        {
            EXPECT_NE(nullptr, callbacks.steps[slot]);
            EXPECT_NE(&Sentinel, callbacks.steps[slot]);
        }
        else
        {
            EXPECT_EQ(&Sentinel, callbacks.steps[slot]);
        }
    }
    // These hooks are separate members outside the steps array, so the loop above does not cover
    // them.
    for (PlayerLoopFunction hook : { callbacks.slot110, callbacks.canvasWillRenderBegin, callbacks.canvasWillRenderEnd, callbacks.canvasPrepareRenderingPass1,
             callbacks.canvasPrepareRenderingPass2, callbacks.slot117, callbacks.slot118, callbacks.collectTextRenderingCaches })
        EXPECT_EQ(&Sentinel, hook);
    EXPECT_EQ(&SentinelDisplay, callbacks.renderDisplayOverlayCanvases);
    EXPECT_EQ(&SentinelDisplay, callbacks.renderDisplayIMGUI);
}

// The members are built before the constructor body runs, so state copies the table and flags
// before the body replaces them. They are destroyed in reverse order: the screen and device
// doubles uninstall themselves first, then state restores the table and flags.
class PlayerLoopStepsTest : public testing::Test
{
protected:
    PlayerLoopStepsTest()
    {
        // Drops every hook that was set before, so a frame runs only the player's steps and
        // whatever the test itself installs.
        GetPlayerLoopCallbacks() = PlayerLoopCallbacks{};
        RegisterPlayerLoopCallbacks();
    }

    // One frame as the shell runs it with rendering on and batch mode off.
    Log Frame()
    {
        PlayerLoopFrame(false);
        return device.TakeLog();
    }

    ScopedPlayerLoopState state;
    TestFrameDevice device;
    TestScreenManager screen;
};

// Rendering sets present pending and the present at the loop end clears it, so the next frame has
// nothing to present at its start. Three equal logs show that no state builds up from frame to
// frame.
TEST_F(PlayerLoopStepsTest, ADevicePresentingAtLoopEndPresentsOncePerFrameAndResetsStatisticsLast)
{
    device.presentsAtLoopEnd = true;
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ((Log{ "begin", "end", "present", "stats" }), Frame()) << frame;
}

// The first frame starts with present pending clear, so it has no present. It leaves the flag set,
// and from then on each log opens with the present of the frame before.
TEST_F(PlayerLoopStepsTest, ADeferringDevicePresentsEachFrameAtTheStartOfTheNext)
{
    device.presentsAtLoopEnd = false;
    EXPECT_EQ((Log{ "stats", "begin", "end" }), Frame());
    EXPECT_EQ((Log{ "present", "stats", "begin", "end" }), Frame());
    EXPECT_EQ((Log{ "present", "stats", "begin", "end" }), Frame());
}

// The second frame presents the first one's picture, then the reported change clears present
// pending although a frame was just rendered. The third therefore opens without a present but
// makes one at its loop end, which uses up the after-change flag. The fourth is back to deferring,
// with nothing left over to present.
TEST_F(PlayerLoopStepsTest, AfterAScreenChangeTheNextFrameIsPresentedInItsOwnLoopAndThePendingOneDropped)
{
    device.presentsAtLoopEnd = false;
    EXPECT_EQ((Log{ "stats", "begin", "end" }), Frame());
    screen.reportChange = true;
    EXPECT_EQ((Log{ "present", "stats", "begin", "end" }), Frame());
    EXPECT_FALSE(IsPresentPending());
    EXPECT_EQ((Log{ "stats", "begin", "end", "present" }), Frame());
    EXPECT_EQ((Log{ "stats", "begin", "end" }), Frame());
}

// Sets both flags by hand to the values they have at program start, since the fixture clears them.
// Present pending causes the first present and the after-change flag the last.
TEST_F(PlayerLoopStepsTest, TheFirstLoopEndDecisionOnADeferringDevicePresents)
{
    device.presentsAtLoopEnd = false;
    SetPresentPending(true);
    SetPresentAfterScreenChange(true);
    EXPECT_EQ((Log{ "present", "stats", "begin", "end", "present" }), Frame());
}

// The lost-device path returns before BeginFrame and before present pending is set, so the log
// holds the single failed recovery and no begin. Trying both starting values shows that the flag
// is left alone, not merely cleared or set.
TEST_F(PlayerLoopStepsTest, ALostDeviceSkipsRenderingWithItsMessageAndKeepsPresentPending)
{
    device.presentsAtLoopEnd = true;
    device.usable = false;
    for (bool pending : { false, true })
    {
        SCOPED_TRACE(pending);
        SetPresentPending(pending);
        LogCapture capture;
        PlayerRenderAllDisplays(false);
        EXPECT_EQ((Log{ "recover" }), device.TakeLog());
        EXPECT_EQ(pending, IsPresentPending());
        // An assertion rather than an expectation, because the next line indexes the first
        // message.
        ASSERT_EQ(1u, capture.GetMessages().size());
        EXPECT_EQ("Skipped rendering frame because GfxDevice is in invalid state (device lost)", capture.GetMessages()[0].message);
    }
}

TEST_F(PlayerLoopStepsTest, RenderingSetsPresentPendingAndDrawsOverlaysWithSRGBOffThenRestored)
{
    // Static because a lambda must capture nothing to become a function pointer. It starts true,
    // so reading false later also proves that the hook ran.
    static bool s_SRGBDuringOverlay = true;
    GetPlayerLoopCallbacks().renderDisplayIMGUI = [](int32_t) { s_SRGBDuringOverlay = GetGfxDeviceFrameOperations()->GetSRGBWrite(*GetIGfxDevice()); };
    PlayerRenderAllDisplays(true);
    EXPECT_FALSE(s_SRGBDuringOverlay);
    EXPECT_TRUE(device.sRGBWrite);
    EXPECT_EQ((Log{ "begin", "end", "present" }), device.TakeLog());
    EXPECT_FALSE(IsPresentPending());
    // Without an immediate present the frame stays open and pending. The log taken below discards
    // its begin, and the next render call, finding the device inside a frame, adds no second one.
    PlayerRenderAllDisplays(false);
    EXPECT_TRUE(IsPresentPending());
    device.TakeLog();

    // Without graphics jobs the rendering ends the dynamic-geometry frame
    // before its end of frame (the frame begun above is still open).
    device.graphicsJobsDisabled = true;
    PlayerRenderAllDisplays(true);
    EXPECT_EQ((Log{ "dynamic frame end", "end", "present" }), device.TakeLog());
}

// Batch mode and rendering are set together before the loop: the frame
// entry never gives batch mode with rendering on.
class RecordingRenderLoop : public IRenderLoop
{
public:
    RecordingRenderLoop() { SetRenderLoop(this); }
    // Clears the pointer instead of restoring an earlier loop, so two of these must not be nested.
    ~RecordingRenderLoop() override { SetRenderLoop(nullptr); }
    void GarbageCollectRenderBuffers(int32_t) override {}
    void UpdateAllRenderers() override {}
    void UpdateCamerasWithoutRendering() override { ++cameraUpdates; }
    int cameraUpdates = 0;
};

class RecordingTextureModule : public ITextureModule
{
public:
    RecordingTextureModule() { SetTextureModule(this); }
    ~RecordingTextureModule() override { SetTextureModule(nullptr); }
    void SetMasterTextureLimit(int32_t, bool) override {}
    void SetAnisotropicFilteringMode(int32_t, bool) override {}
    void UpdateCustomRenderTextures() override { ++updates; }
    int updates = 0;
};

// Each row sets the batch, rendering and device gates, and lists the device calls and neighbouring
// updates that must follow. An unusable device still gets a present at the loop end, because that
// decision does not ask whether anything was rendered. Batch mode updates the cameras without
// rendering them and leaves the cursor flag alone.
TEST_F(PlayerLoopStepsTest, GatesDecideWhetherRenderingPresentingAndTheirNeighboursRun)
{
    struct Case
    {
        const char* name;
        bool batch;
        bool rendering;
        bool usable;
        Log log;
        int cameraUpdates;
        int customTextureUpdates;
        bool cursorInside;
    };
    const Case cases[] = {
        { "playing frame", false, true, true, { "begin", "end", "present", "stats" }, 0, 1, true },
        { "batch mode", true, true, true, { "stats" }, 1, 1, false },
        { "not rendering", false, false, true, { "stats" }, 0, 0, true },
        { "device unusable", false, true, false, { "recover", "present", "stats" }, 0, 0, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so the counters start at zero and the expected numbers belong to
        // one loop.
        RecordingRenderLoop renderLoop;
        RecordingTextureModule textures;
        ScopedInputManager input;
        // Inside the 320 by 240 test screen, so a frame that updates the cursor flag turns it from
        // false to true.
        input->SetMousePosition(Vector2f(10.0f, 10.0f));
        screen.SetCursorInsideScreen(false);
        device.usable = c.usable;
        SetBatchMode(c.batch);
        SetRenderingThisFrame(c.rendering);
        PlayerLoop();
        EXPECT_EQ(c.log, device.TakeLog());
        EXPECT_EQ(c.cameraUpdates, renderLoop.cameraUpdates);
        EXPECT_EQ(c.customTextureUpdates, textures.updates);
        EXPECT_EQ(c.cursorInside, screen.GetCursorInsideScreen());
    }
}

// The hook turns text input on in both frames, but only the first is a change from off to on. The
// key held in the first frame is therefore cleared by its end, while the one set for the second
// survives.
TEST_F(PlayerLoopStepsTest, ATextFieldTakingFocusResetsInputAtTheEndOfThatFrameOnly)
{
    ScopedInputManager input;
    const int32_t key = 97;
    // Step 52 has no function of its own: a text field takes focus there.
    static InputManager* s_Input = nullptr;
    // Assigned apart from the declaration, because a static's initializer runs only once per
    // process, while the input manager is new on each run of the test.
    s_Input = &*input;
    GetPlayerLoopCallbacks().steps[55] = [] { s_Input->SetTextFieldInput(true); };

    input->SetKeyState(key, true);
    Frame();
    EXPECT_FALSE(input->GetKey(key));

    input->SetKeyState(key, true);
    Frame();
    EXPECT_TRUE(input->GetKey(key));
}

// What the steps around the kit's advance saw of it.
struct KitObservations
{
    static inline std::vector<std::string> seen;
    static inline PlayerLoopFunction inputNewFrame = nullptr;
    static inline InputKitDevice* pad = nullptr;

    // Reads the shared pad, so pad must be set before a hook that calls this can run.
    static void Record(const char* step)
    {
        const InputKitControl& fire = pad->FindControl(kInputControlAction1);
        seen.push_back(std::string(step) + " tick " + std::to_string(InputKitManager::GetCurrentTick()) + (fire.WasPressed() ? " pressed" : ""));
    }
};

// The tick number written by each hook places the kit's advance: the old tick at the input new
// frame, the next one in the fixed steps.
TEST_F(PlayerLoopStepsTest, TheInputKitAdvancesOnceAFrameAfterTheInputNewFrameAndBeforeTheFixedSteps)
{
    ManualClock clock;
    ScopedTimeManager time;
    StartClockAndFixedSteps(clock, *time);
    ScopedInputManager input;
    InputKitManager::Reset();
    ScriptableDeviceSource source;
    KitObservations::seen.clear();
    KitObservations::pad = &source.AddController("pad");
    // The registered step is kept so that the recording hook can still call it; replacing it
    // outright would drop the input manager's new frame.
    KitObservations::inputNewFrame = GetPlayerLoopCallbacks().steps[kPlayerLoopInputNewFrameSlot];
    GetPlayerLoopCallbacks().steps[kPlayerLoopInputNewFrameSlot] = [] {
        KitObservations::Record("new frame");
        KitObservations::inputNewFrame();
    };
    GetPlayerLoopCallbacks().steps[kPlayerLoopFixedBehaviourUpdateSlot] = [] { KitObservations::Record("fixed"); };
    // Key bindings read the input manager's keys.
    InputKitActionSet keys;
    keys.AddBinding(keys.AddAction("jump"), { kInputKitKeyBinding, 97 });
    input->SetKeyState(97, true);

    // Read rather than assumed, so the expectations are relative to whatever tick the reset
    // leaves.
    const uint64_t before = InputKitManager::GetCurrentTick();
    source.SetButton(*KitObservations::pad, kInputControlAction1, true);
    clock.Advance(0.05); // two fixed steps of 0.02 s
    Frame();
    const std::string tick = std::to_string(before + 1);
    // An advance of 0.05 s holds two steps of 0.02 s with 0.01 s left over, hence two fixed
    // entries. Both carry the same tick and both see the press, as the kit advances per frame and
    // not per fixed step.
    EXPECT_EQ((std::vector<std::string>{ "new frame tick " + std::to_string(before), "fixed tick " + tick + " pressed", "fixed tick " + tick + " pressed" }),
        KitObservations::seen);
    EXPECT_TRUE(keys.GetAction(0).IsPressed());
    InputKitManager::Reset();
}

class MouseEventBridge : public InstalledTestScriptingBridge
{
public:
    void InvokeEngineStaticMethodWithIntegers(const char* className, const char* methodName, const int32_t* arguments, int32_t count) override
    {
        // A call with other than one argument is written as "?", which fails the comparison
        // without reading past the arguments.
        calls.push_back(std::string(className) + "." + methodName + "(" + (count == 1 ? std::to_string(arguments[0]) : "?") + ")");
    }
    std::vector<std::string> calls;
};

// The bridge is new for each setting, so its list holds the calls of one frame: none with the
// setting off, exactly one with it on.
TEST_F(PlayerLoopStepsTest, MouseEventsReachScriptsOnlyWhenTheBuildUsesThem)
{
    ScopedGlobalManager<BuildSettings> settings(kBuildSettingsSlot, &TypeRecords::BuildSettings);
    for (bool uses : { false, true })
    {
        SCOPED_TRACE(uses);
        MouseEventBridge bridge;
        settings->usesOnMouseEvents = uses;
        Frame();
        EXPECT_EQ(uses ? std::vector<std::string>{ "SendMouseEvents.DoSendMouseEvents(1)" } : std::vector<std::string>{}, bridge.calls);
    }
}
}
