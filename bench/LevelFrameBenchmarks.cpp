// The rendering of the game level's frame on the OpenGL ES device over a
// headless context at 1136 × 640: the game's 40 × 20 map painted with the
// level's tile brushes (eight chunk meshes on the atlas material) and eleven
// sprites of the actors, bullets and pickups (the default sprite material,
// dynamic batching on), seen by the game's camera at one atlas texel a
// pixel, culled, batched and drawn by the render manager through the
// player's frame step; beside raw OpenGL ES drawing the same 811 quads in
// one draw from one buffer with the atlas material's program, and beside
// the 60 Hz frame budget (16.6 ms, a manual time). Both frames wait for the
// GPU (glFinish) every iteration.
#include <benchmark/benchmark.h>
#include <GLES3/gl32.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerRendering.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Kits/KitPlayMode.h"
#include "Scripts/Kits/KitTexts.h"
#include "Scripts/Kits/TileMap/Brushes/EmptyObjectBrush.h"
#include "Scripts/Kits/TileMap/Brushes/TilesetBrush.h"
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Kits/TileMap/ChunkMesh.h"
#include "Scripts/Kits/TileMap/TileMapKitRegistration.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/Kits/TileMap/Tilesets/Tileset.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkScriptComponents.h"
#include "bench/Support/PlayerFrameBench.h"
#include "tools/DataBuilder/GameLevelMap.h"
#include "tools/DataBuilder/GameLevelVisuals.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
using namespace player_frame;
using namespace TileMapKit;
namespace TE = TarvoEngine;


// The sprites over the map: which, and its cell.
const struct
{
    GameSprite sprite;
    int32_t row, column;
} kLevelSprites[11] = { { kGameSpritePlayer, 10, 5 }, { kGameSpriteArmedEnemy, 15, 30 }, { kGameSpriteArmedEnemy, 4, 33 },
    { kGameSpriteUnarmedEnemy, 6, 10 }, { kGameSpritePlayerBullet, 10, 7 }, { kGameSpritePlayerBullet, 10, 9 }, { kGameSpritePlayerBullet, 10, 11 },
    { kGameSpriteEnemyBullet, 14, 27 }, { kGameSpriteEnemyBullet, 13, 25 }, { kGameSpriteItemPickup, 4, 10 }, { kGameSpriteWeaponPowerUp, 10, 8 } };

struct LevelScene
{
    bool Make(GameLevelVisuals& visuals)
    {
        if (!target.Make() || !visuals.Make())
            return false;
        device = target.device;
        SerializedShader form;
        BuildDefaultSpriteShaderForm(form, "Bench/LevelSprite");
        Shader* shader = MakeBakedShader(form, "Bench/LevelSprite");
        if (shader == nullptr)
            return false;
        visuals.DrawInThisProcess(*shader);

        Ref<TE::GameObject> map = New<TE::GameObject>(String::NewFromUTF8("TileMap"));
        map->SetActive(false);
        system = map->AddComponent<TileSystem>();
        PaintGameLevelMap(system);
        ApplyGameTileVisuals(system, visuals, TileIndex(3, kGameMapColumns - 3), TileIndex(3, kGameMapColumns - 3));
        system->UpdateProceduralTiles(true);
        map->SetActive(true);
        for (const auto& entry : kLevelSprites)
        {
            const TE::Vector3 at = system->WorldPositionFromTileIndex(TileIndex(entry.row, entry.column), true);
            GameObject* gameObject = CreateGameObject("Sprite", { "Transform", "SpriteRenderer" });
            gameObject->FindTransform()->SetPosition(Vector3f(at.x, at.y, 0.0f));
            if (!visuals.SpriteRendererSetUp(entry.sprite)(*gameObject->FindComponentOfType(SpriteRenderer::GetStaticTypeRecord())))
                return false;
        }

        // The game's camera over the map's middle.
        GameObject* cameraObject = CreateGameObject("Camera", { "Transform", "Camera" });
        camera = static_cast<Camera*>(cameraObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
        SetUpGameCamera(*camera);
        halfHeight = float(kGameReferenceHeight) * 0.5f / kGamePixelsPerUnit;
        camera->SetOrthographicSize(halfHeight);
        const TE::Vector3 first = system->WorldPositionFromTileIndex(TileIndex(0, 0), true);
        const TE::Vector3 last = system->WorldPositionFromTileIndex(TileIndex(kGameMapRows - 1, kGameMapColumns - 1), true);
        centre = Vector3f((first.x + last.x) * 0.5f, (first.y + last.y) * 0.5f, -10.0f);
        cameraObject->FindTransform()->SetPosition(centre);
        camera->SetEnabled(false);
        camera->SetEnabled(true);
        return MakeRawDraw(*visuals.atlasMaterial);
    }

    // Every tile and sprite as a quad in clip space (a sprite its own
    // size), reading the floor tile, in one buffer.
    bool MakeRawDraw(Material& material)
    {
        const float halfWidth = halfHeight * float(kFrameWidth) / float(kFrameHeight);
        const TE::Rect floor = visuals->GetTileset()->GetTileTexCoords(kGameTileFloor);
        auto addQuad = [&](const TE::Vector3& at, float half) {
            raw.AddQuad((at.x - half - centre.x) / halfWidth, (at.y - half - centre.y) / halfHeight, (at.x + half - centre.x) / halfWidth,
                (at.y + half - centre.y) / halfHeight, floor.get_x(), floor.get_y(), floor.get_x() + floor.get_width(), floor.get_y() + floor.get_height(),
                ColorRGBA32(255, 255, 255, 255));
        };
        for (int32_t row = 0; row < kGameMapRows; ++row)
            for (int32_t column = 0; column < kGameMapColumns; ++column)
                addQuad(system->WorldPositionFromTileIndex(TileIndex(row, column), true), 0.5f);
        for (const auto& entry : kLevelSprites)
            addQuad(system->WorldPositionFromTileIndex(TileIndex(entry.row, entry.column), true),
                0.5f * float(kGameSpriteSides[entry.sprite]) / kGamePixelsPerUnit);
        return raw.Make(*device, material);
    }

    void DrawRaw() { raw.Draw(ColorRGBAf(0, 0, 0, 1)); }

    FrameTarget target;
    GfxDeviceGLES* device = nullptr;
    GameLevelVisuals* visuals = nullptr;
    Ref<TileSystem> system;
    Camera* camera = nullptr;
    Vector3f centre;
    float halfHeight = 1.0f;
    RawQuadDraw raw;
};

LevelScene* s_Level = nullptr;

bool Near(const ColorRGBA32& pixel, const uint8_t (&colour)[4])
{
    return std::abs(pixel.r - colour[0]) <= 2 && std::abs(pixel.g - colour[1]) <= 2 && std::abs(pixel.b - colour[2]) <= 2;
}

// One frame drawn: a floor cell, a wall cell and the player's sprite where
// the camera puts them, and the raw draw's floor colour.
bool FrameDrawsTheLevel()
{
    auto pixelAt = [](int32_t row, int32_t column) {
        const TE::Vector3 at = s_Level->system->WorldPositionFromTileIndex(TileIndex(row, column), true);
        const Vector3f screen = s_Level->camera->WorldToScreenPoint(Vector3f(at.x, at.y, 0.0f));
        return s_Level->target.Pixel(int32_t(std::floor(screen.x)), int32_t(std::floor(screen.y)));
    };
    PlayerRenderAllDisplays(false);
    glFinish();
    const bool framed = Near(pixelAt(2, 2), kGameTileColors[kGameTileFloor]) && Near(pixelAt(0, 0), kGameTileColors[kGameTileWall])
        && Near(pixelAt(kLevelSprites[0].row, kLevelSprites[0].column), kGameSpriteColors[kGameSpritePlayer]);
    s_Level->DrawRaw();
    glFinish();
    return framed && Near(s_Level->target.Pixel(kFrameWidth / 2, kFrameHeight / 2), kGameTileColors[kGameTileFloor]);
}

void RawDraw(benchmark::State& state)
{
    for (auto _ : state)
    {
        s_Level->DrawRaw();
        glFinish();
    }
}

void FrameBudget(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(0.0166);
}
}

TARVO_BENCHMARK_PROGRAM(LevelFrameBenchmarks)
{
    InstallRegistrationLists();
    StartScriptComponentBenchmark(argc, argv, KitTexts::kGameImage, &RegisterGfxDeviceModuleCallbacks);
    RegisterAllInternalCalls();
    RegisterTileMapKitClasses();
    for (const ScriptClass* klass : { TileSystem::StaticClass(), Chunk::StaticClass(), ChunkMesh::StaticClass(), Tileset::StaticClass(),
             TilesetBrush::StaticClass(), EmptyObjectBrush::StaticClass() })
        MonoScript::CreateForClass(klass);
    // Emptied chunks go at once, as outside play mode.
    KitPlayMode::Override(false, false);

    ScriptFrameScope frame;
    // The visuals hold script references: they live on this stack.
    GameLevelVisuals visuals;
    LevelScene scene;
    scene.visuals = &visuals;
    s_Level = &scene;
    const bool made = scene.Make(visuals) && FrameDrawsTheLevel();
    if (!made)
        printf("The headless OpenGL ES device or the level's scene could not be made, or the frame did not show the level's colours; nothing is measured.\n");
    benchmark::Initialize(&argc, argv);
    if (made)
    {
        benchmark::RegisterBenchmark("LevelFrame/811", RunPlayerFrames)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("RawDraw/811", RawDraw)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("FrameBudget/60Hz", FrameBudget)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (made)
    {
        printf("\nRatio of time (lower is faster):\n");
        PrintTimeRatio(reporter, "LevelFrame/811", "RawDraw/811");
        PrintTimeRatio(reporter, "LevelFrame/811", "FrameBudget/60Hz/manual_time");
    }
    benchmark::Shutdown();
    return 0;
}
