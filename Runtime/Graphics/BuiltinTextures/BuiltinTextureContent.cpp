/*
 * Computes the texels of the generated textures straight into buffers the caller provides. The
 * fill functions work out a value per texel and mostly pass it to StoreBuiltinTexel, which clamps
 * and rounds it; the dither mask writes its bytes directly. Only the random rotation carries state
 * from one call to the next, and the caller owns that state.
 */
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextureContent.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
const float kBuiltinTwoPi = 6.2831855f;

float BuiltinLinearToSRGB(float value)
{
    if (value <= 0.0031308f)
        return 12.92f * value;
    if (value < 1.0f)
        return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
    return 1.0f;
}
}

void StoreBuiltinTexel(float value, int32_t bytesPerTexel, uint8_t* destination)
{
    value = std::clamp(value, 0.0f, 1.0f);
    if (bytesPerTexel == 2)
    {
        const uint16_t stored = static_cast<uint16_t>(std::floor(value * 65535.0f + 0.5f));
        // The copy works for a destination that is not aligned to two bytes.
        memcpy(destination, &stored, sizeof(stored));
        return;
    }
    *destination = static_cast<uint8_t>(std::floor(value * 255.0f + 0.5f));
}

void FillRandomRotationTexels(BuiltinRandomRotationState& state, uint8_t* rgba, size_t count)
{
    for (size_t texel = 0; texel < count; ++texel)
    {
        const uint32_t t = state.x ^ (state.x << 11);
        state.x = state.y;
        state.y = state.z;
        state.z = state.w;
        state.w = state.w ^ (state.w >> 19) ^ t ^ (t >> 8);
        // The low 23 bits times about 2^-23 give a fraction from 0 to just under 1, which is then
        // scaled to a full turn.
        const float angle = float(state.w & 0x7FFFFFu) * 1.192093e-7f * kBuiltinTwoPi;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        uint8_t* out = rgba + texel * 4;
        StoreBuiltinTexel(c * 0.5f + 0.5f, 1, out + 0);
        StoreBuiltinTexel(0.5f - s * 0.5f, 1, out + 1);
        StoreBuiltinTexel(s * 0.5f + 0.5f, 1, out + 2);
        out[3] = out[0];
    }
}

void FillHaloTexels(uint8_t* texels, int32_t width, int32_t height)
{
    const int32_t halfWidth = width / 2;
    const int32_t halfHeight = height / 2;
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            // The half texel makes the texture symmetric: at width 64, columns 0 and 63 give
            // -0.984 and 0.984. The halves are divisors, so both sizes must be at least 2.
            const float u = (float(x - halfWidth) + 0.5f) / float(halfWidth);
            const float v = (float(y - halfHeight) + 0.5f) / float(halfHeight);
            StoreBuiltinTexel(1.0f - std::min(u * u + v * v, 1.0f), 1, texels + size_t(y) * size_t(width) + size_t(x));
        }
    }
}

float LightAttenuationCurve(float t)
{
    const float fadeStart = 0.64000005f;
    if (t > 1.0f)
        return 0.0f;
    const float value = 1.0f / (1.0f + 25.0f * t);
    if (t < fadeStart)
        return value;
    // The factor is 1 at fadeStart, so the curve has no step there, and 0 at t = 1. At t = 0.82 it
    // is 0.5.
    return value * ((t - fadeStart) / -0.35999995f + 1.0f);
}

void FillAttenuationTexels(uint8_t* texels, int32_t width, int32_t bytesPerTexel)
{
    for (int32_t x = 0; x < width; ++x)
    {
        // At width 1024 the curve would still leave about 7 of 65535 in the last texel, so that
        // one is set to 0.
        const float value = x < width - 1 ? LightAttenuationCurve(float(x) / float(width)) : 0.0f;
        StoreBuiltinTexel(value, bytesPerTexel, texels + size_t(x) * size_t(bytesPerTexel));
    }
}

void FillNHxRoughnessTexels(uint8_t* texels, int32_t width, int32_t height, int32_t bytesPerTexel)
{
    for (int32_t y = 0; y < height; ++y)
    {
        const float roughness = float(y) / (float(height) - 0.5f);
        // The logarithm's argument stays between 0.03 and 0.998, so p is negative and never 0, and
        // the division below holds. The power runs from about 3 million at roughness 0 to about
        // 1.1 in the last of 64 rows.
        const float p = std::log2((1.0f - roughness) * 0.968f + 0.03f);
        const float ratio = 10.0f / p;
        const float power = ratio * ratio * 0.25f;
        for (int32_t x = 0; x < width; ++x)
        {
            // The fourth root gives more columns to values near 1: the middle column already
            // stands for about 0.84.
            const float nh = std::pow(float(x) / float(width - 1), 0.25f);
            float value = std::pow(nh, power) * ((power + 2.0f) / kBuiltinTwoPi) / 445.72195f;
            value = BuiltinLinearToSRGB(std::clamp(value, 0.0f, 1.0f));
            // With 64 rows this touches rows 0 to 3; row 0 becomes 0 and row 1 keeps about 0.31 of
            // its value.
            if (x == width - 1 && roughness <= 0.05f)
                value *= roughness / 0.05f;
            StoreBuiltinTexel(value, bytesPerTexel, texels + (size_t(y) * size_t(width) + size_t(x)) * size_t(bytesPerTexel));
        }
    }
}

void FillDitherMaskTexels(uint8_t texels[kDitherMaskBytes])
{
    static const uint8_t kPattern[16] = { 0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5 };
    const int32_t layerBytes = 16;
    for (int32_t i = 0; i < kDitherMaskLayerCount / 2; ++i)
    {
        uint8_t* low = texels + i * layerBytes;
        uint8_t* high = texels + (kDitherMaskLayerCount - 1 - i) * layerBytes;
        for (int32_t j = 0; j < layerBytes; ++j)
        {
            // Layers i and 15 - i are complements. For i = 3 the cells below 3 are lit in layer 3,
            // and all the others in layer 12.
            low[j] = kPattern[j] < i ? 255 : 0;
            high[j] = kPattern[j] >= i ? 255 : 0;
        }
    }
}
