// The 2D texture on the device: the images it gets, the upload of their
// levels, the device copy's life cycle and the loading steps.
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/TempAllocatorAlignment.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"

namespace
{
// Mip 0 of a texture shrunk by the texture limit stays at least this large.
constexpr int32_t kMinLimitedSide = 8;
// A padded texture: the device gets the padded image as its main one.
constexpr int32_t kPaddedUsageMode = 6;
// Upload flags: bit 0 always, bit 1 for textures that stay readable.
constexpr uint32_t kUploadFlagsDefault = 1;
constexpr uint32_t kUploadFlagsReadable = 3;
// Bit 0x20 of the load mode: the caller uploads later.
constexpr int32_t kAwakeDontUpload = 0x20;

bool IsGLESRenderer(GfxRendererID renderer)
{
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x || renderer == kGfxRendererOpenGLCore;
}

// The floor of 1 keeps long thin chains going: 8x1 is followed by 4x1, 2x1 and 1x1, never by a
// side of 0.
int32_t HalveSide(int32_t side)
{
    return std::max(side >> 1, 1);
}
}

// Uploads one image's chain, leaving out top levels by moving the pixel pointer, the byte count
// and the sides forward together. Levels go first for the texture limit, then for the device's
// size limit. When nothing usable is left, a 1x1 pixel is uploaded instead, so the texture ID gets
// contents on every path.
void UploadTexture2DLevels(TextureID texture, const uint8_t* pixels, size_t byteSize, int32_t width, int32_t height, int32_t mipCount, int32_t format,
    uint32_t uploadFlags, int32_t colorSpace, int32_t limit, GfxDevice& device)
{
    // The clamp leaves at least the last level, and a negative limit counts as 0.
    int32_t skip = std::clamp(limit, 0, std::max(mipCount - 1, 0));
    // Lowers the skip until both sides reach the minimum. For 64x16 and a limit of 3, the height
    // gives 2, then 4, then 8, so only one level is skipped and the upload starts at 32x8. A
    // texture already below 8 on a side skips nothing.
    while (skip >= 1 && ((width >> skip) < kMinLimitedSide || (height >> skip) < kMinLimitedSide))
        --skip;
    const int32_t maxSize = GetGraphicsCaps().maxTextureSize;
    int32_t skipped = 0;
    const auto skipLevel = [&]() {
        // The level size is cut to the bytes left because byteSize is unsigned: subtracting more
        // than remains would wrap to a huge count and defeat the level check below.
        const size_t levelSize = std::min(CalculateImageSize(width, height, format), byteSize);
        pixels += levelSize;
        byteSize -= levelSize;
        width = HalveSide(width);
        height = HalveSide(height);
        ++skipped;
    };
    while (skipped < skip)
        skipLevel();
    // This loop ignores the minimum side, since a level larger than the device allows can't be
    // uploaded at all. With a maximum of 2048, an 8192x4096 chain drops two levels. A single-level
    // texture drops none and may still be too large afterwards.
    while (skipped < mipCount - 1 && (width > maxSize || height > maxSize))
        skipLevel();
    mipCount -= skipped;
    // The levels named never reach past the bytes given.
    while (mipCount > 0 && CalculateMipMapsSize(width, height, format, mipCount) > byteSize)
        --mipCount;
    // Fails when the last remaining level is still too large, or when the bytes don't cover even
    // one level.
    if (width <= maxSize && height <= maxSize && mipCount > 0)
    {
        device.UploadTexture2D(texture, kTexDim2D, pixels, CalculateMipMapsSize(width, height, format, mipCount), width, height, format, mipCount,
            uploadFlags, colorSpace);
        return;
    }
    static const uint8_t kPlaceholderPixel[4] = { 0xFF, 0x80, 0x80, 0xFF };
    device.UploadTexture2D(texture, kTexDim2D, kPlaceholderPixel, sizeof(kPlaceholderPixel), 1, 1, kTexFormatARGB32, 1, uploadFlags, colorSpace);
}

// Makes an image in the given format but takes its sides from the source's own format, so the two
// images PrepareUploadImages creates always agree in size. The mip count is worked out again for
// the new sides and may differ from the source's. The caller fills in the levels and owns the
// reference.
SharedTextureData* Texture2D::CreateUploadImage(int32_t format) const
{
    const bool mipmaps = HasMipMap();
    const int32_t width = GetUploadTextureSize(m_TexData->GetWidth(), mipmaps, m_TexData->GetFormat());
    const int32_t height = GetUploadTextureSize(m_TexData->GetHeight(), mipmaps, m_TexData->GetFormat());
    const int32_t mipCount = mipmaps ? CalculateMipMapCount3D(width, height, 1) : 1;
    const size_t imageSize = CalculateMipMapsSize(width, height, format, mipCount);
    return NewWithLabel<SharedTextureData>(kMemTexture, GetMemoryLabel(), width, height, format, int32_t(imageSize), m_TexData->GetImageCount(), mipCount,
        SharedTextureData::kAllocateAndFill);
}

// Sets both pointers, each carrying a reference of its own that the caller must give up once. They
// may point to the same object. Either the storage is used directly, or new images of the upload
// size are filled from it level by level.
void Texture2D::PrepareUploadImages(SharedTextureData*& main, SharedTextureData*& alternative)
{
    if (m_TextureDimension == kTexDimAny)
        m_TextureDimension = kTexDim2D;
    const int32_t format = m_TexData->GetFormat();
    // Block width minus one serves as a bit mask, and the same mask tests the height. With 4-wide
    // blocks the mask is 3: a side of 12 passes, while 10 leaves 2 and takes the copying path.
    const int32_t blockMask = GetTextureFormatBlockWidth(format) - 1;
    const int32_t width = m_TexData->GetWidth(), height = m_TexData->GetHeight();
    if ((width & blockMask) == 0 && (height & blockMask) == 0 && (m_PowerOfTwo || CanUseNonPowerOfTwoSize()))
    {
        // The device takes the storage as it is: no copy.
        m_TexData->Retain();
        // The second reference belongs to the alternative pointer. UploadTexture releases main and
        // alternative separately, so a single one would be given up twice.
        m_TexData->Retain();
        main = alternative = m_TexData;
        m_TexelSize = Vector2f(1.0f / float(width), 1.0f / float(height));
        return;
    }
    const bool padded = m_UsageMode == kPaddedUsageMode;
    // A compressed source gets an RGBA32 main image, while the alternative keeps the source
    // format. In padded mode no main image is made here, because the alternative takes its place
    // after the copying.
    main = padded ? nullptr : CreateUploadImage(IsCompressedTextureFormat(format) ? int32_t(kTexFormatRGBA32) : format);
    alternative = CreateUploadImage(format);
    for (int32_t image = 0; image < alternative->GetImageCount(); ++image)
        for (int32_t mip = 0; mip < alternative->GetMipCount(); ++mip)
        {
            if (main != nullptr)
                m_TexData->CopyMipInto(*main, image, mip, false);
            m_TexData->CopyMipInto(*alternative, image, mip, true);
        }
    if (padded)
    {
        // The padded copy becomes main and the storage itself becomes the alternative. It is
        // retained so that the caller can release both pointers in the same way as on the other
        // paths.
        main = alternative;
        m_TexData->Retain();
        alternative = m_TexData;
    }
}

// Uploads one image to one device ID, registers the ID and applies the sampler settings. It uses
// up the caller's reference to the image, so the caller must not touch the image afterwards unless
// it holds another.
void Texture2D::UploadImage(SharedTextureData& image, TextureID textureID, int32_t levels, uint32_t uploadFlags)
{
    GfxDevice& device = GetGfxDevice();
    UploadTexture2DLevels(textureID, image.GetPixels(), image.GetDataSize(), image.GetWidth(), image.GetHeight(), std::min(levels, image.GetMipCount()),
        image.GetFormat(), uploadFlags, GetActiveTextureColorSpace(), GetMasterTextureLimit(), device);
    TextureIdMap::Insert(textureID, this);
    // The format's filter restriction is left to ApplySettings.
    const bool isNonPowerOfTwo = !IsPowerOfTwo(size_t(image.GetWidth())) || !IsPowerOfTwo(size_t(image.GetHeight()));
    m_TextureSettings.Apply(textureID, kTexDim2D, image.GetMipCount() > 1, GetActiveTextureColorSpace(), GetDepthCompareMode(), isNonPowerOfTwo);
    // Must stay last: the upload reads the image's pixels, and the settings above still ask for
    // its sides and mip count.
    device.ReleaseThreadSharedTexture(&image);
}

// Uploads from memory: prepares the images, sends main to m_TexID and, where the sizes differ, the
// alternative to m_AlternativeTexID. Both image references are spent on every path past
// PrepareUploadImages.
void Texture2D::UploadTexture()
{
    // Storage with no pixels but a data size of 0 is not an error. It passes here, and if a side
    // is 0 the next check returns silently.
    if (m_TexData == nullptr || (!m_TexData->HasPixels() && m_TexData->GetDataSize() != 0))
    {
        ErrorString("No texture data available to upload", GetInstanceID());
        return;
    }
    if (m_TexData->GetWidth() == 0 || m_TexData->GetHeight() == 0 || GetGfxDeviceUnchecked() == nullptr)
        return;
    SharedTextureData* main = nullptr;
    SharedTextureData* alternative = nullptr;
    PrepareUploadImages(main, alternative);
    // In padded mode the device size is known only once the image exists. A main image of 128x64
    // gives a texel size of 1/128 by 1/64, based on the padded sides, not the source's.
    if (m_UsageMode == kPaddedUsageMode)
    {
        m_GpuWidth = main->GetWidth();
        m_GpuHeight = main->GetHeight();
        m_TexelSize = Vector2f(1.0f / float(m_GpuWidth), 1.0f / float(m_GpuHeight));
    }
    int32_t levels = m_MipCount;
    // Without partial chains a GLES device takes a full chain or one level;
    // the upload still names no more levels than the image holds.
    if (IsGLESRenderer(GetGfxDevice().GetRenderer()) && !GetGraphicsCaps().gles.hasTextureMaxLevel)
        levels = HasMipMap() ? CalculateMipMapCount3D(m_GpuWidth, m_GpuHeight, 1) : 1;
    const uint32_t uploadFlags = m_IsReadable ? kUploadFlagsReadable : kUploadFlagsDefault;
    UploadImage(*main, m_TexID, levels, uploadFlags);
    m_Uploaded = true;

    // The alternative is needed only when the source size differs from the device size outside
    // padded mode. Otherwise its reference still has to be released here, even if it is the same
    // object as main.
    if (m_UsageMode == kPaddedUsageMode || (m_TexData->GetWidth() == m_GpuWidth && m_TexData->GetHeight() == m_GpuHeight))
        GetGfxDevice().ReleaseThreadSharedTexture(alternative);
    else
    {
        m_AlternativeInUse = true;
        UploadImage(*alternative, m_AlternativeTexID, levels, kUploadFlagsDefault);
    }
    GetGfxDevice().SetTextureName(m_TexID, GetName());
    // Comes after both uploads and the size comparison, which still reads m_TexData.
    if (!m_IsReadable)
        ReleaseTextureData();
}

// Each flag is cleared with its texture, so a second call deletes neither again. Without a device
// the flags stay as they are.
void Texture2D::DeleteGpuTextures()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    // The native registration is undone while the ID still exists, before the deletion below.
    if ((m_CreationFlags & kWrapsNativeTexture) != 0 && m_TexID != 0)
        device->UnregisterNativeTexture(m_TexID);
    if (m_Uploaded)
    {
        device->DeleteTexture(m_TexID);
        m_Uploaded = false;
    }
    if (m_AlternativeInUse)
    {
        device->DeleteTexture(m_AlternativeTexID);
        m_AlternativeInUse = false;
    }
}

// A texture marked as no longer reloadable keeps its device copy unless forced, because
// UploadToGfxDevice returns early for it and would not make a new one.
void Texture2D::UnloadFromGfxDevice(bool forceUnloadAll)
{
    if (m_NoLongerReloadable && !forceUnloadAll)
        return;
    DeleteGpuTextures();
}

// The memory upload runs only when the reload from disk reports false. A missing data object is
// passed on as null pixels.
void Texture2D::UploadToGfxDevice()
{
    if (m_NoLongerReloadable)
        return;
    const uint8_t* pixels = m_TexData != nullptr ? m_TexData->GetPixels() : nullptr;
    if (!TryReloadFromDisk(pixels, m_IsReadable))
        UploadTexture();
}

void Texture2D::AwakeAfterLoadThreaded()
{
    Texture::AwakeAfterLoadThreaded();
    QueueAsyncUpload(1, 0);
}

// Tries the streamed route first. With neither a stream path nor a data object it does nothing,
// which avoids the error UploadTexture would report.
void Texture2D::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeAfterLoad(mode);
    if ((int32_t(mode) & kAwakeDontUpload) != 0)
        return;
    if (!UploadToGpu() && m_TexData != nullptr)
        UploadTexture();
}

// Describes a streamed upload for the async loader. Sides and level count are those after the
// texture limit, while the file offset and data size still cover the stored chain. A 32x16 texture
// of six levels with a limit of 1 is described as 16x8 with five levels, yet its data size counts
// from 32x16.
void Texture2D::PrepareUploadData(AsyncUploadRequest& request, int32_t limit)
{
    const int32_t format = GetTextureFormat();
    request.format = format;
    request.filePath = GetStreamDataAbsolutePath();
    request.fileOffset = m_StreamData.offset;
    const bool mipmaps = HasMipMap();
    int32_t width = m_Width, height = m_Height, levels = m_MipCount;
    // Cube maps ignore the limit. For the others the skip follows the same rule as
    // UploadTexture2DLevels, so streamed and in-memory textures shrink alike.
    if (m_TextureDimension != kTexDimCube)
    {
        int32_t skip = std::clamp(limit, 0, std::max(levels - 1, 0));
        while (skip >= 1 && ((width >> skip) < kMinLimitedSide || (height >> skip) < kMinLimitedSide))
            --skip;
        for (; skip > 0; --skip, --levels)
        {
            width = HalveSide(width);
            height = HalveSide(height);
        }
    }
    request.width = width;
    request.height = height;
    request.mipCount = levels;
    request.imageCount = m_ImageCount;
    // The size of crunched data can't be computed from sides and format, so the stored stream size
    // is used.
    request.dataSize = format == kTexFormatDXT1Crunched || format == kTexFormatDXT5Crunched
        ? uint64_t(m_StreamData.size)
        : uint64_t(CalculateMipMapsSize(m_Width, m_Height, format, mipmaps ? m_MipCount : 1));
    const bool sizeDiffers = m_GpuWidth != m_Width || m_GpuHeight != m_Height;
    // The top bit marks mips, the next two are set together when the device size differs, and the
    // low byte holds the level count. Six levels at an unchanged size give 0x80000006.
    request.layoutFlags = (mipmaps ? 0x80000000u : 0u) | (sizeDiffers ? 0x40000000u : 0u) | (sizeDiffers ? 0x20000000u : 0u) | uint32_t(levels & 0xFF);
    if (sizeDiffers)
    {
        request.convertedFormat = IsCompressedTextureFormat(format) ? int32_t(kTexFormatRGBA32) : format;
        request.deviceWidth = m_GpuWidth;
        request.deviceHeight = m_GpuHeight;
        const int32_t deviceLevels = mipmaps ? CalculateMipMapCount3D(m_GpuWidth, m_GpuHeight, 1) : 1;
        request.convertedSize = CalculateMipMapsSize(m_GpuWidth, m_GpuHeight, request.convertedFormat, deviceLevels);
        request.deviceSizeInOwnFormat = CalculateMipMapsSize(m_GpuWidth, m_GpuHeight, format, deviceLevels);
    }
    m_TexelSize = Vector2f(1.0f / float(std::max(m_GpuWidth, 1)), 1.0f / float(std::max(m_GpuHeight, 1)));
    // Setting the flag here is what later makes DeleteGpuTextures delete the second texture.
    if (sizeDiffers && m_UsageMode != kPaddedUsageMode)
    {
        m_AlternativeInUse = true;
        request.secondaryTextureID = m_AlternativeTexID;
    }
    m_Uploaded = true;
}

// Returns false only for a texture without a stream path, which tells AwakeAfterLoad to upload
// from memory.
bool Texture2D::UploadToGpu()
{
    if (m_StreamData.path.empty())
        return false;
    // The same condition as in PrepareUploadData, so the alternative ID is registered exactly when
    // the request names it.
    if ((m_GpuWidth != m_Width || m_GpuHeight != m_Height) && m_UsageMode != kPaddedUsageMode)
        TextureIdMap::Insert(m_AlternativeTexID, this);
    Texture::UploadToGpu();
    ReleaseTextureData();
    return true;
}
