/*
 * Sends compressed pixels to the PVRTC, ETC or ASTC decoder for their format and returns false for
 * a format none of them takes. The PVRTC and ASTC decoders' own results are passed on, while the
 * ETC cases check the data size first and then report success. No source length is passed in, so
 * the caller must supply all the data the format and size call for.
 */
#include "Runtime/GfxDevice/Image/TextureDecompression.h"
#include "Runtime/GfxDevice/Image/ASTCDecompression.h"
#include "Runtime/GfxDevice/Image/ETCDecompression.h"
#include "Runtime/GfxDevice/Image/PVRTCDecompression.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
// The ETC family's image-size rule counts bits per pixel, which for a side
// past 4 that is not a multiple of 4 is less than its whole blocks: such
// data cannot hold its image and is refused rather than read past its end.
bool HoldsWholeETCBlocks(int32_t format, int32_t width, int32_t height, size_t blockBytes)
{
    // A 6 by 6 image needs 2 * 2 blocks of 8 bytes, 32 in all, but 4 bits per pixel give only 18,
    // so it is refused; 8 by 8 needs 32 and has 32.
    return size_t((width + 3) / 4) * size_t((height + 3) / 4) * blockBytes <= CalculateImageSize(width, height, format);
}
}

bool DecompressNativeTextureFormat(int32_t format, int32_t, int32_t width, int32_t height, const uint8_t* source,
    int32_t destinationWidth, int32_t destinationHeight, uint8_t* destination)
{
    // Must come first: a negative size would become a huge count in the size_t products of the
    // block check.
    if (width <= 0 || height <= 0 || destinationWidth <= 0 || destinationHeight <= 0)
        return false;
    switch (format)
    {
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2:
            return DecompressPVRTC(source, width, height, true, destinationWidth, destinationHeight, destination);
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
            return DecompressPVRTC(source, width, height, false, destinationWidth, destinationHeight, destination);
        // ETC2 extends the older ETC format, so its decoder reads blocks of both.
        case kTexFormatETC_RGB4:
        case kTexFormatETC2_RGB:
            if (!HoldsWholeETCBlocks(format, width, height, 8))
                return false;
            DecompressETC2RGB(destination, source, width, height, destinationWidth, destinationHeight);
            return true;
        case kTexFormatETC2_RGBA1:
            if (!HoldsWholeETCBlocks(format, width, height, 8))
                return false;
            DecompressETC2RGBA1(destination, source, width, height, destinationWidth, destinationHeight);
            return true;
        // Each block has 8 bytes of alpha beside its 8 of colour, hence 16.
        case kTexFormatETC2_RGBA8:
            if (!HoldsWholeETCBlocks(format, width, height, 16))
                return false;
            DecompressETC2RGBA8(destination, source, width, height, destinationWidth, destinationHeight);
            return true;
        default:
            break;
    }
    // ASTC formats are told by a nonzero footprint, used for both block sides, so only square
    // blocks are decoded.
    if (const int32_t footprint = GetASTCBlockFootprint(format); footprint != 0)
        return DecompressASTC(source, width, height, destinationWidth, destinationHeight, destination, footprint, footprint);
    return false;
}
