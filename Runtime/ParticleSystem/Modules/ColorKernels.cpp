#include "Runtime/ParticleSystem/Modules/ColorKernels.h"

#include <emmintrin.h>

#include <algorithm>

namespace
{
    const ColorRGBA32 kUntintedColor(255, 255, 255, 255);

    // The lerp weight of a lane between two samples: 0..255, 0 when the
    // product is not a number (a zero-length step meeting an infinite
    // reciprocal).
    int32_t StepWeight(float t, float start, float reciprocal)
    {
        const float w = std::clamp(t - start, 0.0f, 1.0f) * reciprocal * 255.0f;
        return w >= 0.0f ? int32_t(std::min(w, 255.0f)) : 0;
    }

    // The first sample index from `from` that some lane still needs.
    int32_t FirstNeededSample(const OptimizedGradient& table, const float t[4], int32_t from)
    {
        int32_t j = from;
        while (j < table.keyCount && !(t[0] <= table.times[j] || t[1] <= table.times[j] || t[2] <= table.times[j] || t[3] <= table.times[j]))
            ++j;
        return j;
    }

    // The first sample from start whose time is past t, else the last.
    int32_t SettledSample(const OptimizedGradient& table, float t, int32_t start)
    {
        int32_t j = start;
        while (j < table.keyCount - 1 && !(table.times[j] > t))
            ++j;
        return j;
    }

    uint8_t MultiplyTruncated(uint8_t c, uint8_t g)
    {
        return uint8_t((uint32_t(c) * (uint32_t(g) + 1u)) >> 8);
    }
}

// Both lookups scan the samples from the first that some lane needs; a lane
// settles at the first sample after its time, or at the last one. When no
// lane needs any sample, every lane is white.
void LookupBakedGradientBlend4(const OptimizedGradient& table, const float t[4], ColorRGBA32 out[4])
{
    const int32_t start = FirstNeededSample(table, t, 1);
    if (start >= table.keyCount)
    {
        std::fill_n(out, 4, kUntintedColor);
        return;
    }
    // A lane on a sample time equal to its own goes on to the next step,
    // whose weight is 0: exactly that sample's colour.
    ColorRGBA32 from[4], to[4];
    int32_t weights[4];
    for (int k = 0; k < 4; ++k)
    {
        const int32_t j = SettledSample(table, t[k], start);
        from[k] = table.colors[j - 1];
        to[k] = table.colors[j];
        weights[k] = StepWeight(t[k], table.times[j - 1], table.invDeltaTimes[j]);
    }
    LerpColor32x4(from, to, weights, out);
}

void LookupBakedGradientFixed4(const OptimizedGradient& table, const float t[4], ColorRGBA32 out[4])
{
    const int32_t start = FirstNeededSample(table, t, 0);
    for (int k = 0; k < 4; ++k)
        out[k] = start < table.keyCount ? table.colors[SettledSample(table, t[k], start)] : kUntintedColor;
}

template<bool MaxFixed, bool MinFixed>
void LookupTwoBakedGradients4(const OptimizedGradient tables[2], const float t[4], const float r[4], ColorRGBA32 out[4])
{
    ColorRGBA32 low[4], high[4];
    if constexpr (MinFixed)
        LookupBakedGradientFixed4(tables[1], t, low);
    else
        LookupBakedGradientBlend4(tables[1], t, low);
    if constexpr (MaxFixed)
        LookupBakedGradientFixed4(tables[0], t, high);
    else
        LookupBakedGradientBlend4(tables[0], t, high);
    int32_t weights[4];
    LerpWeights(r, weights);
    LerpColor32x4(low, high, weights, out);
}

template void LookupTwoBakedGradients4<false, false>(const OptimizedGradient[2], const float[4], const float[4], ColorRGBA32[4]);
template void LookupTwoBakedGradients4<true, false>(const OptimizedGradient[2], const float[4], const float[4], ColorRGBA32[4]);
template void LookupTwoBakedGradients4<false, true>(const OptimizedGradient[2], const float[4], const float[4], ColorRGBA32[4]);
template void LookupTwoBakedGradients4<true, true>(const OptimizedGradient[2], const float[4], const float[4], ColorRGBA32[4]);

void MultiplyColors4(ColorRGBA32 colors[4], const ColorRGBA32 factors[4])
{
    // p = c × g + 128 never passes 65153 and p + (p >> 8) never 65407:
    // unsigned 16-bit lanes hold both.
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colors));
    const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(factors));
    const auto multiply = [&](__m128i a, __m128i b) {
        const __m128i p = _mm_add_epi16(_mm_mullo_epi16(a, b), half);
        return _mm_srli_epi16(_mm_add_epi16(p, _mm_srli_epi16(p, 8)), 8);
    };
    const __m128i low = multiply(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(g, zero));
    const __m128i high = multiply(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(g, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(colors), _mm_packus_epi16(low, high));
}

ColorRGBA32 MultiplyColorTruncated(ColorRGBA32 color, ColorRGBA32 factor)
{
    return ColorRGBA32(MultiplyTruncated(color.r, factor.r), MultiplyTruncated(color.g, factor.g), MultiplyTruncated(color.b, factor.b),
        MultiplyTruncated(color.a, factor.a));
}

ColorRGBA32 TintColorByGradient(const MinMaxGradient& gradient, float t, float r, ColorRGBA32& color)
{
    const float times[4] = { t, t, t, t };
    const float randoms[4] = { r, r, r, r };
    ColorRGBA32 g[4];
    SelectMinMaxGradient4(gradient)(gradient, times, randoms, g);
    color = MultiplyColorTruncated(color, g[0]);
    return g[0];
}
