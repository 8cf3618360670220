/*
 * Connects eleven property names to fields of a particle system's colour-by-speed module. One
 * index joins the three parts: it selects the name, the kind of value and the address handed back.
 * A new or moved entry therefore has to change in kNames, KindOf and FieldOf together.
 */
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/GradientColorBindings.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

const char* const ColorBySpeedModulePropertyBindings::kNames[kBindingCount] = {
    "ColorBySpeedModule.enabled",
    "ColorBySpeedModule.gradient.minColor.r",
    "ColorBySpeedModule.gradient.minColor.g",
    "ColorBySpeedModule.gradient.minColor.b",
    "ColorBySpeedModule.gradient.minColor.a",
    "ColorBySpeedModule.gradient.maxColor.r",
    "ColorBySpeedModule.gradient.maxColor.g",
    "ColorBySpeedModule.gradient.maxColor.b",
    "ColorBySpeedModule.gradient.maxColor.a",
    "ColorBySpeedModule.range.x",
    "ColorBySpeedModule.range.y",
};

ColorBySpeedModulePropertyBindings::ColorBySpeedModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

ParticleBindingKind ColorBySpeedModulePropertyBindings::KindOf(int32_t index) const
{
    if (index == 0)
        return kParticleBindingBool;
    // Indices 9 and 10 are the range ends; what remains, 1 to 8, is a colour component.
    return index >= 9 ? kParticleBindingFloat : kParticleBindingColorComponent;
}

void* ColorBySpeedModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    ColorBySpeedModule& bySpeed = system.GetModules().colorBySpeed;
    if (index == 0)
        return bySpeed.EnabledField();
    if (index >= 9)
        return index == 9 ? &bySpeed.range.x : &bySpeed.range.y;
    // The flag takes index 0, so components are passed from 0: maxColor.g, index 6, goes in as 5.
    return GradientColorComponent(bySpeed.gradient, index - 1);
}
