/*
 * Serves the force module's animatable properties by index: a name, a value kind and a field
 * address. The name table, KindOf and FieldOf share one order, so an entry added or moved in one
 * must move in the others.
 */
#include "Runtime/ParticleSystem/Modules/ForceModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

const char* const ForceModulePropertyBindings::kNames[kBindingCount] = {
    "ForceModule.enabled",
    "ForceModule.x.scalar",
    "ForceModule.y.scalar",
    "ForceModule.z.scalar",
    "ForceModule.randomizePerFrame",
};

ForceModulePropertyBindings::ForceModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

ParticleBindingKind ForceModulePropertyBindings::KindOf(int32_t index) const
{
    return index == 0 || index == 4 ? kParticleBindingBool : kParticleBindingCurveScalar;
}

void* ForceModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    ForceModule& force = system.GetModules().force;
    // Entries 1 to 3 are the addresses of x, y and z themselves.
    void* const fields[kBindingCount] = { force.EnabledField(), &force.x, &force.y, &force.z, &force.randomizePerFrame };
    return fields[index];
}
