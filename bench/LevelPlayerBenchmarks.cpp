// The player's whole frame of the game's level: the player program itself
// started in this process (bench/Support/LevelPlayerRun.h). Frames are
// driven as the display link drives them (input, scripts, physics,
// rendering, present), beside the same frames with rendering skipped (the
// player's batch-mode frame: cameras updated, nothing drawn or presented),
// beside the level's raw draw in the same context (its map's tiles and its
// sprites as quads where the game's camera shows them, in one draw from one
// buffer with the tile atlas's material: the same pixels without the
// engine's work), and beside the 60 Hz budget (16.6 ms, a manual time). The
// whole frame waits for the GPU (glFinish). The level plays on with no
// input while it is measured, so the frames are those of an idle player
// with the walled-in enemy coming for it: each run has a fixed count of
// frames, few enough that the player still lives at the end of both (a run
// after it left the level is reported as an error).
#include <benchmark/benchmark.h>
#include <GLES3/gl32.h>
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/LevelPlayerRun.h"
#include "bench/Support/PlayerFrameBench.h"
#include "tools/DataBuilder/GameLevelMap.h"
#include "tools/DataBuilder/GameLevelVisuals.h"

namespace
{
using namespace level_player;

RatioReporter* s_LevelPlayerReporter = nullptr;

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

void MeasureLevelPlayer()
{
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
    benchmark::RunSpecifiedBenchmarks(s_LevelPlayerReporter);
}
}

TARVO_BENCHMARK_PROGRAM(LevelPlayerBenchmarks)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    s_LevelPlayerReporter = &reporter;
    if (RunLevelPlayer(TARVO_DATA_BUILDER, &MeasureLevelPlayer, argv[0]))
    {
        printf("\nRatio of time (lower is faster):\n");
        PrintTimeRatio(reporter, "LevelPlayerFrame/1136x640/iterations:40", "LevelPlayerFrameWithoutRendering/1136x640/iterations:40");
        PrintTimeRatio(reporter, "LevelPlayerFrame/1136x640/iterations:40", "LevelRawDraw/1136x640");
        PrintTimeRatio(reporter, "LevelPlayerFrame/1136x640/iterations:40", "FrameBudget/60Hz/manual_time");
        PrintTimeRatio(reporter, "LevelPlayerFrameWithoutRendering/1136x640/iterations:40", "FrameBudget/60Hz/manual_time");
    }
    benchmark::Shutdown();
    return 0;
}
