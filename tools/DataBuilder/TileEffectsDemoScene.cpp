#include "tools/DataBuilder/TileEffectsDemoScene.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/Effects/Scene/ContactScripts.h"
#include "Scripts/Game/Effects/Scene/LifetimeScripts.h"
#include "Scripts/Game/Effects/Scene/MotionScripts.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Kits/TileMap/ChunkMesh.h"
#include "Scripts/Kits/TileMap/TileData.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "tools/DataBuilder/DemoSceneParts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelMap.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"
#include "tools/DataBuilder/GameLevelScene.h"
#include "tools/DataBuilder/GameLevelVisuals.h"

const char kTileDemoSitterName[] = "BlockedSitter";
const char kTileDemoDrifterName[] = "BlockedDrifter";
const char kTileDemoFreeSparkName[] = "FreeSpark";
const char kTileDemoWallSparkName[] = "WallSpark";
const char kTileDemoQuietSparkName[] = "QuietSpark";
// The map spans x 0-40 and y 0-20 (row 0 at the top); its inner wall is
// the column from x 20 to 21.
const Vector3f kTileDemoSitterPosition(5.5f, 5.5f, 0.0f);
const Vector3f kTileDemoDrifterPosition(19.0f, 5.5f, 0.0f);
const Vector3f kTileDemoWallSpawnerPosition(0.5f, 10.5f, 0.0f);
const char kTileDemoHazardName[] = "ContactHazard";
const char kTileDemoPenaltyEffectName[] = "PenaltyFlash";
const Vector3f kTileDemoPlayerPosition(12.5f, 15.5f, 0.0f);

// The scene's own names, in a namespace of their own: the builder's
// sources are compiled in batches.
namespace TileEffectsDemoParts
{
const char kMapName[] = "DemoTileMap";
const char kCameraName[] = "TileDemoCamera";
const char kSpawnerClass[] = "TarvoGame.TileGatedSpawner";
const char kBlockedClass[] = "TarvoGame.DestroyWhenBlocked";
const char kThrustClass[] = "TarvoGame.ForwardThrust";
const char kPersistClass[] = "TarvoGame.PersistAcrossScenes";
const char kPenaltyClass[] = "TarvoGame.EnemyContactPenalty";
// Row 9 of the right wall, column 39, carries the flag that keeps a gated
// spawner quiet.
constexpr int32_t kQuietRow = 9;
constexpr int32_t kQuietColumn = 39;

const struct
{
    const char* spawner;
    const char* spark;
    Vector3f position;
} kGatedSpawners[] = {
    { "FreeSpawner", kTileDemoFreeSparkName, Vector3f(8.5f, 8.5f, 0.0f) },
    { "WallSpawner", kTileDemoWallSparkName, kTileDemoWallSpawnerPosition },
    { "QuietSpawner", kTileDemoQuietSparkName, Vector3f(float(kQuietColumn) + 0.5f, float(kGameMapRows - kQuietRow) - 0.5f, 0.0f) },
};

// Two enemies pushed at the hazard from either side: the first reaches it
// about 2.5 s in, once its cool-down from the start is over, the second
// about 0.3 s later, within the cool-down of the first.
const struct
{
    const char* name;
    const char* look;
    float x;
    float turn;
} kHazardRunners[] = { { "HazardRunnerA", "HazardRunnerALook", 26.0f, 90.0f }, { "HazardRunnerB", "HazardRunnerBLook", 36.0f, -90.0f } };
// The pushed objects turn their forward axis along x; their sprites sit on
// children turned back to face the camera.
const char kDrifterLookName[] = "BlockedDrifterLook";
const Vector3f kHazardPosition(30.5f, 5.5f, 0.0f);
constexpr float kRunnerThrust = 2.0f;

// The tile classes run before the scripts that ask them.
const ScriptedClassOrder kTileDemoClasses[] = {
    { "TileMapKit.TileSystem", 0 },
    { "TileMapKit.Chunk", 0 },
    { "TileMapKit.ChunkMesh", 0 },
    { "TarvoGame.JumpPointGrid", 0 },
    { "TarvoGame.TilePathService", 0 },
};

// The scene's objects in the game's sprites.
void AddTileDemoSprites(ScriptedLevel& scene, const GameLevelVisuals& visuals)
{
    const struct
    {
        const char* object;
        GameSprite sprite;
    } looks[] = { { kTileDemoSitterName, kGameSpriteItemPickup }, { kDrifterLookName, kGameSpriteWeaponPowerUp }, { kTileDemoHazardName, kGameSpriteFireButton },
        { kTileDemoPenaltyEffectName, kGameSpritePlayerBullet }, { kHazardRunners[0].look, kGameSpriteUnarmedEnemy }, { kHazardRunners[1].look, kGameSpriteUnarmedEnemy },
        { GameActorBodyName(kGamePlayerCharacterName), kGameSpritePlayer }, { kTileDemoFreeSparkName, kGameSpriteEnemyBullet },
        { kTileDemoWallSparkName, kGameSpriteEnemyBullet }, { kTileDemoQuietSparkName, kGameSpriteEnemyBullet } };
    for (const auto& look : looks)
        scene.components.push_back({ look.object, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(look.sprite) });
}

void AddTileDemoObjects(ScriptedLevel& scene)
{
    scene.objects.push_back({ kMapName, nullptr, true, kGameMapPosition });
    for (const char* className : { "TileMapKit.TileSystem", "TarvoGame.JumpPointGrid", "TarvoGame.TilePathService" })
        scene.behaviours.push_back({ kMapName, className, true });
    scene.orders.insert(scene.orders.end(), std::begin(kTileDemoClasses), std::end(kTileDemoClasses));

    // The whole map, 40 x 20, seen from in front.
    scene.objects.push_back({ kCameraName, nullptr, true, Vector3f(20.0f, 10.0f, -20.0f) });
    scene.components.push_back(DemoCamera(kCameraName));

    scene.objects.push_back({ kTileDemoSitterName, nullptr, true, kTileDemoSitterPosition });
    scene.behaviours.push_back({ kTileDemoSitterName, kBlockedClass, true });
    // No collider: nothing stops it at the wall's face. Its drag holds it
    // to a crawl, so that it is inside the wall for longer than the check's
    // interval.
    scene.objects.push_back({ kTileDemoDrifterName, nullptr, true, kTileDemoDrifterPosition });
    scene.components.push_back({ kTileDemoDrifterName, &TypeRecords::Rigidbody, [](Object& component) {
                                    Rigidbody& body = static_cast<Rigidbody&>(component);
                                    body.SetUseGravity(false);
                                    body.SetDrag(kTileDemoDrifterDrag);
                                    return true;
                                } });
    scene.behaviours.push_back({ kTileDemoDrifterName, kBlockedClass, true });
    scene.behaviours.push_back({ kTileDemoDrifterName, kThrustClass, true });
    scene.objects.push_back({ kDrifterLookName, kTileDemoDrifterName, true, Vector3f(0.0f, 0.0f, 0.0f) });

    scene.objects.push_back({ kTileDemoHazardName, nullptr, true, kHazardPosition });
    scene.components.push_back(DemoSolidBox(kTileDemoHazardName, Vector3f(1.0f, 1.0f, 1.0f)));
    scene.behaviours.push_back({ kTileDemoHazardName, kPenaltyClass, true });
    scene.objects.push_back({ kTileDemoPenaltyEffectName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.prefabs.push_back(kTileDemoPenaltyEffectName);
    for (const auto& runner : kHazardRunners)
    {
        scene.objects.push_back({ runner.name, nullptr, true, Vector3f(runner.x, kHazardPosition.y, 0.0f) });
        scene.components.push_back({ runner.name, &TypeRecords::Rigidbody, [](Object& component) {
                                        static_cast<Rigidbody&>(component).SetUseGravity(false);
                                        return true;
                                    } });
        scene.components.push_back({ runner.name, &TypeRecords::SphereCollider, [](Object& collider) {
                                        static_cast<SphereCollider&>(collider).SetRadius(kGameActorRadius);
                                        return true;
                                    } });
        scene.behaviours.push_back({ runner.name, kThrustClass, true });
        scene.objects.push_back({ runner.look, runner.name, true, Vector3f(0.0f, 0.0f, 0.0f) });
    }
    // The game's player, whose health the hazard costs, stands in the
    // scene itself rather than as the spawn point's prefab.
    AddGameBulletsAndEffects(scene);
    AddGameActors(scene);
    scene.prefabs.erase(std::remove(scene.prefabs.begin(), scene.prefabs.end(), std::string_view(kGamePlayerCharacterName)), scene.prefabs.end());
    for (ScriptedLevelObject& object : scene.objects)
        if (std::string_view(object.name) == kGamePlayerCharacterName)
            object.localPosition = kTileDemoPlayerPosition;

    for (const auto& gated : kGatedSpawners)
    {
        scene.objects.push_back({ gated.spawner, nullptr, true, gated.position });
        scene.behaviours.push_back({ gated.spawner, kSpawnerClass, true });
        // A spark outlives the scene it was spawned in, for the rest of
        // its life.
        scene.objects.push_back({ gated.spark, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
        scene.prefabs.push_back(gated.spark);
        scene.behaviours.push_back({ gated.spark, kPersistClass, true });
    }
}

// The pushed object turned about y to push along x, its look turned back.
bool TurnPushed(const ScriptedLevelContents& contents, const char* object, const char* look, float turn)
{
    Ref<TarvoEngine::GameObject> pushed = GameObjectOf(contents, object), shown = GameObjectOf(contents, look);
    if (pushed == nullptr || shown == nullptr)
        return false;
    pushed->get_transform()->set_rotation(TarvoEngine::Quaternion::Euler(0.0f, turn, 0.0f));
    shown->get_transform()->set_rotation(TarvoEngine::Quaternion::get_identity());
    return true;
}

// The map in the game's floor and wall tiles (no goal), its chunk meshes
// built at start.
void ShowTileDemoMap(const Ref<TileMapKit::TileSystem>& system, const GameLevelVisuals& visuals)
{
    ApplyGameTileVisuals(system, visuals, TileMapKit::TileIndex(1, 1), TileMapKit::TileIndex(0, 0));
    Ref<Array<Ref<TileMapKit::Chunk>>> chunks = system->get_Chunks();
    for (int32_t i = 0; !chunks.IsNull() && i < chunks->GetLength(); ++i)
        if (Ref<TileMapKit::Chunk> chunk = (*chunks)[i]; TarvoEngine::Object::op_Implicit(chunk) && chunk->HasProceduralMesh())
            chunk->GetProceduralMesh(false)->isBuilt = false;
}

bool FillTileDemo(const ScriptedLevelContents& contents, const GameLevelVisuals& visuals)
{
    ScriptFrameScope frame;
    Ref<TileMapKit::TileSystem> system = BehaviourOf<TileMapKit::TileSystem>(contents, kMapName, "TileMapKit.TileSystem");
    Ref<TarvoGame::ForwardThrust> thrust = BehaviourOf<TarvoGame::ForwardThrust>(contents, kTileDemoDrifterName, kThrustClass);
    if (system == nullptr || thrust == nullptr)
        return false;
    PaintGameLevelMap(system);
    // Repainting in the game's tiles makes new tiles: the flag comes after.
    ShowTileDemoMap(system, visuals);
    Ref<TileMapKit::TileData> quiet = system->GetTileOrNull(kQuietRow, kQuietColumn);
    if (quiet == nullptr)
        return false;
    quiet->SetUserFlag(TarvoGame::TileGatedSpawner::kQuietTileFlag, true);
    if (!TurnPushed(contents, kTileDemoDrifterName, kDrifterLookName, 90.0f))
        return false;
    thrust->thrust = kTileDemoDrifterThrust;
    for (const auto& gated : kGatedSpawners)
    {
        Ref<TarvoGame::TileGatedSpawner> spawner = BehaviourOf<TarvoGame::TileGatedSpawner>(contents, gated.spawner, kSpawnerClass);
        Ref<TarvoEngine::GameObject> spark = GameObjectOf(contents, gated.spark);
        if (spawner == nullptr || spark == nullptr)
            return false;
        spawner->prefab = spark;
    }
    Ref<TarvoGame::EnemyContactPenalty> penalty = BehaviourOf<TarvoGame::EnemyContactPenalty>(contents, kTileDemoHazardName, kPenaltyClass);
    if (penalty == nullptr || !FillGameBulletsAndEffects(contents) || !FillGameActors(contents))
        return false;
    penalty->effect = GameObjectOf(contents, kTileDemoPenaltyEffectName);
    for (const auto& runner : kHazardRunners)
    {
        Ref<TarvoGame::ForwardThrust> push = BehaviourOf<TarvoGame::ForwardThrust>(contents, runner.name, kThrustClass);
        if (push == nullptr || !SetGameTag(contents, runner.name, GameTexts::kEnemyTag))
            return false;
        push->thrust = kRunnerThrust;
        if (!TurnPushed(contents, runner.name, runner.look, runner.turn))
            return false;
    }
    return penalty->effect != nullptr && SetGameTag(contents, kCameraName, GameTexts::kMainCameraTag);
}
}

ScriptedLevel TileEffectsDemoScene()
{
    using namespace TileEffectsDemoParts;
    ScriptedLevel scene;
    std::shared_ptr<GameLevelVisuals> visuals = AddDemoSceneVisuals(scene);
    if (visuals)
    {
        AddTileDemoObjects(scene);
        AddTileDemoSprites(scene, *visuals);
    }
    scene.fill = [visuals](const ScriptedLevelContents& contents) { return visuals && FillTileDemo(contents, *visuals); };
    return scene;
}
