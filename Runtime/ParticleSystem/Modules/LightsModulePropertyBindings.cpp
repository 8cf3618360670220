/*
 * Gives each of the lights module's animatable names a value kind and a field address. The names,
 * KindOf and the array in FieldOf must keep the same order, because only the index connects them.
 */
#include "Runtime/ParticleSystem/Modules/LightsModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

const char* const LightsModulePropertyBindings::kNames[kBindingCount] = {
    "LightsModule.enabled",
    "LightsModule.ratio",
    "LightsModule.randomDistribution",
    "LightsModule.useParticleColor",
    "LightsModule.sizeAffectsRange",
    "LightsModule.alphaAffectsIntensity",
    "LightsModule.rangeCurve.scalar",
    "LightsModule.intensityCurve.scalar",
};

LightsModulePropertyBindings::LightsModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

ParticleBindingKind LightsModulePropertyBindings::KindOf(int32_t index) const
{
    // Row 1 is the ratio and rows 6 and 7 are the curves; the remaining rows are flags.
    if (index == 1)
        return kParticleBindingFloat;
    return index >= 6 ? kParticleBindingCurveScalar : kParticleBindingBool;
}

void* LightsModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    LightsModule& lights = system.GetModules().lights;
    void* const fields[kBindingCount] = { lights.EnabledField(), &lights.ratio, &lights.randomDistribution, &lights.color, &lights.range,
        &lights.intensity, &lights.rangeCurve, &lights.intensityCurve };
    // The index isn't checked here, so it must lie within 0..7.
    return fields[index];
}
