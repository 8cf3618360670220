/*
 * Describes the spawning components to the script runtime: for each class its namespace and name,
 * its fields with their flags, and the methods listed by name. RegisterSpawning hands one
 * registration object and one namespace to four helpers, each covering a group of related classes.
 * Two flag sets split the fields into settings, which are public, and run-time state, which is
 * private and not serialized. The entries repeat the member names of the C++ classes, so a member
 * renamed or removed there has to be changed here as well.
 */
#include "Scripts/Game/Actors/Spawning/SpawningRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/Actors/EnemyCountEvents.h"
#include "Scripts/Game/Actors/PlayerSpawnPoint.h"
#include "Scripts/Game/Actors/PoolDemo.h"
#include "Scripts/Game/Actors/PooledLifetimes.h"
#include "Scripts/Game/Actors/Spawning/BurstSpawners.h"
#include "Scripts/Game/Actors/Spawning/FreeSpotSpawner.h"
#include "Scripts/Game/Actors/Spawning/RingSpawners.h"
#include "Scripts/Game/Actors/Spawning/SideSpawners.h"
#include "Scripts/Game/Actors/Spawning/WarningSpawner.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace TarvoGame
{
    namespace
    {
        // For values that are set from outside, such as prefabs, limits, delays and ranges.
        constexpr uint32_t kSpawningSetting = kFieldPublic;
        // For values a component works out while it runs. They are kept out of the serialized
        // data, so they have to be rebuilt at run time, as WarningSpawner does in Ctor and Awake.
        // The flags describe the field to the runtime and are separate from C++ access: these
        // members are public in WarningSpawner's C++ class.
        constexpr uint32_t kSpawningRunTime = kFieldPrivate | kFieldNotSerialized;

        // The spawners that the spawner tests run on the manual clock: warning, ring and burst.
        // Each Class call opens a chain that declares the members of that one class.
        void RegisterTimedSpawners(ScriptRegistration& r, const char* ns)
        {
            // Here startDelay and interval are run-time state, because Awake overwrites them with
            // draws from their Min and Max settings. Spawn and Warn are started by name through
            // the repeating calls, so their names must also agree with the operation names in
            // GameTexts. RestartAll and get_Registry are static but are listed in the same way as
            // the instance methods; the static registry slot itself is not listed as a field.
            r.Class<WarningSpawner>(ns, "WarningSpawner")
                .TARVO_FIELD(WarningSpawner, startDelay, kSpawningRunTime)
                .TARVO_FIELD(WarningSpawner, startDelayMin, kSpawningSetting)
                .TARVO_FIELD(WarningSpawner, startDelayMax, kSpawningSetting)
                .TARVO_FIELD(WarningSpawner, interval, kSpawningRunTime)
                .TARVO_FIELD(WarningSpawner, intervalMin, kSpawningSetting)
                .TARVO_FIELD(WarningSpawner, intervalMax, kSpawningSetting)
                .TARVO_FIELD(WarningSpawner, aliveLimit, kSpawningSetting)
                .TARVO_FIELD(WarningSpawner, warningLead, kSpawningSetting)
                .TARVO_FIELD(WarningSpawner, destroyAfterSpawn, kSpawningSetting)
                .TARVO_FIELD(WarningSpawner, prefabA, kSpawningSetting)
                .TARVO_FIELD(WarningSpawner, prefabB, kSpawningSetting)
                .TARVO_FIELD(WarningSpawner, warningColor, kSpawningSetting)
                .TARVO_FIELD(WarningSpawner, normalColor, kSpawningSetting)
                .TARVO_FIELD(WarningSpawner, blinkPeriod, kSpawningSetting)
                .TARVO_FIELD(WarningSpawner, spawned, kSpawningRunTime)
                .TARVO_FIELD(WarningSpawner, spriteRenderer, kSpawningRunTime)
                .MessageMethods()
                .TARVO_METHOD(WarningSpawner, Spawn)
                .TARVO_METHOD(WarningSpawner, Warn)
                .TARVO_METHOD(WarningSpawner, DestroySpawned)
                .TARVO_METHOD(WarningSpawner, RestartAll)
                .TARVO_METHOD(WarningSpawner, get_Registry);
            // Has settings alone and no operation listed by name, as it keeps no run-time state in
            // a registered field.
            r.Class<RingSpawner>(ns, "RingSpawner")
                .TARVO_FIELD(RingSpawner, count, kSpawningSetting)
                .TARVO_FIELD(RingSpawner, radius, kSpawningSetting)
                .TARVO_FIELD(RingSpawner, prefab, kSpawningSetting)
                .TARVO_FIELD(RingSpawner, parent, kSpawningSetting)
                .MessageMethods();
            // Lists no fields, although the tests set count, radius, prefab and parent on it just
            // as on RingSpawner, where those are listed.
            r.Class<RingSpawnerFacing>(ns, "RingSpawnerFacing").MessageMethods();
            // Unlike in WarningSpawner, startDelay and interval are settings here, since there is
            // no range to draw them from. What is drawn anew for each burst is burstSize, from
            // burstMin up to but not including burstMax, and it is therefore run-time state.
            r.Class<SimpleBurstSpawner>(ns, "SimpleBurstSpawner")
                .TARVO_FIELD(SimpleBurstSpawner, startDelay, kSpawningSetting)
                .TARVO_FIELD(SimpleBurstSpawner, interval, kSpawningSetting)
                .TARVO_FIELD(SimpleBurstSpawner, burstMin, kSpawningSetting)
                .TARVO_FIELD(SimpleBurstSpawner, burstMax, kSpawningSetting)
                .TARVO_FIELD(SimpleBurstSpawner, spawnDelay, kSpawningSetting)
                .TARVO_FIELD(SimpleBurstSpawner, prefabs, kSpawningSetting)
                .TARVO_FIELD(SimpleBurstSpawner, burstSize, kSpawningRunTime)
                .TARVO_FIELD(SimpleBurstSpawner, chosenIndex, kSpawningRunTime)
                .MessageMethods()
                .TARVO_METHOD(SimpleBurstSpawner, Spawn)
                .TARVO_METHOD(SimpleBurstSpawner, Burst);
            // Differs from the simple variant in its total limit, its randomRotation setting and
            // the lack of a chosenIndex. spawnedTotal is the count that goes with totalLimit: with
            // bursts of 5 and a limit of 7 it ends at 10, because a burst under way is finished.
            r.Class<BurstSpawner>(ns, "BurstSpawner")
                .TARVO_FIELD(BurstSpawner, startDelay, kSpawningSetting)
                .TARVO_FIELD(BurstSpawner, interval, kSpawningSetting)
                .TARVO_FIELD(BurstSpawner, burstMin, kSpawningSetting)
                .TARVO_FIELD(BurstSpawner, burstMax, kSpawningSetting)
                .TARVO_FIELD(BurstSpawner, spawnDelay, kSpawningSetting)
                .TARVO_FIELD(BurstSpawner, useTotalLimit, kSpawningSetting)
                .TARVO_FIELD(BurstSpawner, totalLimit, kSpawningSetting)
                .TARVO_FIELD(BurstSpawner, prefabs, kSpawningSetting)
                .TARVO_FIELD(BurstSpawner, randomRotation, kSpawningSetting)
                .TARVO_FIELD(BurstSpawner, burstSize, kSpawningRunTime)
                .TARVO_FIELD(BurstSpawner, spawnedTotal, kSpawningRunTime)
                .MessageMethods()
                .TARVO_METHOD(BurstSpawner, Spawn)
                .TARVO_METHOD(BurstSpawner, Burst);
        }

        // The spawners with placement settings or a blocking mask, and the player's spawn point.
        void RegisterPlacedSpawners(ScriptRegistration& r, const char* ns)
        {
            // Every field is a setting, so nothing registered here changes its role between
            // editing and running.
            r.Class<SideSpawner>(ns, "SideSpawner")
                .TARVO_FIELD(SideSpawner, startDelay, kSpawningSetting)
                .TARVO_FIELD(SideSpawner, interval, kSpawningSetting)
                .TARVO_FIELD(SideSpawner, spawnChance, kSpawningSetting)
                .TARVO_FIELD(SideSpawner, heightMax, kSpawningSetting)
                .TARVO_FIELD(SideSpawner, heightMin, kSpawningSetting)
                .TARVO_FIELD(SideSpawner, leftX, kSpawningSetting)
                .TARVO_FIELD(SideSpawner, rightX, kSpawningSetting)
                .TARVO_FIELD(SideSpawner, scaleMin, kSpawningSetting)
                .TARVO_FIELD(SideSpawner, scaleMax, kSpawningSetting)
                .TARVO_FIELD(SideSpawner, prefab, kSpawningSetting)
                .MessageMethods()
                .TARVO_METHOD(SideSpawner, Spawn);
            // Adds its own Spawn and nothing more: no fields and no message methods are declared
            // for it here.
            r.Class<SideSpawnerRelative>(ns, "SideSpawnerRelative").TARVO_METHOD(SideSpawnerRelative, Spawn);
            // aliveLimit is run-time state here, next to the settings aliveMin and aliveMax,
            // whereas in WarningSpawner the field of the same name is a setting. Check the flag
            // when moving code between the two. Like WarningSpawner it has a RestartAll and a
            // registry accessor.
            r.Class<FreeSpotSpawner>(ns, "FreeSpotSpawner")
                .TARVO_FIELD(FreeSpotSpawner, startDelay, kSpawningSetting)
                .TARVO_FIELD(FreeSpotSpawner, interval, kSpawningSetting)
                .TARVO_FIELD(FreeSpotSpawner, aliveMin, kSpawningSetting)
                .TARVO_FIELD(FreeSpotSpawner, aliveMax, kSpawningSetting)
                .TARVO_FIELD(FreeSpotSpawner, prefabs, kSpawningSetting)
                .TARVO_FIELD(FreeSpotSpawner, aliveLimit, kSpawningRunTime)
                .TARVO_FIELD(FreeSpotSpawner, chosenIndex, kSpawningRunTime)
                .TARVO_FIELD(FreeSpotSpawner, spawned, kSpawningRunTime)
                .MessageMethods()
                .TARVO_METHOD(FreeSpotSpawner, Spawn)
                .TARVO_METHOD(FreeSpotSpawner, RestartAll)
                .TARVO_METHOD(FreeSpotSpawner, get_Registry)
                .TARVO_METHOD(FreeSpotSpawner, BlockingMask);
            // The start weapon can be reached in two ways, as the field and through its get and
            // set methods, so both need to stay in step. The two indices are run-time state and go
            // with the two spawn methods, random and selected.
            r.Class<PlayerSpawnPoint>(ns, "PlayerSpawnPoint")
                .TARVO_FIELD(PlayerSpawnPoint, randomCharacter, kSpawningSetting)
                .TARVO_FIELD(PlayerSpawnPoint, startWeapon, kSpawningSetting)
                .TARVO_FIELD(PlayerSpawnPoint, characterPrefabs, kSpawningSetting)
                .TARVO_FIELD(PlayerSpawnPoint, characterNames, kSpawningSetting)
                .TARVO_FIELD(PlayerSpawnPoint, randomIndex, kSpawningRunTime)
                .TARVO_FIELD(PlayerSpawnPoint, selectedIndex, kSpawningRunTime)
                .MessageMethods()
                .TARVO_METHOD(PlayerSpawnPoint, SpawnRandom)
                .TARVO_METHOD(PlayerSpawnPoint, SpawnSelected)
                .TARVO_METHOD(PlayerSpawnPoint, get_StartWeapon)
                .TARVO_METHOD(PlayerSpawnPoint, set_StartWeapon);
        }

        // Both classes register the same five members first: watchEnemies, enemyThreshold,
        // startDelay, counting and enemies. They are listed separately for each class, so a change
        // to one of them is needed in both chains.
        void RegisterEnemyCounts(ScriptRegistration& r, const char* ns)
        {
            // Its own part is the scene to load and the delay before it, both settings, with
            // loadStarted as run-time state.
            r.Class<EnemyCountSceneLoader>(ns, "EnemyCountSceneLoader")
                .TARVO_FIELD(EnemyCountSceneLoader, watchEnemies, kSpawningSetting)
                .TARVO_FIELD(EnemyCountSceneLoader, enemyThreshold, kSpawningSetting)
                .TARVO_FIELD(EnemyCountSceneLoader, startDelay, kSpawningSetting)
                .TARVO_FIELD(EnemyCountSceneLoader, counting, kSpawningRunTime)
                .TARVO_FIELD(EnemyCountSceneLoader, enemies, kSpawningRunTime)
                .TARVO_FIELD(EnemyCountSceneLoader, loadDelay, kSpawningSetting)
                .TARVO_FIELD(EnemyCountSceneLoader, sceneName, kSpawningSetting)
                .TARVO_FIELD(EnemyCountSceneLoader, loadStarted, kSpawningRunTime)
                .MessageMethods()
                .TARVO_METHOD(EnemyCountSceneLoader, LoadAfterDelay);
            // fired takes the place that loadStarted has in the scene loader. Both are left
            // unserialized, so the flag is not carried over in saved component data.
            r.Class<EnemyCountEvent>(ns, "EnemyCountEvent")
                .TARVO_FIELD(EnemyCountEvent, watchEnemies, kSpawningSetting)
                .TARVO_FIELD(EnemyCountEvent, enemyThreshold, kSpawningSetting)
                .TARVO_FIELD(EnemyCountEvent, startDelay, kSpawningSetting)
                .TARVO_FIELD(EnemyCountEvent, counting, kSpawningRunTime)
                .TARVO_FIELD(EnemyCountEvent, enemies, kSpawningRunTime)
                .TARVO_FIELD(EnemyCountEvent, fired, kSpawningRunTime)
                .TARVO_FIELD(EnemyCountEvent, clearTaggedObjects, kSpawningSetting)
                .TARVO_FIELD(EnemyCountEvent, firstPrefab, kSpawningSetting)
                .TARVO_FIELD(EnemyCountEvent, revealDelay, kSpawningSetting)
                .TARVO_FIELD(EnemyCountEvent, secondPrefab, kSpawningSetting)
                .MessageMethods()
                .TARVO_METHOD(EnemyCountEvent, RunEvent);
        }

        // Components that limit how long an object stays, most of them for pooled objects, and the
        // pool demo.
        void RegisterLifetimes(ScriptRegistration& r, const char* ns)
        {
            // OnSpawned and OnDespawned are listed by name in addition to the MessageMethods call,
            // and so are the helpers Schedule and ScaleByDifficulty. difficulty is run-time state,
            // while the switch scaleByDifficulty is a setting.
            r.Class<PooledLifetime>(ns, "PooledLifetime")
                .TARVO_FIELD(PooledLifetime, scaleByDifficulty, kSpawningSetting)
                .TARVO_FIELD(PooledLifetime, difficulty, kSpawningRunTime)
                .TARVO_FIELD(PooledLifetime, minLifetime, kSpawningSetting)
                .TARVO_FIELD(PooledLifetime, maxLifetime, kSpawningSetting)
                .TARVO_FIELD(PooledLifetime, needsSchedule, kSpawningRunTime)
                .MessageMethods()
                .TARVO_METHOD(PooledLifetime, OnSpawned)
                .TARVO_METHOD(PooledLifetime, OnDespawned)
                .TARVO_METHOD(PooledLifetime, Schedule)
                .TARVO_METHOD(PooledLifetime, ScaleByDifficulty);
            // The variant with one lifetime in place of a range, and with no difficulty scaling.
            // Its pool methods and its needsSchedule flag match those of PooledLifetime.
            r.Class<PooledFixedLifetime>(ns, "PooledFixedLifetime")
                .TARVO_FIELD(PooledFixedLifetime, lifetime, kSpawningSetting)
                .TARVO_FIELD(PooledFixedLifetime, needsSchedule, kSpawningRunTime)
                .MessageMethods()
                .TARVO_METHOD(PooledFixedLifetime, OnSpawned)
                .TARVO_METHOD(PooledFixedLifetime, OnDespawned)
                .TARVO_METHOD(PooledFixedLifetime, Schedule);
            // Its single field is run-time state, so this component offers nothing to set.
            r.Class<RigidbodyRemover>(ns, "RigidbodyRemover").TARVO_FIELD(RigidbodyRemover, removedBody, kSpawningRunTime).MessageMethods();
            // Has a lifetime range like PooledLifetime but none of the pool methods.
            r.Class<RandomLifetimeDestroyer>(ns, "RandomLifetimeDestroyer")
                .TARVO_FIELD(RandomLifetimeDestroyer, minLifetime, kSpawningSetting)
                .TARVO_FIELD(RandomLifetimeDestroyer, maxLifetime, kSpawningSetting)
                .MessageMethods();
            // pool is run-time state, whereas poolName and prefab are settings.
            r.Class<PoolDemo>(ns, "PoolDemo")
                .TARVO_FIELD(PoolDemo, prefab, kSpawningSetting)
                .TARVO_FIELD(PoolDemo, poolName, kSpawningSetting)
                .TARVO_FIELD(PoolDemo, count, kSpawningSetting)
                .TARVO_FIELD(PoolDemo, interval, kSpawningSetting)
                .TARVO_FIELD(PoolDemo, pool, kSpawningRunTime)
                .MessageMethods()
                .TARVO_METHOD(PoolDemo, SpawnRow)
                .TARVO_METHOD(PoolDemo, DespawnRow);
        }
    }

    // The single entry point; the helpers above are local to this source. A new spawning component
    // needs a chain in one of them, or a further helper called from here.
    void RegisterSpawning(ScriptRegistration& r)
    {
        // Shared by all classes below. WarningSpawner's own class declaration uses the same
        // constant, so the two agree on the namespace.
        const char* ns = GameTexts::kGameNamespace;
        RegisterTimedSpawners(r, ns);
        RegisterPlacedSpawners(r, ns);
        RegisterEnemyCounts(r, ns);
        RegisterLifetimes(r, ns);
    }
}
