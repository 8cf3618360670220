#pragma once
// "TarvoEngine.ParticleSystem" and the legacy particle components
// ("ParticleEmitter" with "EllipsoidParticleEmitter", "ParticleAnimator",
// "ParticleRenderer"): the members the spawn pools call to run a pooled
// particle effect and to see when it ends, and those the effects call to
// emit and shape their particles. Each call resolves its native target by
// name once; a name nothing registered raises MissingMethodException.
#include <cstddef>
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Objects/Modules/ParticleScriptRecords.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/Rendering/Renderer.h"

namespace TarvoEngine
{
    // What stopping does to the particles already there.
    enum class ParticleSystemStopBehavior : int32_t
    {
        StopEmittingAndClear = 0,
        StopEmitting = 1
    };

    class ParticleSystem;

    // The emission module of a system: a handle whose writes reach the
    // system it came from.
    struct EmissionModule
    {
        TARVO_STRUCT_NAMED(EmissionModule, "ParticleSystem/EmissionModule", "TarvoEngine", kEngineImage)
        // A module made by hand, without a system, raises
        // NullReferenceException on every write.
        void set_enabled(bool value) const;

        Ref<ParticleSystem> m_ParticleSystem;
    };

    // withChildren reaches the systems of the children, and on through each
    // child that has one: a child without a system ends that branch.
    class ParticleSystem : public Component
    {
        TARVO_CLASS_NAMED(ParticleSystem, Component, "ParticleSystem", "TarvoEngine", kEngineImage)
    public:
        float get_startDelay();
        bool get_loop();
        EmissionModule get_emission();
        // Whether the system, and with withChildren any system reached from
        // it through a chain of child systems, still emits or has particles.
        bool IsAlive(bool withChildren);
        void Play(bool withChildren);
        // Stops emitting; the particles live on.
        void Stop(bool withChildren);
        void Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior);
        // Removes every particle of the system (and of its child systems).
        void Clear(bool withChildren);
        // Emits count particles at once; none for a count of 0 or below.
        void Emit(int32_t count);
    };

    // One explicitly emitted particle, as the emitter reads it.
    struct InternalEmitParticleArguments
    {
        TARVO_STRUCT_NAMED(InternalEmitParticleArguments, "InternalEmitParticleArguments", "TarvoEngine", kEngineImage)
        Vector3 pos;
        Vector3 velocity;
        float size = 0;
        float energy = 0;
        Color color;
        float rotation = 0;
        float angularVelocity = 0;
    };
    static_assert(sizeof(InternalEmitParticleArguments) == sizeof(::InternalEmitParticleArguments) &&
            offsetof(InternalEmitParticleArguments, velocity) == offsetof(::InternalEmitParticleArguments, velocity) &&
            offsetof(InternalEmitParticleArguments, size) == offsetof(::InternalEmitParticleArguments, size) &&
            offsetof(InternalEmitParticleArguments, energy) == offsetof(::InternalEmitParticleArguments, energy) &&
            offsetof(InternalEmitParticleArguments, color) == offsetof(::InternalEmitParticleArguments, color) &&
            offsetof(InternalEmitParticleArguments, rotation) == offsetof(::InternalEmitParticleArguments, rotation) &&
            offsetof(InternalEmitParticleArguments, angularVelocity) == offsetof(::InternalEmitParticleArguments, angularVelocity),
        "the emit record has the layout of the emitter's");

    // The legacy particle components.
    class ParticleEmitter : public Component
    {
        TARVO_CLASS_NAMED(ParticleEmitter, Component, "ParticleEmitter", "TarvoEngine", kEngineImage)
    public:
        bool get_emit();
        // Setting the value it has changes nothing.
        void set_emit(bool value);
        // Whether new particles live in world space rather than the emitter's.
        bool get_useWorldSpace();
        void set_useWorldSpace(bool value);
        int32_t get_particleCount();
        // Adds one particle (energy: seconds to live; rotation in degrees,
        // angular velocity in degrees per second); none beyond the
        // emitter's limit.
        void EmitParticle(Vector3 pos, Vector3 velocity, float size, float energy, Color color, float rotation, float angularVelocity);
    };

    class EllipsoidParticleEmitter : public ParticleEmitter
    {
        TARVO_CLASS_NAMED(EllipsoidParticleEmitter, ParticleEmitter, "EllipsoidParticleEmitter", "TarvoEngine", kEngineImage)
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

    // How the legacy renderer builds each particle's quad.
    enum class ParticleRenderMode : int32_t
    {
        Billboard = 0,
        // Along the velocity, in the view plane.
        Stretched = 1,
        // Billboards drawn far to near.
        SortedBillboard = 2,
        // Along the velocity, its width across the view ray.
        StretchedAcrossView = 3,
        // In the emitter's x-z plane.
        Horizontal = 4,
        // Upright along the emitter's y axis, turned to the camera.
        Vertical = 5
    };

    class ParticleRenderer : public Renderer
    {
        TARVO_CLASS_NAMED(ParticleRenderer, Renderer, "ParticleRenderer", "TarvoEngine", kEngineImage)
    public:
        void set_particleRenderMode(ParticleRenderMode value);
        // The largest on-screen size, a share of the screen height.
        void set_maxParticleSize(float value);
    };
}

class ScriptRegistration;

void RegisterParticleScriptClasses(ScriptRegistration& r);
