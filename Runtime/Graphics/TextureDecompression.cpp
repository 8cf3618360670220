/*
 * Picks the software decoder for a block-compressed format: PVRTC by the switch, ASTC by its block
 * footprint. A false result covers both an empty size and a format neither decoder handles.
 */
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/Image/ASTCDecompression.h"
#include "Runtime/Graphics/Image/PVRTCDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"

bool DecompressNativeTextureFormat(int32_t format, int32_t, int32_t width, int32_t height, const uint8_t* source,
    int32_t destinationWidth, int32_t destinationHeight, uint8_t* destination)
{
    if (width <= 0 || height <= 0 || destinationWidth <= 0 || destinationHeight <= 0)
        return false;
    switch (format)
    {
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2:
            // The flag separates the 2-bit formats (true) from the 4-bit ones (false).
            return DecompressPVRTC(source, width, height, true, destinationWidth, destinationHeight, destination);
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
            return DecompressPVRTC(source, width, height, false, destinationWidth, destinationHeight, destination);
        default:
            break;
    }
    // A footprint of 0 means the format is not ASTC. It is passed as both block width and height,
    // so only square blocks are covered.
    if (const int32_t footprint = GetASTCBlockFootprint(format); footprint != 0)
        return DecompressASTC(source, width, height, destinationWidth, destinationHeight, destination, footprint, footprint);
    return false;
}
