/*
 * Exposes the trigger module's enabled flag and radius scale by name: one index into the name
 * table selects the value's kind and its address inside the system's own module.
 */
#include "Runtime/ParticleSystem/Modules/TriggerModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

const char* const TriggerModulePropertyBindings::kNames[kBindingCount] = {
    "TriggerModule.enabled",
    "TriggerModule.radiusScale",
};

TriggerModulePropertyBindings::TriggerModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

ParticleBindingKind TriggerModulePropertyBindings::KindOf(int32_t index) const
{
    return index == 0 ? kParticleBindingBool : kParticleBindingFloat;
}

void* TriggerModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    TriggerModule& trigger = system.GetModules().trigger;
    // Same order as kNames and KindOf; index must be below kBindingCount.
    void* const fields[kBindingCount] = { trigger.EnabledField(), &trigger.radiusScale };
    return fields[index];
}
