/*
 * Gives access by name to the sheet module's flag and two curve scalars; one index picks the name,
 * the kind and the address.
 */
#include "Runtime/ParticleSystem/Modules/UVModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

const char* const UVModulePropertyBindings::kNames[kBindingCount] = {
    "UVModule.enabled",
    "UVModule.frameOverTime.scalar",
    "UVModule.startFrame.scalar",
};

UVModulePropertyBindings::UVModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

ParticleBindingKind UVModulePropertyBindings::KindOf(int32_t index) const
{
    return index == 0 ? kParticleBindingBool : kParticleBindingCurveScalar;
}

void* UVModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    UVModule& uv = system.GetModules().uv;
    // In the order of kNames. The curve entries are addresses of whole curves, as
    // kParticleBindingCurveScalar goes with, not of their scalars.
    void* const fields[kBindingCount] = { uv.EnabledField(), &uv.frameOverTime, &uv.startFrame };
    return fields[index];
}
