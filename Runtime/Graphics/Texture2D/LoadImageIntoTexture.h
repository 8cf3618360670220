#pragma once
// Filling a 2D texture from PNG or JPEG bytes (the shell turns system
// images into textures with it).
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

class ImageReference;
class Texture2D;

// JPEG (first byte 0xFF, as RGB24) or PNG (0x89, as ARGB32) bytes decoded
// into the texture, which is then applied (mips rebuilt, uploaded). Bytes
// that do not decode leave the texture an 8 x 8 placeholder (a red question
// mark) and still succeed; the call fails only when the texture cannot be
// re-initialised or ends in a format without a compressor here (DXT).
// compress asks for DXT5 where the device takes it.
bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool compress, bool markNonReadable);

// Re-initialises the texture for a decode of width x height in format
// (unless it already holds exactly that) and gives the image to decode
// into: with compress an RGBA32 image (with room for the mips when the
// texture has them) in temporary, else the texture's mip 0.
bool PrepareTextureForDecode(Texture2D& texture, int32_t format, int32_t width, int32_t height, bool compress, ImageReference& image,
    dynamic_array<uint8_t>& temporary);
