/*
 * Adds a solid touch block, a trigger sphere carrying a speed boost and a spinner, and a delayed
 * spawner to a level, then wires their script fields. AddGameLevelHazards only records entries;
 * the fields are set later, when the level's fill runs with the built contents. The two halves
 * meet through object and class names, so both use the same constants. The block's contact effect
 * is looked up by the impact blast's name, so that object has to be among the contents by then.
 */
#include "tools/DataBuilder/GameLevelHazards.h"

#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Scripts/Game/Scene/LevelComponents.h"
#include "Scripts/Game/Scene/SceneMotion.h"
#include "Scripts/Game/Scene/SceneSpawners.h"
#include "tools/DataBuilder/DemoSceneParts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelExplosions.h"
#include "tools/DataBuilder/GameLevelScene.h"

const char kGameSpikeHazardName[] = "SpikeHazard";
const char kGameSpeedBoostName[] = "SpeedBoost";
const char kGameBoostSpawnerName[] = "BoostSpawner";
const Vector3f kGameSpikeHazardPosition(1.5f, 1.5f, 0.0f);
const Vector3f kGameSpeedBoostPosition(38.5f, 1.5f, 0.0f);
const Vector3f kGameBoostSpawnerPosition(1.5f, 18.5f, 0.0f);

// The hazards' own names and steps, in a namespace of their own: the
// builder's sources are compiled in batches.
namespace GameLevelHazardParts
{
const char kHazardClass[] = "TarvoGame.TouchHazard";
const char kSpeedClass[] = "TarvoGame.SpeedPowerUp";
const char kRotatorClass[] = "TarvoGame.Rotator";
const char kSpawnerClass[] = "TarvoGame.DelayedSpawner";

bool FillHazards(const ScriptedLevelContents& contents)
{
    // Opened before the first script reference is fetched, so the references below are taken
    // inside the scope.
    ScriptFrameScope frame;
    Ref<TarvoGame::TouchHazard> hazard = BehaviourOf<TarvoGame::TouchHazard>(contents, kGameSpikeHazardName, kHazardClass);
    Ref<TarvoGame::SpeedPowerUp> boost = BehaviourOf<TarvoGame::SpeedPowerUp>(contents, kGameSpeedBoostName, kSpeedClass);
    Ref<TarvoGame::Rotator> spin = BehaviourOf<TarvoGame::Rotator>(contents, kGameSpeedBoostName, kRotatorClass);
    Ref<TarvoGame::DelayedSpawner> spawner = BehaviourOf<TarvoGame::DelayedSpawner>(contents, kGameBoostSpawnerName, kSpawnerClass);
    // Nothing is written until the four behaviours are found, so a missing one leaves their fields
    // untouched.
    if (hazard == nullptr || boost == nullptr || spin == nullptr || spawner == nullptr)
        return false;
    // The spawner's source is the boost object standing in the level, reached through its
    // behaviour, so boost must be found first.
    spawner->prefab = boost->get_gameObject();
    spawner->delay = kGameBoostSpawnSeconds;
    hazard->contactEffect = GameObjectOf(contents, kGameImpactBlastName);
    boost->speedMultiplier = kGameSpeedBoostMultiplier;
    boost->duration = kGameSpeedBoostSeconds;
    spin->speedZ = 90.0f;
    // The effect is assigned before it is tested: without the impact blast's object the fill
    // fails, though the other fields are already set.
    return hazard->contactEffect != nullptr;
}
}

// Dropping one of the behaviour entries here makes FillHazards fail, and with it the whole level's
// fill.
void AddGameLevelHazards(ScriptedLevel& level)
{
    using namespace GameLevelHazardParts;
    level.objects.push_back({ kGameSpikeHazardName, nullptr, true, kGameSpikeHazardPosition });
    level.components.push_back(DemoSolidBox(kGameSpikeHazardName, Vector3f(0.8f, 0.8f, 1.0f)));
    level.behaviours.push_back({ kGameSpikeHazardName, kHazardClass, true });
    level.objects.push_back({ kGameSpeedBoostName, nullptr, true, kGameSpeedBoostPosition });
    // The entry's type record is the sphere collider's, which is what makes the cast in its
    // callback valid.
    level.components.push_back({ kGameSpeedBoostName, &TypeRecords::SphereCollider, [](Object& component) {
                                    SphereCollider& collider = static_cast<SphereCollider&>(component);
                                    collider.SetRadius(kGamePickupRadius);
                                    collider.SetIsTrigger(true);
                                    return true;
                                } });
    level.behaviours.push_back({ kGameSpeedBoostName, kSpeedClass, true });
    level.behaviours.push_back({ kGameSpeedBoostName, kRotatorClass, true });
    level.objects.push_back({ kGameBoostSpawnerName, nullptr, true, kGameBoostSpawnerPosition });
    level.behaviours.push_back({ kGameBoostSpawnerName, kSpawnerClass, true });
    // Copied before level.fill is replaced; reading level.fill from inside the new function would
    // make it call itself without end.
    const auto fill = level.fill;
    // An empty earlier fill counts as success, and a failing one stops the chain before
    // FillHazards runs.
    level.fill = [fill](const ScriptedLevelContents& contents) { return (!fill || fill(contents)) && FillHazards(contents); };
}
