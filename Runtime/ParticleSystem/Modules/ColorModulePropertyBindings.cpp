/*
 * Connects nine property names to the enabled flag and constant gradient colours of a particle
 * system's colour module. The position of a name in kNames is the index that KindOf and FieldOf
 * interpret, so the three have to keep the same order.
 */
#include "Runtime/ParticleSystem/Modules/ColorModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/GradientColorBindings.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

const char* const ColorModulePropertyBindings::kNames[kBindingCount] = {
    "ColorModule.enabled",
    "ColorModule.gradient.minColor.r",
    "ColorModule.gradient.minColor.g",
    "ColorModule.gradient.minColor.b",
    "ColorModule.gradient.minColor.a",
    "ColorModule.gradient.maxColor.r",
    "ColorModule.gradient.maxColor.g",
    "ColorModule.gradient.maxColor.b",
    "ColorModule.gradient.maxColor.a",
};

ColorModulePropertyBindings::ColorModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

ParticleBindingKind ColorModulePropertyBindings::KindOf(int32_t index) const
{
    return index == 0 ? kParticleBindingBool : kParticleBindingColorComponent;
}

void* ColorModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    ColorModule& color = system.GetModules().color;
    if (index == 0)
        return color.EnabledField();
    // Removes the flag's slot: minColor.r, index 1, is passed as component 0 and maxColor.a, index
    // 8, as 7.
    return GradientColorComponent(color.gradient, index - 1);
}
