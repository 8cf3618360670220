// The player program itself (the shell, the engine and the game's scripts)
// started in the benchmark's process, headless at 1136 × 640 on the OpenGL
// ES device, on the data the data builder writes into a home of its own,
// with the game's level loaded by name. Once the level has run a few
// frames the program's measure runs from the run loop, between two of the
// display link's frames, and the run ends after it; its benchmarks drive
// frames as the display link does, the virtual clock moved one frame
// interval each.
#pragma once

#include <benchmark/benchmark.h>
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
#include "Platform/Host/Application.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/VirtualClock.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Mono/ScriptingBridgeImplementation.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Loading/LoadSceneOperation.h"
#include "Runtime/Player/Registration/RegistrationListsHook.h"
#include "Runtime/Player/Scenes/RuntimeSceneManager.h"
#include "Runtime/Player/Scenes/TarvoScene.h"
#include "Runtime/Registration/RegistrationLists.h"

namespace level_player
{
// A slot no player step fills: it counts the display link's frames.
inline constexpr int32_t kFrameCounterSlot = 55;
// The build's first scene has loaded by then; the level is asked for by
// name when that scene is another.
inline constexpr int kLoadLevelAtFrame = 2;
// Measured once the level has run this many frames (its player and scripts
// started)...
inline constexpr int kLevelFramesBeforeMeasuring = 8;
// ...or, when the level is still not running by this frame, not at all.
inline constexpr int kLastFrameToWaitFor = 150;
// The headless clock's frame interval: 30 frames a second.
inline constexpr double kFrameSeconds = 1.0 / 30.0;
// Frames per measured run: few enough that the idle player still lives
// at the end of every run the program makes.
inline constexpr int kMeasuredFrames = 40;
inline constexpr const char kLevelSceneName[] = "Level1";

struct RunState
{
    int frames = 0;
    int levelFrames = 0;
    bool measured = false;
    bool levelRan = false;
    void (*measure)() = nullptr;
};

inline RunState& Run()
{
    static RunState s_Run;
    return s_Run;
}

inline void NextFrameTime()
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

inline bool LevelRuns()
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::GameObject, objects, false);
    for (Object* object : objects)
        if (strcmp(static_cast<GameObject*>(object)->GetName(), "Player") == 0)
            return true;
    return false;
}

inline void SkipUnlessTheLevelRuns(benchmark::State& state)
{
    if (!LevelRuns())
        state.SkipWithError("the player left the level during the run");
}

template <class T>
T* FirstOf(const TypeRecord& type)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(&type, objects, false);
    return objects.empty() ? nullptr : static_cast<T*>(objects[0]);
}

// The 60 Hz frame: 16.6 ms of manual time an iteration.
inline void FrameBudget(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(0.0166);
}

// The run ends once measured: the frames after it are not the program's.
inline void MeasureFromRunLoop(void*)
{
    RunState& run = Run();
    run.levelRan = LevelRuns();
    if (!run.levelRan)
        printf("The game's level does not run in the player (no Player object by frame %d); nothing is measured.\n", run.frames);
    else
        run.measure();
    if (HostApplication* application = HostApplication::Shared())
        application->RequestTermination();
}

inline void LoadLevelUnlessActive()
{
    RuntimeSceneManager* scenes = GetRuntimeSceneManager();
    TarvoScene* active = scenes != nullptr ? scenes->GetActiveScene() : nullptr;
    if (scenes != nullptr && (active == nullptr || active->GetName() != kLevelSceneName))
        if (LoadSceneOperation* operation = scenes->LoadSceneAsync(kLevelSceneName, -1, false, false))
            operation->Release();
}

inline void CountFrame()
{
    RunState& run = Run();
    ++run.frames;
    if (run.frames == kLoadLevelAtFrame)
        LoadLevelUnlessActive();
    if (run.measured)
        return;
    run.levelFrames = LevelRuns() ? run.levelFrames + 1 : 0;
    if (run.levelFrames == kLevelFramesBeforeMeasuring || run.frames == kLastFrameToWaitFor)
    {
        run.measured = true;
        HostRunLoop::Main().PerformAfterDelay(0.0, &MeasureFromRunLoop, nullptr);
    }
}

inline void InstallFrameCounter()
{
    GetPlayerLoopCallbacks().steps[kFrameCounterSlot] = &CountFrame;
}

inline void RegisterLibraryClassesAndScriptImages()
{
    RegisterLibraryClasses();
    if (RegisterScriptImages() != 0)
        printf("a script image refused some of its classes\n");
}

inline int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}

// The data builder's build written into folder; false when it failed.
inline bool BuildData(const char* builder, const std::string& folder)
{
    const pid_t child = fork();
    if (child == 0)
    {
        execl(builder, builder, folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Builds the data, runs the player until measure has run (its benchmarks
// run inside it) and removes the home; true when the level ran and was
// measured. benchmark::Initialize comes first, the ratios after.
inline bool RunLevelPlayer(const char* builder, void (*measure)(), char* program)
{
    char home[] = "/tmp/tarvo-level-bench-XXXXXX";
    if (mkdtemp(home) == nullptr)
        return false;
    setenv("TARVO_HOME_OVERRIDE", home, 1);
    const std::string bundle = std::string(home) + "/Bundle";
    if (mkdir(bundle.c_str(), 0755) != 0 || !BuildData(builder, bundle + "/Data"))
        printf("The data builder did not write the game's level; nothing is measured.\n");
    else
    {
        static const RegistrationLists s_Lists = { &RegisterStaticallyLinkedModules, &RegisterAllInternalCalls, &RegisterLibraryClassesAndScriptImages };
        SetRegistrationLists(&s_Lists);
        InstallScriptingBridge();
        Run().measure = measure;
        GetGlobalCallbacks().afterGlobalAssetsLoaded.Register(&InstallFrameCounter);
        const std::string frames = std::to_string(kLastFrameToWaitFor + 2);
        char* playerArguments[] = { program, const_cast<char*>("-headless"), const_cast<char*>("-frames"), const_cast<char*>(frames.c_str()), nullptr };
        RunTarvoPlayer(4, playerArguments, GetTarvoPlayerEntry());
    }
    nftw(home, &RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    return Run().levelRan;
}
}
