// Reading and writing the memory copy of a 2D texture's pixels: single
// pixels, bilinear samples, rectangles and whole mips.
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/Image/Image.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/PixelAccess.h"
#include "Runtime/GfxDevice/Image/TextureDecompression.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"

namespace
{
// Gives scripts access to the pixels in the memory copy; nothing here uploads, so a change reaches
// the device only with a later Apply. Most operations first ask ValidateScriptAccess whether there
// is a storage to use, then check image and mip, and then pass a raw pointer or an image view to
// the image functions. Writers make the storage private before they take that pointer, while
// readers use it shared. Whole-mip reads can also decode compressed formats, which the
// single-pixel write refuses.
const char* const kNoImageReferenceMessage = "Unable to retrieve image reference";

// The first byte of (image, mip) in a storage, or null.
uint8_t* Texture2DMipData(const SharedTextureData& data, int32_t image, int32_t mip)
{
    // The null is passed on before the offset is added, so callers can test the result. The mip is
    // not checked here; both callers compare it with the stored level count first.
    uint8_t* imageData = data.GetImageData(image);
    if (imageData == nullptr)
        return nullptr;
    return imageData + CalculateMipMapsSize(data.GetWidth(), data.GetHeight(), data.GetFormat(), mip);
}
}

bool Texture2D::ValidateScriptAccess(int32_t) const
{
    core::string message;
    // Access depends on the storage and not on m_IsReadable, so a texture already marked
    // unreadable can still be read until its memory copy is dropped. The flag only selects which
    // message explains a missing storage.
    if (m_TexData != nullptr)
    {
        if (m_TexData->GetWidth() != 0 && m_TexData->GetHeight() != 0)
            return true;
        message = FormatString("Texture '%s' is degenerate (dimensions %dx%d)", GetName(), m_TexData->GetWidth(), m_TexData->GetHeight());
    }
    else if (m_IsReadable)
    {
        message = FormatString("Texture '%s' has no data", GetName());
    }
    else
    {
        message = FormatString("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can make the texture readable in "
                               "the Texture Import Settings.",
            GetName());
    }
    LogMessageOnce(message, kLogModeError, GetInstanceID());
    return false;
}

void Texture2D::SetPixel(int32_t image, int32_t x, int32_t y, const ColorRGBAf& color)
{
    if (!ValidateScriptAccess())
        return;
    if (image < 0 || image >= m_ImageCount)
    {
        ErrorString(FormatString("SetPixel called on an undefined image (valid values are 0 - %d", m_ImageCount - 1).c_str(), GetInstanceID());
        return;
    }
    ImageReference reference;
    // A view can be refused because the format is compressed or because there are no pixels; the
    // error at the end tells the two apart by the format.
    if (GetWriteImageReference(image, 0, reference) && reference.GetImageData() != nullptr)
    {
        SetImagePixel(reference, x, y, GetWrapMode() != 0, color);
        return;
    }
    ErrorString(IsCompressedTextureFormat(GetTextureFormat()) ? kPixelWriteFormatMessage : kNoImageReferenceMessage, GetInstanceID());
}

ColorRGBAf Texture2D::GetPixelBilinear(int32_t image, float u, float v) const
{
    // White is also a valid sample, so a caller cannot recognise a failure from the returned
    // colour alone.
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    if (!ValidateScriptAccess())
        return white;
    if (image < 0 || image >= m_ImageCount)
    {
        ErrorString(FormatString("GetPixelBilinear called on an undefined image (valid values are 0 - %d", m_ImageCount - 1).c_str(), GetInstanceID());
        return white;
    }
    // Reading needs no private copy, so the storage stays shared.
    const uint8_t* data = m_TexData->GetImageData(image);
    if (data == nullptr)
        return white;
    return GetImagePixelBilinear(data, m_TexData->GetWidth(), m_TexData->GetHeight(), m_TexData->GetFormat(), GetWrapMode() != 0, u, v);
}

namespace
{
// The checks the rectangle operations share; the mip's data or null.
uint8_t* Texture2DRectangleMip(const Texture2D& texture, int32_t mip, int32_t image, const char* operation)
{
    // This check must come first: it guarantees the storage that is dereferenced right after it.
    if (!texture.ValidateScriptAccess())
        return nullptr;
    const SharedTextureData& data = *texture.GetSharedTextureData();
    // The limit is the number of levels in the memory copy, since the pointer returned below goes
    // into that copy.
    if (mip < 0 || mip >= data.GetMipCount())
    {
        ErrorString("Invalid mip level", texture.GetInstanceID());
        return nullptr;
    }
    if (image < 0 || image >= texture.GetImageCount())
    {
        ErrorString(FormatString("%s called on an undefined image (valid values are 0 - %d", operation, texture.GetImageCount() - 1).c_str(),
            texture.GetInstanceID());
        return nullptr;
    }
    return Texture2DMipData(data, image, mip);
}
}

void Texture2D::SetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorCount, const ColorRGBAf* colors, int32_t mip, int32_t image)
{
    // An empty rectangle returns before any check, so it neither logs an error nor copies a shared
    // storage.
    if (width == 0 || height == 0)
        return;
    // The helper below returns a raw pointer into the storage, so unsharing has to come first;
    // otherwise the colours would land in pixels another holder uses. A missing storage is
    // tolerated here and reported by the helper.
    UnshareTextureData();
    uint8_t* data = Texture2DRectangleMip(*this, mip, image, "SetPixels");
    if (data == nullptr)
        return;
    // The bounds passed on are those of the mip and not of the texture: mip 1 of a 64 × 32 texture
    // is 32 × 16.
    SetImagePixels(data, m_TexData->GetMipWidth(mip), m_TexData->GetMipHeight(mip), m_TexData->GetFormat(), x, y, width, height, colorCount, colors);
}

bool Texture2D::GetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mip, ColorRGBAf* out, int32_t image) const
{
    // An empty rectangle counts as success even on an unreadable texture, and out is not touched.
    if (width == 0 || height == 0)
        return true;
    const uint8_t* data = Texture2DRectangleMip(*this, mip, image, "GetPixels");
    if (data == nullptr)
        return false;
    return GetImagePixels(data, m_TexData->GetMipWidth(mip), m_TexData->GetMipHeight(mip), m_TexData->GetFormat(), x, y, width, height, out);
}

bool Texture2D::GetPixels32Block(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mip, ColorRGBA32* out, int32_t image) const
{
    if (width == 0 || height == 0)
        return true;
    const uint8_t* data = Texture2DRectangleMip(*this, mip, image, "GetPixels");
    if (data == nullptr)
        return false;
    return GetImagePixels32(data, m_TexData->GetMipWidth(mip), m_TexData->GetMipHeight(mip), m_TexData->GetFormat(), x, y, width, height, out);
}

bool Texture2D::GetPixels32(int32_t mip, ColorRGBA32* out, int32_t capacity) const
{
    if (m_TexData == nullptr)
        return false;
    const int32_t format = m_TexData->GetFormat();
    if (m_TexData->GetWidth() == 0 || m_TexData->GetHeight() == 0)
    {
        ErrorString(FormatString("GetPixels32 called on a degenerate image (dimensions %dx%d)", m_TexData->GetWidth(), m_TexData->GetHeight()).c_str());
        return false;
    }
    auto capacityHolds = [capacity](int32_t w, int32_t h) {
        if (int64_t(capacity) >= int64_t(w) * h)
            return true;
        ErrorString(FormatString("GetPixels32 failed: insufficent pixel buffer size (%d), must be at least %d x %d", capacity, w, h).c_str());
        return false;
    };
    // Formats that offer a direct view are converted by a blit straight into the caller's buffer.
    // Compressed formats offer none and go on to the decoder below.
    const ImageReference source = m_TexData->GetImageReference(0, mip);
    if (source.GetImageData() != nullptr)
    {
        const int32_t w = source.GetWidth(), h = source.GetHeight();
        if (!capacityHolds(w, h))
            return false;
        ImageReference target(w, h, w * 4, kTexFormatRGBA32, out);
        target.BlitImage(source, kImageBlitCopy);
        return true;
    }
    if (!IsCompressedTextureFormat(format))
        return false;
    // Texture2DMipData adds the mip's offset unchecked, so the range has to be tested here.
    if (mip < 0 || mip >= m_TexData->GetMipCount())
        return false;
    const uint8_t* data = Texture2DMipData(*m_TexData, 0, mip);
    if (data == nullptr)
        return false;
    const int32_t m = GetTextureFormatMinDecompressSize(format);
    // Small levels are raised to the smallest size the decoder can produce. With a minimum of 4,
    // mip 5 of a 64 × 32 texture would be 2 × 1 but is returned as 4 × 4, so the caller needs room
    // for 16 colours.
    const int32_t w = std::max(m_TexData->GetWidth() >> mip, m), h = std::max(m_TexData->GetHeight() >> mip, m);
    if (!capacityHolds(w, h))
        return false;
    bool decoded;
    // When both sides are multiples of the minimum size, the decoder can write directly into the
    // caller's buffer.
    if (w % m == 0 && h % m == 0)
    {
        decoded = DecompressNativeTextureFormat(format, kTexFormatRGBA32, w, h, data, w, h, reinterpret_cast<uint8_t*>(out));
    }
    else
    {
        // Sides are rounded up to whole blocks: with m = 4, a width of 10 becomes (10 + 3) / 4 * 4
        // = 12. The level is decoded at that size into a temporary image, and only the 10 wanted
        // columns are copied out, so out never receives more than w * h colours.
        const int32_t paddedWidth = (w + m - 1) / m * m, paddedHeight = (h + m - 1) / m * m;
        Image decompressed(paddedWidth, paddedHeight, kTexFormatRGBA32);
        decoded = DecompressNativeTextureFormat(format, kTexFormatRGBA32, paddedWidth, paddedHeight, data, paddedWidth, paddedHeight,
            decompressed.GetImageData());
        if (decoded)
            ImageReference(w, h, w * 4, kTexFormatRGBA32, out).BlitImage(decompressed.ClipImage(0, 0, w, h), kImageBlitCopy);
    }
    // A format without a software decoder leaves the output as it was: a
    // failure, not a success.
    if (!decoded)
        ErrorString(FormatString("GetPixels32 failed: texture format %d cannot be decompressed", format).c_str(), GetInstanceID());
    return decoded;
}

void Texture2D::SetPixels32(int32_t mip, const ColorRGBA32* colors, int32_t count)
{
    ImageReference target;
    // The view is needed to learn the size, and taking it unshares the storage. A wrong count
    // therefore leaves the pixels unchanged but may already have made a private copy.
    if (!GetWriteImageReference(0, mip, target) || target.GetImageData() == nullptr)
        return;
    const int32_t w = target.GetWidth(), h = target.GetHeight();
    if (int64_t(count) != int64_t(w) * h)
        return;
    // The const is cast away only to wrap the colours in an ImageReference; they are the source of
    // the blit. The blit also converts from RGBA32 to the texture's own format.
    target.BlitImage(ImageReference(w, h, w * 4, kTexFormatRGBA32, const_cast<ColorRGBA32*>(colors)), kImageBlitCopy);
}
