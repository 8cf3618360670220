/*
 * Runs two spawners through shared templates that work on the fields both classes name alike.
 * Start, or the alarm check in Update, leads to Begin, which draws the timings and starts the
 * repeating call. An attempt in SpawnOne passes the limits, makes an object and records it in the
 * list that the next attempt counts. Enabling and disabling only change the static set RestartAll
 * walks; they neither start nor stop the spawning.
 */
#include "Scripts/Game/Spawning/TimedSpawners.h"

#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/UnarmedEnemy.h"
#include "Scripts/Game/Pooling/PoolManager.h"
#include "Scripts/Game/Pooling/SpawnPool.h"
#include "Scripts/Game/Spawning/SpawnPointPicker.h"
#include "Scripts/Game/Spawning/SpawnerSteps.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // The steps both timed spawners share, over their like-named fields.
        template<class S>
        void BeginTimed(S& spawner)
        {
            spawner.startDelay = Random::Range(spawner.startDelayMin, spawner.startDelayMax);
            spawner.interval = Random::Range(spawner.intervalMin, spawner.intervalMax);
            spawner.spawnTime = Random::Range(spawner.spawnTimeMin, spawner.spawnTimeMax);
            // Keeps StepTimed from calling Begin again on the next frame while the alarm stays
            // raised.
            spawner.started = true;
            SpawnerSteps::StartRepeating(spawner, spawner.startDelay, spawner.interval);
        }

        template<class S>
        void StepTimed(S& spawner)
        {
            // Counts from the first Update and not from Begin, so time spent waiting for the alarm
            // is part of it. With the switch off, elapsed stays where it is and the window doesn't
            // run out.
            if (spawner.spawnTimeEnabled)
                spawner.elapsed += Time::get_deltaTime();
            if (spawner.started || !spawner.waitForAlarm || !spawner.alarmSource)
                return;
            // A source without an unarmed enemy is a null-reference error
            // every frame, and the spawner never starts.
            if (spawner.alarmSource->template GetComponent<UnarmedEnemy>()->alarmed)
                spawner.Begin();
        }

        // The marker, the redrawn interval and window, then the limits:
        // true when this attempt may spawn.
        template<class S>
        bool TimedAttemptAllowed(S& spawner)
        {
            // Comes before the limits, so even a refused attempt shows the marker. It needs a
            // SpawnPointPicker on the same object.
            if (spawner.usePointPicker)
                spawner.template GetComponent<SpawnPointPicker>()->SpawnMarker();
            // The repeating call keeps the rate it was started with; a redrawn interval takes
            // effect only when RestartAll hands it on.
            spawner.interval = Random::Range(spawner.intervalMin, spawner.intervalMax);
            spawner.spawnTime = Random::Range(spawner.spawnTimeMin, spawner.spawnTimeMax);
            if (!SpawnerSteps::HasRoom(spawner.spawnedObjects, spawner.aliveLimit))
                return false;
            // Destroyed objects free a place under aliveLimit but never lower spawnedTotal. With
            // totalLimit 10, the attempt after the tenth recorded spawn is refused.
            if (spawner.totalLimitEnabled && spawner.spawnedTotal >= spawner.totalLimit)
                return false;
            // The window is measured from the end of the start delay: with spawnTime 20 and
            // startDelay 5, attempts pass up to an elapsed time of 25. As spawnTime is redrawn at
            // each attempt, that end can move between attempts.
            return !(spawner.elapsed > spawner.spawnTime + spawner.startDelay);
        }

        // The result (a none included) is kept, and counts as a spawn.
        template<class S>
        void RecordTimedSpawn(S& spawner, const Ref<Transform>& result)
        {
            // A none entry is dropped by the next HasRoom, so it uses up the total but holds no
            // place among the live objects.
            spawner.spawnedObjects->Add(result);
            spawner.interval = Random::Range(spawner.intervalMin, spawner.intervalMax);
            ++spawner.spawnedTotal;
        }

        template<class S>
        void DestroyTimed(S& spawner)
        {
            // Clearing alone only lets go of the references; the spawned objects live on.
            if (spawner.destroySpawnedOnDestroy)
                SpawnerSteps::DestroyLive(spawner.spawnedObjects);
            else
                spawner.spawnedObjects->Clear();
        }
    }

    void TimedPoolSpawner::StaticCtor() { activeSpawners = New<HashSet<Ref<TimedPoolSpawner>>>(); }
    void TimedPoolSpawner::Ctor() { spawnedObjects = New<SpawnerSteps::SpawnedList>(); }
    void TimedPoolSpawner::Start()
    {
        if (!waitForAlarm)
            Begin();
    }
    void TimedPoolSpawner::Update() { StepTimed(*this); }
    void TimedPoolSpawner::OnEnable() { SpawnerSteps::ActiveSet<TimedPoolSpawner>()->Add(RefTo(this)); }
    void TimedPoolSpawner::OnDisable() { SpawnerSteps::ActiveSet<TimedPoolSpawner>()->Remove(RefTo(this)); }
    void TimedPoolSpawner::OnDestroy() { DestroyTimed(*this); }
    void TimedPoolSpawner::Begin() { BeginTimed(*this); }
    void TimedPoolSpawner::RestartAll() { SpawnerSteps::RestartAll<TimedPoolSpawner>(); }

    void TimedPoolSpawner::SpawnOne()
    {
        if (!TimedAttemptAllowed(*this))
            return;
        // The upper end is left out, so the length itself is the right bound: three prefabs give
        // 0, 1 or 2. The array must hold at least one entry.
        Ref<Transform> chosen = prefabs->Get(Random::Range(0, prefabs->GetLength()));
        const Quaternion rotation = randomRotation ? SpawnerSteps::RandomTurn() : Quaternion::get_identity();
        const Vector3 position = get_transform()->get_position();
        Ref<Transform> result;
        if (usePool)
            result = PoolManager::get_Pools()->get_Item(String::NewFromUTF8(GameTexts::kSpawnerPoolName))->Spawn(chosen, position, rotation);
        else
            result = Object::Instantiate(chosen, position, rotation);
        RecordTimedSpawn(*this, result);
    }

    void TimedSpawner::StaticCtor() { activeSpawners = New<HashSet<Ref<TimedSpawner>>>(); }
    void TimedSpawner::Ctor() { spawnedObjects = New<SpawnerSteps::SpawnedList>(); }
    void TimedSpawner::Start()
    {
        if (!waitForAlarm)
            Begin();
    }
    void TimedSpawner::Update() { StepTimed(*this); }
    void TimedSpawner::OnEnable() { SpawnerSteps::ActiveSet<TimedSpawner>()->Add(RefTo(this)); }
    void TimedSpawner::OnDisable() { SpawnerSteps::ActiveSet<TimedSpawner>()->Remove(RefTo(this)); }
    void TimedSpawner::OnDestroy() { DestroyTimed(*this); }
    void TimedSpawner::Begin() { BeginTimed(*this); }
    void TimedSpawner::RestartAll() { SpawnerSteps::RestartAll<TimedSpawner>(); }

    void TimedSpawner::SpawnOne()
    {
        if (!TimedAttemptAllowed(*this))
            return;
        const Vector3 position = get_transform()->get_position();
        // A taken spot ends the attempt without touching spawnedTotal, and the next repeat tries
        // again. The interval and window have already been redrawn by then.
        if (SpawnerSteps::SpotTaken(position, prefab))
            return;
        RecordTimedSpawn(*this, Object::Instantiate(prefab, position, SpawnerSteps::RandomTurn()));
    }
}
