/*
 * Gives the trail module's animatable values by index: a name, a value kind and the address of the
 * field. The three agree only through the row order, so kNames, KindOf, FieldOf and the row
 * constants have to change together. FieldOf returns an untyped pointer, and the kind for the same
 * index tells what it points to.
 */
#include "Runtime/ParticleSystem/Modules/TrailModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/GradientColorBindings.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

namespace
{
    // Rows 0 to 7 are the single fields, 8 to 15 the eight components of colorOverLifetime, 16 the
    // width and 17 to 24 those of colorOverTrail, which makes 25.
    enum
    {
        kFirstLifetimeColor = 8,
        kWidthRow = 16,
        kFirstTrailColor = 17
    };
}

const char* const TrailModulePropertyBindings::kNames[kBindingCount] = {
    "TrailModule.enabled",
    "TrailModule.ratio",
    "TrailModule.lifetime.scalar",
    "TrailModule.minVertexDistance",
    "TrailModule.dieWithParticles",
    "TrailModule.sizeAffectsWidth",
    "TrailModule.sizeAffectsLifetime",
    "TrailModule.inheritParticleColor",
    "TrailModule.colorOverLifetime.minColor.r",
    "TrailModule.colorOverLifetime.minColor.g",
    "TrailModule.colorOverLifetime.minColor.b",
    "TrailModule.colorOverLifetime.minColor.a",
    "TrailModule.colorOverLifetime.maxColor.r",
    "TrailModule.colorOverLifetime.maxColor.g",
    "TrailModule.colorOverLifetime.maxColor.b",
    "TrailModule.colorOverLifetime.maxColor.a",
    "TrailModule.widthOverTrail.scalar",
    "TrailModule.colorOverTrail.minColor.r",
    "TrailModule.colorOverTrail.minColor.g",
    "TrailModule.colorOverTrail.minColor.b",
    "TrailModule.colorOverTrail.minColor.a",
    "TrailModule.colorOverTrail.maxColor.r",
    "TrailModule.colorOverTrail.maxColor.g",
    "TrailModule.colorOverTrail.maxColor.b",
    "TrailModule.colorOverTrail.maxColor.a",
};

TrailModulePropertyBindings::TrailModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

ParticleBindingKind TrailModulePropertyBindings::KindOf(int32_t index) const
{
    if (index == 1 || index == 3)
        return kParticleBindingFloat;
    if (index == 2 || index == kWidthRow)
        return kParticleBindingCurveScalar;
    // The width row was taken above, so what remains from 8 on is a colour component; below 8 it
    // is row 0 or 4 to 7, the flags.
    return index < kFirstLifetimeColor ? kParticleBindingBool : kParticleBindingColorComponent;
}

void* TrailModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    TrailModule& trail = system.GetModules().trail;
    // Row 20 becomes component 3, the row named minColor.a; the maxColor components start at 4.
    if (index >= kFirstTrailColor)
        return GradientColorComponent(trail.colorOverTrail, index - kFirstTrailColor);
    if (index >= kFirstLifetimeColor && index < kWidthRow)
        return GradientColorComponent(trail.colorOverLifetime, index - kFirstLifetimeColor);
    // Slots 0 to 7 match their rows and the width takes the extra slot 8, so row 16 is redirected
    // there. The two curves are given as whole curves, not as their scalars, to go with the curve
    // scalar kind.
    void* const fields[kFirstLifetimeColor + 1] = {
        trail.EnabledField(), &trail.ratio, &trail.lifetime, &trail.minVertexDistance, &trail.dieWithParticles,
        &trail.sizeAffectsWidth, &trail.sizeAffectsLifetime, &trail.inheritParticleColor, &trail.widthOverTrail,
    };
    return fields[index == kWidthRow ? kFirstLifetimeColor : index];
}
