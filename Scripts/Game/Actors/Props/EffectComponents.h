#pragma once
// Small components of effect prefabs and props: a prop that shatters when
// hit, random variations of an animator float, depth, roll, scale and a
// sound's pitch and clip, and timed looping spawns from the object pools.
// A level made before the audio and animation modules carries no source or
// animator: the sound components then skip their step.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class AudioClip;
    class AudioSource;
    class Collision;
    class ParticleSystem;
}

namespace TarvoGame
{
    class SpawnPool;

    // At Start the attached prefab's instance becomes a child; the first
    // collision shows the break effect, frees the listed parts of the
    // instance (found by "instance name" + separator + part name) and lets
    // them, the instance and the effect go after their delays.
    class ShatterOnCollision : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ShatterOnCollision, TarvoEngine::MonoBehaviour, "ShatterOnCollision", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr float kPartLifetime = 3.0f;
        static constexpr float kAttachedLifetime = 3.0f;
        static constexpr float kEffectLifetime = 5.0f;

        void Start();
        void OnCollisionEnter(const Ref<TarvoEngine::Collision>& collision);

        Ref<TarvoEngine::GameObject> breakEffectPrefab;
        Ref<TarvoEngine::GameObject> attachedPrefab;
        Ref<Array<Ref<TarvoEngine::Object>>> parts;
        TarvoEngine::Vector3 breakDirection;
    };

    class RandomAnimatorFloat : public TarvoEngine::StateMachineBehaviour
    {
        TARVO_CLASS_NAMED(RandomAnimatorFloat, TarvoEngine::StateMachineBehaviour, "RandomAnimatorFloat", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void OnStateEnter(const Ref<TarvoEngine::Animator>& animator, TarvoEngine::AnimatorStateInfo stateInfo, int32_t layerIndex);

        float minValue = 0.8f;
        float maxValue = 1.2f;
    };

    class RandomDepth : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RandomDepth, TarvoEngine::MonoBehaviour, "RandomDepth", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        float minDepth = 1.0f;
        float maxDepth = 100.0f;
    };

    class KeepRandomDepth : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(KeepRandomDepth, TarvoEngine::MonoBehaviour, "KeepRandomDepth", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();

        float minDepth = 1.0f;
        float maxDepth = 100.0f;
        float depth = 999.0f;
    };

    class RandomRoll : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RandomRoll, TarvoEngine::MonoBehaviour, "RandomRoll", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        float minAngle = 0.0f;
        float maxAngle = 360.0f;
    };

    class RandomScale : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RandomScale, TarvoEngine::MonoBehaviour, "RandomScale", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        float minScale = 0.85f;
        float maxScale = 1.15f;
        float scale = 0.0f;
    };

    class RandomPitchSound : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RandomPitchSound, TarvoEngine::MonoBehaviour, "RandomPitchSound", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        Ref<TarvoEngine::AudioSource> source;
        Ref<Array<Ref<TarvoEngine::AudioClip>>> clips;
        float minPitch = 0.8f;
        float maxPitch = 1.2f;
    };

    // Draws a pitch in Awake, and a new one that it plays with in Start.
    class RandomPitchSoundVariant : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RandomPitchSoundVariant, TarvoEngine::MonoBehaviour, "RandomPitchSoundVariant", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        void Start();

        Ref<TarvoEngine::AudioSource> source;
        Ref<Array<Ref<TarvoEngine::AudioClip>>> clips;
        float minPitch = 0.8f;
        float maxPitch = 1.2f;
        float pitch = 999.0f;
    };

    // Forever: a pooled sound from the spawn pool of its own object at a
    // pitch in [0.7, 1.4], then a wait of interval (read anew each time).
    class PooledSoundLoop : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PooledSoundLoop, TarvoEngine::MonoBehaviour, "PooledSoundLoop", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr float kMinPitch = 0.7f;
        static constexpr float kMaxPitch = 1.4f;

        void Start();
        Ref<IEnumerator> Loop();

        Ref<TarvoEngine::AudioSource> soundPrefab;
        float interval = 2.0f;
        Ref<SpawnPool> pool;
    };

    // Forever: a pooled particle system from the pool registered as
    // poolName, then a wait of interval.
    class PooledParticleLoop : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PooledParticleLoop, TarvoEngine::MonoBehaviour, "PooledParticleLoop", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        Ref<IEnumerator> Loop();

        Ref<String> poolName;
        Ref<TarvoEngine::ParticleSystem> particlePrefab;
        float interval = 1.0f;
    };
}
