/*
 * Ties nine property names of the collision module to the fields they reach and to the kind of
 * value each field holds. The base class gets the names, and the two overrides answer for one
 * index at a time. The names, kinds and field addresses are parallel arrays, so a given index must
 * mean the same property in all three, and a new binding has to be added to each together with
 * kBindingCount.
 */
#include "Runtime/ParticleSystem/Modules/CollisionModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

const char* const CollisionModulePropertyBindings::kNames[kBindingCount] = {
    "CollisionModule.enabled",
    "CollisionModule.m_Dampen.scalar",
    "CollisionModule.m_Bounce.scalar",
    "CollisionModule.m_EnergyLossOnCollision.scalar",
    "CollisionModule.minKillSpeed",
    "CollisionModule.maxKillSpeed",
    "CollisionModule.collidesWithDynamic",
    "CollisionModule.interiorCollisions",
    "CollisionModule.radiusScale",
};

CollisionModulePropertyBindings::CollisionModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

ParticleBindingKind CollisionModulePropertyBindings::KindOf(int32_t index) const
{
    static const ParticleBindingKind kinds[kBindingCount] = { kParticleBindingBool, kParticleBindingCurveScalar, kParticleBindingCurveScalar,
        kParticleBindingCurveScalar, kParticleBindingFloat, kParticleBindingFloat, kParticleBindingBoolAsFloat, kParticleBindingBool,
        kParticleBindingFloat };
    return kinds[index];
}

void* CollisionModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    CollisionModule& collision = system.GetModules().collision;
    // Built on every call, unlike the static kinds, because the addresses belong to the system
    // passed in.
    void* const fields[kBindingCount] = { collision.EnabledField(), &collision.m_Dampen, &collision.m_Bounce, &collision.m_EnergyLossOnCollision,
        &collision.minKillSpeed, &collision.maxKillSpeed, &collision.collidesWithDynamic, &collision.interiorCollisions, &collision.radiusScale };
    return fields[index];
}
