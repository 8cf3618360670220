/*
 * Maps the two binding names to the module's own fields through an index that kNames, KindOf and
 * FieldOf share, so all three have to change together when a binding is added or moved.
 */
#include "Runtime/ParticleSystem/Modules/ExternalForcesModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

const char* const ExternalForcesModulePropertyBindings::kNames[kBindingCount] = {
    "ExternalForcesModule.enabled",
    "ExternalForcesModule.multiplier",
};

ExternalForcesModulePropertyBindings::ExternalForcesModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

ParticleBindingKind ExternalForcesModulePropertyBindings::KindOf(int32_t index) const
{
    return index == 0 ? kParticleBindingBool : kParticleBindingFloat;
}

void* ExternalForcesModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    ExternalForcesModule& external = system.GetModules().externalForces;
    // The cast gives both branches the type void*, which the conditional needs.
    return index == 0 ? static_cast<void*>(external.EnabledField()) : &external.multiplier;
}
