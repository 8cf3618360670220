/*
 * Colours four particles at a time from a MinMaxGradient. SelectMinMaxGradient4 looks at the mode
 * and at the rules of the gradients in use, and returns one of four instantiations of
 * EvaluateMinMaxGradient4 for the caller to run on each group of four. The two-colour and
 * two-gradient modes turn the random factors into weights with LerpWeights and mix both ends with
 * LerpColor32x4. The returned pointer fits only as long as the mode and the gradients' rules stay
 * as they were when it was selected.
 */
#include "Runtime/ParticleSystem/Modules/GradientKernels.h"

#include <emmintrin.h>

#include <algorithm>

#include "Runtime/Core/Math/ColorUtility.h"

namespace
{
    uint8_t LerpComponent(uint8_t c0, uint8_t c1, int32_t f)
    {
        // Signed, because a falling component gives a negative d: from 255 to 0 at f = 254 the sum
        // is -64770 + 128 = -64642, the shift gives -253 and the result is 2.
        const int32_t d = int32_t(c1) - int32_t(c0);
        // An arithmetic shift is the floor division by 256.
        return uint8_t(int32_t(c0) + ((d * f + 128) >> 8));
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

void LerpWeights(const float randoms[4], int32_t weights[4])
{
    for (int k = 0; k < 4; ++k)
    {
        const float w = randoms[k] * 255.0f;
        // The comparison is false for NaN, so NaN and negative factors take the 0 branch and never
        // reach the integer cast. A factor of 0.5 gives 127.5, cut to 127.
        weights[k] = w >= 0.0f ? int32_t(std::min(w, 255.0f)) : 0;
    }
}

ColorRGBA32 LerpColor32(ColorRGBA32 c0, ColorRGBA32 c1, int32_t f)
{
    return ColorRGBA32(LerpComponent(c0.r, c1.r, f), LerpComponent(c0.g, c1.g, f), LerpComponent(c0.b, c1.b, f), LerpComponent(c0.a, c1.a, f));
}

void LerpColor32x4(const ColorRGBA32 c0[4], const ColorRGBA32 c1[4], const int32_t f[4], ColorRGBA32 out[4])
{
    // c0 + floor(((c1 − c0) f + 128) / 256) = (c0 (256 − f) + c1 f + 128) >> 8,
    // whose terms are never negative and never pass 65408: unsigned 16 bits.
    const __m128i zero = _mm_setzero_si128();
    const __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c0));
    const __m128i to = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c1));
    // The arguments run from the highest lane down, so f[0] fills the low four lanes, where the
    // unpack puts the components of the first pixel.
    const __m128i weightLow = _mm_set_epi16(short(f[1]), short(f[1]), short(f[1]), short(f[1]), short(f[0]), short(f[0]), short(f[0]), short(f[0]));
    const __m128i weightHigh = _mm_set_epi16(short(f[3]), short(f[3]), short(f[3]), short(f[3]), short(f[2]), short(f[2]), short(f[2]), short(f[2]));
    const __m128i full = _mm_set1_epi16(256);
    const __m128i half = _mm_set1_epi16(128);
    const auto lerp = [&](__m128i a, __m128i b, __m128i w) {
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(full, w)), _mm_mullo_epi16(b, w)), half);
        // The shift has to be logical: a sum such as 65408 has its top bit set and would turn
        // negative under an arithmetic shift.
        return _mm_srli_epi16(sum, 8);
    };
    const __m128i low = lerp(_mm_unpacklo_epi8(from, zero), _mm_unpacklo_epi8(to, zero), weightLow);
    const __m128i high = lerp(_mm_unpackhi_epi8(from, zero), _mm_unpackhi_epi8(to, zero), weightHigh);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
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
        const ColorRGBA32 from[4] = { c0, c0, c0, c0 };
        const ColorRGBA32 to[4] = { c1, c1, c1, c1 };
        LerpColor32x4(from, to, weights, out);
        return;
    }
    case MinMaxGradient::ModeRandomBetweenTwoGradients:
    {
        ColorRGBA32 c0[4];
        EvaluateBy<MinFixed>(gradient.GetMinGradient(), times, c0);
        LerpWeights(randoms, weights);
        ColorRGBA32 c1[4];
        EvaluateBy<MaxFixed>(gradient.GetMaxGradient(), times, c1);
        // Equal ends cancel the weight, since (256 c + 128) >> 8 is c, so two identical gradients
        // give exactly that gradient.
        LerpColor32x4(c0, c1, weights, out);
        return;
    }
    default:
        // Mode 4 and any unknown mode: a random point of the max gradient.
        gradient.GetMaxGradient().EvaluateColor32x4(randoms, out);
        return;
    }
}

// The template's body lives in this file, so these four instantiations are what other files link
// against.
template void EvaluateMinMaxGradient4<false, false>(const MinMaxGradient&, const float[4], const float[4], ColorRGBA32[4]);
template void EvaluateMinMaxGradient4<true, false>(const MinMaxGradient&, const float[4], const float[4], ColorRGBA32[4]);
template void EvaluateMinMaxGradient4<false, true>(const MinMaxGradient&, const float[4], const float[4], ColorRGBA32[4]);
template void EvaluateMinMaxGradient4<true, true>(const MinMaxGradient&, const float[4], const float[4], ColorRGBA32[4]);

MinMaxGradient4Function SelectMinMaxGradient4(const MinMaxGradient& gradient)
{
    const uint16_t mode = gradient.minMaxState;
    // The mode is tested first, so a gradient is asked for its rule only in a mode that evaluates
    // it by MaxFixed or MinFixed.
    const bool maxFixed = UsesMaxGradient(mode) && gradient.GetMaxGradient().GetMode() == kGradientModeFixed;
    const bool minFixed = mode == MinMaxGradient::ModeRandomBetweenTwoGradients && gradient.GetMinGradient().GetMode() == kGradientModeFixed;
    if (maxFixed)
        return minFixed ? &EvaluateMinMaxGradient4<true, true> : &EvaluateMinMaxGradient4<true, false>;
    return minFixed ? &EvaluateMinMaxGradient4<false, true> : &EvaluateMinMaxGradient4<false, false>;
}
