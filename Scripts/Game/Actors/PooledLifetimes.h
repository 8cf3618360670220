#pragma once
// Limited lives and removals of the level's objects.
// "TarvoGame.PooledLifetime" and "TarvoGame.PooledFixedLifetime" hand their
// object back to the effects pool after a random (optionally difficulty-
// scaled) or a fixed time, scheduled at Start and again each time the pool
// spawns the object anew: the despawn message marks it, the activation
// that follows schedules it, the spawn message clears the mark.
// "TarvoGame.RigidbodyRemover" removes its object's rigidbody at Start;
// "TarvoGame.RandomLifetimeDestroyer" destroys its object after a random time.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Rigidbody;
}

namespace TarvoGame
{
    class PooledLifetime : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PooledLifetime, TarvoEngine::MonoBehaviour, "PooledLifetime", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void OnEnable();
        void OnSpawned();
        void OnDespawned();
        void Schedule();
        // The lifetime t at the difficulty: x2 at 1, /1.15 at 3, /1.5 at 4,
        // /0.75 at any other.
        static float ScaleByDifficulty(float t, int32_t difficulty);

        bool scaleByDifficulty = false;
        int32_t difficulty = 0;
        float minLifetime = 3.0f;
        float maxLifetime = 5.0f;
        bool needsSchedule = false;
    };

    class PooledFixedLifetime : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PooledFixedLifetime, TarvoEngine::MonoBehaviour, "PooledFixedLifetime", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void OnEnable();
        void OnSpawned();
        void OnDespawned();
        void Schedule();

        float lifetime = 0.0f;
        bool needsSchedule = false;
    };

    class RigidbodyRemover : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RigidbodyRemover, TarvoEngine::MonoBehaviour, "RigidbodyRemover", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        Ref<TarvoEngine::Rigidbody> removedBody;
    };

    class RandomLifetimeDestroyer : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RandomLifetimeDestroyer, TarvoEngine::MonoBehaviour, "RandomLifetimeDestroyer", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        float minLifetime = 3.0f;
        float maxLifetime = 5.0f;
    };
}
