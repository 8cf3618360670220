/*
 * Exposes six values of the size-by-speed module by index: a name, a kind and a field address for
 * each.
 */
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

// The order is shared with KindOf and FieldOf, so a new or moved entry has to change in all three.
const char* const SizeBySpeedModulePropertyBindings::kNames[kBindingCount] = {
    "SizeBySpeedModule.enabled",
    "SizeBySpeedModule.curve.scalar",
    "SizeBySpeedModule.y.scalar",
    "SizeBySpeedModule.z.scalar",
    "SizeBySpeedModule.range.x",
    "SizeBySpeedModule.range.y",
};

SizeBySpeedModulePropertyBindings::SizeBySpeedModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

ParticleBindingKind SizeBySpeedModulePropertyBindings::KindOf(int32_t index) const
{
    if (index == 0)
        return kParticleBindingBool;
    // Indices 1 to 3 are the curves, 4 and 5 the range ends.
    return index >= 4 ? kParticleBindingFloat : kParticleBindingCurveScalar;
}

void* SizeBySpeedModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    SizeBySpeedModule& bySpeed = system.GetModules().sizeBySpeed;
    // A curve entry points to the whole MinMaxCurve, not to its scalar; its kind tells the two
    // apart.
    void* const fields[kBindingCount] = { bySpeed.EnabledField(), &bySpeed.curve, &bySpeed.y, &bySpeed.z, &bySpeed.range.x, &bySpeed.range.y };
    return fields[index];
}
