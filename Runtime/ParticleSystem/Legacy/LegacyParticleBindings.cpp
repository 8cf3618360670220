// Every receiver must be alive: a null or dead one raises
// NullReferenceException before any native work.
#include "Runtime/ParticleSystem/Legacy/LegacyParticleBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

using Bindings::NativeOrRaise;

namespace
{
    // Setting the value it has changes nothing.
    void SetEmit(ScriptObject* self, bool value) { NativeOrRaise<ParticleEmitter>(self)->SetEmit(value); }
    int32_t GetParticleCount(ScriptObject* self) { return NativeOrRaise<ParticleEmitter>(self)->GetParticleCount(); }
    void SetAutodestruct(ScriptObject* self, bool value) { NativeOrRaise<ParticleAnimator>(self)->SetAutodestruct(value); }
}

void RegisterLegacyParticleBindings()
{
    RegisterInternalCall("TarvoEngine.ParticleEmitter::set_emit", &SetEmit);
    RegisterInternalCall("TarvoEngine.ParticleEmitter::get_particleCount", &GetParticleCount);
    RegisterInternalCall("TarvoEngine.ParticleAnimator::set_autodestruct", &SetAutodestruct);
}
