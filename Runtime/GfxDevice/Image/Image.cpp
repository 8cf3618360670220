/*
 * Manages the pixel storage behind an image that owns its memory. Init and Reallocate size a block
 * through AllocatePixels and hand it to the base reference, while SetImage and ReformatImage then
 * fill the new storage by a blit. The owned block is held in m_Image, so each path must release or
 * reuse the old pointer before a new one is put there.
 */
#include "Runtime/GfxDevice/Image/Image.h"
#include <cstring>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
uint8_t* AllocatePixels(int32_t width, int32_t height, uint32_t format, int32_t rowBytes)
{
    if (width <= 0 || height <= 0 || format == 0 || !IsPixelBearingTextureFormat(int32_t(format)))
        return nullptr;
    const size_t bytes = size_t(height) * size_t(rowBytes);
    uint8_t* pixels = static_cast<uint8_t*>(MallocWithLabel(bytes + size_t(GetMaxBytesPerPixel()), 16, kMemNewDelete));
    // Only the tail is cleared; the pixels themselves are left uninitialised until something is
    // drawn or copied into them.
    memset(pixels + bytes, 0, size_t(GetMaxBytesPerPixel()));
    return pixels;
}

int32_t RowBytesOf(int32_t width, uint32_t format)
{
    return GetRowBytesFromWidthAndFormat(width, int32_t(format));
}

// The product is taken in 64 bits, so large images do not overflow the comparison in Reallocate. A
// 4 × 4 image of 4-byte pixels measures 4 × 16 + 4 = 68.
int64_t SizeMeasure(int32_t height, int32_t rowBytes, uint32_t format)
{
    return int64_t(height) * rowBytes + GetBytesFromTextureFormat(int32_t(format));
}
}

Image::~Image()
{
    Free();
}

void Image::Free()
{
    if (m_Image != nullptr)
        FreeWithLabel(m_Image, kMemNewDelete);
    m_Image = nullptr;
}

void Image::Init(int32_t width, int32_t height, uint32_t format)
{
    Free();
    const int32_t rowBytes = RowBytesOf(width, format);
    ImageReference::Init(width, height, rowBytes, format, AllocatePixels(width, height, format, rowBytes));
}

void Image::Reallocate(int32_t width, int32_t height, uint32_t format, bool exactSize)
{
    const int64_t oldMeasure = SizeMeasure(m_Height, m_RowBytes, m_Format);
    uint8_t* storage = m_Image;
    const int32_t rowBytes = RowBytesOf(width, format);
    const int64_t newMeasure = SizeMeasure(height, rowBytes, format);
    // The old measure has to be taken before the base is re-initialised, since that replaces the
    // size and format it is computed from.
    const bool keep = exactSize ? oldMeasure == newMeasure : oldMeasure >= newMeasure;
    if (!keep || storage == nullptr)
    {
        Free();
        storage = AllocatePixels(width, height, format, rowBytes);
    }
    m_Image = nullptr;
    ImageReference::Init(width, height, rowBytes, format, storage);
    // A kept block that the new format cannot use is still owned.
    if (m_Image == nullptr && storage != nullptr)
        FreeWithLabel(storage, kMemNewDelete);
}

void Image::SetImage(const ImageReference& source, bool exactSize)
{
    if (&source == this)
        return;
    Reallocate(source.GetWidth(), source.GetHeight(), source.GetFormat(), exactSize);
    BlitImage(source, kImageBlitCopy);
}

void Image::ReformatImage(int32_t width, int32_t height, uint32_t format, int32_t mode)
{
    if (width == m_Width && height == m_Height && format == m_Format)
        return;
    const int32_t rowBytes = RowBytesOf(width, format);
    // The blit reads this image's old pixels, so the new block is filled first, then the old one
    // is freed, and only then is the new block adopted.
    ImageReference converted(width, height, rowBytes, format, AllocatePixels(width, height, format, rowBytes));
    converted.BlitImage(*this, mode);
    Free();
    ImageReference::Init(width, height, rowBytes, format, converted.GetImageData());
}
