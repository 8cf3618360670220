#pragma once
// The bindable part of a MinMaxGradient: the components r, g, b, a of its
// min colour, then of its max colour.
#include "Runtime/ParticleSystem/Curves/MinMaxGradient.h"

inline float* GradientColorComponent(MinMaxGradient& gradient, int32_t component)
{
    ColorRGBAf& color = component < 4 ? gradient.minColor : gradient.maxColor;
    float* const fields[4] = { &color.r, &color.g, &color.b, &color.a };
    return fields[component & 3];
}
