/*
 * Runs two repeating spawners that share their steps through SpawnerSteps and differ in how a copy
 * is chosen and turned. Awake starts the timer, which leads to SpawnOne again and again;
 * spawnedObjects carries the copies from one attempt to the next, for the live limit and for the
 * clean-up in OnDestroy. The static activeSpawners sets hold the enabled spawners, the ones
 * RestartAll restarts.
 */
#include "Scripts/Game/Spawning/IntervalSpawners.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Spawning/SpawnerSteps.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    // One set for the class, made before any instance can add itself in OnEnable.
    void IntervalSpawner::StaticCtor() { activeSpawners = New<HashSet<Ref<IntervalSpawner>>>(); }
    void IntervalSpawner::Ctor() { spawnedObjects = New<SpawnerSteps::SpawnedList>(); }
    void IntervalSpawner::Awake() { SpawnerSteps::StartRepeating(*this, startDelay, interval); }
    void IntervalSpawner::OnEnable() { SpawnerSteps::ActiveSet<IntervalSpawner>()->Add(RefTo(this)); }
    // Leaves only the restart set; the timer from Awake runs on, so a disabled spawner keeps
    // spawning.
    void IntervalSpawner::OnDisable() { SpawnerSteps::ActiveSet<IntervalSpawner>()->Remove(RefTo(this)); }
    void IntervalSpawner::OnDestroy() { SpawnerSteps::DestroyLive(spawnedObjects); }
    void IntervalSpawner::RestartAll() { SpawnerSteps::RestartAll<IntervalSpawner>(); }

    void IntervalSpawner::SpawnOne()
    {
        // Tested first, so at the limit nothing is drawn or logged and lastIndex keeps its value.
        if (!SpawnerSteps::HasRoom(spawnedObjects, aliveLimit))
            return;
        // Range excludes its upper end: with three prefabs the draw is 0, 1 or 2.
        lastIndex = Random::Range(0, prefabs->GetLength());
        Debug::Log(Strings::Format(String::NewFromUTF8(GameTexts::kSpawnerIndexLogFormat), lastIndex));
        Ref<Transform> chosen = prefabs->Get(lastIndex);
        const Vector3 position = get_transform()->get_position();
        // The layer tested depends on the chosen prefab, so this has to follow the draw.
        if (SpawnerSteps::SpotTaken(position, chosen))
            return;
        spawnedObjects->Add(Object::Instantiate(chosen, position, Quaternion::get_identity()));
        Debug::Log(Strings::Format(String::NewFromUTF8(GameTexts::kSpawnerSpawnedLogFormat), chosen));
    }

    void SinglePrefabIntervalSpawner::StaticCtor() { activeSpawners = New<HashSet<Ref<SinglePrefabIntervalSpawner>>>(); }
    void SinglePrefabIntervalSpawner::Ctor() { spawnedObjects = New<SpawnerSteps::SpawnedList>(); }
    void SinglePrefabIntervalSpawner::Awake() { SpawnerSteps::StartRepeating(*this, startDelay, interval); }
    void SinglePrefabIntervalSpawner::OnEnable() { SpawnerSteps::ActiveSet<SinglePrefabIntervalSpawner>()->Add(RefTo(this)); }
    void SinglePrefabIntervalSpawner::OnDisable() { SpawnerSteps::ActiveSet<SinglePrefabIntervalSpawner>()->Remove(RefTo(this)); }
    void SinglePrefabIntervalSpawner::OnDestroy() { SpawnerSteps::DestroyLive(spawnedObjects); }
    void SinglePrefabIntervalSpawner::RestartAll() { SpawnerSteps::RestartAll<SinglePrefabIntervalSpawner>(); }

    void SinglePrefabIntervalSpawner::SpawnOne()
    {
        if (!SpawnerSteps::HasRoom(spawnedObjects, aliveLimit))
            return;
        const Vector3 position = get_transform()->get_position();
        if (SpawnerSteps::SpotTaken(position, prefab))
            return;
        spawnedObjects->Add(Object::Instantiate(prefab, position, SpawnerSteps::RandomTurn()));
    }
}
