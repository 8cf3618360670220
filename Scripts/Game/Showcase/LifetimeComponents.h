#pragma once
// Small components effect prefabs and decorative props carry, each working
// on its own object only: one ends an effect once its particles are gone
// (or deactivates it, pooled), others stop or restart emission, fade a
// light, or spin and move their object.
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class Light;
    class ParticleSystem;
}

namespace TarvoGame
{
    // Whenever enabled, its coroutine "CheckIfAlive" waits 0.5 s, then every
    // 0.5 s asks whether its object's particle system (children included)
    // is alive, and once not deactivates or destroys the object. Without a
    // system it never removes anything.
    class ParticleAutoDestroy : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ParticleAutoDestroy, TarvoEngine::MonoBehaviour, "ParticleAutoDestroy", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void OnEnable();
        Ref<IEnumerator> CheckIfAlive();

        bool deactivateInstead = false;
        Ref<TarvoEngine::ParticleSystem> system;
    };

    // After delay seconds stops its system's emission (children included;
    // live particles finish) and stops a RandomDirectionMover of its
    // object: a moving effect stops moving when it stops emitting.
    class DelayedParticleStop : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(DelayedParticleStop, TarvoEngine::MonoBehaviour, "DelayedParticleStop", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();

        float delay = 2.5f;
        float timer = 0.0f;
    };

    // Fades its light from the intensity it woke with to targetIntensity
    // over duration seconds, after delay seconds with the light off (no
    // delay: it fades from the first frame, never off); then destroys its
    // object when asked.
    class LightFade : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(LightFade, TarvoEngine::MonoBehaviour, "LightFade", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        void OnEnable();
        void Update();

        float duration = 1.0f;
        float delay = 0.0f;
        float targetIntensity = 0.0f;
        bool destroyWhenDone = false;
        float startIntensity = 0.0f;
        float elapsed = 0.0f;
        float delayTimer = 0.0f;
    };

    // Starts the particle systems of its object and its active children
    // one frame late (coroutine "PlayNextFrame"), their emission off until
    // then.
    class DelayedParticlePlay : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(DelayedParticlePlay, TarvoEngine::MonoBehaviour, "DelayedParticlePlay", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        Ref<IEnumerator> PlayNextFrame();

        Ref<Array<Ref<TarvoEngine::ParticleSystem>>> systems;
    };

    // Starts at random local angles (uniform in [0, 360] masked by
    // rotationMask) and moves along moveDirection x speed a second in its
    // own space.
    class RandomDirectionMover : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RandomDirectionMover, TarvoEngine::MonoBehaviour, "RandomDirectionMover", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();

        float speed = 30.0f;
        TarvoEngine::Vector3 rotationMask{ 0, 0, 1 };
        TarvoEngine::Vector3 moveDirection{ 0, 0, 1 };
        TarvoEngine::Vector3 startAngles;
    };

    // Turns by degreesPerSecond a second about its own axes.
    class ConstantRotation : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ConstantRotation, TarvoEngine::MonoBehaviour, "ConstantRotation", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        TarvoEngine::Vector3 degreesPerSecond{ 0, 40, 0 };
    };

    // Its local Z angle grows by speed a second.
    class SpinZ : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SpinZ, TarvoEngine::MonoBehaviour, "SpinZ", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        float speed = 0.0f;
    };

    // A speed drawn once in [minSpeed, maxSpeed], negated unless a second
    // draw is above one half, turns the local Y (or Z) angle.
    class RandomSpinY : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RandomSpinY, TarvoEngine::MonoBehaviour, "RandomSpinY", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();

        float minSpeed = 0.0f;
        float maxSpeed = 0.0f;
        float speed = 0.0f;
    };

    class RandomSpinZ : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RandomSpinZ, TarvoEngine::MonoBehaviour, "RandomSpinZ", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();

        float minSpeed = 0.0f;
        float maxSpeed = 0.0f;
        float speed = 0.0f;
    };

    // Every frame a new signed speed (times multiplier) turns the local (or
    // world) Z angle.
    class JitterSpinZ : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(JitterSpinZ, TarvoEngine::MonoBehaviour, "JitterSpinZ", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        float minSpeed = 0.0f;
        float maxSpeed = 0.0f;
        float multiplier = 1.0f;
        float speed = 0.0f;
    };

    class JitterSpinZWorld : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(JitterSpinZWorld, TarvoEngine::MonoBehaviour, "JitterSpinZWorld", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        float minSpeed = 0.0f;
        float maxSpeed = 0.0f;
        float multiplier = 1.0f;
        float speed = 0.0f;
    };

    // Clears its flag on start; nothing else reads it here.
    class ResetFlag : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ResetFlag, TarvoEngine::MonoBehaviour, "ResetFlag", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start() { flag = false; }

        bool flag = false;
    };
}
