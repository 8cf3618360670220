/*
 * Drives a controller through launch, ticks, loss and return of focus, quitting and termination,
 * with a recording player entry and a frame counter standing in for the engine. RunApplication
 * performs a whole run, while the fixture tests continue from a controller that has already run
 * one tick and call its methods directly. Most expectations compare the ordered list of engine
 * calls or the change in the frame count, so a test clears the list or notes the count before it
 * acts. Pausing from another thread and the report on retired hooks are covered separately.
 */
#include <gtest/gtest.h>
#include <thread>
#include "Classes/Engine/PlatformEvents.h"
#include "Classes/ShellTestSupport.h"
#include "Classes/ShellVersionFlags.h"
#include "Classes/TarvoAppController.h"
#include "Classes/TarvoFrame.h"
#include "Classes/TarvoPause.h"
#include "Classes/TarvoStartup.h"
#include "Platform/Host/DisplayLink.h"
#include "Platform/Host/RunLoop.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Utilities/ProcessorCount.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Player/Input/InputTestSupport.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Player/Time/TargetFrameRate.h"
#include "Tests/Support/ConsoleCapture.h"

namespace
{
// Becomes active twice on the host's first activation, as a quick
// foreground switch before the start has run would.
class DoubleActivationController : public TarvoAppController
{
public:
    using TarvoAppController::TarvoAppController;
    void DidBecomeActive(HostApplication& application) override
    {
        // Both calls happen within one host activation; the expected call list, with each start
        // step appearing once, shows that the second must not start the engine again.
        TarvoAppController::DidBecomeActive(application);
        TarvoAppController::DidBecomeActive(application);
    }
};

// Still carries two hooks that nothing calls any more.
class RetiredHooksController : public TarvoAppController
{
public:
    using TarvoAppController::TarvoAppController;
    void CreateTarvoViewImpl() {}
    void CreateViewHierarchy() {}
};
}

// A controller that has launched, started and run one tick.
class StartedShell : public testing::Test
{
protected:
    // An ASSERT in SetUp keeps the test body from running when the launch fails, so the tests may
    // take a started engine for granted.
    void SetUp() override { ASSERT_EQ(0, RunApplication(controller, "1")); }

    // Members are built in this order and destroyed in reverse, so the controller comes last: the
    // fakes exist before it and outlive it.
    RecordingPlayerEntry entry;
    TableProbes probes;
    FrameCounter counter;
    ConsoleCapture console;
    TarvoAppController controller{ probes };
};

TEST(TarvoAppController, LaunchStartsOnceThenTicksFramesAndTerminates)
{
    RecordingPlayerEntry entry;
    TableProbes probes;
    FrameCounter counter;
    ConsoleCapture console;
    DoubleActivationController controller(probes);
    EXPECT_EQ(0, RunApplication(controller, "6"));
    const std::vector<std::string> expected = { "InitEngineNoGraphics", "InitEngineGraphics", "LoadFirstScene", "SetFocus true",
        "Cleanup", "CleanupProcess" };
    EXPECT_EQ(expected, entry.calls);
    // Two frames from showing the game, then one per tick, six in all.
    EXPECT_EQ(6, FrameCounter::frames);
    EXPECT_TRUE(GetShellState().appReady);
    EXPECT_EQ(kRenderingAPIOpenGLES2, controller.GetRenderingAPI());
    // The default target frame rate (-1) starts the link at 30 per second.
    ASSERT_NE(nullptr, controller.GetDisplayLink());
    // 60 / 30 = 2, so the link fires on every second refresh.
    EXPECT_EQ(2, controller.GetDisplayLink()->GetFrameInterval());

    // The engine is already up, so this start must only log its complaint.
    controller.StartTarvo();
    EXPECT_NE(std::string::npos, console.Text().find("[TarvoAppController startTarvo:] called after Tarvo has been initialized"));
}

TEST_F(StartedShell, ResigningPausesAfterOneFrameUnlessAlreadyPausedAndPausedTicksRunNoFrame)
{
    TestGameObjects objects;
    const PauseMessageLog* log = MakePauseListener(objects);

    // Drops the calls made during the launch, so that the list below holds only this pause and
    // resume.
    entry.calls.clear();
    int frames = FrameCounter::frames;
    controller.ResignActive();
    // One more frame delivers the queued pause message through step 30; the
    // pause itself sends none.
    EXPECT_EQ(frames + 1, FrameCounter::frames);
    EXPECT_EQ(std::vector<bool>{ true }, log->received);
    EXPECT_TRUE(GetShellState().didResignActive);
    controller.BecomeActive();
    // Focus goes before the pause and comes back after the resume, so the engine is never focused
    // while paused.
    EXPECT_EQ((std::vector<std::string>{ "SetFocus false", "SetPause 2", "SetPause 0", "SetFocus true" }), entry.calls);
    // The resume message waits for the next frame.
    EXPECT_EQ(std::vector<bool>{ true }, log->received);
    // Called directly in place of a link tick; the frame it runs delivers the queued resume
    // message.
    controller.RepaintDisplayLink();
    EXPECT_EQ((std::vector<bool>{ true, false }), log->received);

    // Paused from elsewhere: it stays paused; focus still goes off and on.
    entry.pause = 2;
    entry.calls.clear();
    controller.ResignActive();
    controller.BecomeActive();
    EXPECT_EQ((std::vector<std::string>{ "SetFocus false", "SetFocus true" }), entry.calls);
    EXPECT_EQ(2, entry.pause);

    // While paused the display link keeps firing but no frame runs.
    frames = FrameCounter::frames;
    controller.RepaintDisplayLink();
    EXPECT_EQ(frames, FrameCounter::frames);
    EXPECT_EQ(2u, log->received.size());
}

TEST_F(StartedShell, ABackgroundBehaviourOtherThanZeroOrOneKeepsTheEngineRunning)
{
    // Installs player settings for this scope only, so that the behaviour can be changed case by
    // case.
    ScopedGlobalManager<PlayerSettings> settings(kPlayerSettingsSlot, &TypeRecords::PlayerSettings);
    const struct
    {
        int32_t behaviour;
        bool pauses;
    } cases[] = { { 0, true }, { 1, true }, { 2, false }, { -1, false } };
    for (const auto& c : cases)
    {
        GetPlayerSettings().iosAppInBackgroundBehavior = c.behaviour;
        entry.calls.clear();
        const int frames = FrameCounter::frames;
        controller.ResignActive();
        EXPECT_EQ(c.pauses, TarvoIsPaused()) << c.behaviour;
        // Pausing costs the one extra frame that delivers the pause message; behaviours 2 and -1
        // neither pause nor add a frame.
        EXPECT_EQ(frames + (c.pauses ? 1 : 0), FrameCounter::frames) << c.behaviour;
        controller.BecomeActive();
        EXPECT_FALSE(TarvoIsPaused());
        // Empties the queue of this case's messages before the next case starts.
        DeliverPendingPlatformEvents();
    }
}

TEST(TarvoAppController, AQuitRequestedInAFrameCleansUpAfterItAndNoLaterFrameStarts)
{
    RecordingPlayerEntry entry;
    TableProbes probes;
    FrameCounter counter;
    ScopedInputManager input;
    ConsoleCapture console;
    // Static so that lambdas without captures can reach it, and zeroed separately because it keeps
    // its value when the test is repeated in one process.
    static int s_Quits = 0;
    s_Quits = 0;
    FrameCounter::actAtFrame = 4;
    FrameCounter::action = [] {
        // The request is made inside frame 4, when the quit handler must not have run yet; it is
        // called once that frame's player loop has returned.
        EXPECT_EQ(0, s_Quits);
        GetInputManager()->RequestQuit();
    };
    TarvoAppController controller(probes);
    controller.SetQuitHandler([] { ++s_Quits; });
    EXPECT_EQ(0, RunApplication(controller, "10"));
    // The run is given 10, yet the count stays at 4 because no frame starts after the quit.
    EXPECT_EQ(4, FrameCounter::frames);
    EXPECT_EQ(1, s_Quits);
    // The later will-terminate finds the engine already shut down.
    EXPECT_EQ(1, entry.Count("Cleanup"));
    EXPECT_EQ(1, entry.Count("CleanupProcess"));
}

TEST(TarvoAppController, PauseFromAnotherThreadWarnsAndProceeds)
{
    RecordingPlayerEntry entry;
    testing::internal::CaptureStdout();
    std::thread other([] { TarvoPause(1); });
    // Joining first makes sure the warning has been written and the pause value set before either
    // is read.
    other.join();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, output.find("Warning: Calling TarvoPause functions should be done on the main thread!"));
    // The warning does not block the call: the argument 1 still reaches the player entry, as pause
    // value 2.
    EXPECT_EQ(2, entry.pause);
    // Any non-zero value pauses.
    TarvoPause(0);
    TarvoPause(7);
    EXPECT_EQ(2, entry.pause);
}

TEST(TarvoAppController, RetiredHooksAreReportedWhenAControllerStillDefinesThem)
{
    ConsoleCapture console;
    // The controller type is the template argument, so no instance is needed; the plain controller
    // defines neither hook and must produce no output.
    ReportRetiredControllerHooks<TarvoAppController>();
    EXPECT_EQ("", console.Text());
    ReportRetiredControllerHooks<RetiredHooksController>();
    const std::string text = console.Text();
    EXPECT_NE(std::string::npos, text.find("createTarvoViewImpl is deprecated and will not be called. Override createTarvoView"));
    EXPECT_NE(std::string::npos, text.find("createViewHierarchy is deprecated and will not be implemented. Use createUI"));
    // This hook is not defined by the class above, so it must not be named: only hooks that are
    // present get reported.
    EXPECT_EQ(std::string::npos, text.find("createViewHierarchyImpl"));
}
