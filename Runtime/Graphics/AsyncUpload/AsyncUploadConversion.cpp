// The conversion job: stored data the device cannot take at its size is
// scaled into one image and padded into another, level by level.
#include <algorithm>
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"

namespace
{
constexpr int32_t kConversionPaddedUsageMode = 6;

int32_t ConversionMipCount(const AsyncUploadRecord& record)
{
    return std::max(record.mipCount > 0 ? record.mipCount : int32_t(record.bits & 0xFF), 1);
}

// Level `level` of a chain of images of the device size in format.
ImageReference ConvertedLevel(const AsyncUploadRecord& record, const ImageReference& chain, int32_t image, int32_t level)
{
    const int32_t format = int32_t(chain.GetFormat());
    const int32_t width = std::max(record.deviceWidth >> level, 1), height = std::max(record.deviceHeight >> level, 1);
    uint8_t* pixels = chain.GetImageData() + ConvertedImageSize(record, format) * uint64_t(image)
        + CalculateMipMapsSize(record.deviceWidth, record.deviceHeight, format, level);
    return ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, format), uint32_t(format), pixels);
}
}

uint64_t ConvertedImageSize(const AsyncUploadRecord& record, int32_t format)
{
    return uint64_t(CalculateMipMapsSize(record.deviceWidth, record.deviceHeight, format, ConversionMipCount(record)));
}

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
            const int32_t width = std::max(record.width >> level, 1), height = std::max(record.height >> level, 1);
            const uint8_t* storedLevel = stored + CalculateMipMapsSize(record.width, record.height, record.format, level);
            if (!padded)
                ConvertStoredMip(record.format, storedLevel, width, height, ConvertedLevel(record, record.convertedImage2, image, level), kImageBlitBilinear);
            const ImageReference target = ConvertedLevel(record, record.convertedImage, image, level);
            if (compressed)
                PadCompressedImage(record.format, storedLevel, width, std::min(height, target.GetHeight()), target.GetImageData(), target.GetWidth(),
                    target.GetHeight(), true);
            else
                ConvertStoredMip(record.format, storedLevel, width, height, target, kImageBlitCopy);
        }
    }
}
