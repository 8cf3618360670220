#include "Runtime/ParticleSystem/Modules/GradientKernels.h"

#include "Runtime/Core/Math/ColorUtility.h"

namespace
{
    uint8_t LerpComponent(uint8_t c0, uint8_t c1, int32_t f)
    {
        const int32_t d = int32_t(c1) - int32_t(c0);
        // An arithmetic shift is the floor division by 256.
        return uint8_t(int32_t(c0) + ((d * f + 128) >> 8));
    }

    // The lanes' random factors as lerp weights 0..255.
    void LerpWeights(const float randoms[4], int32_t weights[4])
    {
        for (int k = 0; k < 4; ++k)
            weights[k] = int32_t(randoms[k] * 255.0f);
    }

    template<bool Fixed>
    void EvaluateBy(const Gradient& gradient, const float times[4], ColorRGBA32 out[4])
    {
        if constexpr (Fixed)
            gradient.EvaluateFixed4(times, out);
        else
            gradient.EvaluateBlend4(times, out);
    }

    bool UsesMaxGradient(uint16_t mode)
    {
        return mode == MinMaxGradient::ModeGradient || mode == MinMaxGradient::ModeRandomBetweenTwoGradients;
    }
}

ColorRGBA32 LerpColor32(ColorRGBA32 c0, ColorRGBA32 c1, int32_t f)
{
    return ColorRGBA32(LerpComponent(c0.r, c1.r, f), LerpComponent(c0.g, c1.g, f), LerpComponent(c0.b, c1.b, f), LerpComponent(c0.a, c1.a, f));
}

template<bool MaxFixed, bool MinFixed>
void EvaluateMinMaxGradient4(const MinMaxGradient& gradient, const float times[4], const float randoms[4], ColorRGBA32 out[4])
{
    int32_t weights[4];
    switch (gradient.minMaxState)
    {
    case MinMaxGradient::ModeColor:
    {
        ColorRGBA32 color;
        ConvertColorRGBAToRGBA32(gradient.maxColor, color);
        for (int k = 0; k < 4; ++k)
            out[k] = color;
        return;
    }
    case MinMaxGradient::ModeGradient:
        EvaluateBy<MaxFixed>(gradient.GetMaxGradient(), times, out);
        return;
    case MinMaxGradient::ModeRandomBetweenTwoColors:
    {
        ColorRGBA32 c0, c1;
        ConvertColorRGBAToRGBA32(gradient.minColor, c0);
        ConvertColorRGBAToRGBA32(gradient.maxColor, c1);
        LerpWeights(randoms, weights);
        for (int k = 0; k < 4; ++k)
            out[k] = LerpColor32(c0, c1, weights[k]);
        return;
    }
    case MinMaxGradient::ModeRandomBetweenTwoGradients:
    {
        ColorRGBA32 c0[4];
        EvaluateBy<MinFixed>(gradient.GetMinGradient(), times, c0);
        EvaluateBy<MaxFixed>(gradient.GetMaxGradient(), times, out);
        LerpWeights(randoms, weights);
        for (int k = 0; k < 4; ++k)
            out[k] = LerpColor32(c0[k], out[k], weights[k]);
        return;
    }
    default:
        // Mode 4 and any unknown mode: a random point of the max gradient.
        gradient.GetMaxGradient().EvaluateColor32x4(randoms, out);
        return;
    }
}

template void EvaluateMinMaxGradient4<false, false>(const MinMaxGradient&, const float[4], const float[4], ColorRGBA32[4]);
template void EvaluateMinMaxGradient4<true, false>(const MinMaxGradient&, const float[4], const float[4], ColorRGBA32[4]);
template void EvaluateMinMaxGradient4<false, true>(const MinMaxGradient&, const float[4], const float[4], ColorRGBA32[4]);
template void EvaluateMinMaxGradient4<true, true>(const MinMaxGradient&, const float[4], const float[4], ColorRGBA32[4]);

MinMaxGradient4Function SelectMinMaxGradient4(const MinMaxGradient& gradient)
{
    const uint16_t mode = gradient.minMaxState;
    const bool maxFixed = UsesMaxGradient(mode) && gradient.GetMaxGradient().GetMode() == kGradientModeFixed;
    const bool minFixed = mode == MinMaxGradient::ModeRandomBetweenTwoGradients && gradient.GetMinGradient().GetMode() == kGradientModeFixed;
    if (maxFixed)
        return minFixed ? &EvaluateMinMaxGradient4<true, true> : &EvaluateMinMaxGradient4<true, false>;
    return minFixed ? &EvaluateMinMaxGradient4<false, true> : &EvaluateMinMaxGradient4<false, false>;
}
