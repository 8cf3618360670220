#pragma once
// The common tail of the array, volume and cube-map array readers: the
// "image data" count, the header check, the block and the streamed-data
// location. Included by those classes' serialize sources only.
#include <type_traits>
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Graphics/TextureArrays/TextureBlock.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

// Meta flags of the layouts' fields.
constexpr uint32_t kTextureBlockSizeFieldFlags = 0x10;
constexpr uint32_t kTextureBlockDataFieldFlags = 0x1;

// The fields arrays and cube-map arrays store between their element count
// and the block: mips, data size, sampler settings, colour space, readable.
template<class TransferFunction>
void TransferTextureBlockSettings(TransferFunction& transfer, StoredTextureBlockHeader& header, GLTextureSettings& settings, int32_t& colorSpace,
    bool& readable)
{
    transfer.Transfer(header.mipCount, "m_MipCount", kTextureBlockSizeFieldFlags);
    transfer.Transfer(header.dataSize, "m_DataSize", kTextureBlockSizeFieldFlags);
    transfer.Transfer(settings, "m_TextureSettings");
    transfer.Transfer(colorSpace, "m_ColorSpace");
    transfer.Transfer(readable, "m_IsReadable");
    transfer.Align();
}

// Reads "image data" and m_StreamData after a header. A refused header has its
// bytes consumed and its streamed location dropped. The block gets
// extraBytes more than the data and is allocated when there are bytes to
// read, when the texture is readable or when the reader keeps data for
// writing back (flag 0x1).
template<class TransferFunction>
ReadTextureBlock TransferTextureBlockIn(TransferFunction& transfer, Texture& texture, StoredTextureBlockHeader& header, const TextureBlockLimits& limits,
    uint64_t (*computeSize)(const StoredTextureBlockHeader&), size_t extraBytes, bool readable)
{
    ReadTextureBlock result;
    transfer.TransferTypelessSize(header.byteCount, "image data", kTextureBlockDataFieldFlags);
    uint64_t expectedSize = 0;
    if (const char* fault = CheckStoredTextureBlockHeader(header, limits, computeSize, expectedSize))
    {
        ReportCorruptTextureBlock(texture, fault, header);
        transfer.TransferTypelessBytes(header.byteCount, nullptr);
        transfer.Transfer(texture.GetStreamData(), "m_StreamData");
        texture.GetStreamData() = StreamingInfo();
        result.accepted = false;
        header = StoredTextureBlockHeader();
        return result;
    }
    result.dataSize = expectedSize;
    const bool allocate = header.byteCount != 0 || readable || (transfer.GetFlags() & kTransferReadWriteFromSerializedFile) != 0;
    if (allocate && expectedSize != 0)
        result.pixels = AllocateTextureBlock(size_t(expectedSize) + extraBytes);
    transfer.TransferTypelessBytes(header.byteCount, result.pixels);
    if (result.pixels != nullptr && (std::is_same_v<TransferFunction, SwappedStreamedReader> || transfer.ConvertEndianess()))
        ByteSwapTextureData(header.format, result.pixels, header.byteCount);
    transfer.Transfer(texture.GetStreamData(), "m_StreamData");
    return result;
}

// Writes "image data" (the block's bytes, or none) and m_StreamData.
template<class TransferFunction>
void TransferTextureBlockOut(TransferFunction& transfer, Texture& texture, uint8_t* pixels, uint64_t dataSize)
{
    uint32_t byteCount = pixels != nullptr ? uint32_t(dataSize) : 0;
    transfer.TransferTypelessSize(byteCount, "image data", kTextureBlockDataFieldFlags);
    transfer.TransferTypelessBytes(byteCount, pixels);
    transfer.Transfer(texture.GetStreamData(), "m_StreamData");
}
