// The player's whole frame of the game's level: the player program itself
// (the shell, the engine and the game's scripts) started in this process,
// headless at 1136 × 640 on the OpenGL ES device, on the data the data
// builder writes. Once the level runs, frames are driven as the display
// link drives them (input, scripts, physics, rendering, present), the
// virtual clock moved one frame interval each, beside the same frames with
// rendering skipped (the player's batch-mode frame: cameras updated, nothing
// drawn or presented), and beside the 60 Hz budget (16.6 ms, a manual
// time). The whole frame waits for the GPU (glFinish). The level plays on
// with no input while it is measured, so the frames are those of an idle
// player with the walled-in enemy coming for it: each run has a fixed
// count of frames, few enough that the player still lives at the end of
// both (a run after it left the level is reported as an error).
#include <benchmark/benchmark.h>
#include <GLES3/gl32.h>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "Classes/ShellDisplays.h"
#include "Classes/TarvoFrame.h"
#include "Classes/TarvoPlayerEntry.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/VirtualClock.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Mono/ScriptingBridgeImplementation.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Registration/RegistrationListsHook.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"

namespace
{
// A slot no player step fills: it counts the display link's frames.
constexpr int32_t kFrameCounterSlot = 55;
// The level has loaded and runs by then (it loads in the first frames).
constexpr int kMeasuredFromFrame = 10;
// The headless clock's frame interval: 30 frames a second.
constexpr double kFrameSeconds = 1.0 / 30.0;
// Frames per run: 80 frames in all, under the hundred or so the idle
// player lives through.
constexpr int kMeasuredFrames = 40;

int s_Frames = 0;
bool s_Measured = false;
bool s_LevelRan = false;
RatioReporter* s_Reporter = nullptr;

void NextFrameTime()
{
    AdvanceVirtualTimeTo(GetVirtualTime() + kFrameSeconds);
}

// As the display link's repaint runs one frame, in the main display's
// context.
template <class Frame>
void InDisplayContext(Frame frame)
{
    const ShellDisplayModule* displays = GetShellDisplayModule();
    void* previous = displays != nullptr ? displays->enterMainDisplayContext() : nullptr;
    frame();
    if (displays != nullptr)
        displays->leaveMainDisplayContext(previous);
}

bool LevelRuns()
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::GameObject, objects, false);
    for (Object* object : objects)
        if (strcmp(static_cast<GameObject*>(object)->GetName(), "Player") == 0)
            return true;
    return false;
}

void SkipUnlessTheLevelRuns(benchmark::State& state)
{
    if (!LevelRuns())
        state.SkipWithError("the player left the level during the run");
}

void WholeFrame(benchmark::State& state)
{
    for (auto _ : state)
    {
        NextFrameTime();
        InDisplayContext([] {
            TarvoRepaint();
            glFinish();
        });
    }
    SkipUnlessTheLevelRuns(state);
}

void FrameWithoutRendering(benchmark::State& state)
{
    for (auto _ : state)
    {
        NextFrameTime();
        InDisplayContext([] {
            TarvoInputProcess();
            TarvoPlayerLoopImpl(true);
        });
    }
    SkipUnlessTheLevelRuns(state);
}

void FrameBudget(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(0.0166);
}

// From the run loop, between two of the display link's frames.
void Measure(void*)
{
    s_Measured = true;
    s_LevelRan = LevelRuns();
    if (!s_LevelRan)
    {
        printf("The game's level does not run in the player (no Player object by frame %d); nothing is measured.\n", s_Frames);
        return;
    }
    benchmark::RegisterBenchmark("LevelPlayerFrame/1136x640", WholeFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LevelPlayerFrameWithoutRendering/1136x640", FrameWithoutRendering)
        ->Iterations(kMeasuredFrames)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FrameBudget/60Hz", FrameBudget)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(s_Reporter);
}

void CountFrame()
{
    if (++s_Frames == kMeasuredFromFrame && !s_Measured)
        HostRunLoop::Main().PerformAfterDelay(0.0, &Measure, nullptr);
}

void InstallFrameCounter()
{
    GetPlayerLoopCallbacks().steps[kFrameCounterSlot] = &CountFrame;
}

void RegisterLibraryClassesAndScriptImages()
{
    RegisterLibraryClasses();
    if (RegisterScriptImages() != 0)
        printf("a script image refused some of its classes\n");
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}

// The data builder's level written into folder; false when it failed.
bool BuildLevelData(const std::string& folder)
{
    const pid_t child = fork();
    if (child == 0)
    {
        execl(TARVO_DATA_BUILDER, TARVO_DATA_BUILDER, folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}

TARVO_BENCHMARK_PROGRAM(LevelPlayerBenchmarks)
{
    benchmark::Initialize(&argc, argv);
    // The player's folders live under a home of its own, removed at the end.
    char home[] = "/tmp/tarvo-level-bench-XXXXXX";
    if (mkdtemp(home) == nullptr)
        return 1;
    setenv("TARVO_HOME_OVERRIDE", home, 1);
    const std::string bundle = std::string(home) + "/Bundle";
    const bool built = mkdir(bundle.c_str(), 0755) == 0 && BuildLevelData(bundle + "/Data");
    RatioReporter reporter;
    s_Reporter = &reporter;
    if (!built)
        printf("The data builder did not write the game's level; nothing is measured.\n");
    else
    {
        static const RegistrationLists s_Lists = { &RegisterStaticallyLinkedModules, &RegisterAllInternalCalls, &RegisterLibraryClassesAndScriptImages };
        SetRegistrationLists(&s_Lists);
        InstallScriptingBridge();
        GetGlobalCallbacks().afterGlobalAssetsLoaded.Register(&InstallFrameCounter);
        const std::string frames = std::to_string(kMeasuredFromFrame + 2);
        char* playerArguments[] = { argv[0], const_cast<char*>("-headless"), const_cast<char*>("-frames"), const_cast<char*>(frames.c_str()), nullptr };
        RunTarvoPlayer(4, playerArguments, GetTarvoPlayerEntry());
    }
    if (s_LevelRan)
    {
        printf("\nRatio of time (lower is faster):\n");
        PrintTimeRatio(reporter, "LevelPlayerFrame/1136x640/iterations:40", "LevelPlayerFrameWithoutRendering/1136x640/iterations:40");
        PrintTimeRatio(reporter, "LevelPlayerFrame/1136x640/iterations:40", "FrameBudget/60Hz/manual_time");
        PrintTimeRatio(reporter, "LevelPlayerFrameWithoutRendering/1136x640/iterations:40", "FrameBudget/60Hz/manual_time");
    }
    benchmark::Shutdown();
    nftw(home, &RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    return 0;
}
