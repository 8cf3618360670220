#pragma once
// "TarvoEngine.ParticleSystem", "TarvoEngine.ParticleEmitter" and
// "TarvoEngine.ParticleAnimator": the members the spawn pools call to run a
// pooled particle effect and to see when it ends. The legacy components'
// calls are registered by the legacy particle module; ParticleSystem's come
// with the particle system's modules and raise MissingMethodException until
// then.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class ParticleSystem : public Component
    {
        TARVO_CLASS_NAMED(ParticleSystem, Component, "ParticleSystem", "TarvoEngine", kEngineImage)
    public:
        float get_startDelay();
        // Whether the system, and with withChildren any system reached from
        // it through a chain of child systems, still emits or has particles.
        bool IsAlive(bool withChildren);
        // Removes every particle of the system (and of its child systems).
        void Clear(bool withChildren);
        // Emits count particles at once.
        void Emit(int32_t count);
    };

    // The legacy particle components.
    class ParticleEmitter : public Component
    {
        TARVO_CLASS_NAMED(ParticleEmitter, Component, "ParticleEmitter", "TarvoEngine", kEngineImage)
    public:
        void set_emit(bool value);
        int32_t get_particleCount();
    };

    class ParticleAnimator : public Component
    {
        TARVO_CLASS_NAMED(ParticleAnimator, Component, "ParticleAnimator", "TarvoEngine", kEngineImage)
    public:
        // Whether the animator destroys its game object once its particles are gone.
        void set_autodestruct(bool value);
    };
}

class ScriptRegistration;

void RegisterParticleScriptClasses(ScriptRegistration& r);
