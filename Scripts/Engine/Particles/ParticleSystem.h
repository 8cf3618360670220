#pragma once
// "TarvoEngine.ParticleSystem", "TarvoEngine.ParticleEmitter" and
// "TarvoEngine.ParticleAnimator": the members the spawn pools call to run a
// pooled particle effect and to see when it ends. The legacy components'
// calls are registered by the legacy particle module; ParticleSystem's come
// with the particle system's modules and raise MissingMethodException until
// then.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Vector3.h"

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
        void set_sizeGrow(float value);
        void set_force(Vector3 value);
        void set_damping(float value);
        // The five colour keys, each channel clamped to 0-1 when stored; any
        // other count raises TarvoException and keeps the keys.
        Ref<Array<Color>> get_colorAnimation();
        void set_colorAnimation(const Ref<Array<Color>>& value);
    };
}

class ScriptRegistration;

void RegisterParticleScriptClasses(ScriptRegistration& r);
