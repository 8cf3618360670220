/*
 * Forwards the script-side particle classes to native internal calls and registers them with the
 * script runtime. Play, Stop, Clear and IsAlive take a longer path: each hands a visitor to
 * IterateParticleSystems, which visits the system itself and then, on request, walks down its
 * child transforms. The visitor's answer steers that walk, since true ends it. The members of the
 * older emitter, animator and renderer make one call each, after turning enums into integers and
 * vectors or loose values into the form the native side reads.
 */
#include "Scripts/Engine/Particles/ParticleSystem.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace TarvoEngine
{
    namespace
    {
        // The one visitor that passes on a native answer, which makes the walk a search: it ends
        // at the first live system. If the root is dead and the first of two child systems is
        // alive, the second is not asked.
        bool IsAliveVisit(const Ref<ParticleSystem>& system)
        {
            // A function-local static, so it is built on the first call and reused by later ones.
            // The template argument must agree with the text: a static script method such as this
            // one lists the system among its parameters, while an instance method such as
            // get_loop() leaves it out, though the C++ signature still takes it first.
            static ICall<bool(Ref<ParticleSystem>)> s_Call{ "TarvoEngine.ParticleSystem::Internal_IsAlive(TarvoEngine.ParticleSystem)" };
            return s_Call(system);
        }

        // Returns false whatever happens, because true would end the walk and leave the remaining
        // systems unstarted.
        bool PlayVisit(const Ref<ParticleSystem>& system)
        {
            static ICall<void(Ref<ParticleSystem>)> s_Call{ "TarvoEngine.ParticleSystem::Internal_Play(TarvoEngine.ParticleSystem)" };
            s_Call(system);
            return false;
        }

        // Answers false for the same reason as PlayVisit: the walk must go on to the remaining
        // systems.
        bool ClearVisit(const Ref<ParticleSystem>& system)
        {
            static ICall<void(Ref<ParticleSystem>)> s_Call{ "TarvoEngine.ParticleSystem::Internal_Clear(TarvoEngine.ParticleSystem)" };
            s_Call(system);
            return false;
        }

        // The stop behaviour travels with the visit.
        struct StopVisit
        {
            // A function object instead of a plain function, since the native call needs a second
            // argument that the walk knows nothing about. It also returns false to keep the walk
            // going.
            bool operator()(const Ref<ParticleSystem>& system) const
            {
                static ICall<void(Ref<ParticleSystem>, int32_t)> s_Call{
                    "TarvoEngine.ParticleSystem::Internal_Stop(TarvoEngine.ParticleSystem,TarvoEngine.ParticleSystemStopBehavior)" };
                s_Call(system, static_cast<int32_t>(behavior));
                return false;
            }
            // Has no default, so it must be given in the braces, as Stop does. The static call
            // object above is shared by all visits, while this value belongs to one.
            ParticleSystemStopBehavior behavior;
        };

        // Descends only into children that carry a particle system; true as
        // soon as a visit answers true.
        template<class Visit>
        bool IterateChildSystems(const Ref<Transform>& transform, const Visit& visit)
        {
            // Read once before the loop, so the indices hold only as long as a visit does not add
            // or remove children of this transform.
            const int32_t count = transform->get_childCount();
            for (int32_t i = 0; i < count; ++i)
            {
                Ref<Transform> child = transform->GetChild(i);
                Ref<ParticleSystem> system = child->get_gameObject()->GetComponent<ParticleSystem>();
                // Skips the descent as well as the visit. With Root > Group > Sparks and no system
                // on Group, Sparks is not reached even though it has one.
                if (!system)
                    continue;
                // The child is visited before its own children, so systems higher up are handled
                // first. A true answer skips the child's subtree, and the return passes it up
                // through every level of the recursion.
                if (visit(system) || IterateChildSystems(child, visit))
                    return true;
            }
            return false;
        }

        // The system itself is always visited, whatever withChildren says; the flag only decides
        // whether its children follow.
        template<class Visit>
        bool IterateParticleSystems(ParticleSystem* system, bool withChildren, const Visit& visit)
        {
            const bool result = visit(RefTo(system));
            if (!withChildren)
                return result;
            // The walk starts only if the system itself answered false. A live root therefore
            // settles IsAlive without touching the children, while Play, Stop and Clear always go
            // on to them.
            return result || IterateChildSystems(system->get_transform(), visit);
        }
    }

    // Const because the handle itself does not change, only the system it refers to.
    void EmissionModule::set_enabled(bool value) const
    {
        // The slash separates the nested type from the type that contains it. The module has no
        // native object of its own, so the system it holds is passed in its place.
        static ICall<void(Ref<ParticleSystem>, bool)> s_Call{ "TarvoEngine.ParticleSystem/EmissionModule::SetEnabled(TarvoEngine.ParticleSystem,System.Boolean)" };
        s_Call(m_ParticleSystem, value);
    }

    float ParticleSystem::get_startDelay()
    {
        static ICall<float(Ref<ParticleSystem>)> s_Call{ "TarvoEngine.ParticleSystem::get_startDelay()" };
        return s_Call(this);
    }

    // Reaches this system only: there is no walk through the children as in Play.
    void ParticleSystem::Emit(int32_t count)
    {
        static ICall<void(Ref<ParticleSystem>, int32_t)> s_Call{ "TarvoEngine.ParticleSystem::INTERNAL_CALL_Emit(TarvoEngine.ParticleSystem,System.Int32)" };
        s_Call(this, count);
    }

    bool ParticleSystem::get_loop()
    {
        static ICall<bool(Ref<ParticleSystem>)> s_Call{ "TarvoEngine.ParticleSystem::get_loop()" };
        return s_Call(this);
    }

    // Makes no native call. It returns a small handle by value, so two handles taken from one
    // system write to the same system, and a write through a temporary handle still takes effect.
    EmissionModule ParticleSystem::get_emission()
    {
        EmissionModule module;
        module.m_ParticleSystem = RefTo(this);
        return module;
    }

    bool ParticleSystem::IsAlive(bool withChildren) { return IterateParticleSystems(this, withChildren, &IsAliveVisit); }
    // The result is dropped, since PlayVisit never answers anything but false.
    void ParticleSystem::Play(bool withChildren) { IterateParticleSystems(this, withChildren, &PlayVisit); }
    // Emptying the system as well takes the other overload with StopEmittingAndClear, or a
    // separate Clear.
    void ParticleSystem::Stop(bool withChildren) { Stop(withChildren, ParticleSystemStopBehavior::StopEmitting); }
    void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) { IterateParticleSystems(this, withChildren, StopVisit{ stopBehavior }); }
    void ParticleSystem::Clear(bool withChildren) { IterateParticleSystems(this, withChildren, &ClearVisit); }

    bool ParticleEmitter::get_emit()
    {
        static ICall<bool(Ref<ParticleEmitter>)> s_Call{ "TarvoEngine.ParticleEmitter::get_emit()" };
        return s_Call(this);
    }

    void ParticleEmitter::set_emit(bool value)
    {
        static ICall<void(Ref<ParticleEmitter>, bool)> s_Call{ "TarvoEngine.ParticleEmitter::set_emit(System.Boolean)" };
        s_Call(this, value);
    }

    int32_t ParticleEmitter::get_particleCount()
    {
        static ICall<int32_t(Ref<ParticleEmitter>)> s_Call{ "TarvoEngine.ParticleEmitter::get_particleCount()" };
        return s_Call(this);
    }

    bool ParticleEmitter::get_useWorldSpace()
    {
        static ICall<bool(Ref<ParticleEmitter>)> s_Call{ "TarvoEngine.ParticleEmitter::get_useWorldSpace()" };
        return s_Call(this);
    }

    void ParticleEmitter::set_useWorldSpace(bool value)
    {
        static ICall<void(Ref<ParticleEmitter>, bool)> s_Call{ "TarvoEngine.ParticleEmitter::set_useWorldSpace(System.Boolean)" };
        s_Call(this, value);
    }

    void ParticleEmitter::EmitParticle(Vector3 pos, Vector3 velocity, float size, float energy, Color color, float rotation, float angularVelocity)
    {
        static ICall<void(Ref<ParticleEmitter>, const ::InternalEmitParticleArguments*)> s_Call{
            "TarvoEngine.ParticleEmitter::Emit3(TarvoEngine.InternalEmitParticleArguments&)" };
        // The internal call takes one pointer, so the seven values are packed into a record.
        // Inside this namespace the plain name means the script-side struct; the leading :: in the
        // call's type means the native one.
        InternalEmitParticleArguments arguments;
        arguments.pos = pos;
        arguments.velocity = velocity;
        arguments.size = size;
        arguments.energy = energy;
        arguments.color = color;
        arguments.rotation = rotation;
        arguments.angularVelocity = angularVelocity;
        // The cast is valid only while both structs have the same layout, which the static_assert
        // in the header enforces through the size and the offsets. The record lives on the stack,
        // so the pointer is good only for the duration of the call.
        s_Call(this, reinterpret_cast<const ::InternalEmitParticleArguments*>(&arguments));
    }

    void ParticleAnimator::set_autodestruct(bool value)
    {
        static ICall<void(Ref<ParticleAnimator>, bool)> s_Call{ "TarvoEngine.ParticleAnimator::set_autodestruct(System.Boolean)" };
        s_Call(this, value);
    }

    void ParticleAnimator::set_sizeGrow(float value)
    {
        static ICall<void(Ref<ParticleAnimator>, float)> s_Call{ "TarvoEngine.ParticleAnimator::set_sizeGrow(System.Single)" };
        s_Call(this, value);
    }

    void ParticleAnimator::set_force(Vector3 value)
    {
        static ICall<void(Ref<ParticleAnimator>, Vector3f*)> s_Call{ "TarvoEngine.ParticleAnimator::INTERNAL_set_force(TarvoEngine.Vector3&)" };
        // The call takes the vector by address and in the native type, so a converted local is
        // needed to point to.
        Vector3f native = ToNative(value);
        s_Call(this, &native);
    }

    void ParticleAnimator::set_damping(float value)
    {
        static ICall<void(Ref<ParticleAnimator>, float)> s_Call{ "TarvoEngine.ParticleAnimator::set_damping(System.Single)" };
        s_Call(this, value);
    }

    Ref<Array<Color>> ParticleAnimator::get_colorAnimation()
    {
        static ICall<Ref<Array<Color>>(Ref<ParticleAnimator>)> s_Call{ "TarvoEngine.ParticleAnimator::get_colorAnimation()" };
        return s_Call(this);
    }

    // The array is forwarded whatever its length; the count is checked behind the call.
    void ParticleAnimator::set_colorAnimation(const Ref<Array<Color>>& value)
    {
        static ICall<void(Ref<ParticleAnimator>, Ref<Array<Color>>)> s_Call{ "TarvoEngine.ParticleAnimator::set_colorAnimation(TarvoEngine.Color[])" };
        s_Call(this, value);
    }

    void ParticleRenderer::set_particleRenderMode(ParticleRenderMode value)
    {
        static ICall<void(Ref<ParticleRenderer>, int32_t)> s_Call{ "TarvoEngine.ParticleRenderer::set_particleRenderMode(TarvoEngine.ParticleRenderMode)" };
        // Only the number crosses over, so the values given to the enumerators are part of the
        // contract with the native side and cannot be renumbered here alone.
        s_Call(this, static_cast<int32_t>(value));
    }

    void ParticleRenderer::set_maxParticleSize(float value)
    {
        static ICall<void(Ref<ParticleRenderer>, float)> s_Call{ "TarvoEngine.ParticleRenderer::set_maxParticleSize(System.Single)" };
        s_Call(this, value);
    }
}

// Ties the names that script code uses to the C++ members above. A member added to one of these
// classes needs its own entry here to be registered.
void RegisterParticleScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    // Stop is overloaded, so its bare name does not say which function is meant. Each static_cast
    // picks one signature, and both are registered under the same script name.
    r.Class<ParticleSystem>("TarvoEngine", "ParticleSystem")
        .TARVO_METHOD(ParticleSystem, get_startDelay)
        .TARVO_METHOD(ParticleSystem, get_loop)
        .TARVO_METHOD(ParticleSystem, get_emission)
        .TARVO_METHOD(ParticleSystem, Emit)
        .TARVO_METHOD(ParticleSystem, IsAlive)
        .TARVO_METHOD(ParticleSystem, Play)
        .Method<static_cast<void (ParticleSystem::*)(bool)>(&ParticleSystem::Stop)>("Stop")
        .Method<static_cast<void (ParticleSystem::*)(bool, ParticleSystemStopBehavior)>(&ParticleSystem::Stop)>("Stop")
        .TARVO_METHOD(ParticleSystem, Clear);
    r.Class<ParticleSystemStopBehavior>("TarvoEngine", "ParticleSystemStopBehavior")
        .Value("StopEmittingAndClear", ParticleSystemStopBehavior::StopEmittingAndClear)
        .Value("StopEmitting", ParticleSystemStopBehavior::StopEmitting);
    // The field is registered as private although the C++ struct leaves it public, as get_emission
    // has to set it from outside.
    r.Class<EmissionModule>("TarvoEngine", "ParticleSystem/EmissionModule")
        .TARVO_FIELD(EmissionModule, m_ParticleSystem, kFieldPrivate)
        .TARVO_METHOD(EmissionModule, set_enabled);
    using Arguments = TarvoEngine::InternalEmitParticleArguments;
    // The alias is needed because the using directive makes the script-side struct visible next to
    // the global one of the same name, and the unqualified name would be ambiguous.
    r.Class<Arguments>("TarvoEngine", "InternalEmitParticleArguments")
        .TARVO_FIELD(Arguments, pos, kFieldPublic)
        .TARVO_FIELD(Arguments, velocity, kFieldPublic)
        .TARVO_FIELD(Arguments, size, kFieldPublic)
        .TARVO_FIELD(Arguments, energy, kFieldPublic)
        .TARVO_FIELD(Arguments, color, kFieldPublic)
        .TARVO_FIELD(Arguments, rotation, kFieldPublic)
        .TARVO_FIELD(Arguments, angularVelocity, kFieldPublic);
    r.Class<ParticleEmitter>("TarvoEngine", "ParticleEmitter")
        .TARVO_METHOD(ParticleEmitter, get_emit)
        .TARVO_METHOD(ParticleEmitter, set_emit)
        .TARVO_METHOD(ParticleEmitter, get_useWorldSpace)
        .TARVO_METHOD(ParticleEmitter, set_useWorldSpace)
        .TARVO_METHOD(ParticleEmitter, get_particleCount)
        .TARVO_METHOD(ParticleEmitter, EmitParticle);
    // Adds no members of its own; what it can do comes from ParticleEmitter, registered just
    // above.
    r.Class<EllipsoidParticleEmitter>("TarvoEngine", "EllipsoidParticleEmitter");
    r.Class<ParticleAnimator>("TarvoEngine", "ParticleAnimator")
        .TARVO_METHOD(ParticleAnimator, set_autodestruct)
        .TARVO_METHOD(ParticleAnimator, set_sizeGrow)
        .TARVO_METHOD(ParticleAnimator, set_force)
        .TARVO_METHOD(ParticleAnimator, set_damping)
        .TARVO_METHOD(ParticleAnimator, get_colorAnimation)
        .TARVO_METHOD(ParticleAnimator, set_colorAnimation);
    r.Class<ParticleRenderMode>("TarvoEngine", "ParticleRenderMode")
        .Value("Billboard", ParticleRenderMode::Billboard)
        .Value("Stretched", ParticleRenderMode::Stretched)
        .Value("SortedBillboard", ParticleRenderMode::SortedBillboard)
        .Value("StretchedAcrossView", ParticleRenderMode::StretchedAcrossView)
        .Value("Horizontal", ParticleRenderMode::Horizontal)
        .Value("Vertical", ParticleRenderMode::Vertical);
    r.Class<ParticleRenderer>("TarvoEngine", "ParticleRenderer")
        .TARVO_METHOD(ParticleRenderer, set_particleRenderMode)
        .TARVO_METHOD(ParticleRenderer, set_maxParticleSize);
}
