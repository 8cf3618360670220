// The conversion job: stored data the device cannot take at its size is
// scaled into one image and padded into another, level by level.
#include <algorithm>
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"

namespace
{
// UploadAsync2D tests the same four bits against its own constant. The two values must agree,
// because in this mode the job leaves convertedImage2 unwritten.
constexpr int32_t kConversionPaddedUsageMode = 6;

int32_t ConversionMipCount(const AsyncUploadRecord& record)
{
    // An explicit count wins, otherwise the low byte of bits is used, and the result is at least
    // 1: mipCount 0 with a low byte of 0 gives one level.
    return std::max(record.mipCount > 0 ? record.mipCount : int32_t(record.bits & 0xFF), 1);
}

// Level `level` of image `image` of a converted chain in format.
uint8_t* ConvertedLevel(const AsyncUploadRecord& record, uint8_t* chain, int32_t format, int32_t image, int32_t level)
{
    // Images lie one after another, each with its full chain. Passing the level as the mip count
    // gives the size of the levels before it, so level 0 starts at offset 0 and level 2 after
    // levels 0 and 1.
    return chain + ConvertedImageSize(record, format) * uint64_t(image) + CalculateMipMapsSize(record.deviceWidth, record.deviceHeight, format, level);
}
}

uint64_t ConvertedImageSize(const AsyncUploadRecord& record, int32_t format)
{
    return uint64_t(CalculateMipMapsSize(record.deviceWidth, record.deviceHeight, format, ConversionMipCount(record)));
}

// Allocates nothing: the output images must already hold ConvertedImageSize times the image count,
// and the record must outlive the job.
void ConvertAsyncUploadData(void* userData)
{
    AsyncUploadRecord& record = *static_cast<AsyncUploadRecord*>(userData);
    if (record.width <= 0 || record.height <= 0 || record.data == nullptr)
        return;
    const int32_t mipCount = ConversionMipCount(record);
    const bool padded = int32_t((record.bits >> 18) & 0xF) == kConversionPaddedUsageMode;
    const bool compressed = IsCompressedTextureFormat(record.format);
    for (int32_t image = 0; image < std::max(record.imageCount, 1); ++image)
    {
        const uint8_t* stored = record.data + record.dataSize * uint64_t(image);
        for (int32_t level = 0; level < mipCount; ++level)
        {
            // Each side halves per level but stops at 1: a stored 8x2 image is 2x1 at level 2,
            // where the shifted height would be 0.
            const int32_t width = std::max(record.width >> level, 1), height = std::max(record.height >> level, 1);
            const uint8_t* storedLevel = stored + CalculateMipMapsSize(record.width, record.height, record.format, level);
            const int32_t deviceWidth = std::max(record.deviceWidth >> level, 1), deviceHeight = std::max(record.deviceHeight >> level, 1);
            // Outside padded mode both outputs are filled: the scaled image in convertedFormat
            // here, then the padded one in the stored format below.
            if (!padded)
            {
                const int32_t format = record.convertedFormat;
                const ImageReference scaled(deviceWidth, deviceHeight, GetRowBytesFromWidthAndFormat(deviceWidth, format), uint32_t(format),
                    ConvertedLevel(record, record.convertedImage2, format, image, level));
                ConvertStoredMip(record.format, storedLevel, width, height, scaled, kImageBlitBilinear);
            }
            uint8_t* target = ConvertedLevel(record, record.convertedImage, record.format, image, level);
            // Compressed data keeps its format and goes through the block-aware padding; other
            // formats are copied unscaled into an image of the device size.
            if (compressed)
                PadCompressedImage(record.format, storedLevel, width, std::min(height, deviceHeight), target, deviceWidth, deviceHeight, true);
            else
                ConvertStoredMip(record.format, storedLevel, width, height,
                    ImageReference(deviceWidth, deviceHeight, GetRowBytesFromWidthAndFormat(deviceWidth, record.format), uint32_t(record.format), target),
                    kImageBlitCopy);
        }
    }
}
