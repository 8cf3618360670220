/*
 * Keeps all slices of an array texture in one contiguous pixel block, m_SliceSize bytes apart, and
 * hands that block to the graphics device. InitTexture checks the request against the device's
 * capabilities, allocates and fills the block, and passes it to AdoptBlock. RebuildMipMap and
 * UploadTexture then step through it by m_SliceSize, which therefore has to match the adopted
 * size, format and mip count. PrepareUploadData describes the same layout for an asynchronous
 * upload.
 */
#include "Runtime/Graphics/TextureArrays/Texture2DArray.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/TextureArrays/TextureBlock.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"

// A slice size of 0 marks an array without data: UploadTexture returns early until InitTexture or
// a read has set it.
Texture2DArray::Texture2DArray(MemoryLabel label, ObjectCreationMode mode)
    : BlockTexture(label, mode)
    , m_SliceSize(0)
{
}

const TypeRecord* Texture2DArray::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Texture2DArray::GetStaticTypeRecord()
{
    return &TypeRecords::Texture2DArray;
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
    // Depth is passed as 1 because slices do not shrink from level to level; only width and height
    // decide the length of the chain.
    const int32_t mipCount = mipmaps ? CalculateMipMapCount3D(width, height, 1) : 1;
    const uint64_t sliceSize = CalculateMipMapsSize(width, height, format, mipCount);
    // The product is formed in 64 bits so that it can be compared with the 2 GB limit before it is
    // narrowed to size_t. Two 4 x 4 RGBA32 slices without mips take 2 * 64 = 128 bytes.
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

    // Members change only from here on, after the last step that can fail.
    AdoptBlock(pixels, total, width, height, depth, format, mipCount);
    m_SliceSize = sliceSize;
    return true;
}

void Texture2DArray::RebuildMipMap()
{
    if (m_MipCount <= 1 || m_Pixels == nullptr)
        return;
    // InitTexture accepts compressed formats for arrays, so this case can be reached; the stored
    // levels stay as they are.
    if (IsCompressedTextureFormat(m_Format))
    {
        ErrorString("Rebuilding mipmaps of compressed 2DArray textures is not supported", GetInstanceID());
        return;
    }
    // Each slice is rebuilt as a volume of depth 1, so neighbouring slices are not blended. The
    // step of m_SliceSize skips a slice's whole mip chain, not just its top level.
    for (int32_t slice = 0; slice < m_Depth; ++slice)
        RebuildTextureBlockMips(m_Pixels + m_SliceSize * uint64_t(slice), m_Width, m_Height, 1, m_Format, m_MipCount);
}

void Texture2DArray::UploadTexture()
{
    if (!GetGraphicsCaps().has2DArrayTextures || m_Pixels == nullptr || m_SliceSize == 0)
        return;
    // The device gets the size of one slice and the slice count, not the total size.
    // CompleteUpload must come after this call, which still needs m_Pixels.
    GetGfxDevice().UploadTexture2DArray(m_TexID, m_Pixels, size_t(m_SliceSize), m_Depth, m_Width, m_Height, m_Format, m_MipCount, 0,
        GetActiveTextureColorSpace());
    CompleteUpload();
}

void Texture2DArray::PrepareUploadData(AsyncUploadRequest& request, int32_t)
{
    request.depth = GetLayerCount();
    request.sliceSize = m_SliceSize;
    // The total is worked out from the dimensions, not from m_DataSize, which is 0 once a
    // non-readable array has dropped its pixels. Clamping the layer count at 0 keeps a negative
    // one from becoming a huge unsigned factor.
    PrepareBlockUpload(request, uint64_t(CalculateMipMapsSize(m_Width, m_Height, m_Format, m_MipCount)) * uint64_t(std::max(GetLayerCount(), 0)));
}

void RegisterTexture2DArrayClass()
{
    SetClassFactory(TypeRecords::Texture2DArray, &ObjectFactoryOf<Texture2DArray>, sizeof(Texture2DArray));
}
