/*
 * Guards and routes the operations of a pixel view. Init decides whether the view has usable
 * pixels, and the methods here treat a null pointer as an empty image, so drawing does nothing.
 * The pixel work itself is passed to the blitter and resampling functions.
 */
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include <algorithm>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/GfxDevice/Image/ImageBlitter.h"
#include "Runtime/GfxDevice/Image/ImageResample.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

void ImageReference::Init(int32_t width, int32_t height, int32_t rowBytes, uint32_t format, void* pixels)
{
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = rowBytes;
    // The one place where size and format are validated; the other methods test just the pointer.
    const bool keepsPixels = pixels != nullptr && width > 0 && height > 0 && format > 0 && IsPixelBearingTextureFormat(int32_t(format));
    m_Image = keepsPixels ? static_cast<uint8_t*>(pixels) : nullptr;
}

ImageReference ImageReference::ClipImage(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    if (m_Image == nullptr)
        return ImageReference(0, 0, 0, m_Format, nullptr);
    const int32_t x0 = x < 0 ? 0 : std::min(x, m_Width);
    const int32_t y0 = std::clamp(y, 0, m_Height);
    // The size is measured from the clamped origin. In an image 10 wide, x = 8 with width 5 leaves
    // 2, and x = 12 leaves 0, for which Init drops the pointer.
    const int32_t clippedWidth = std::max(std::min(x0 + width, m_Width) - x0, 0);
    const int32_t clippedHeight = std::max(std::min(y0 + height, m_Height) - y0, 0);
    // The parent's row distance is kept, since the view shares its memory.
    return ImageReference(clippedWidth, clippedHeight, m_RowBytes, m_Format, GetRowPtr(y0) + int64_t(x0) * GetBytesFromTextureFormat(int32_t(m_Format)));
}

void ImageReference::BlitImage(const ImageReference& source, int32_t mode)
{
    if (m_Image == nullptr || source.m_Image == nullptr)
        return;
    const bool sameSize = source.m_Width == m_Width && source.m_Height == m_Height;
    // Bicubic is used for resizing; at equal sizes it becomes a plain copy.
    if (mode == kImageBlitBicubic && !sameSize)
        BlitImageBicubic(source, *this);
    else
        BlitImagePixels(source, *this, mode == kImageBlitBicubic ? int32_t(kImageBlitCopy) : mode);
}

void ImageReference::BlitImageAt(int32_t x, int32_t y, const ImageReference& source)
{
    if (m_Image == nullptr || source.m_Image == nullptr)
        return;
    BlitImagePixelsAt(source, *this, x, y);
}

void ImageReference::FlipImageY()
{
    if (m_Image != nullptr)
        FlipImagePixelsVertically(*this);
}

void ImageReference::ClearImage(const ColorRGBA32& color, uint32_t channelMask)
{
    if (m_Image == nullptr)
        return;
    const uint8_t bytes[4] = { color.r, color.g, color.b, color.a };
    ClearImagePixels(*this, bytes, channelMask);
}
