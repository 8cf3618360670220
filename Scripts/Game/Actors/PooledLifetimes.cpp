/*
 * Ends the lives of level objects, either by handing them back to the effects pool after a delay
 * or by destroying them or their rigidbody. In the two pooled components needsSchedule starts out
 * false, so the first OnEnable does nothing and leaves the scheduling to Start; on reuse Start
 * doesn't run again and OnEnable takes over.
 */
#include "Scripts/Game/Actors/PooledLifetimes.h"

#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/ActorEffects.h"
#include "Scripts/Game/Actors/DifficultyLevels.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // Despawns the component's object from the effects pool after t
        // seconds; the object must belong to that pool.
        void DespawnFromEffectsPool(MonoBehaviour& component, float t) { ActorEffects::EffectsPool()->DespawnAfter(component.get_transform(), t); }
    }

    void PooledLifetime::Start() { Schedule(); }

    void PooledLifetime::OnEnable()
    {
        if (needsSchedule)
            Schedule();
    }

    void PooledLifetime::OnSpawned() { needsSchedule = false; }

    void PooledLifetime::OnDespawned() { needsSchedule = true; }

    float PooledLifetime::ScaleByDifficulty(float t, int32_t difficulty)
    {
        // The factor is a divisor, so a larger one shortens the life: 3 s become 6 s at difficulty
        // 1, 4 s at 2 and 2 s at 4.
        return t / DifficultyLevels::Pick(difficulty, 0.5f, 0.75f, 1.15f, 1.5f);
    }

    void PooledLifetime::Schedule()
    {
        float t = Random::Range(minLifetime, maxLifetime);
        if (scaleByDifficulty)
        {
            // Read at each schedule, so a changed preference takes effect from the next spawn.
            difficulty = PlayerPrefs::GetInt(String::NewFromUTF8(GameTexts::kDifficultyKey));
            t = ScaleByDifficulty(t, difficulty);
        }
        DespawnFromEffectsPool(*this, t);
        // Without this, switching the object off and on during its life could schedule a second
        // despawn.
        needsSchedule = false;
    }

    void PooledFixedLifetime::Start() { Schedule(); }

    void PooledFixedLifetime::OnEnable()
    {
        if (needsSchedule)
            Schedule();
    }

    void PooledFixedLifetime::OnSpawned() { needsSchedule = false; }

    void PooledFixedLifetime::OnDespawned() { needsSchedule = true; }

    void PooledFixedLifetime::Schedule()
    {
        DespawnFromEffectsPool(*this, lifetime);
        needsSchedule = false;
    }

    void RigidbodyRemover::Start()
    {
        removedBody = GetComponent<Rigidbody>();
        // The field goes on referring to the body after it is destroyed.
        Object::Destroy(removedBody);
    }

    void RandomLifetimeDestroyer::Start() { Object::Destroy(get_gameObject(), Random::Range(minLifetime, maxLifetime)); }
}
