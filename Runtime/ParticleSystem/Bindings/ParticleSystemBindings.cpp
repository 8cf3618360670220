/*
 * Lets managed scripts control and query particle systems through internal calls.
 * RegisterParticleBindings ties each managed method name to a native function, and each of these
 * finishes the system's update job before touching it, mostly by way of Synced.
 */
#include "Runtime/ParticleSystem/Bindings/ParticleSystemBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

namespace
{
    // The live system, its update job done.
    ParticleSystem& Synced(ScriptObject* self)
    {
        // The result is dereferenced at once, so this relies on NativeOrRaise not returning when
        // there is no native object.
        ParticleSystem& system = *Bindings::NativeOrRaise<ParticleSystem>(self);
        SyncUpdateJob(system);
        return system;
    }

    float GetStartDelay(ScriptObject* self) { return Synced(self).GetStartDelay(); }
    bool GetLoop(ScriptObject* self) { return Synced(self).GetLooping(); }
    void Play(ScriptObject* self) { Synced(self).Play(true); }
    void Stop(ScriptObject* self, int32_t behaviour) { Synced(self).Stop(behaviour); }
    void Clear(ScriptObject* self) { Synced(self).Clear(); }
    bool IsAlive(ScriptObject* self) { return Synced(self).IsAlive(); }
    void Emit(ScriptObject* self, int32_t count) { Synced(self).Emit(count); }

    // The module value carries its system; one made by hand has none.
    void SetEmissionEnabled(ScriptObject* owner, bool enabled)
    {
        // Uses the variant that can return null, so the error can explain the likely mistake: a
        // module value created by hand.
        ParticleSystem* system = Bindings::NativeOrNull<ParticleSystem>(owner);
        if (system == nullptr)
            Scripting::RaiseNullException("Do not create your own module instances, get them from a ParticleSystem instance");
        // The job has to be finished before the module changes, as it may still be working with
        // it.
        SyncUpdateJob(*system);
        system->GetModules().emission.SetEnabled(enabled);
        // The module is changed directly, so the system has to be told separately that its
        // settings differ.
        system->settingsChanged = true;
    }
}

// The strings must match the managed declarations exactly; the slash in the last one marks a
// nested class.
void RegisterParticleBindings()
{
    RegisterInternalCall("TarvoEngine.ParticleSystem::get_startDelay", &GetStartDelay);
    RegisterInternalCall("TarvoEngine.ParticleSystem::get_loop", &GetLoop);
    RegisterInternalCall("TarvoEngine.ParticleSystem::Internal_Play", &Play);
    RegisterInternalCall("TarvoEngine.ParticleSystem::Internal_Stop", &Stop);
    RegisterInternalCall("TarvoEngine.ParticleSystem::Internal_Clear", &Clear);
    RegisterInternalCall("TarvoEngine.ParticleSystem::Internal_IsAlive", &IsAlive);
    RegisterInternalCall("TarvoEngine.ParticleSystem::INTERNAL_CALL_Emit", &Emit);
    RegisterInternalCall("TarvoEngine.ParticleSystem/EmissionModule::SetEnabled", &SetEmissionEnabled);
}
