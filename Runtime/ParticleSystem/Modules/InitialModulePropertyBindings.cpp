/*
 * Ties each animatable name to a value kind and to the address of the field it drives. The name
 * table, KindOf and FieldOf share one row order, and the index is their only link. A row that is
 * inserted or moved must therefore change the two row constants and the curve array in FieldOf as
 * well.
 */
#include "Runtime/ParticleSystem/Modules/InitialModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

namespace
{
    constexpr int32_t kFirstStartColorRow = 11;
    constexpr int32_t kRandomizeRotationRow = 19;
}

const char* const InitialModulePropertyBindings::kNames[kBindingCount] = {
    "looping",
    "simulationSpeed",
    "startDelay",
    "InitialModule.startLifetime.scalar",
    "InitialModule.startSpeed.scalar",
    "InitialModule.startSize.scalar",
    "InitialModule.startSizeY.scalar",
    "InitialModule.startSizeZ.scalar",
    "InitialModule.startRotationX.scalar",
    "InitialModule.startRotationY.scalar",
    "InitialModule.startRotation.scalar",
    "InitialModule.startColor.minColor.r",
    "InitialModule.startColor.minColor.g",
    "InitialModule.startColor.minColor.b",
    "InitialModule.startColor.minColor.a",
    "InitialModule.startColor.maxColor.r",
    "InitialModule.startColor.maxColor.g",
    "InitialModule.startColor.maxColor.b",
    "InitialModule.startColor.maxColor.a",
    "InitialModule.randomizeRotationDirection",
    "InitialModule.gravityModifier.scalar",
};

InitialModulePropertyBindings::InitialModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

ParticleBindingKind InitialModulePropertyBindings::KindOf(int32_t index) const
{
    // Row 2, startDelay, matches none of the tests below and ends as a curve scalar like rows 3 to
    // 10 and 20, though its name has no scalar suffix.
    if (index == 0)
        return kParticleBindingBool;
    if (index == 1 || index == kRandomizeRotationRow)
        return kParticleBindingFloat;
    if (index >= kFirstStartColorRow && index < kRandomizeRotationRow)
        return kParticleBindingColorComponent;
    return kParticleBindingCurveScalar;
}

void* InitialModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    ParticleSystemMainSettings& settings = system.GetMainSettings();
    InitialModule& initial = system.GetModules().initial;
    if (index == 0)
        return &settings.looping;
    if (index == 1)
        return &settings.simulationSpeed;
    if (index == 2)
        return &settings.startDelay;
    if (index >= kFirstStartColorRow && index < kRandomizeRotationRow)
    {
        // Row 16 gives component 5, so the maximum colour, and 5 % 4 = 1 picks its g. The indexing
        // from r needs r, g, b and a to lie next to each other in that order.
        const int32_t component = index - kFirstStartColorRow;
        ColorRGBAf& color = component < 4 ? initial.startColor.minColor : initial.startColor.maxColor;
        return &(&color.r)[component % 4];
    }
    if (index == kRandomizeRotationRow)
        return &initial.randomizeRotationDirection;
    MinMaxCurve* const curves[] = { &initial.startLifetime, &initial.startSpeed, &initial.startSize, &initial.startSizeY, &initial.startSizeZ,
        &initial.startRotationX, &initial.startRotationY, &initial.startRotation };
    // Rows 3 to 10 are what is left for the array, at entries 0 to 7; the last row, 20, lies
    // outside it and is taken first.
    return index == kBindingCount - 1 ? &initial.gravityModifier : static_cast<void*>(curves[index - 3]);
}
