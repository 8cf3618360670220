// The player's whole frame of the game's level: the player program itself
// (the shell, the engine and the game's scripts) started in this process,
// headless at 1136 × 640 on the OpenGL ES device, on the data the data
// builder writes. Once the level runs, frames are driven as the display
// link drives them (input, scripts, physics, rendering, present), the
// virtual clock moved one frame interval each, beside the same frames with
// rendering skipped (the player's batch-mode frame: cameras updated, nothing
// drawn or presented), beside the level's raw draw in the same context (its
// map's tiles and its sprites as quads where the game's camera shows them,
// in one draw from one buffer with the tile atlas's material: the same
// pixels without the engine's work), and beside the 60 Hz budget (16.6 ms,
// a manual time). The whole frame waits for the GPU (glFinish). The level plays on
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
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Registration/RegistrationListsHook.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/PlayerFrameBench.h"
#include "tools/DataBuilder/GameLevelMap.h"
#include "tools/DataBuilder/GameLevelVisuals.h"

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

template <class T>
T* FirstOf(const TypeRecord& type)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(&type, objects, false);
    return objects.empty() ? nullptr : static_cast<T*>(objects[0]);
}

player_frame::RawQuadDraw s_RawDraw;

// The level's raw draw: the map's rows x columns of tiles (one unit each)
// around the game camera's centre and a quad for every sprite renderer at
// its world bounds, in clip space at the camera's scale, each reading the
// atlas's floor cell, with the material the map's chunks draw with.
bool MakeLevelRawDraw()
{
    Camera* camera = FirstOf<Camera>(TypeRecords::Camera);
    MeshRenderer* chunk = FirstOf<MeshRenderer>(TypeRecords::MeshRenderer);
    Material* atlas = chunk != nullptr && chunk->GetMaterialCount() > 0 ? static_cast<Material*>(chunk->GetMaterials()[0]) : nullptr;
    GfxDeviceGLES* device = dynamic_cast<GfxDeviceGLES*>(&GetGfxDevice());
    if (camera == nullptr || atlas == nullptr || device == nullptr)
        return false;
    const Vector3f centre = camera->GetGameObject()->FindTransform()->GetPosition();
    const float halfHeight = camera->GetOrthographicSize();
    const float halfWidth = halfHeight * float(player_frame::kFrameWidth) / float(player_frame::kFrameHeight);
    const float atlasWidth = float(kGameTileCount * kGameAtlasCellPixels);
    const float u0 = float(kGameTileFloor * kGameAtlasCellPixels + 1) / atlasWidth, u1 = u0 + float(kGameTilePixels) / atlasWidth;
    const float v0 = 1.0f / float(kGameAtlasCellPixels), v1 = 1.0f - v0;
    auto addQuad = [&](float x, float y, float halfX, float halfY) {
        s_RawDraw.AddQuad((x - halfX) / halfWidth, (y - halfY) / halfHeight, (x + halfX) / halfWidth, (y + halfY) / halfHeight, u0, v0, u1, v1,
            ColorRGBA32(255, 255, 255, 255));
    };
    for (int32_t row = 0; row < kGameMapRows; ++row)
        for (int32_t column = 0; column < kGameMapColumns; ++column)
            addQuad(float(column) - 0.5f * float(kGameMapColumns - 1), float(row) - 0.5f * float(kGameMapRows - 1), 0.5f, 0.5f);
    dynamic_array<Object*> sprites(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::SpriteRenderer, sprites, false);
    for (Object* object : sprites)
    {
        const AABB& bounds = static_cast<SpriteRenderer*>(object)->GetWorldBounds();
        addQuad(bounds.m_Center.x - centre.x, bounds.m_Center.y - centre.y, bounds.m_Extent.x, bounds.m_Extent.y);
    }
    return s_RawDraw.Make(*device, *atlas);
}

void RawDraw(benchmark::State& state)
{
    for (auto _ : state)
    {
        InDisplayContext([] {
            s_RawDraw.Draw(ColorRGBAf(0, 0, 0, 1));
            glFinish();
        });
    }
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
    bool rawDrawMade = false;
    InDisplayContext([&] { rawDrawMade = MakeLevelRawDraw(); });
    if (rawDrawMade)
        benchmark::RegisterBenchmark("LevelRawDraw/1136x640", RawDraw)->Unit(benchmark::kMillisecond);
    else
        printf("The level's raw draw could not be made (no camera, tile material or OpenGL ES device).\n");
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
        PrintTimeRatio(reporter, "LevelPlayerFrame/1136x640/iterations:40", "LevelRawDraw/1136x640");
        PrintTimeRatio(reporter, "LevelPlayerFrame/1136x640/iterations:40", "FrameBudget/60Hz/manual_time");
        PrintTimeRatio(reporter, "LevelPlayerFrameWithoutRendering/1136x640/iterations:40", "FrameBudget/60Hz/manual_time");
    }
    benchmark::Shutdown();
    nftw(home, &RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    return 0;
}
