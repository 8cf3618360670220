/*
 * Maps a binding index to a name, a kind and a field of the size module. The three lists must keep
 * one order: index 2 is "SizeModule.y.scalar", a curve scalar, and &size.y.
 */
#include "Runtime/ParticleSystem/Modules/SizeModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

const char* const SizeModulePropertyBindings::kNames[kBindingCount] = {
    "SizeModule.enabled",
    "SizeModule.curve.scalar",
    "SizeModule.y.scalar",
    "SizeModule.z.scalar",
};

SizeModulePropertyBindings::SizeModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

ParticleBindingKind SizeModulePropertyBindings::KindOf(int32_t index) const
{
    return index == 0 ? kParticleBindingBool : kParticleBindingCurveScalar;
}

void* SizeModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    SizeModule& size = system.GetModules().size;
    // The index must lie in 0 to 3. Curve entries answer the address of the whole MinMaxCurve.
    void* const fields[kBindingCount] = { size.EnabledField(), &size.curve, &size.y, &size.z };
    return fields[index];
}
