#pragma once
// The texels of the generated built-in textures, computed apart from the
// texture objects so each rule can be checked on its own. A value v in 0..1
// is stored as floor(v × 255 + 0.5) in an 8-bit channel and
// floor(v × 65535 + 0.5) in a 16-bit one.
#include <cstddef>
#include <cstdint>

// The random-rotation generator: a xorshift whose state the process keeps.
struct BuiltinRandomRotationState
{
    uint32_t x = 0;
    uint32_t y = 1;
    uint32_t z = 0x6C078966u;
    uint32_t w = 0x714ACB3Fu;
};

// Writes value as one texel of bytesPerTexel (1 or 2, native byte order).
void StoreBuiltinTexel(float value, int32_t bytesPerTexel, uint8_t* destination);

// count RGBA32 texels of (cos, -sin, sin) of a random angle mapped to 0..1,
// alpha = red; advances the state once per texel.
void FillRandomRotationTexels(BuiltinRandomRotationState& state, uint8_t* rgba, size_t count);
// 1 - min(u² + v², 1) over the texture, u and v from -1 to 1 at texel
// centres; one byte per texel.
void FillHaloTexels(uint8_t* texels, int32_t width, int32_t height);
// The light attenuation f(x / width) for every texel but the last, which
// is 0; bytesPerTexel 1 or 2.
// The attenuation of lights by distance over range t: an inverse-square
// look that fades linearly to 0 over the last 36 %. The forward lights and
// the attenuation texture share it.
float LightAttenuationCurve(float t);
void FillAttenuationTexels(uint8_t* texels, int32_t width, int32_t bytesPerTexel);
// The specular look-up table by N·H (x) and roughness (y), sRGB encoded,
// with the last column faded for low roughness; bytesPerTexel 1 or 2.
void FillNHxRoughnessTexels(uint8_t* texels, int32_t width, int32_t height, int32_t bytesPerTexel);
// Sixteen 4 × 4 layers of 0 and 255 (256 bytes), layer 0 empty and layer 15
// full.
enum { kDitherMaskLayerCount = 16, kDitherMaskBytes = 256 };
void FillDitherMaskTexels(uint8_t texels[kDitherMaskBytes]);
