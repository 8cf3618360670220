/*
 * Gives the module's enabled flag and its three curves a name, a kind and an address by binding
 * index. The order of kNames is also that of the fields in FieldOf.
 */
#include "Runtime/ParticleSystem/Modules/RotationModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

const char* const RotationModulePropertyBindings::kNames[kBindingCount] = {
    "RotationModule.enabled",
    "RotationModule.x.scalar",
    "RotationModule.y.scalar",
    "RotationModule.curve.scalar",
};

RotationModulePropertyBindings::RotationModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

ParticleBindingKind RotationModulePropertyBindings::KindOf(int32_t index) const
{
    // For a curve, FieldOf hands out the whole MinMaxCurve, not a float.
    return index == 0 ? kParticleBindingBool : kParticleBindingCurveScalar;
}

void* RotationModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    RotationModule& rotation = system.GetModules().rotation;
    void* const fields[kBindingCount] = { rotation.EnabledField(), &rotation.x, &rotation.y, &rotation.curve };
    return fields[index];
}
