/*
 * Turns encoded image bytes into texture pixels. LoadImageIntoTexture picks a decoder from the
 * first byte, and DecodeIntoTexture checks the header before PrepareTextureForDecode sizes the
 * texture and hands back the memory to decode into. That memory is either the texture's own mip 0
 * or a buffer owned by the caller, which therefore has to outlive the decode. When no decode
 * succeeds, FillPlaceholderImage re-initialises the texture, and both outcomes then go through the
 * same format check before the upload.
 */
#include "Runtime/Graphics/Texture2D/LoadImageIntoTexture.h"
#include <cstring>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Image/ImageDecoder.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"

namespace
{
constexpr int32_t kPlaceholderSize = 8;

// A red question mark on white, rows bottom first (so it stands upright).
const char* const kPlaceholderRows[kPlaceholderSize] = {
    "...RR...",
    "...RR...",
    "........",
    "...RR...",
    "....RR..",
    ".RR..RR.",
    ".RR..RR.",
    "..RRRR..",
};

bool FillPlaceholderImage(Texture2D& texture)
{
    if (!texture.InitTexture(kPlaceholderSize, kPlaceholderSize, kTexFormatRGB24, 0, 1, -1, nullptr))
        return false;
    texture.UnshareTextureData();
    SharedTextureData* data = texture.GetSharedTextureData();
    uint8_t* pixels = data != nullptr ? data->GetImageData(0) : nullptr;
    // RGB24 takes 8 * 8 * 3 = 192 bytes here, and the loop below walks them with no gap between
    // rows.
    if (pixels == nullptr || data->GetImageSize() < kPlaceholderSize * kPlaceholderSize * 3)
        return false;
    for (int32_t row = 0; row < kPlaceholderSize; ++row)
    {
        for (int32_t column = 0; column < kPlaceholderSize; ++column, pixels += 3)
        {
            const bool red = kPlaceholderRows[row][column] == 'R';
            pixels[0] = 255;
            pixels[1] = red ? 0 : 255;
            pixels[2] = red ? 0 : 255;
        }
    }
    return true;
}

bool DecodeIntoTexture(ImageDecoder& decoder, Texture2D& texture, const uint8_t* data, size_t size, int32_t format, bool compress)
{
    decoder.SetMemorySource(data, size);
    if (!decoder.ReadHeader())
        return false;
    // Both sizes are cast to int32_t further down, so larger values are refused while they are
    // still unsigned.
    const uint32_t width = decoder.GetWidth(), height = decoder.GetHeight();
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
        return false;
    // A header alone must not buy the storage of the image it claims.
    if (decoder.GetLeastEncodedBytes() > size)
        return false;
    ImageReference image;
    dynamic_array<uint8_t> temporary(kMemTempAlloc);
    if (!PrepareTextureForDecode(texture, format, int32_t(width), int32_t(height), compress, image, temporary))
        return false;
    decoder.Decode(image.GetImageData(), image.GetRowBytes(), true, int32_t(image.GetFormat()));
    // By now the texture may already be re-initialised or partly written; the caller's placeholder
    // replaces whatever is left.
    if (decoder.HasFailed())
    {
        temporary.clear_dealloc();
        return false;
    }
    return true;
}
}

bool PrepareTextureForDecode(Texture2D& texture, int32_t format, int32_t width, int32_t height, bool compress, ImageReference& image,
    dynamic_array<uint8_t>& temporary)
{
    const bool mipmaps = (texture.GetCreationFlags() & Texture2D::kMipmapMask) != 0 || texture.HasMipMap();
    const SharedTextureData* data = texture.GetSharedTextureData();
    // A 64 x 64 RGB24 texture with pixels is reused for a JPEG of that size, while a PNG asks for
    // ARGB32 and so goes through InitTexture.
    const bool holdsExactly = data != nullptr && data->HasPixels() && data->GetWidth() == width && data->GetHeight() == height &&
        data->GetFormat() == format;
    if (!holdsExactly &&
        !texture.InitTexture(width, height, format, (mipmaps ? Texture2D::kMipmapMask : 0) | Texture2D::kDontFillPixels, 1, -1, nullptr))
        return false;
    if (!compress)
        return texture.GetWriteImageReference(0, 0, image) && image.GetImageData() != nullptr;
    if (width <= 0 || height <= 0)
        return false;
    // For 4 x 4 this is 64 + 16 + 4 = 84 bytes with mips and 64 without; image describes only the
    // first level.
    const size_t size = mipmaps ? CalculateMipMapsSize(width, height, kTexFormatRGBA32, CalculateMipMapCount3D(width, height, 1))
                                : size_t(width) * 4 * size_t(height);
    temporary.resize_uninitialized(size);
    if (temporary.size() != size)
        return false;
    image = ImageReference(width, height, width * 4, kTexFormatRGBA32, size != 0 ? temporary.data() : nullptr);
    return true;
}

bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool compress, bool markNonReadable)
{
    // The decode can write straight into the existing pixels when size and format match, so other
    // holders must be detached first.
    texture.UnshareTextureData();
    compress = compress && GetGraphicsCaps().supportsTextureFormat[kTexFormatDXT5] != 0;
    bool loaded = false;
    if (data != nullptr && size != 0)
    {
        if (data[0] == 0xFF)
        {
            JpegDecoder decoder;
            loaded = DecodeIntoTexture(decoder, texture, data, size, compress ? kTexFormatDXT5 : kTexFormatRGB24, compress);
        }
        else if (data[0] == 0x89)
        {
            PngDecoder decoder;
            loaded = DecodeIntoTexture(decoder, texture, data, size, compress ? kTexFormatDXT5 : kTexFormatARGB32, compress);
        }
    }
    // Null, empty, unrecognised and undecodable input all arrive here with loaded still false.
    if (!loaded && !FillPlaceholderImage(texture))
        return false;
    // No compressor for the DXT formats exists here.
    const int32_t format = texture.GetTextureFormat();
    if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
        return false;
    if (markNonReadable)
        texture.MarkNoLongerReadable();
    texture.UpdateImageData();
    return true;
}
