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
        constexpr uint32_t kSetting = kFieldPublic;
        constexpr uint32_t kRunTime = kFieldPrivate | kFieldNotSerialized;

        void RegisterTimedSpawners(ScriptRegistration& r, const char* ns)
        {
            r.Class<WarningSpawner>(ns, "WarningSpawner")
                .TARVO_FIELD(WarningSpawner, startDelay, kRunTime)
                .TARVO_FIELD(WarningSpawner, startDelayMin, kSetting)
                .TARVO_FIELD(WarningSpawner, startDelayMax, kSetting)
                .TARVO_FIELD(WarningSpawner, interval, kRunTime)
                .TARVO_FIELD(WarningSpawner, intervalMin, kSetting)
                .TARVO_FIELD(WarningSpawner, intervalMax, kSetting)
                .TARVO_FIELD(WarningSpawner, aliveLimit, kSetting)
                .TARVO_FIELD(WarningSpawner, warningLead, kSetting)
                .TARVO_FIELD(WarningSpawner, destroyAfterSpawn, kSetting)
                .TARVO_FIELD(WarningSpawner, prefabA, kSetting)
                .TARVO_FIELD(WarningSpawner, prefabB, kSetting)
                .TARVO_FIELD(WarningSpawner, warningColor, kSetting)
                .TARVO_FIELD(WarningSpawner, normalColor, kSetting)
                .TARVO_FIELD(WarningSpawner, blinkPeriod, kSetting)
                .TARVO_FIELD(WarningSpawner, spawned, kRunTime)
                .TARVO_FIELD(WarningSpawner, spriteRenderer, kRunTime)
                .MessageMethods()
                .TARVO_METHOD(WarningSpawner, Spawn)
                .TARVO_METHOD(WarningSpawner, Warn)
                .TARVO_METHOD(WarningSpawner, DestroySpawned)
                .TARVO_METHOD(WarningSpawner, RestartAll)
                .TARVO_METHOD(WarningSpawner, get_Registry);
            r.Class<RingSpawner>(ns, "RingSpawner")
                .TARVO_FIELD(RingSpawner, count, kSetting)
                .TARVO_FIELD(RingSpawner, radius, kSetting)
                .TARVO_FIELD(RingSpawner, prefab, kSetting)
                .TARVO_FIELD(RingSpawner, parent, kSetting)
                .MessageMethods();
            r.Class<RingSpawnerFacing>(ns, "RingSpawnerFacing").MessageMethods();
            r.Class<SimpleBurstSpawner>(ns, "SimpleBurstSpawner")
                .TARVO_FIELD(SimpleBurstSpawner, startDelay, kSetting)
                .TARVO_FIELD(SimpleBurstSpawner, interval, kSetting)
                .TARVO_FIELD(SimpleBurstSpawner, burstMin, kSetting)
                .TARVO_FIELD(SimpleBurstSpawner, burstMax, kSetting)
                .TARVO_FIELD(SimpleBurstSpawner, spawnDelay, kSetting)
                .TARVO_FIELD(SimpleBurstSpawner, prefabs, kSetting)
                .TARVO_FIELD(SimpleBurstSpawner, burstSize, kRunTime)
                .TARVO_FIELD(SimpleBurstSpawner, chosenIndex, kRunTime)
                .MessageMethods()
                .TARVO_METHOD(SimpleBurstSpawner, Spawn)
                .TARVO_METHOD(SimpleBurstSpawner, Burst);
            r.Class<BurstSpawner>(ns, "BurstSpawner")
                .TARVO_FIELD(BurstSpawner, startDelay, kSetting)
                .TARVO_FIELD(BurstSpawner, interval, kSetting)
                .TARVO_FIELD(BurstSpawner, burstMin, kSetting)
                .TARVO_FIELD(BurstSpawner, burstMax, kSetting)
                .TARVO_FIELD(BurstSpawner, spawnDelay, kSetting)
                .TARVO_FIELD(BurstSpawner, useTotalLimit, kSetting)
                .TARVO_FIELD(BurstSpawner, totalLimit, kSetting)
                .TARVO_FIELD(BurstSpawner, prefabs, kSetting)
                .TARVO_FIELD(BurstSpawner, randomRotation, kSetting)
                .TARVO_FIELD(BurstSpawner, burstSize, kRunTime)
                .TARVO_FIELD(BurstSpawner, spawnedTotal, kRunTime)
                .MessageMethods()
                .TARVO_METHOD(BurstSpawner, Spawn)
                .TARVO_METHOD(BurstSpawner, Burst);
        }

        void RegisterPlacedSpawners(ScriptRegistration& r, const char* ns)
        {
            r.Class<SideSpawner>(ns, "SideSpawner")
                .TARVO_FIELD(SideSpawner, startDelay, kSetting)
                .TARVO_FIELD(SideSpawner, interval, kSetting)
                .TARVO_FIELD(SideSpawner, spawnChance, kSetting)
                .TARVO_FIELD(SideSpawner, heightMax, kSetting)
                .TARVO_FIELD(SideSpawner, heightMin, kSetting)
                .TARVO_FIELD(SideSpawner, leftX, kSetting)
                .TARVO_FIELD(SideSpawner, rightX, kSetting)
                .TARVO_FIELD(SideSpawner, scaleMin, kSetting)
                .TARVO_FIELD(SideSpawner, scaleMax, kSetting)
                .TARVO_FIELD(SideSpawner, prefab, kSetting)
                .MessageMethods()
                .TARVO_METHOD(SideSpawner, Spawn);
            r.Class<SideSpawnerRelative>(ns, "SideSpawnerRelative").TARVO_METHOD(SideSpawnerRelative, Spawn);
            r.Class<FreeSpotSpawner>(ns, "FreeSpotSpawner")
                .TARVO_FIELD(FreeSpotSpawner, startDelay, kSetting)
                .TARVO_FIELD(FreeSpotSpawner, interval, kSetting)
                .TARVO_FIELD(FreeSpotSpawner, aliveMin, kSetting)
                .TARVO_FIELD(FreeSpotSpawner, aliveMax, kSetting)
                .TARVO_FIELD(FreeSpotSpawner, prefabs, kSetting)
                .TARVO_FIELD(FreeSpotSpawner, aliveLimit, kRunTime)
                .TARVO_FIELD(FreeSpotSpawner, chosenIndex, kRunTime)
                .TARVO_FIELD(FreeSpotSpawner, spawned, kRunTime)
                .MessageMethods()
                .TARVO_METHOD(FreeSpotSpawner, Spawn)
                .TARVO_METHOD(FreeSpotSpawner, RestartAll)
                .TARVO_METHOD(FreeSpotSpawner, get_Registry)
                .TARVO_METHOD(FreeSpotSpawner, BlockingMask);
            r.Class<PlayerSpawnPoint>(ns, "PlayerSpawnPoint")
                .TARVO_FIELD(PlayerSpawnPoint, randomCharacter, kSetting)
                .TARVO_FIELD(PlayerSpawnPoint, startWeapon, kSetting)
                .TARVO_FIELD(PlayerSpawnPoint, characterPrefabs, kSetting)
                .TARVO_FIELD(PlayerSpawnPoint, characterNames, kSetting)
                .TARVO_FIELD(PlayerSpawnPoint, randomIndex, kRunTime)
                .TARVO_FIELD(PlayerSpawnPoint, selectedIndex, kRunTime)
                .MessageMethods()
                .TARVO_METHOD(PlayerSpawnPoint, SpawnRandom)
                .TARVO_METHOD(PlayerSpawnPoint, SpawnSelected)
                .TARVO_METHOD(PlayerSpawnPoint, get_StartWeapon)
                .TARVO_METHOD(PlayerSpawnPoint, set_StartWeapon);
        }

        void RegisterEnemyCounts(ScriptRegistration& r, const char* ns)
        {
            r.Class<EnemyCountSceneLoader>(ns, "EnemyCountSceneLoader")
                .TARVO_FIELD(EnemyCountSceneLoader, watchEnemies, kSetting)
                .TARVO_FIELD(EnemyCountSceneLoader, enemyThreshold, kSetting)
                .TARVO_FIELD(EnemyCountSceneLoader, startDelay, kSetting)
                .TARVO_FIELD(EnemyCountSceneLoader, counting, kRunTime)
                .TARVO_FIELD(EnemyCountSceneLoader, enemies, kRunTime)
                .TARVO_FIELD(EnemyCountSceneLoader, loadDelay, kSetting)
                .TARVO_FIELD(EnemyCountSceneLoader, sceneName, kSetting)
                .TARVO_FIELD(EnemyCountSceneLoader, loadStarted, kRunTime)
                .MessageMethods()
                .TARVO_METHOD(EnemyCountSceneLoader, LoadAfterDelay);
            r.Class<EnemyCountEvent>(ns, "EnemyCountEvent")
                .TARVO_FIELD(EnemyCountEvent, watchEnemies, kSetting)
                .TARVO_FIELD(EnemyCountEvent, enemyThreshold, kSetting)
                .TARVO_FIELD(EnemyCountEvent, startDelay, kSetting)
                .TARVO_FIELD(EnemyCountEvent, counting, kRunTime)
                .TARVO_FIELD(EnemyCountEvent, enemies, kRunTime)
                .TARVO_FIELD(EnemyCountEvent, fired, kRunTime)
                .TARVO_FIELD(EnemyCountEvent, clearTaggedObjects, kSetting)
                .TARVO_FIELD(EnemyCountEvent, firstPrefab, kSetting)
                .TARVO_FIELD(EnemyCountEvent, revealDelay, kSetting)
                .TARVO_FIELD(EnemyCountEvent, secondPrefab, kSetting)
                .MessageMethods()
                .TARVO_METHOD(EnemyCountEvent, RunEvent);
        }

        void RegisterLifetimes(ScriptRegistration& r, const char* ns)
        {
            r.Class<PooledLifetime>(ns, "PooledLifetime")
                .TARVO_FIELD(PooledLifetime, scaleByDifficulty, kSetting)
                .TARVO_FIELD(PooledLifetime, difficulty, kRunTime)
                .TARVO_FIELD(PooledLifetime, minLifetime, kSetting)
                .TARVO_FIELD(PooledLifetime, maxLifetime, kSetting)
                .TARVO_FIELD(PooledLifetime, needsSchedule, kRunTime)
                .MessageMethods()
                .TARVO_METHOD(PooledLifetime, OnSpawned)
                .TARVO_METHOD(PooledLifetime, OnDespawned)
                .TARVO_METHOD(PooledLifetime, Schedule)
                .TARVO_METHOD(PooledLifetime, ScaleByDifficulty);
            r.Class<PooledFixedLifetime>(ns, "PooledFixedLifetime")
                .TARVO_FIELD(PooledFixedLifetime, lifetime, kSetting)
                .TARVO_FIELD(PooledFixedLifetime, needsSchedule, kRunTime)
                .MessageMethods()
                .TARVO_METHOD(PooledFixedLifetime, OnSpawned)
                .TARVO_METHOD(PooledFixedLifetime, OnDespawned)
                .TARVO_METHOD(PooledFixedLifetime, Schedule);
            r.Class<RigidbodyRemover>(ns, "RigidbodyRemover").TARVO_FIELD(RigidbodyRemover, removedBody, kRunTime).MessageMethods();
            r.Class<RandomLifetimeDestroyer>(ns, "RandomLifetimeDestroyer")
                .TARVO_FIELD(RandomLifetimeDestroyer, minLifetime, kSetting)
                .TARVO_FIELD(RandomLifetimeDestroyer, maxLifetime, kSetting)
                .MessageMethods();
            r.Class<PoolDemo>(ns, "PoolDemo")
                .TARVO_FIELD(PoolDemo, prefab, kSetting)
                .TARVO_FIELD(PoolDemo, poolName, kSetting)
                .TARVO_FIELD(PoolDemo, count, kSetting)
                .TARVO_FIELD(PoolDemo, interval, kSetting)
                .TARVO_FIELD(PoolDemo, pool, kRunTime)
                .MessageMethods()
                .TARVO_METHOD(PoolDemo, SpawnRow)
                .TARVO_METHOD(PoolDemo, DespawnRow);
        }
    }

    void RegisterSpawning(ScriptRegistration& r)
    {
        const char* ns = GameTexts::kGameNamespace;
        RegisterTimedSpawners(r, ns);
        RegisterPlacedSpawners(r, ns);
        RegisterEnemyCounts(r, ns);
        RegisterLifetimes(r, ns);
    }
}
