#pragma once
// Rows of 32-bit pixels whose conversion is one rotation of every word by a
// whole number of bytes (ARGB32 to RGBA32 and back). A texture of that
// format converts all its levels through here before the upload, so the row
// runs as wide vector byte shuffles where the CPU has them.
#include <cstddef>
#include <cstdint>

enum class PixelWordRotationPath
{
    kWidest,   // the widest the CPU offers
    kBaseline, // the instruction set every build target has
};

// dst[i] = rotl(src[i], rotationBits) for count little-endian words;
// rotationBits is 8, 16 or 24. dst may be src (a rotation in place);
// otherwise the rows may not overlap.
void RotatePixelWords(uint8_t* dst, const uint8_t* src, size_t count, uint32_t rotationBits, PixelWordRotationPath path = PixelWordRotationPath::kWidest);
