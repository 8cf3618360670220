#include "Runtime/Graphics/TextureArrays/Texture2DArray.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/TextureArrays/TextureBlock.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"

Texture2DArray::Texture2DArray(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode)
    , m_Width(0)
    , m_Height(0)
    , m_Depth(0)
    , m_Format(kTexFormatARGB32)
    , m_Pixels(nullptr)
    , m_DataSize(0)
    , m_SliceSize(0)
    , m_Uploaded(false)
    , m_IsReadable(true)
{
}

Texture2DArray::~Texture2DArray()
{
    FreeTextureBlock(m_Pixels);
}

const TypeRecord* Texture2DArray::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Texture2DArray::GetStaticTypeRecord()
{
    return &TypeRecords::Texture2DArray;
}

void Texture2DArray::CleanupBeforeDestroy()
{
    DeleteGpuTexture();
    Texture::CleanupBeforeDestroy();
}

void Texture2DArray::Reset()
{
    Texture::Reset();
    m_TextureSettings.Reset();
}

void Texture2DArray::AwakeAfterLoadThreaded()
{
    Texture::AwakeAfterLoadThreaded();
    QueueAsyncUpload(0, m_MipCount);
}

void Texture2DArray::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeAfterLoad(mode);
    if (ShouldUploadTextureBlockAfterLoad(int32_t(mode), m_Pixels) && !UploadToGpu())
        UploadTexture();
}

bool Texture2DArray::HasReloadableData() const
{
    return m_Pixels != nullptr || CanReloadFromDisk();
}

bool Texture2DArray::InitTexture(int32_t width, int32_t height, int32_t depth, int32_t format, bool mipmaps)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.has2DArrayTextures)
    {
        ErrorString("Texture2DArray is not supported on this platform/GPU", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorString(FormatStringTemp("Invalid texture format (%i) for Texture2DArray", int(format)).c_str(), GetInstanceID());
        return false;
    }
    if (width < 1 || width > caps.maxTextureSize)
    {
        ErrorString(FormatStringTemp("Texture2DArray has out of range width (got %i max supported %i)", int(width), int(caps.maxTextureSize)).c_str(),
            GetInstanceID());
        return false;
    }
    if (height < 1 || height > caps.maxTextureSize)
    {
        ErrorString(FormatStringTemp("Texture2DArray has out of range height (got %i max supported %i)", int(height), int(caps.maxTextureSize)).c_str(),
            GetInstanceID());
        return false;
    }
    if (depth < 1 || depth > caps.maxTextureArrayLayers)
    {
        ErrorString(FormatStringTemp("Texture2DArray has out of range depth (got %i max supported %i)", int(depth), int(caps.maxTextureArrayLayers)).c_str(),
            GetInstanceID());
        return false;
    }
    const int32_t mipCount = mipmaps ? CalculateMipMapCount3D(width, height, 1) : 1;
    const uint64_t sliceSize = CalculateMipMapsSize(width, height, format, mipCount);
    const uint64_t total = sliceSize * uint64_t(depth);
    if (total > uint64_t(INT32_MAX))
    {
        ErrorString("Texture2DArray is too large; only support up to 2GB sizes", GetInstanceID());
        return false;
    }
    uint8_t* pixels = AllocateTextureBlock(size_t(total));
    if (pixels == nullptr)
        return false;
    memset(pixels, 0xFF, size_t(total));

    FreeTextureBlock(m_Pixels);
    DeleteGpuTexture();
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    m_MipCount = mipCount;
    m_Pixels = pixels;
    m_DataSize = total;
    m_SliceSize = sliceSize;
    m_TexelSize = Vector2f(1.0f / float(width), 1.0f / float(height));
    return true;
}

void Texture2DArray::Apply(bool updateMipmaps)
{
    if (updateMipmaps)
        RebuildMipMap();
    UploadTexture();
}

void Texture2DArray::RebuildMipMap()
{
    if (m_MipCount <= 1 || m_Pixels == nullptr)
        return;
    if (IsCompressedTextureFormat(m_Format))
    {
        ErrorString("Rebuilding mipmaps of compressed 2DArray textures is not supported", GetInstanceID());
        return;
    }
    for (int32_t slice = 0; slice < m_Depth; ++slice)
        RebuildTextureBlockMips(m_Pixels + m_SliceSize * uint64_t(slice), m_Width, m_Height, 1, m_Format, m_MipCount);
}

void Texture2DArray::UploadTexture()
{
    if (!GetGraphicsCaps().has2DArrayTextures || m_Pixels == nullptr || m_SliceSize == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    device.UploadTexture2DArray(m_TexID, m_Pixels, size_t(m_SliceSize), m_Depth, m_Width, m_Height, m_Format, m_MipCount, 0, GetActiveTextureColorSpace());
    TextureIdMap::Insert(m_TexID, this);
    ApplySettings();
    device.SetTextureName(m_TexID, GetName());
    m_Uploaded = true;
    if (!m_IsReadable)
    {
        FreeTextureBlock(m_Pixels);
        m_DataSize = 0;
    }
}

void Texture2DArray::DeleteGpuTexture()
{
    if (!m_Uploaded)
        return;
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->DeleteTexture(m_TexID);
    m_Uploaded = false;
}

void Texture2DArray::UnloadFromGfxDevice(bool)
{
    DeleteGpuTexture();
}

void Texture2DArray::UploadToGfxDevice()
{
    if (!TryReloadFromDisk(m_Pixels, m_IsReadable))
        UploadTexture();
}

bool Texture2DArray::ExtractImage(ImageReference* image, int32_t blitMode, bool, int32_t) const
{
    return ExtractTextureBlockImage(m_Pixels, m_Width, m_Height, m_Format, image, blitMode);
}

void Texture2DArray::PrepareUploadData(AsyncUploadRequest& request, int32_t)
{
    request.format = m_Format;
    request.filePath = GetStreamDataAbsolutePath();
    request.fileOffset = m_StreamData.offset;
    request.width = m_Width;
    request.height = m_Height;
    request.depth = GetLayerCount();
    request.sliceSize = m_SliceSize;
    request.mipCount = m_MipCount;
    request.dataSize = m_Format == kTexFormatDXT1Crunched || m_Format == kTexFormatDXT5Crunched
        ? uint64_t(m_StreamData.size)
        : uint64_t(CalculateMipMapsSize(m_Width, m_Height, m_Format, m_MipCount)) * uint64_t(std::max(GetLayerCount(), 0));
    request.layoutFlags = HasMipMap() ? 0x80000000u : 0u;
    m_Uploaded = true;
}

void RegisterTexture2DArrayClass()
{
    SetClassFactory(TypeRecords::Texture2DArray, &ObjectFactoryOf<Texture2DArray>, sizeof(Texture2DArray));
}
