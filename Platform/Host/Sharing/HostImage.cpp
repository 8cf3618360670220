/*
 * Reads an image's size from the header of its PNG data and keeps the encoded bytes unchanged
 * beside it.
 */
#include "Platform/Host/Sharing/HostImage.h"
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"

// Each byte is widened before its shift, since a plain int could not hold a high byte of 0x80 or
// more moved up by 24. The bytes 0, 0, 1, 44 give 256 + 44 = 300.
static uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    return ((uint32_t)bytes[0] << 24) | ((uint32_t)bytes[1] << 16) | ((uint32_t)bytes[2] << 8) | bytes[3];
}

std::shared_ptr<HostImage> HostImage::FromPNGData(const void* data, size_t size)
{
    static const uint8_t kSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    // Signature, then the header chunk: length, "IHDR", width, height.
    const size_t kHeaderEnd = 8 + 4 + 4 + 8;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // The size test comes before both comparisons and the reads below, which need the first 24
    // bytes.
    if (bytes == nullptr || size < kHeaderEnd || memcmp(bytes, kSignature, 8) != 0 || memcmp(bytes + 12, "IHDR", 4) != 0)
    {
        ErrorString("Image from PNG data: the data is not a PNG image");
        return nullptr;
    }
    auto image = std::make_shared<HostImage>();
    // The width follows the signature (8), the chunk length (4) and the chunk name (4), hence
    // offset 16; the height is the next four bytes.
    image->width = ReadBigEndian32(bytes + 16);
    image->height = ReadBigEndian32(bytes + 20);
    if (image->width == 0 || image->height == 0)
    {
        ErrorString("Image from PNG data: the image header gives no size");
        return nullptr;
    }
    image->png.assign(bytes, bytes + size);
    return image;
}
