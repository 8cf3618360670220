/*
 * Connects the noise module's animatable properties to its fields by index. The names, the kinds
 * and the field addresses are three parallel tables: an index found by name selects the kind,
 * which tells how to write through the untyped pointer from FieldOf.
 */
#include "Runtime/ParticleSystem/Modules/NoiseModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

// A new binding goes at the same position in all three tables, and kBindingCount grows with it.
const char* const NoiseModulePropertyBindings::kNames[kBindingCount] = {
    "NoiseModule.enabled",
    "NoiseModule.strength.scalar",
    "NoiseModule.strengthY.scalar",
    "NoiseModule.strengthZ.scalar",
    "NoiseModule.frequency",
    "NoiseModule.damping",
    "NoiseModule.octaveMultiplier",
    "NoiseModule.octaveScale",
    "NoiseModule.scrollSpeed.scalar",
    "NoiseModule.remap.scalar",
    "NoiseModule.remapY.scalar",
    "NoiseModule.remapZ.scalar",
};

NoiseModulePropertyBindings::NoiseModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

// The index must lie within 0..11; it isn't checked.
ParticleBindingKind NoiseModulePropertyBindings::KindOf(int32_t index) const
{
    const ParticleBindingKind kinds[kBindingCount] = { kParticleBindingBool, kParticleBindingCurveScalar, kParticleBindingCurveScalar,
        kParticleBindingCurveScalar, kParticleBindingFloat, kParticleBindingBoolNonZero, kParticleBindingFloat, kParticleBindingFloat,
        kParticleBindingCurveScalar, kParticleBindingCurveScalar, kParticleBindingCurveScalar, kParticleBindingCurveScalar };
    return kinds[index];
}

void* NoiseModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    NoiseModule& noise = system.GetModules().noise;
    // For the scalar bindings the address is that of the whole MinMaxCurve, as their kind expects,
    // not of its scalar.
    void* const fields[kBindingCount] = { noise.EnabledField(), &noise.strength, &noise.strengthY, &noise.strengthZ, &noise.frequency, &noise.damping,
        &noise.octaveMultiplier, &noise.octaveScale, &noise.scrollSpeed, &noise.remap, &noise.remapY, &noise.remapZ };
    return fields[index];
}
