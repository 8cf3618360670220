/*
 * Keeps an array of cube maps in one memory block and moves it between creation, file and device.
 * InitTexture and the reading side of Transfer both end in AdoptBlock and then set m_FaceDataSize,
 * the stride that mip rebuilding and uploading depend on, so the two must change together. The
 * base class's m_Depth counts faces, while the file header, the device upload and GetCubemapCount
 * deal in whole cubes. Conversions between the two multiply or divide by six.
 */
#include "Runtime/Graphics/Cubemap/CubemapArray.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/TextureArrays/TextureBlockTransfer.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
// Also the divisor in the file limit below: 2048 / 6 rounds down to 341 cubes, which use 2046
// layers.
constexpr int32_t kCubemapArrayFaces = 6;
// What creation accepts from a file: sides as a cube map's, cubes as the
// largest device array holds.
constexpr TextureBlockLimits kCubemapArrayLimits = { 16384, 2048 / kCubemapArrayFaces, true, false };

// The header's depth is the cube-map count.
uint64_t StoredCubemapArraySize(const StoredTextureBlockHeader& header)
{
    // The first factor is widened to 64 bits so the whole product is computed in 64 bits. Two 4 x
    // 4 RGBA32 cubes with three mips take (64 + 16 + 4) * 2 * 6 = 1008 bytes.
    return uint64_t(CalculateMipMapsSize(header.width, header.width, header.format, header.mipCount)) * uint64_t(header.depth) * kCubemapArrayFaces;
}
}

CubemapArray::CubemapArray(MemoryLabel label, ObjectCreationMode mode)
    : BlockTexture(label, mode)
    , m_FaceDataSize(0)
{
}

const TypeRecord* CubemapArray::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* CubemapArray::GetStaticTypeRecord()
{
    return &TypeRecords::CubemapArray;
}

// The checks and the allocation all come before AdoptBlock, which is what lets an early return
// leave the old block in place.
bool CubemapArray::InitTexture(int32_t width, int32_t height, int32_t cubemapCount, int32_t format, bool mipmaps)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasCubeArrayTextures)
    {
        ErrorString("TextureCubeArray is not supported on this platform/GPU", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorString(FormatStringTemp("Invalid texture format (%i) for TextureCubeArray", int(format)).c_str(), GetInstanceID());
        return false;
    }
    if (width < 1 || width > caps.maxCubeMapSize)
    {
        ErrorString(FormatStringTemp("TextureCubeArray has out of range width (got %i max supported %i)", int(width), int(caps.maxCubeMapSize)).c_str(),
            GetInstanceID());
        return false;
    }
    if (height < 1 || height > caps.maxCubeMapSize)
    {
        ErrorString(FormatStringTemp("TextureCubeArray has out of range height (got %i max supported %i)", int(height), int(caps.maxCubeMapSize)).c_str(),
            GetInstanceID());
        return false;
    }
    // Division rounds down, so 64 layers allow 10 cubes. With fewer than six layers the maximum is
    // 0 and any count is refused.
    const int32_t maxCount = caps.maxTextureArrayLayers / kCubemapArrayFaces;
    if (cubemapCount < 1 || cubemapCount > maxCount)
    {
        ErrorString(FormatStringTemp("TextureCubeArray has out of range cubemap count (got %i max supported %i)", int(cubemapCount), int(maxCount)).c_str(),
            GetInstanceID());
        return false;
    }
    // The chain runs down to 1 x 1: a width of 16 gives 16, 8, 4, 2, 1, five levels.
    const int32_t mipCount = mipmaps ? CalculateMipMapCount3D(width, width, 1) : 1;
    const uint64_t faceDataSize = CalculateMipMapsSize(width, width, format, mipCount);
    const uint64_t total = faceDataSize * uint64_t(cubemapCount) * kCubemapArrayFaces;
    // At 2048 x 2048 RGBA32 without mips a cube takes 100,663,296 bytes, so 21 cubes fit under the
    // limit and 22 do not.
    if (total > uint64_t(INT32_MAX))
    {
        ErrorString("TextureCubeArray is too large; only support up to 2GB sizes", GetInstanceID());
        return false;
    }
    uint8_t* pixels = AllocateTextureBlock(size_t(total));
    if (pixels == nullptr)
        return false;
    memset(pixels, 0xFF, size_t(total));

    // The depth handed over is the face count, not the cube count.
    AdoptBlock(pixels, total, width, width, cubemapCount * kCubemapArrayFaces, format, mipCount);
    m_FaceDataSize = faceDataSize;
    return true;
}

void CubemapArray::RebuildMipMap()
{
    if (m_MipCount <= 1 || m_Pixels == nullptr)
        return;
    if (IsCompressedTextureFormat(m_Format))
    {
        ErrorString("Rebuilding mipmaps of compressed CubemapArray textures is not supported", GetInstanceID());
        return;
    }
    // Faces are rebuilt one at a time with depth 1, so texels of neighbouring faces are not
    // averaged together. With 2 x 2 RGBA32 faces the stride is 20 bytes and face 3 starts at byte
    // 60.
    for (int32_t face = 0; face < m_Depth; ++face)
        RebuildTextureBlockMips(m_Pixels + m_FaceDataSize * uint64_t(face), m_Width, m_Width, 1, m_Format, m_MipCount);
}

void CubemapArray::UploadTexture()
{
    // Returns without an error. A refused file read leaves no pixels and a face size of 0, and
    // ends here.
    if (!GetGraphicsCaps().hasCubeArrayTextures || m_Pixels == nullptr || m_FaceDataSize == 0)
        return;
    GetGfxDevice().UploadTextureCubeArray(m_TexID, m_Pixels, size_t(m_FaceDataSize), GetCubemapCount(), m_Width, m_Format, m_MipCount, 0,
        GetActiveTextureColorSpace());
    // Must follow the device call, because a non-readable texture loses its pixels once the upload
    // is complete.
    CompleteUpload();
}

void CubemapArray::PrepareUploadData(AsyncUploadRequest& request, int32_t)
{
    request.sliceSize = m_FaceDataSize;
    request.cubemapCount = GetCubemapCount();
    // The reader takes data size x image count bytes: the request describes
    // the block as one image of all the faces, so the file is read once.
    request.imageCount = 1;
    // The size covers the face chain times the face count: two 16 x 16 RGBA32 cubes give 1364 * 12
    // = 16368 bytes. A negative depth counts as 0.
    PrepareBlockUpload(request, uint64_t(CalculateMipMapsSize(m_Width, m_Width, m_Format, m_MipCount)) * uint64_t(std::max(m_Depth, 0)));
}

template<class TransferFunction>
void CubemapArray::Transfer(TransferFunction& transfer)
{
    Texture::Transfer(transfer);
    // The fields below are plain numbers and bytes with no object references, so remapping has
    // nothing to do in them.
    if constexpr (TransferFunction::kIsRemapping)
        return;
    StoredTextureBlockHeader header;
    // When writing, the header is filled from the texture first; when reading, the transfers below
    // fill it. InitTexture's INT32_MAX limit keeps a created block's size within the 32-bit field.
    if constexpr (!TransferFunction::kIsReading)
        header = { m_Width, m_Width, GetCubemapCount(), m_Format, m_MipCount, uint32_t(m_DataSize), 0 };
    transfer.Transfer(header.width, "m_Width", kTextureBlockSizeFieldFlags);
    transfer.Transfer(header.depth, "m_CubemapCount", kTextureBlockSizeFieldFlags);
    transfer.Transfer(header.format, "m_Format");
    TransferTextureBlockSettings(transfer, header, m_TextureSettings, m_ColorSpace, m_IsReadable);
    if constexpr (TransferFunction::kIsReading)
    {
        // The height is not stored, so it is restored from the width before the header is checked.
        header.height = header.width;
        const ReadTextureBlock block = TransferTextureBlockIn(transfer, *this, header, kCubemapArrayLimits, &StoredCubemapArraySize, 0, m_IsReadable);
        // Adopting also happens when the block was refused, so the texture does not keep its
        // earlier content beside a new header; the format then falls back to ARGB32.
        AdoptBlock(block.pixels, block.dataSize, header.width, header.width, header.depth * kCubemapArrayFaces,
            block.accepted ? header.format : int32_t(kTexFormatARGB32), header.mipCount);
        // The depth test prevents a division by zero. For the 1008-byte example, 1008 / (2 * 6)
        // gives back 84 bytes per face.
        m_FaceDataSize = header.depth > 0 ? block.dataSize / (uint64_t(header.depth) * kCubemapArrayFaces) : 0;
    }
    else
        TransferTextureBlockOut(transfer, *this, m_Pixels, m_DataSize);
}

IMPLEMENT_OBJECT_SERIALIZE(CubemapArray)

void RegisterCubemapArrayClass()
{
    SetClassFactory(TypeRecords::CubemapArray, &ObjectFactoryOf<CubemapArray>, sizeof(CubemapArray));
}
