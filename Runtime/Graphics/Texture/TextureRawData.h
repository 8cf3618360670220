#pragma once
// Direct access to the pixels a texture keeps in memory: the start of one
// element for texture copies, and a walk over every texel of the first
// image for the textures the engine generates.
#include <cstdint>

class Texture;
class Texture2D;

struct TextureRawData
{
    uint8_t* pixels;
    int32_t format;
};

// The 2D family (cube maps included): the storage is unshared first, then
// the start of image `element` and its format; arrays: the start of slice
// `element`; volumes: the start of their data. Other textures, a texture
// without pixels or an element out of range: null and -1.
TextureRawData GetTextureRawData(Texture* texture, int32_t element);

// Calls generator(texture, texel, x, y, width, height) for rows y = 0 …
// height - 1 and, in each, x = 0 … width - 1 over the device size, the texel
// address advancing by the format's bytes per pixel (the 16-bit variant by
// that rounded down to a multiple of 2). The storage is unshared first. A
// walk that would pass the first image's bytes is refused with an error.
typedef void (*TexelGenerator)(Texture2D& texture, uint8_t* texel, int32_t x, int32_t y, int32_t width, int32_t height);
typedef void (*TexelGenerator16)(Texture2D& texture, uint16_t* texel, int32_t x, int32_t y, int32_t width, int32_t height);
void FillTextureTexels(Texture2D& texture, TexelGenerator generator);
void FillTextureTexels(Texture2D& texture, TexelGenerator16 generator);
