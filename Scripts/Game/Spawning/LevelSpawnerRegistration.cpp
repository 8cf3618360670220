/*
 * Describes the level's spawner classes and their point picker to the script runtime: for each
 * class a chain on the registration lists its fields, its message methods and further methods by
 * name. RegisterLevelSpawners is the entry; it hands the same registration and namespace to one
 * helper for the interval spawners and one for the timed spawners, then adds the picker itself.
 * The tables are written by hand apart from the class declarations, so a member added or renamed
 * there has to be followed up here.
 */
#include "Scripts/Game/Spawning/LevelSpawnerRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Game/Spawning/IntervalSpawners.h"
#include "Scripts/Game/Spawning/SpawnPointPicker.h"
#include "Scripts/Game/Spawning/TimedSpawners.h"

namespace TarvoGame
{
    namespace
    {
        // One flag value for every field row here, so settings and running state such as
        // spawnedObjects are registered as public alike.
        constexpr uint32_t kSpawnerField = kFieldPublic;

        // Both chains repeat the class name and namespace that the header gives to
        // TARVO_CLASS_NAMED, and the two places have to agree. The static activeSpawners sets get
        // no row.
        void RegisterIntervalSpawners(ScriptRegistration& r, const char* ns)
        {
            // The rows follow the header's declaration order. SpawnOne goes in under the shared
            // kSpawnOperationName, so renaming the C++ method would leave its registered name as
            // it is.
            r.Class<IntervalSpawner>(ns, "IntervalSpawner")
                .TARVO_FIELD(IntervalSpawner, startDelay, kSpawnerField)
                .TARVO_FIELD(IntervalSpawner, interval, kSpawnerField)
                .TARVO_FIELD(IntervalSpawner, aliveLimit, kSpawnerField)
                .TARVO_FIELD(IntervalSpawner, prefabs, kSpawnerField)
                .TARVO_FIELD(IntervalSpawner, lastIndex, kSpawnerField)
                .TARVO_FIELD(IntervalSpawner, spawnedObjects, kSpawnerField)
                .MessageMethods()
                .Method<&IntervalSpawner::SpawnOne>(GameTexts::kSpawnOperationName)
                .TARVO_METHOD(IntervalSpawner, RestartAll);
            // Has a single prefab where the class above has the prefabs array, and therefore no
            // lastIndex row.
            r.Class<SinglePrefabIntervalSpawner>(ns, "SinglePrefabIntervalSpawner")
                .TARVO_FIELD(SinglePrefabIntervalSpawner, startDelay, kSpawnerField)
                .TARVO_FIELD(SinglePrefabIntervalSpawner, interval, kSpawnerField)
                .TARVO_FIELD(SinglePrefabIntervalSpawner, aliveLimit, kSpawnerField)
                .TARVO_FIELD(SinglePrefabIntervalSpawner, prefab, kSpawnerField)
                .TARVO_FIELD(SinglePrefabIntervalSpawner, spawnedObjects, kSpawnerField)
                .MessageMethods()
                .Method<&SinglePrefabIntervalSpawner::SpawnOne>(GameTexts::kSpawnOperationName)
                .TARVO_METHOD(SinglePrefabIntervalSpawner, RestartAll);
        }

        // The timed classes keep ranges beside the values in use: startDelayMin and startDelayMax
        // bound startDelay, which is drawn when the spawner starts. With 1 and 3, for example,
        // startDelay ends up between 1 and 3 in place of its default 5. A spawner still waiting
        // for its alarm has not drawn yet.
        void RegisterTimedSpawners(ScriptRegistration& r, const char* ns)
        {
            // usePool decides between taking from the spawn pool and making new copies. Begin is
            // registered beside SpawnOne; with waitForAlarm set, the start comes later than
            // waking.
            r.Class<TimedPoolSpawner>(ns, "TimedPoolSpawner")
                .TARVO_FIELD(TimedPoolSpawner, startDelayMin, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, startDelayMax, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, startDelay, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, intervalMin, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, intervalMax, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, interval, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, aliveLimit, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, totalLimitEnabled, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, totalLimit, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, spawnedTotal, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, spawnTimeEnabled, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, spawnTime, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, spawnTimeMin, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, spawnTimeMax, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, elapsed, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, usePointPicker, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, destroySpawnedOnDestroy, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, randomRotation, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, usePool, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, prefabs, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, waitForAlarm, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, alarmSource, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, started, kSpawnerField)
                .TARVO_FIELD(TimedPoolSpawner, spawnedObjects, kSpawnerField)
                .MessageMethods()
                .TARVO_METHOD(TimedPoolSpawner, Begin)
                .Method<&TimedPoolSpawner::SpawnOne>(GameTexts::kSpawnOperationName)
                .TARVO_METHOD(TimedPoolSpawner, RestartAll);
            // Close to the pool class's table but not a copy of it: there is one prefab, no
            // usePool or randomRotation, and aliveLimit stands before interval. One table can't be
            // pasted over the other.
            r.Class<TimedSpawner>(ns, "TimedSpawner")
                .TARVO_FIELD(TimedSpawner, startDelayMin, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, startDelayMax, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, startDelay, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, intervalMin, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, intervalMax, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, aliveLimit, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, interval, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, totalLimitEnabled, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, totalLimit, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, spawnedTotal, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, spawnTimeEnabled, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, spawnTime, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, spawnTimeMin, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, spawnTimeMax, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, elapsed, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, usePointPicker, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, destroySpawnedOnDestroy, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, prefab, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, waitForAlarm, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, alarmSource, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, started, kSpawnerField)
                .TARVO_FIELD(TimedSpawner, spawnedObjects, kSpawnerField)
                .MessageMethods()
                .TARVO_METHOD(TimedSpawner, Begin)
                .Method<&TimedSpawner::SpawnOne>(GameTexts::kSpawnOperationName)
                .TARVO_METHOD(TimedSpawner, RestartAll);
        }
    }

    void RegisterLevelSpawners(ScriptRegistration& r)
    {
        // The same constant that the interval spawners' header uses for its classes, passed on so
        // that the namespace is spelled in one place.
        const char* ns = GameTexts::kGameNamespace;
        RegisterIntervalSpawners(r, ns);
        RegisterTimedSpawners(r, ns);
        // choice runs from 1 to 4 and selects the anchor and marker of that number, so choice 3
        // goes with anchor3 and marker3. The marker is made once for the picker, not once for each
        // spawn, and without a scatterRadius the place is exactly the anchor.
        r.Class<SpawnPointPicker>(ns, "SpawnPointPicker")
            .TARVO_FIELD(SpawnPointPicker, choice, kSpawnerField)
            .TARVO_FIELD(SpawnPointPicker, anchor1, kSpawnerField)
            .TARVO_FIELD(SpawnPointPicker, anchor2, kSpawnerField)
            .TARVO_FIELD(SpawnPointPicker, anchor3, kSpawnerField)
            .TARVO_FIELD(SpawnPointPicker, anchor4, kSpawnerField)
            .TARVO_FIELD(SpawnPointPicker, marker1, kSpawnerField)
            .TARVO_FIELD(SpawnPointPicker, marker2, kSpawnerField)
            .TARVO_FIELD(SpawnPointPicker, marker3, kSpawnerField)
            .TARVO_FIELD(SpawnPointPicker, marker4, kSpawnerField)
            .TARVO_FIELD(SpawnPointPicker, markerSpawned, kSpawnerField)
            .TARVO_FIELD(SpawnPointPicker, scatterRadius, kSpawnerField)
            .MessageMethods()
            .TARVO_METHOD(SpawnPointPicker, SpawnMarker);
    }
}
