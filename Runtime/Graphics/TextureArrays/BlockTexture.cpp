/*
 * Keeps a block of pixels and its device texture in step for derived classes, which supply
 * UploadTexture and RebuildMipMap. AdoptBlock takes in new pixels, AwakeAfterLoad sends them from
 * the stream or the block, and CompleteUpload finishes a direct upload. Both CompleteUpload and
 * PrepareBlockUpload set m_Uploaded, and DeleteGpuTexture does nothing unless it is set.
 */
#include "Runtime/Graphics/TextureArrays/BlockTexture.h"
#include <algorithm>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/TextureArrays/TextureBlock.h"

BlockTexture::BlockTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode)
    , m_Width(0)
    , m_Height(0)
    , m_Depth(0)
    , m_Format(kTexFormatARGB32)
    , m_Pixels(nullptr)
    , m_DataSize(0)
    , m_Uploaded(false)
    , m_IsReadable(true)
{
}

// Frees only the block. The device texture is deleted earlier, in CleanupBeforeDestroy.
BlockTexture::~BlockTexture()
{
    FreeTextureBlock(m_Pixels);
}

void BlockTexture::CleanupBeforeDestroy()
{
    DeleteGpuTexture();
    Texture::CleanupBeforeDestroy();
}

void BlockTexture::Reset()
{
    Texture::Reset();
    m_TextureSettings.Reset();
}

void BlockTexture::AwakeAfterLoadThreaded()
{
    Texture::AwakeAfterLoadThreaded();
    QueueAsyncUpload(0, m_MipCount);
}

void BlockTexture::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeAfterLoad(mode);
    // Mode 0x4 without a block returns here, before streaming is tried. Mode 0x5 leaves 0x1 after
    // the mask and goes on.
    if ((int32_t(mode) & ~0x4) == 0 && m_Pixels == nullptr)
        return;
    if (!UploadToGpu())
        UploadTexture();
}

bool BlockTexture::HasReloadableData() const
{
    return m_Pixels != nullptr || CanReloadFromDisk();
}

void BlockTexture::Apply(bool updateMipmaps)
{
    if (updateMipmaps)
        RebuildMipMap();
    UploadTexture();
}

void BlockTexture::CompleteUpload()
{
    TextureIdMap::Insert(m_TexID, this);
    ApplySettings();
    GetGfxDevice().SetTextureName(m_TexID, GetName());
    m_Uploaded = true;
    if (!m_IsReadable)
    {
        FreeTextureBlock(m_Pixels);
        // GetMemoryUsage reports this value, so it drops to 0 with the block.
        m_DataSize = 0;
    }
}

// The flag is cleared even when there is no device, so a later call won't try the deletion again.
void BlockTexture::DeleteGpuTexture()
{
    if (!m_Uploaded)
        return;
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->DeleteTexture(m_TexID);
    m_Uploaded = false;
}

// Takes ownership of pixels. They must not be the block already held, since that one is freed
// first.
void BlockTexture::AdoptBlock(uint8_t* pixels, uint64_t dataSize, int32_t width, int32_t height, int32_t depth, int32_t format, int32_t mipCount)
{
    FreeTextureBlock(m_Pixels);
    DeleteGpuTexture();
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    m_MipCount = mipCount;
    m_Pixels = pixels;
    m_DataSize = dataSize;
    // The floor of 1 avoids a division by zero for the zero sizes of a refused header, giving a
    // texel size of 1.
    m_TexelSize = Vector2f(1.0f / float(std::max(width, 1)), 1.0f / float(std::max(height, 1)));
}

void BlockTexture::AdoptReadBlock(const ReadTextureBlock& block, const StoredTextureBlockHeader& header)
{
    // The header's format is used only if the block was accepted; otherwise ARGB32, the
    // constructor's default, is set.
    AdoptBlock(block.pixels, block.dataSize, header.width, header.height, header.depth, block.accepted ? header.format : int32_t(kTexFormatARGB32),
        header.mipCount);
}

void BlockTexture::UnloadFromGfxDevice(bool)
{
    DeleteGpuTexture();
}

void BlockTexture::UploadToGfxDevice()
{
    if (!TryReloadFromDisk(m_Pixels, m_IsReadable))
        UploadTexture();
}

bool BlockTexture::ExtractImage(ImageReference* image, int32_t blitMode, bool, int32_t) const
{
    return ExtractTextureBlockImage(m_Pixels, m_Width, m_Height, m_Format, image, blitMode);
}

void BlockTexture::PrepareBlockUpload(AsyncUploadRequest& request, uint64_t dataSize)
{
    request.format = m_Format;
    request.filePath = GetStreamDataAbsolutePath();
    request.fileOffset = m_StreamData.offset;
    request.width = m_Width;
    request.height = m_Height;
    request.mipCount = m_MipCount;
    // Crunched data keeps its own stored size.
    request.dataSize = m_Format == kTexFormatDXT1Crunched || m_Format == kTexFormatDXT5Crunched ? uint64_t(m_StreamData.size) : dataSize;
    request.layoutFlags = HasMipMap() ? 0x80000000u : 0u;
    // Set when the request is filled in, so DeleteGpuTexture covers streamed textures too.
    m_Uploaded = true;
}
