#pragma once
// Encoders of image references to PNG, JPEG and OpenEXR bytes, appended to
// a byte array. Each answers true when bytes were produced; a library error
// answers false. Memory rows are bottom row first, so the last memory row
// becomes the file's first.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"

class Image;
class ImageReference;

// RGBA (formats with alpha) or RGB, 8 bits, zlib level 1.
bool EncodeImageToPNG(const ImageReference& image, dynamic_array<uint8_t>& out);
// RGB at the quality given (0-100).
bool EncodeImageToJPG(const ImageReference& image, dynamic_array<uint8_t>& out, int32_t quality);
// Flag bits of EncodeImageToEXR.
enum ExrEncodeFlags : uint32_t
{
    kExrEncodeFloat = 1 << 0,
    kExrEncodeZip = 1 << 1,
    kExrEncodeRle = 1 << 2,
    kExrEncodePiz = 1 << 3
};
// Channels A (with alpha), B, G, R: 32-bit floats with kExrEncodeFloat, else
// halves; the lowest compression bit set decides, none is no compression.
bool EncodeImageToEXR(const ImageReference& image, dynamic_array<uint8_t>& out, uint32_t flags);
// The PNG bytes written to a file (made absolute through the file system).
bool EncodeImageToPNGFile(const ImageReference& image, const core::string& path);

// userData is a dynamic_array<uint8_t>; grows it to max(needed, 1.5 ×
// capacity). False when the memory cannot be had.
bool AppendBytesCallback(void* userData, const void* data, size_t size);

// For the encoders: the image itself when it is in the format, else its
// copy converted into `converted`.
const ImageReference& ImageInEncoderFormat(const ImageReference& image, int32_t format, Image& converted);
