/*
 * Maps four property names to the velocity module's enabled flag and curves by index. The name
 * table, KindOf and FieldOf share one order, so a change to one needs the same change in the
 * others.
 */
#include "Runtime/ParticleSystem/Modules/VelocityModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

const char* const VelocityModulePropertyBindings::kNames[kBindingCount] = {
    "VelocityModule.enabled",
    "VelocityModule.x.scalar",
    "VelocityModule.y.scalar",
    "VelocityModule.z.scalar",
};

VelocityModulePropertyBindings::VelocityModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

ParticleBindingKind VelocityModulePropertyBindings::KindOf(int32_t index) const
{
    return index == 0 ? kParticleBindingBool : kParticleBindingCurveScalar;
}

void* VelocityModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    VelocityModule& velocity = system.GetModules().velocity;
    // Indices 1 to 3 yield the whole curve's address; KindOf marks them as curve scalars. The
    // index must lie in 0 to 3, as it isn't checked here.
    void* const fields[kBindingCount] = { velocity.EnabledField(), &velocity.x, &velocity.y, &velocity.z };
    return fields[index];
}
