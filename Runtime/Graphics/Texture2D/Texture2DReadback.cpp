// Copying the current render target into a 2D texture's memory copy (the
// game's screenshots) and encoding the texture as PNG, JPG or EXR.
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/Image/ImageEncoders.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"

namespace
{
// Formats not listed, compressed ones included, are refused. The renderer matters for Alpha8
// alone.
bool IsReadPixelsFormat(int32_t format, GfxRendererID renderer)
{
    switch (format)
    {
        case kTexFormatRGB24:
        case kTexFormatRGBA32:
        case kTexFormatARGB32:
        case kTexFormatARGBFloat:
        case kTexFormatRGBAHalf:
        case kTexFormatRGBAFloat: return true;
        case kTexFormatAlpha8: return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x || renderer == kGfxRendererMetal;
        default: return false;
    }
}
}

// Copies a rectangle of the current target into mip 0 of one image. The low byte of flags asks for
// a vertical flip, the high byte for new mips: 0x0101 does both. The checks run in a fixed order,
// and the first that fails decides the message.
void Texture2D::ReadPixels(int32_t image, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height, int32_t destinationX, int32_t destinationY,
    uint16_t flags)
{
    const int32_t instanceID = GetInstanceID();
    // Only the origin is tested; a rectangle reaching past the far edges is shortened later. On an
    // 8 wide texture, 7 passes and 8 is refused.
    if (destinationX < 0 || destinationY < 0 || destinationX >= GetDataWidth() || destinationY >= GetDataHeight())
    {
        ErrorString("Trying to read pixels out of bounds", instanceID);
        return;
    }
    if (width < 0 || height < 0)
    {
        ErrorString("Negative read pixels rectangle width|height", instanceID);
        return;
    }
    GfxDevice& device = GetGfxDevice();
    // Reports but does not return, so the read still takes place.
    if (!device.IsInsideFrame() && device.IsCurrentTargetBackBuffer())
        ErrorString("ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame.", instanceID);
    if (image < 0 || image >= m_ImageCount)
    {
        ErrorString(FormatString("ReadPixels called on undefined image %d (valid values are 0 - %d", image, m_ImageCount - 1).c_str(), instanceID);
        return;
    }
    if (!IsReadPixelsFormat(GetTextureFormat(), device.GetRenderer()))
    {
        ErrorString("Unsupported texture format for ReadPixels - needs to be RGBA32, ARGB32, RGB24, RGBAFloat or RGBAHalf", instanceID);
        return;
    }
    ImageReference reference;
    // The reference points into the texture's own memory, so what the device and the flip write
    // through it lands in the texture directly.
    if (!GetWriteImageReference(image, 0, reference) || reference.GetImageData() == nullptr)
    {
        ErrorString("Unable to retrieve image reference", instanceID);
        return;
    }
    if (sourceX < 0)
    {
        // The part left of the target is dropped: -10 with width 100 becomes 0 with width 90. The
        // destination is not moved to match.
        width += sourceX;
        sourceX = 0;
    }
    if (sourceY < 0)
    {
        height += sourceY;
        sourceY = 0;
    }
    // Must follow the source clipping. With source -10, width 100 and 95 columns of room, this
    // order keeps 90; the reverse would cut to 95 first and end at 85.
    width = std::min(width, GetDataWidth() - destinationX);
    height = std::min(height, GetDataHeight() - destinationY);
    // A rectangle that clipping emptied (a negative origin larger than the
    // size) reads nothing rather than reaching the device with a negative size.
    if (width <= 0 || height <= 0)
        return;
    device.ReadTargetIntoImage(RectInt{ sourceX, sourceY, width, height }, reference, destinationX, destinationY);
    // The clipped view limits the flip to the rows and columns just read. It precedes the mip
    // rebuild so that the smaller levels are made from the final picture.
    if ((flags & 0xFF) != 0)
        reference.ClipImage(destinationX, destinationY, width, height).FlipImageY();
    if ((flags & 0xFF00) != 0 && ((m_CreationFlags & kMipmapMask) != 0 || HasMipMap()))
        RebuildMipMap();
}

// Encodes mip 0 of image 0. The type selects PNG (0), JPG (1) or EXR (2), and flags is passed on
// as the JPG quality or the EXR options; PNG ignores it.
bool Texture2D::EncodeTo(dynamic_array<uint8_t>& out, int32_t type, int32_t flags)
{
    const int32_t instanceID = GetInstanceID();
    // Without texture data the format recorded in the texture is used, and -1 counts as ARGB32.
    int32_t format = m_TexData != nullptr ? m_TexData->GetFormat() : m_TextureFormat;
    if (format == -1)
        format = kTexFormatARGB32;
    if (IsCompressedTextureFormat(format))
    {
        ErrorString("Unsupported texture format - Texture2D::EncodeTo functions do not support compressed texture formats.", instanceID);
        return false;
    }
    ImageReference reference;
    if (!GetWriteImageReference(0, 0, reference) || reference.GetImageData() == nullptr)
    {
        ErrorString("Unable to retrieve image reference", instanceID);
        return false;
    }
    // Indexed by type, so the order must match the cases below.
    static const char* const kEncodingNames[3] = { "PNG", "JPG", "EXR" };
    bool encoded = false;
    switch (type)
    {
        case 0: encoded = EncodeImageToPNG(reference, out); break;
        case 1: encoded = EncodeImageToJPG(reference, out, flags); break;
        case 2:
            // The HDR formats (the compressed one was refused above).
            if (!IsHDRTextureFormat(format))
            {
                ErrorString("Unsupported texture format - Texture2D::EncodeToEXR needs an uncompressed HDR texture format.", instanceID);
                // Returns at once, so the general failure message below is not logged as well.
                return false;
            }
            encoded = EncodeImageToEXR(reference, out, uint32_t(flags));
            break;
        default: break;
    }
    if (!encoded)
    {
        // The range check keeps an unknown type from indexing the table; 3 is reported as "type
        // 3".
        const core::string name = type >= 0 && type < 3 ? core::string(kEncodingNames[type]) : FormatString("type %d", type);
        ErrorString(FormatString("Failed to encode to %s", name.c_str()).c_str());
    }
    return encoded;
}
