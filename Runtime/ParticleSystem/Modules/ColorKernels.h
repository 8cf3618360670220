#pragma once
// The colour modules' kernels: the renderer's colour buffer multiplied,
// four particles a group, by a MinMaxGradient at each particle's time. The
// gradient modes read tables baked for this call (a short scan with one
// 8-bit lerp in place of two key searches); the other modes evaluate the
// MinMaxGradient itself. The time source (age or speed) is the caller's.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/ParticleSystem/Curves/MinMaxGradient.h"
#include "Runtime/ParticleSystem/Modules/GradientKernels.h"
#include "Runtime/ParticleSystem/Modules/ParticleRenderLanes.h"

// The blend lookup: a lane between samples j − 1 and j takes their 8-bit
// lerp; a lane no sample reaches is white.
void LookupBakedGradientBlend4(const OptimizedGradient& table, const float t[4], ColorRGBA32 out[4]);
// The fixed lookup: a lane takes the colour of the first sample after it.
void LookupBakedGradientFixed4(const OptimizedGradient& table, const float t[4], ColorRGBA32 out[4]);
// A random point between the lookups in tables[1] (min) and tables[0]
// (max), each by its own rule.
template<bool MaxFixed, bool MinFixed>
void LookupTwoBakedGradients4(const OptimizedGradient tables[2], const float t[4], const float r[4], ColorRGBA32 out[4]);

// colours[k] ×= factors[k] per component, the product divided by 255 to the
// nearest integer.
void MultiplyColors4(ColorRGBA32 colors[4], const ColorRGBA32 factors[4]);
// The single-particle form's product: ⌊colour × (factor + 1) / 256⌋.
ColorRGBA32 MultiplyColorTruncated(ColorRGBA32 color, ColorRGBA32 factor);

namespace color_kernels_detail
{
    // colours ×= lookup(t, r) for every group from 0 below the count.
    template<class Times, class Lookup>
    void TintGroups(const ParticleStorage& p, ColorRGBA32* colors, uint32_t randomOffset, bool random, const Times& times, const Lookup& lookup)
    {
        float t[4], r[4] = {};
        ColorRGBA32 g[4];
        for (size_t group = 0, count = p.Count(); group < count; group += 4)
        {
            times(group, t);
            if (random)
                Randoms4(p, group, randomOffset, r);
            lookup(t, r, g);
            MultiplyColors4(colors + group, g);
        }
    }
}

// Mode 1: one baked table by its blend rule.
template<class Times>
void UpdateGradient(const ParticleStorage& p, ColorRGBA32* colors, const OptimizedGradient& table, const Times& times)
{
    color_kernels_detail::TintGroups(p, colors, 0, false, times,
        [&](const float* t, const float*, ColorRGBA32* g) { LookupBakedGradientBlend4(table, t, g); });
}

// Mode 1 with a fixed gradient.
template<class Times>
void UpdateGradientFixed(const ParticleStorage& p, ColorRGBA32* colors, const OptimizedGradient& table, const Times& times)
{
    color_kernels_detail::TintGroups(p, colors, 0, false, times,
        [&](const float* t, const float*, ColorRGBA32* g) { LookupBakedGradientFixed4(table, t, g); });
}

// Mode 3: between the two baked tables by each particle's random value.
template<bool MaxFixed, bool MinFixed, class Times>
void UpdateTwoGradients(const ParticleStorage& p, ColorRGBA32* colors, const OptimizedGradient tables[2], uint32_t randomOffset, const Times& times)
{
    color_kernels_detail::TintGroups(p, colors, randomOffset, true, times,
        [&](const float* t, const float* r, ColorRGBA32* g) { LookupTwoBakedGradients4<MaxFixed, MinFixed>(tables, t, r, g); });
}

// Modes 0, 2 and 4: the MinMaxGradient itself, both gradients blended.
template<class Times>
void UpdateMinMaxGradient(const ParticleStorage& p, ColorRGBA32* colors, const MinMaxGradient& gradient, uint32_t randomOffset, const Times& times)
{
    color_kernels_detail::TintGroups(p, colors, randomOffset, gradient.minMaxState != MinMaxGradient::ModeColor, times,
        [&](const float* t, const float* r, ColorRGBA32* g) { EvaluateMinMaxGradient4<false, false>(gradient, t, r, g); });
}

// The kernel for the gradient's mode, its tables baked for this call.
template<class Times>
void TintColorsByGradient(const MinMaxGradient& gradient, const ParticleStorage& p, ColorRGBA32* colors, uint32_t randomOffset, const Times& times)
{
    OptimizedGradient tables[2];
    gradient.PrepareForEvaluation(tables);
    const bool maxFixed = gradient.GetMaxGradient().GetMode() == kGradientModeFixed;
    const bool minFixed = gradient.GetMinGradient().GetMode() == kGradientModeFixed;
    switch (gradient.minMaxState)
    {
    case MinMaxGradient::ModeGradient:
        if (maxFixed)
            UpdateGradientFixed(p, colors, tables[0], times);
        else
            UpdateGradient(p, colors, tables[0], times);
        return;
    case MinMaxGradient::ModeRandomBetweenTwoGradients:
        if (maxFixed)
            minFixed ? UpdateTwoGradients<true, true>(p, colors, tables, randomOffset, times) : UpdateTwoGradients<true, false>(p, colors, tables, randomOffset, times);
        else
            minFixed ? UpdateTwoGradients<false, true>(p, colors, tables, randomOffset, times) : UpdateTwoGradients<false, false>(p, colors, tables, randomOffset, times);
        return;
    default:
        UpdateMinMaxGradient(p, colors, gradient, randomOffset, times);
        return;
    }
}

// The single-particle form: the module colour at (t, r), each gradient by
// the rule its mode uses; colour becomes ⌊colour × (g + 1) / 256⌋ and g is
// returned.
ColorRGBA32 TintColorByGradient(const MinMaxGradient& gradient, float t, float r, ColorRGBA32& color);
