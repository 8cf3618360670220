/*
 * Checks the frame driving from the graphics device's side: which frames are presented, in which
 * context they run, and which rendering API a device list selects. A recording display module is
 * installed in place of the real one and writes into the same list as the recording player entry,
 * so the order between display and engine calls can be compared. The selection and interval rules
 * are run as tables of cases. Version flags and the target frame rate are global, so the tests
 * that vary them set them again at the end.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Classes/ShellDisplays.h"
#include "Classes/ShellTestSupport.h"
#include "Classes/ShellVersionFlags.h"
#include "Classes/TarvoAppController.h"
#include "Classes/TarvoFrame.h"
#include "Platform/Host/HostGLContext.h"
#include "Runtime/Core/Utilities/ProcessorCount.h"
#include "Runtime/Player/Time/TargetFrameRate.h"
#include "Tests/Support/ConsoleCapture.h"

namespace
{
// A display manager that counts context scopes and presents and logs its
// other calls into a list of the test's, installed for its scope.
struct RecordingDisplays
{
    // The module's functions are lambdas without captures and cannot reach an instance, so the
    // state they share is static.
    static inline std::vector<std::string>* log = nullptr;
    static inline bool inContext = false;
    static inline int contextScopes = 0;
    static inline int presents = 0;
    // Only its address matters: it is handed out on entering the context and must come back
    // unchanged on leaving.
    static inline int previousContext = 0;

    explicit RecordingDisplays(std::vector<std::string>& calls)
    {
        // The list belongs to the test and has to outlive this object. The flag and counters are
        // reset here because statics keep their values from one test to the next.
        log = &calls;
        inContext = false;
        contextScopes = presents = 0;
        SetShellDisplayModule(&module);
    }
    ~RecordingDisplays() { SetShellDisplayModule(nullptr); }

    // Initialised by position, so the entries must stay in the order in which the structure
    // declares its members.
    ShellDisplayModule module = {
        [] { log->push_back("initMainDisplayRendering"); },
        []() -> void* {
            // Context scopes must not nest: each has to be left before another is entered.
            EXPECT_FALSE(inContext);
            inContext = true;
            ++contextScopes;
            return &previousContext;
        },
        [](void* previous) {
            EXPECT_EQ(&previousContext, previous);
            inContext = false;
        },
        [] { log->push_back("startFrameRendering"); },
        [] { log->push_back("endFrameRendering"); },
        [] { ++presents; },
        [] { log->push_back("releaseDisplaySurfaces"); },
        nullptr,
        [] { log->push_back("releaseDisplayContexts"); },
    };
};
}

TEST(TarvoFrame, FramesRunInsideTheMainDisplayContextAndOnlyFullFramesArePresented)
{
    RecordingPlayerEntry entry;
    // Shares the player entry's list, which is what makes the order of the shutdown steps below
    // comparable.
    RecordingDisplays displays(entry.calls);
    TableProbes probes;
    FrameCounter counter;
    ConsoleCapture console;
    // The device presents at the end of every frame.
    FrameCounter::eachFrame = [] {
        // The present is issued from within the frame, so the display context must still be
        // entered at that point.
        EXPECT_TRUE(RecordingDisplays::inContext);
        TarvoFrameStats stats = {};
        TarvoPresentCallback(&stats);
    };
    TarvoAppController controller(probes);
    EXPECT_EQ(0, RunApplication(controller, "5"));
    // Showing the game runs an unpresented frame, then a full one; then one
    // frame per tick, five in all.
    EXPECT_EQ(2 + 3, FrameCounter::frames);
    EXPECT_EQ(2 + 3, RecordingDisplays::contextScopes);
    // One fewer than the frames, because the first frame when the game is shown skips its present.
    EXPECT_EQ(1 + 3, RecordingDisplays::presents);
    EXPECT_FALSE(RecordingDisplays::inContext);
    // The display surfaces go after the player's cleanup, the displays'
    // contexts after the device, both before the process's cleanup.
    const std::vector<std::string> tail(entry.calls.end() - 4, entry.calls.end());
    EXPECT_EQ((std::vector<std::string>{ "Cleanup", "releaseDisplaySurfaces", "releaseDisplayContexts", "CleanupProcess" }), tail);

    // An inactive application presents nothing; a paused one opens no scope.
    GetShellState().didResignActive = true;
    // Null will do as the statistics, since the shell passes them on without reading them.
    TarvoPresentCallback(nullptr);
    EXPECT_EQ(1 + 3, RecordingDisplays::presents);
    GetShellState().didResignActive = false;
    entry.pause = 2;
    // Repaint still does its other work while paused; the unchanged scope count shows that no
    // engine frame ran.
    controller.Repaint();
    EXPECT_EQ(2 + 3, RecordingDisplays::contextScopes);
}

TEST(TarvoFrame, TheHostProbesKeepTheSelectedAPIsContextAsTheMasterContext)
{
    // OpenGL ES 3 is refused below version 7.0 before any probe runs, so the flags must be set
    // first.
    SetShellVersionFlags(ComputeShellVersionFlags("10.3"));
    const int32_t gles3[] = { 11 };
    ASSERT_EQ(kRenderingAPIOpenGLES3, ChooseRenderingAPI(gles3, 1, GetHostRenderingAPIProbes()));
    ASSERT_NE(nullptr, TarvoGetMasterEAGLContext());
    EXPECT_EQ(3, TarvoGetMasterEAGLContext()->GetAPI());
    // A later selection replaces it.
    const int32_t gles2[] = { 8 };
    ASSERT_EQ(kRenderingAPIOpenGLES2, ChooseRenderingAPI(gles2, 1, GetHostRenderingAPIProbes()));
    EXPECT_EQ(2, TarvoGetMasterEAGLContext()->GetAPI());
}

TEST(TarvoFrame, FrameIntervalsAndTheTouchPump)
{
    TableProbes probes;
    TarvoAppController controller(probes);
    const struct
    {
        int32_t framesPerSecond;
        int32_t interval;
    } cases[] = { { 60, 1 }, { 45, 1 }, { 40, 1 }, { 30, 2 }, { 29, 2 }, { 20, 3 }, { 0, 1 }, { -1, 1 }, { 120, 1 } };
    // The table covers the rounding (40 gives 1.5 and so 1), rates without a valid division (0 and
    // -1) and a rate above 60, where the result is held at 1.
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.interval, ComputeFrameInterval(c.framesPerSecond)) << c.framesPerSecond;
        // No display link yet: only the pump flag changes.
        controller.CallbackFramerateChange(c.framesPerSecond);
        // The processor count is part of the expectation, so the test also passes on a machine
        // with a single processor.
        EXPECT_EQ(c.interval <= 1 && GetProcessorCount() > 1, controller.IsTouchPumpEnabled()) << c.framesPerSecond;
    }
    const struct
    {
        int32_t target;
        int32_t linkRate;
    } rates[] = { { -1, 30 }, { 0, 30 }, { 45, 45 }, { 120, 60 } };
    for (const auto& r : rates)
    {
        SetTargetFrameRate(r.target);
        EXPECT_EQ(r.linkRate, TarvoGetDisplayLinkFrameRate());
    }
    // Puts back the default, which other tests rely on for their link interval.
    SetTargetFrameRate(-1);
}

TEST(TarvoFrame, RenderingAPISelection)
{
    // Each case also lists the probe calls in order, since a refusal by version must not touch a
    // probe. On 7.1 Metal is skipped unopened, leaving just "gles3"; on 8.0 without a device it is
    // opened, asked and unloaded before "gles3". A lone 11 on 6.0 calls nothing and gives 0.
    const struct
    {
        std::vector<int32_t> apis;
        const char* version;
        bool metalDevice;
        bool gles3;
        int32_t expected;
        std::vector<std::string> probes;
    } cases[] = {
        { { 16, 11, 8 }, "7.1", false, true, 3, { "gles3" } },
        { { 16, 11, 8 }, "8.0", false, true, 3, { "open", "device", "unload", "gles3" } },
        { { 16, 11, 8 }, "8.0", true, true, 4, { "open", "device" } },
        { { 11, 8 }, "10.3", false, false, 2, { "gles3", "gles2" } },
        { { 1, 2, 5, 8 }, "10.3", false, true, 2, { "gles2" } },
        { {}, "10.3", false, true, 2, { "gles2" } },
        { { 11 }, "6.0", false, true, 0, {} },
    };
    for (const auto& c : cases)
    {
        SetShellVersionFlags(ComputeShellVersionFlags(c.version));
        // Fresh probes for each case, so the recorded calls are this case's alone.
        TableProbes probes;
        probes.metalDevice = c.metalDevice;
        probes.gles3 = c.gles3;
        EXPECT_EQ(c.expected, ChooseRenderingAPI(c.apis.data(), int32_t(c.apis.size()), probes)) << c.version;
        EXPECT_EQ(c.probes, probes.calls) << c.version;
    }
    SetShellVersionFlags(ComputeShellVersionFlags("10.3"));
    TableProbes none;
    none.gles2 = false;
    // Even the fallback has to pass its probe; when that fails too, the result is 0.
    EXPECT_EQ(0, ChooseRenderingAPI(nullptr, 0, none));

    ConsoleCapture console;
    TarvoAppController controller(none);
    // No selection was made for this controller, so the 0 comes with a logged assertion, unlike
    // the 0 of a selection that found nothing.
    EXPECT_EQ(0, controller.GetRenderingAPI());
    EXPECT_NE(std::string::npos, console.Text().find("[TarvoAppController renderingAPI] called before [TarvoAppController selectRenderingApi]"));
}
