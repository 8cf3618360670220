// The serialized layouts of arrays (version 1) and volumes (version 2;
// version 1 stores m_MipMap in place of m_MipCount). A header whose sizes do
// not describe its data is refused before anything is allocated.
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/Graphics/TextureArrays/Texture2DArray.h"
#include "Runtime/Graphics/TextureArrays/Texture3D.h"
#include "Runtime/Graphics/TextureArrays/TextureBlockTransfer.h"

namespace
{
// The version is recorded with the type. A change of layout needs a higher number and a branch for
// the older one, as Texture3D has for version 1.
constexpr int32_t kTexture2DArrayVersion = 1;
constexpr int32_t kTexture3DVersion = 2;
// What creation accepts: array sides as a 2D texture's, slices as the
// largest device array; volume sides up to 2048.
constexpr TextureBlockLimits kArrayLimits = { 16384, 2048, true, false };
// The side limit has to stay in step with kMaxVolumeSide in Texture3D.cpp, or volumes that
// InitTexture can create would be refused when read back.
constexpr TextureBlockLimits kVolumeLimits = { 2048, 2048, false, true };

// Gives the byte count that a header's sizes imply, for comparison with the stored one: 4 x 4 x 2
// RGBA32 with one level must say 128. The product is taken in 64 bits so that many large slices
// cannot wrap it.
uint64_t StoredArraySize(const StoredTextureBlockHeader& header)
{
    return uint64_t(CalculateMipMapsSize(header.width, header.height, header.format, header.mipCount)) * uint64_t(header.depth);
}

// Uses the function InitTexture sizes volumes with, so a volume written after creation passes the
// check. The spare pixel is not part of the stored size.
uint64_t StoredVolumeSize(const StoredTextureBlockHeader& header)
{
    return ComputeTexture3DDataSize(header.mipCount, header.width, header.height, header.depth, header.format);
}
}

template<class TransferFunction>
void Texture2DArray::Transfer(TransferFunction& transfer)
{
    Texture::Transfer(transfer);
    transfer.SetVersion(kTexture2DArrayVersion);
    // A remapping pass ends after the base class; the fields below are plain values and pixels.
    if constexpr (TransferFunction::kIsRemapping)
        return;
    StoredTextureBlockHeader header;
    // When not reading, the members are copied into the header first, so one sequence of Transfer
    // calls serves both directions. The 2 GB limit of InitTexture lets the data size fit into 32
    // bits.
    if constexpr (!TransferFunction::kIsReading)
        header = { m_Width, m_Height, m_Depth, m_Format, m_MipCount, uint32_t(m_DataSize), 0 };
    // The order of these calls is the stored layout; moving one breaks existing streamed data.
    transfer.Transfer(header.width, "m_Width", kTextureBlockSizeFieldFlags);
    transfer.Transfer(header.height, "m_Height", kTextureBlockSizeFieldFlags);
    transfer.Transfer(header.depth, "m_Depth", kTextureBlockSizeFieldFlags);
    transfer.Transfer(header.format, "m_Format");
    // Covers m_MipCount, m_DataSize, m_TextureSettings, m_ColorSpace and m_IsReadable, in that
    // order.
    TransferTextureBlockSettings(transfer, header, m_TextureSettings, m_ColorSpace, m_IsReadable);
    if constexpr (TransferFunction::kIsReading)
    {
        const ReadTextureBlock block = TransferTextureBlockIn(transfer, *this, header, kArrayLimits, &StoredArraySize, 0, m_IsReadable);
        AdoptReadBlock(block, header);
        // The slice size is not stored but derived, as 128 / 2 = 64 for two slices. It is taken
        // after AdoptReadBlock, and a depth of 0 gives 0 instead of a division by zero.
        m_SliceSize = m_Depth > 0 ? block.dataSize / uint64_t(m_Depth) : 0;
    }
    else
        TransferTextureBlockOut(transfer, *this, m_Pixels, m_DataSize);
}

template<class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
    Texture::Transfer(transfer);
    transfer.SetVersion(kTexture3DVersion);
    if constexpr (TransferFunction::kIsRemapping)
        return;
    StoredTextureBlockHeader header;
    if constexpr (!TransferFunction::kIsReading)
        header = { m_Width, m_Height, m_Depth, m_Format, m_MipCount, uint32_t(m_DataSize), 0 };
    transfer.Transfer(header.width, "m_Width", kTextureBlockSizeFieldFlags);
    transfer.Transfer(header.height, "m_Height", kTextureBlockSizeFieldFlags);
    transfer.Transfer(header.depth, "m_Depth", kTextureBlockSizeFieldFlags);
    transfer.Transfer(header.format, "m_Format");
    // The old flag only says whether there are mips, so the count is derived from the sides, which
    // must already have been read: a 4 x 8 x 2 volume gets four levels if set, otherwise one.
    if (transfer.IsOldVersion(1))
    {
        bool mipMap = false;
        transfer.Transfer(mipMap, "m_MipMap", kTextureBlockSizeFieldFlags);
        header.mipCount = mipMap ? CalculateMipMapCount3D(header.width, header.height, header.depth) : 1;
    }
    else
        transfer.Transfer(header.mipCount, "m_MipCount", kTextureBlockSizeFieldFlags);
    // Pads after the one-byte flag of version 1; after the four-byte m_MipCount it adds nothing.
    transfer.Align();
    transfer.Transfer(header.dataSize, "m_DataSize", kTextureBlockSizeFieldFlags);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
    {
        // Asks for the same extra pixel that AllocateTexture3DData adds, so a loaded volume has as
        // much room as a created one.
        const size_t sparePixel = size_t(std::max(GetBytesFromTextureFormat(header.format), 0));
        AdoptReadBlock(TransferTextureBlockIn(transfer, *this, header, kVolumeLimits, &StoredVolumeSize, sparePixel, m_IsReadable), header);
    }
    else
        TransferTextureBlockOut(transfer, *this, m_Pixels, m_DataSize);
}

// The Transfer templates are defined in this source file, so their use by the macros has to follow
// here.
IMPLEMENT_OBJECT_SERIALIZE(Texture2DArray)
IMPLEMENT_OBJECT_SERIALIZE(Texture3D)
