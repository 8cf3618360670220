/*
 * Maps binding indices to the module's fields. The order of kNames, the kinds in KindOf and the
 * addresses in FieldOf have to agree index by index.
 */
#include "Runtime/ParticleSystem/Modules/ClampVelocityModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

const char* const ClampVelocityModulePropertyBindings::kNames[kBindingCount] = {
    "ClampVelocityModule.enabled",
    "ClampVelocityModule.x.scalar",
    "ClampVelocityModule.y.scalar",
    "ClampVelocityModule.z.scalar",
    "ClampVelocityModule.magnitude",
    "ClampVelocityModule.dampen",
};

ClampVelocityModulePropertyBindings::ClampVelocityModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

ParticleBindingKind ClampVelocityModulePropertyBindings::KindOf(int32_t index) const
{
    if (index == 0)
        return kParticleBindingBool;
    // Indices 1 to 4 are the curves.
    return index == 5 ? kParticleBindingFloat : kParticleBindingCurveScalar;
}

void* ClampVelocityModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    ClampVelocityModule& clamp = system.GetModules().clampVelocity;
    MinMaxCurve* const curves[4] = { &clamp.x, &clamp.y, &clamp.z, &clamp.magnitude };
    if (index == 0)
        return clamp.EnabledField();
    // Curve bindings get the address of the whole MinMaxCurve, not of its scalar; index 4 gives
    // curves[3], the magnitude. The index must be within 0..5.
    return index == 5 ? static_cast<void*>(&clamp.dampen) : curves[index - 1];
}
