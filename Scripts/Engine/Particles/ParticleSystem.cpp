#include "Scripts/Engine/Particles/ParticleSystem.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace TarvoEngine
{
    namespace
    {
        typedef bool (*ParticleSystemVisit)(const Ref<ParticleSystem>& system);

        bool IsAliveVisit(const Ref<ParticleSystem>& system)
        {
            static ICall<bool(Ref<ParticleSystem>)> s_Call{ "TarvoEngine.ParticleSystem::Internal_IsAlive(TarvoEngine.ParticleSystem)" };
            return s_Call(system);
        }

        bool ClearVisit(const Ref<ParticleSystem>& system)
        {
            static ICall<void(Ref<ParticleSystem>)> s_Call{ "TarvoEngine.ParticleSystem::Internal_Clear(TarvoEngine.ParticleSystem)" };
            s_Call(system);
            return false;
        }

        // Descends only into children that carry a particle system; true as
        // soon as a visit answers true.
        bool IterateChildSystems(const Ref<Transform>& transform, ParticleSystemVisit visit)
        {
            const int32_t count = transform->get_childCount();
            for (int32_t i = 0; i < count; ++i)
            {
                Ref<Transform> child = transform->GetChild(i);
                Ref<ParticleSystem> system = child->get_gameObject()->GetComponent<ParticleSystem>();
                if (!system)
                    continue;
                if (visit(system) || IterateChildSystems(child, visit))
                    return true;
            }
            return false;
        }

        bool IterateParticleSystems(ParticleSystem* system, bool withChildren, ParticleSystemVisit visit)
        {
            const bool result = visit(RefTo(system));
            if (!withChildren)
                return result;
            return result || IterateChildSystems(system->get_transform(), visit);
        }
    }

    float ParticleSystem::get_startDelay()
    {
        static ICall<float(Ref<ParticleSystem>)> s_Call{ "TarvoEngine.ParticleSystem::get_startDelay()" };
        return s_Call(this);
    }

    void ParticleSystem::Emit(int32_t count)
    {
        static ICall<void(Ref<ParticleSystem>, int32_t)> s_Call{ "TarvoEngine.ParticleSystem::INTERNAL_CALL_Emit(TarvoEngine.ParticleSystem,System.Int32)" };
        s_Call(this, count);
    }

    bool ParticleSystem::IsAlive(bool withChildren) { return IterateParticleSystems(this, withChildren, &IsAliveVisit); }
    void ParticleSystem::Clear(bool withChildren) { IterateParticleSystems(this, withChildren, &ClearVisit); }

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

    void ParticleAnimator::set_colorAnimation(const Ref<Array<Color>>& value)
    {
        static ICall<void(Ref<ParticleAnimator>, Ref<Array<Color>>)> s_Call{ "TarvoEngine.ParticleAnimator::set_colorAnimation(TarvoEngine.Color[])" };
        s_Call(this, value);
    }
}

void RegisterParticleScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<ParticleSystem>("TarvoEngine", "ParticleSystem")
        .TARVO_METHOD(ParticleSystem, get_startDelay)
        .TARVO_METHOD(ParticleSystem, Emit)
        .TARVO_METHOD(ParticleSystem, IsAlive)
        .TARVO_METHOD(ParticleSystem, Clear);
    r.Class<ParticleEmitter>("TarvoEngine", "ParticleEmitter").TARVO_METHOD(ParticleEmitter, set_emit).TARVO_METHOD(ParticleEmitter, get_particleCount);
    r.Class<ParticleAnimator>("TarvoEngine", "ParticleAnimator")
        .TARVO_METHOD(ParticleAnimator, set_autodestruct)
        .TARVO_METHOD(ParticleAnimator, set_sizeGrow)
        .TARVO_METHOD(ParticleAnimator, set_force)
        .TARVO_METHOD(ParticleAnimator, set_damping)
        .TARVO_METHOD(ParticleAnimator, get_colorAnimation)
        .TARVO_METHOD(ParticleAnimator, set_colorAnimation);
}
