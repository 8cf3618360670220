/*
 * Serves the inherit velocity module's two animatable properties by index; the name table, KindOf
 * and FieldOf must keep the same order.
 */
#include "Runtime/ParticleSystem/Modules/InheritVelocityModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

const char* const InheritVelocityModulePropertyBindings::kNames[kBindingCount] = {
    "InheritVelocityModule.enabled",
    "InheritVelocityModule.m_Curve.scalar",
};

InheritVelocityModulePropertyBindings::InheritVelocityModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

ParticleBindingKind InheritVelocityModulePropertyBindings::KindOf(int32_t index) const
{
    return index == 0 ? kParticleBindingBool : kParticleBindingCurveScalar;
}

void* InheritVelocityModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    InheritVelocityModule& inherit = system.GetModules().inheritVelocity;
    // The cast gives both branches a common type, void*, as the flag's pointer and the curve's
    // pointer have none otherwise.
    return index == 0 ? static_cast<void*>(inherit.EnabledField()) : &inherit.m_Curve;
}
