/*
 * Builds four small additions to a level in two stages. AddGameLevelSceneScripts first lists the
 * objects, their components and their script classes by name, then wraps the level's fill. When
 * that fill runs, the earlier steps go first and FillSceneScripts then looks the scripts up by the
 * same names and sets their values and references. Names and class strings must therefore agree
 * between the two stages, since a lookup that finds nothing makes the whole fill return false.
 */
#include "tools/DataBuilder/GameLevelSceneScripts.h"

#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Scripts/Game/Actors/PooledLifetimes.h"
#include "Scripts/Game/Effects/Scene/LockableGate.h"
#include "Scripts/Game/Effects/Scene/RadialBursts.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Level/LevelUnlocks.h"
#include "tools/DataBuilder/DemoSceneParts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelExplosions.h"
#include "tools/DataBuilder/GameLevelScene.h"

const char kGameSideGateName[] = "SideGate";
const char kGameSpawnMarkerName[] = "SpawnMarker";
const char kGameSparkRingName[] = "SparkRing";
const char kGameRingSparkName[] = "RingSpark";
// The centre of the map's cell (row 1, column 1): 1 + 0.5 = 1.5 across and 19.5 - 1 = 18.5 up.
// With its unit box the gate fills x 1..2 and y 18..19, exactly one floor cell against the outer
// wall.
const Vector3f kGameSideGatePosition(1.5f, 18.5f, 0.0f);

// The level's own names and steps, in a namespace of their own: the
// builder's sources are compiled in batches.
namespace GameLevelSceneScriptParts
{
const char kGateClass[] = "TarvoGame.LockableGate";
const char kUnlockTableClass[] = "TarvoGame.LevelUnlockTable";
const char kHideSpriteClass[] = "TarvoGame.HideSpriteOnStart";
const char kBurstClass[] = "TarvoGame.RadialBurstSpawner";
const char kFixedLifetimeClass[] = "TarvoGame.PooledFixedLifetime";

// Nothing is written until all four scripts are found. The tag is set last in the same chain of
// tests, so a missing script leaves the gate untagged as well.
bool FillSceneScripts(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<TarvoGame::LockableGate> gate = BehaviourOf<TarvoGame::LockableGate>(contents, kGameSideGateName, kGateClass);
    Ref<TarvoGame::LevelUnlockTable> unlocks = BehaviourOf<TarvoGame::LevelUnlockTable>(contents, GameTexts::kLevelManagerObjectName, kUnlockTableClass);
    Ref<TarvoGame::RadialBurstSpawner> ring = BehaviourOf<TarvoGame::RadialBurstSpawner>(contents, kGameSparkRingName, kBurstClass);
    Ref<TarvoGame::PooledFixedLifetime> spark = BehaviourOf<TarvoGame::PooledFixedLifetime>(contents, kGameRingSparkName, kFixedLifetimeClass);
    if (gate == nullptr || unlocks == nullptr || ring == nullptr || spark == nullptr || !SetGameTag(contents, kGameSideGateName, GameTexts::kHitReactorTag))
        return false;
    gate->breakEffect = GameObjectOf(contents, kGameImpactBlastName);
    // One flag per damage type. The script's array must already exist here with at least
    // kDamageTypeCount entries, as it is written in place and not created.
    for (int32_t type = 0; type < TarvoGame::LockableGate::kDamageTypeCount; ++type)
        (*gate->breakByPlayerShot)[type] = true;
    unlocks->length = kGameUnlockCount;
    ring->pivot = TransformOf(contents, kGameSparkRingName);
    ring->ringPrefab = GameObjectOf(contents, kGameRingSparkName);
    ring->ringFromPool = true;
    ring->spreadAngle = 360.0f;
    spark->lifetime = kGameRingSparkLife;
    // The objects referred to are checked after the assignments, so a missing impact explosion or
    // spark prefab fails the build of the level here and not later in play.
    return gate->breakEffect != nullptr && ring->pivot != nullptr && ring->ringPrefab != nullptr;
}
}

void AddGameLevelSceneScripts(ScriptedLevel& level)
{
    using namespace GameLevelSceneScriptParts;
    const Vector3f origin(0.0f, 0.0f, 0.0f);
    level.objects.push_back({ kGameSideGateName, nullptr, true, kGameSideGatePosition });
    level.components.push_back(DemoSolidBox(kGameSideGateName, Vector3f(1.0f, 1.0f, 1.0f)));
    level.behaviours.push_back({ kGameSideGateName, kGateClass, true });
    level.behaviours.push_back({ GameTexts::kLevelManagerObjectName, kUnlockTableClass, true });
    level.objects.push_back({ kGameSpawnMarkerName, kGamePlayerSpawnName, true, origin });
    level.components.push_back({ kGameSpawnMarkerName, &TypeRecords::SpriteRenderer, nullptr });
    level.behaviours.push_back({ kGameSpawnMarkerName, kHideSpriteClass, true });
    // The ring's spawner goes with its burst, leaving the explosion.
    level.objects.push_back({ kGameSparkRingName, kGameEnemyDeathBlastName, true, origin });
    level.behaviours.push_back({ kGameSparkRingName, kBurstClass, true });
    // Inactive: the pool's preloaded copy must not wake.
    level.objects.push_back({ kGameRingSparkName, nullptr, false, origin });
    level.behaviours.push_back({ kGameRingSparkName, kFixedLifetimeClass, true });
    // The prefab list names an object already added above; ringPrefab is set to that same object
    // in the fill.
    level.prefabs.push_back(kGameRingSparkName);
    // The earlier fill is copied before level.fill is replaced; reading level.fill from inside the
    // new one would make it call itself. An empty earlier fill counts as success.
    const auto fill = level.fill;
    level.fill = [fill](const ScriptedLevelContents& contents) { return (!fill || fill(contents)) && FillSceneScripts(contents); };
}
