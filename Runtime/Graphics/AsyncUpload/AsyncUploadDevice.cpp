// The upload of one request whose data is in memory, by its dimension.
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/TempAllocatorAlignment.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"

namespace
{
// The padded texture: the device gets the padded image as its main one.
constexpr int32_t kUploadPaddedUsageMode = 6;

// Takes width bits starting at shift: shift 22 and width 3 read bits 22 to 24, giving 0 to 7. The
// width must stay below 32, since shifting 1u by 32 is undefined.
int32_t RequestField(uint32_t bits, int32_t shift, int32_t width)
{
    return int32_t((bits >> shift) & ((1u << width) - 1));
}

int32_t RequestMipCount(const AsyncUploadRecord& record)
{
    // Must give the same count as ConversionMipCount in the conversion job, which lays out the
    // converted chains by it; a different count here would read levels at the wrong place or past
    // the end.
    return record.mipCount > 0 ? record.mipCount : std::max(RequestField(record.bits, 0, 8), 1);
}

GLTextureSettings RequestSamplerSettings(const AsyncUploadRecord& record)
{
    GLTextureSettings settings;
    settings.Reset();
    settings.m_FilterMode = RequestField(record.bits, 22, 3);
    settings.m_Aniso = RequestField(record.bits, 8, 6);
    settings.m_MipBias = record.mipBias;
    settings.m_WrapMode = RequestField(record.bits, 25, 2);
    // Has to come after the filter mode is assigned, or that assignment would overwrite the
    // restriction.
    RestrictFilterModeForFormat(settings, record.format);
    return settings;
}

bool IsNonPowerOfTwo(int32_t width, int32_t height)
{
    // One side is enough: 256x100 counts, 256x128 does not. The clamp to 0 keeps a negative side
    // from becoming a huge size_t.
    return !IsPowerOfTwo(size_t(std::max(width, 0))) || !IsPowerOfTwo(size_t(std::max(height, 0)));
}

// Uploads a chain to a 2D device texture and applies the settings to it.
void UploadAsync2DImage(GfxDevice& device, const AsyncUploadRecord& record, const GLTextureSettings& settings, TextureID texture, const uint8_t* pixels,
    size_t size, int32_t width, int32_t height, int32_t format)
{
    const int32_t mipCount = RequestMipCount(record);
    const int32_t colorSpace = RequestField(record.bits, 27, 2);
    // The id is reused, so whatever texture it held is dropped before the new levels go up.
    device.DeleteTexture(texture);
    UploadTexture2DLevels(texture, pixels, size, width, height, mipCount, format, uint32_t(record.uploadFlags), colorSpace, Texture::GetMasterTextureLimit(),
        device);
    // The power-of-two test uses the size passed in, which for converted data is the device size
    // and not the stored one.
    settings.Apply(device, texture, kTexDim2D, mipCount > 1, colorSpace, 2, IsNonPowerOfTwo(width, height));
}

// Picks the source by the request's bits. Unconverted data goes up at its stored size, to the
// secondary texture as well when there is one. Converted data goes up at the device size from the
// images ConvertAsyncUploadData filled, so that job must have finished first.
void UploadAsync2D(GfxDevice& device, const AsyncUploadRecord& record, const GLTextureSettings& settings)
{
    const bool secondary = (record.bits & AsyncUploadRecord::kHasSecondaryTexture) != 0;
    const uint64_t images = uint64_t(std::max(record.imageCount, 1));
    if ((record.bits & AsyncUploadRecord::kNeedsConversion) == 0)
    {
        // Data the record owns takes precedence over the plain data pointer.
        const uint8_t* data = record.ownedData != nullptr ? record.ownedData : record.data;
        // Covers all images, which lie back to back: three images of 1000 bytes give 3000. A count
        // of 0 is treated as one image.
        const size_t size = size_t(record.dataSize * images);
        UploadAsync2DImage(device, record, settings, record.textureID, data, size, record.width, record.height, record.format);
        if (secondary)
            UploadAsync2DImage(device, record, settings, record.secondaryTextureID, data, size, record.width, record.height, record.format);
        return;
    }
    const auto upload = [&](TextureID texture, const uint8_t* image, int32_t format) {
        // ConvertedImageSize is also what the job used to place each image, so size and layout
        // agree for either format.
        UploadAsync2DImage(device, record, settings, texture, image, size_t(ConvertedImageSize(record, format) * images), record.deviceWidth,
            record.deviceHeight, format);
    };
    if (RequestField(record.bits, 18, 4) == kUploadPaddedUsageMode)
    {
        upload(record.textureID, record.convertedImage, record.format);
        return;
    }
    // The main texture gets the scaled image in convertedFormat, while the secondary gets the
    // padded one in the stored format. Each image must be paired with its own format, as the
    // upload size is computed from it.
    upload(record.textureID, record.convertedImage2, record.convertedFormat);
    if (secondary)
        upload(record.secondaryTextureID, record.convertedImage, record.format);
}
}

// Returns false and logs an error when the device lacks support for the dimension or the dimension
// is not handled here; the sampler settings are then not applied. The 2D and cube paths have no
// capability check and count as uploaded once their calls are made.
bool UploadAsyncRecord(GfxDevice& device, AsyncUploadRecord& record)
{
    const GLTextureSettings settings = RequestSamplerSettings(record);
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int32_t dimension = RequestField(record.bits, 14, 4);
    const int32_t mipCount = RequestMipCount(record);
    const int32_t colorSpace = RequestField(record.bits, 27, 2);
    // Used by the paths other than 2D; UploadAsync2D chooses its own source because its data may
    // be converted.
    const uint8_t* data = record.ownedData != nullptr ? record.ownedData : record.data;
    const uint32_t flags = uint32_t(record.uploadFlags);
    bool uploaded = true;
    switch (dimension)
    {
        case kTexDim2D:
            UploadAsync2D(device, record, settings);
            break;
        case kTexDim3D:
            uploaded = caps.has3DTextures;
            if (uploaded)
                device.UploadTexture3D(record.textureID, data, size_t(record.dataSize), record.width, record.height, record.depth, record.format, mipCount,
                    flags);
            break;
        case kTexDimCube:
            device.DeleteTexture(record.textureID);
            device.UploadTextureCube(record.textureID, data, size_t(record.dataSize), int32_t(record.imageSize), record.width, record.format, mipCount, flags,
                colorSpace);
            break;
        case kTexDim2DArray:
            uploaded = caps.has2DArrayTextures;
            if (uploaded)
                device.UploadTexture2DArray(record.textureID, data, size_t(record.sliceSize), record.depth, record.width, record.height, record.format,
                    mipCount, flags, colorSpace);
            break;
        case kTexDimCubeArray:
            uploaded = caps.hasCubeArrayTextures;
            if (uploaded)
                device.UploadTextureCubeArray(record.textureID, data, size_t(record.sliceSize), record.cubemapCount, record.width, record.format, mipCount,
                    flags, colorSpace);
            break;
        default:
            uploaded = false;
            break;
    }
    // 2D is left out because UploadAsync2DImage has already applied the settings, once for each
    // texture it uploads.
    if (uploaded && dimension != kTexDim2D)
        settings.Apply(device, record.textureID, dimension, mipCount > 1, colorSpace, 2, IsNonPowerOfTwo(record.width, record.height));
    if (!uploaded)
        ErrorString("AsyncResourceUpload failed.");
    if (!record.name.empty())
        device.SetTextureName(record.textureID, record.name.c_str());
    return uploaded;
}
