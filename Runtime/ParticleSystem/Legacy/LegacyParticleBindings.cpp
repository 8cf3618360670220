// Every receiver must be alive: a null or dead one raises
// NullReferenceException before any native work.
#include "Runtime/ParticleSystem/Legacy/LegacyParticleBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/ParticleRenderer.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

using Bindings::NativeOrRaise;

namespace
{
    bool GetEmit(ScriptObject* self) { return NativeOrRaise<ParticleEmitter>(self)->IsEmitting(); }
    // Setting the value it has changes nothing.
    void SetEmit(ScriptObject* self, bool value) { NativeOrRaise<ParticleEmitter>(self)->SetEmit(value); }
    bool GetUseWorldSpace(ScriptObject* self) { return NativeOrRaise<ParticleEmitter>(self)->GetUseWorldSpace(); }
    void SetUseWorldSpace(ScriptObject* self, bool value) { NativeOrRaise<ParticleEmitter>(self)->SetUseWorldSpace(value); }
    // The count is read at the moment of the call, so a particle emitted by script shows up at
    // once, without waiting for a frame.
    int32_t GetParticleCount(ScriptObject* self) { return NativeOrRaise<ParticleEmitter>(self)->GetParticleCount(); }
    // The emission values travel as one struct passed by address, so its layout must match what
    // the script side fills in.
    void Emit3(ScriptObject* self, const InternalEmitParticleArguments* arguments) { NativeOrRaise<ParticleEmitter>(self)->EmitParticle(*arguments); }

    void SetSizeGrow(ScriptObject* self, float value) { NativeOrRaise<ParticleAnimator>(self)->SetSizeGrow(value); }
    void SetForce(ScriptObject* self, Vector3f* value) { NativeOrRaise<ParticleAnimator>(self)->SetForce(*value); }
    void SetDamping(ScriptObject* self, float value) { NativeOrRaise<ParticleAnimator>(self)->SetDamping(value); }
    void SetAutodestruct(ScriptObject* self, bool value) { NativeOrRaise<ParticleAnimator>(self)->SetAutodestruct(value); }

    // Each call builds a new array and copies the keys into it. A script that edits the returned
    // colours changes nothing until it hands the array back through the setter.
    ScriptObject* GetColorAnimation(ScriptObject* self)
    {
        const ParticleAnimator& animator = *NativeOrRaise<ParticleAnimator>(self);
        ScriptingObjectPtr array = Scripting::NewArray(GetEngineScriptClasses().Class(kEngineScript_Color), sizeof(ColorRGBAf), kColorKeyCount);
        // The address of element 0 stands for the whole run: the animator writes its keys one
        // after another from there, so the array must hold kColorKeyCount elements of exactly this
        // stride.
        if (array != nullptr)
            animator.GetColorAnimation(static_cast<ColorRGBAf*>(Scripting::GetArrayElementPtr(array, 0, sizeof(ColorRGBAf))));
        return ToScriptObject(array);
    }

    // The receiver, null and length checks all come before the animator is touched, so a rejected
    // array leaves the old keys in place. Both raises must leave the function, as the lines below
    // them rely on their check having passed.
    void SetColorAnimation(ScriptObject* self, ScriptObject* colors)
    {
        ParticleAnimator& animator = *NativeOrRaise<ParticleAnimator>(self);
        const ScriptingObjectPtr array = ToScriptingObject(colors);
        if (array == nullptr)
            Scripting::RaiseNullException("(null)");
        // The animator's setter gets a bare pointer without a count, so this test is what keeps
        // its read inside the array: with four colours the fifth key would come from beyond the
        // end.
        if (Scripting::GetArrayLength(array) != kColorKeyCount)
            Scripting::RaiseTarvoException(" Array needs to contain exactly 5 Colors for colorAnimation.");
        animator.SetColorAnimation(static_cast<const ColorRGBAf*>(Scripting::GetArrayElementPtr(array, 0, sizeof(ColorRGBAf))));
    }

    void SetParticleRenderMode(ScriptObject* self, int32_t mode) { NativeOrRaise<ParticleRenderer>(self)->SetRenderMode(mode); }
    void SetMaxParticleSize(ScriptObject* self, float size) { NativeOrRaise<ParticleRenderer>(self)->SetMaxParticleSize(size); }
}

// The string is the key by which a script method finds its native function, so renaming either
// side means changing it here. Properties go by their accessor names, with get_ or set_ in front.
void RegisterLegacyParticleBindings()
{
    RegisterInternalCall("TarvoEngine.ParticleEmitter::get_emit", &GetEmit);
    RegisterInternalCall("TarvoEngine.ParticleEmitter::set_emit", &SetEmit);
    RegisterInternalCall("TarvoEngine.ParticleEmitter::get_useWorldSpace", &GetUseWorldSpace);
    RegisterInternalCall("TarvoEngine.ParticleEmitter::set_useWorldSpace", &SetUseWorldSpace);
    RegisterInternalCall("TarvoEngine.ParticleEmitter::get_particleCount", &GetParticleCount);
    RegisterInternalCall("TarvoEngine.ParticleEmitter::Emit3", &Emit3);
    RegisterInternalCall("TarvoEngine.ParticleAnimator::set_sizeGrow", &SetSizeGrow);
    // The force is bound under an INTERNAL_ name because the native function takes the vector by
    // address; scripts themselves call set_force.
    RegisterInternalCall("TarvoEngine.ParticleAnimator::INTERNAL_set_force", &SetForce);
    RegisterInternalCall("TarvoEngine.ParticleAnimator::set_damping", &SetDamping);
    RegisterInternalCall("TarvoEngine.ParticleAnimator::set_autodestruct", &SetAutodestruct);
    RegisterInternalCall("TarvoEngine.ParticleAnimator::get_colorAnimation", &GetColorAnimation);
    RegisterInternalCall("TarvoEngine.ParticleAnimator::set_colorAnimation", &SetColorAnimation);
    RegisterInternalCall("TarvoEngine.ParticleRenderer::set_particleRenderMode", &SetParticleRenderMode);
    RegisterInternalCall("TarvoEngine.ParticleRenderer::set_maxParticleSize", &SetMaxParticleSize);
}
