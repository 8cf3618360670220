/*
 * Maps a binding index to a name, a value kind and the address of the module's field. The three
 * follow one order, so a new entry in kNames needs its place in KindOf and FieldOf as well.
 */
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

const char* const RotationBySpeedModulePropertyBindings::kNames[kBindingCount] = {
    "RotationBySpeedModule.enabled",
    "RotationBySpeedModule.x.scalar",
    "RotationBySpeedModule.y.scalar",
    "RotationBySpeedModule.curve.scalar",
    "RotationBySpeedModule.range.x",
    "RotationBySpeedModule.range.y",
};

RotationBySpeedModulePropertyBindings::RotationBySpeedModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

ParticleBindingKind RotationBySpeedModulePropertyBindings::KindOf(int32_t index) const
{
    if (index == 0)
        return kParticleBindingBool;
    // Indices 1 to 3 are curves, for which FieldOf gives the whole MinMaxCurve; 4 and 5 are the
    // ends of range.
    return index >= 4 ? kParticleBindingFloat : kParticleBindingCurveScalar;
}

void* RotationBySpeedModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    RotationBySpeedModule& bySpeed = system.GetModules().rotationBySpeed;
    void* const fields[kBindingCount] = { bySpeed.EnabledField(), &bySpeed.x, &bySpeed.y, &bySpeed.curve, &bySpeed.range.x, &bySpeed.range.y };
    return fields[index];
}
