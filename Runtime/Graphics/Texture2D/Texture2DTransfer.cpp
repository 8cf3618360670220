// The serialized layout of a 2D texture (version 2; version 1 stores
// m_MipMap in place of m_MipCount). A header that does not describe the
// bytes it comes with is refused before anything is allocated.
#include <algorithm>
#include <type_traits>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/TempAllocatorAlignment.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
// Raise this whenever the field list in Transfer changes, and keep a branch there that reads the
// older layout.
constexpr int32_t kTexture2DVersion = 2;
// Meta flags of the layout's fields.
constexpr uint32_t kTexture2DSizeFieldFlags = 0x10;
constexpr uint32_t kTexture2DTypeFieldFlags = 0x1;
// Bounds the sides before any size is computed from them.
constexpr int32_t kMaxStoredSide = 16384;

// Holds the values as they were read, before they reach the texture's members. The defaults match
// what Transfer writes for a texture without storage: zeros and one mip level.
struct StoredTexture2DHeader
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t imageSize = 0;
    int32_t format = 0;
    int32_t mipCount = 1;
    int32_t imageCount = 0;
    uint32_t byteCount = 0;
    // What a resource file holds for an empty "image data": the record's
    // size when it names a file, else 0.
    uint32_t streamedByteCount = 0;
};

// Why the header cannot be trusted, or null. A header of zeros describes a
// texture without pixels.
const char* CheckStoredTexture2DHeader(const StoredTexture2DHeader& header)
{
    // Has to come before the range check, which would refuse a width of 0.
    if (header.width == 0 && header.height == 0 && header.imageSize == 0 && header.byteCount == 0)
        return nullptr;
    if (header.width < 1 || header.height < 1 || header.width > kMaxStoredSide || header.height > kMaxStoredSide)
        return "its size is out of range";
    if (!IsValidTextureFormat(header.format))
        return "its format is invalid";
    // Measured on the upload size, not the stored one: where 100 is uploaded as 128, eight levels
    // are valid, although 100 alone gives seven.
    const int32_t fullChain = CalculateMipMapCount3D(GetUploadTextureSize(header.width, true, header.format),
        GetUploadTextureSize(header.height, true, header.format), 1);
    if (header.mipCount < 1 || header.mipCount > fullChain)
        return "its mip count is out of range";
    // The sign is tested first, because the cast would turn a negative size into a huge one. An 8
    // x 8 RGBA32 image with one level must state 256.
    if (header.imageSize < 0 || size_t(header.imageSize) != CalculateMipMapsSize(header.width, header.height, header.format, header.mipCount))
        return "its image size does not match its size, format and mip count";
    // Multiplied in 64 bits: 256 bytes times 0x1000000 images is 2^32, which would wrap to 0 in 32
    // bits and match an empty blob. A negative count is raised to 0 before the conversion.
    const uint64_t dataSize = uint64_t(header.imageSize) * uint64_t(std::max(header.imageCount, 0));
    // Leaves room for one more pixel, or block, beyond the data and keeps the sum within a signed
    // 32-bit size.
    if (header.imageCount < 1 || dataSize + uint64_t(GetBytesFromTextureFormat(header.format)) > uint64_t(INT32_MAX))
        return "its image count is out of range";
    // The images are allocated from the header: bytes must stand behind
    // every one of them, here or in the resource file.
    const uint32_t storedBytes = header.byteCount != 0 ? header.byteCount : header.streamedByteCount;
    // The sizes must be equal. Longer data would overrun the storage, and shorter data would leave
    // part of it unset.
    if (storedBytes != dataSize)
        return "its image data does not match its images";
    return nullptr;
}
}

// The reading half of Transfer. It learns the blob's size, judges the header, and then allocates
// storage that the bytes are read straight into. Whichever way it leaves, the blob and the stream
// record have been read, so the reader stands at the end of the texture.
template<class TransferFunction>
void Texture2D::TransferImageData(TransferFunction& transfer, int32_t width, int32_t height, int32_t format, int32_t imageSize, int32_t imageCount,
    int32_t mipCount)
{
    StoredTexture2DHeader header{ width, height, imageSize, format, mipCount, imageCount, 0 };
    transfer.TransferTypelessSize(header.byteCount, "image data", kTexture2DTypeFieldFlags);
    // Drops the previous storage before the members that describe it change; a refused header then
    // leaves the texture without any.
    DestroyTexture();
    // An empty blob leaves the images to the resource file: its record,
    // which follows at once, is read before the header is judged.
    const bool streamed = header.byteCount == 0;
    if (streamed)
    {
        // Reads the empty blob like any other, matching the sequence of calls the writer makes.
        transfer.TransferTypelessBytes(0, nullptr);
        transfer.Transfer(m_StreamData, "m_StreamData");
        // A size without a file name counts as 0, so it cannot vouch for the images.
        header.streamedByteCount = m_StreamData.path.empty() ? 0 : m_StreamData.size;
    }
    if (const char* fault = CheckStoredTexture2DHeader(header))
    {
        ErrorString(FormatStringTemp("Corrupt texture '%s': %s (%d x %d, format %d, %d mips, image size %d x %d, %u bytes of image data, %u streamed)",
                        GetName(), fault, int(width), int(height), int(format), int(mipCount), int(imageSize), int(imageCount),
                        unsigned(header.byteCount), unsigned(header.streamedByteCount))
                        .c_str(),
            GetInstanceID());
        // Returns the members to those of a texture without pixels, so later steps find nothing to
        // upload.
        m_Width = m_Height = m_GpuWidth = m_GpuHeight = m_CompleteImageSize = m_ImageCount = 0;
        m_TextureFormat = -1;
        m_MipCount = 1;
        if (!streamed)
        {
            // A null destination skips the bytes. The blob and the record still have to be
            // consumed, or whatever follows would be read from the wrong position.
            transfer.TransferTypelessBytes(header.byteCount, nullptr);
            transfer.Transfer(m_StreamData, "m_StreamData");
        }
        // Streamed bytes are not trusted either.
        m_StreamData = StreamingInfo();
        return;
    }
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    m_CompleteImageSize = imageSize;
    m_ImageCount = imageCount;
    m_GpuWidth = GetUploadTextureSize(width, mipCount > 1, format);
    m_GpuHeight = GetUploadTextureSize(height, mipCount > 1, format);
    m_MipCount = mipCount;
    // Bytes in the blob need somewhere to go, and a readable texture or a read with this flag may
    // have its pixels written later. In the remaining case, streamed and not readable, the storage
    // only describes the images.
    const bool allocate = header.byteCount != 0 || m_IsReadable || (transfer.GetFlags() & kTransferReadWriteFromSerializedFile) != 0;
    m_TexData = NewWithLabel<SharedTextureData>(kMemTexture, GetMemoryLabel(), width, height, format, imageSize, imageCount, mipCount,
        allocate ? uint32_t(SharedTextureData::kAllocatePixels) : 0u);
    // The lower bound of 1 avoids dividing by zero for a texture without pixels.
    m_TexelSize = Vector2f(1.0f / float(std::max(m_GpuWidth, 1)), 1.0f / float(std::max(m_GpuHeight, 1)));
    m_PowerOfTwo = IsPowerOfTwo(size_t(width)) && IsPowerOfTwo(size_t(height));
    if (streamed)
        return;
    uint8_t* pixels = m_TexData != nullptr ? m_TexData->GetPixels() : nullptr;
    transfer.TransferTypelessBytes(header.byteCount, pixels);
    // The blob is typeless, so the reader leaves its byte order alone and multi-byte pixels are
    // swapped here. The swapped reader is known by its type, other readers by their flag.
    if (pixels != nullptr && (std::is_same_v<TransferFunction, SwappedStreamedReader> || transfer.ConvertEndianess()))
        ByteSwapTextureData(format, pixels, header.byteCount);
    transfer.Transfer(m_StreamData, "m_StreamData");
}

// One field list serves reading, writing and remapping, and its order is the stored layout. The
// header goes through local variables: a writer takes them from the storage, a reader passes them
// on to TransferImageData, which checks them before they reach the members.
template<class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Texture::Transfer(transfer);
    transfer.SetVersion(kTexture2DVersion);
    if constexpr (TransferFunction::kIsRemapping)
    {
        // Holds no references; a remapping pass counts as a writer.
        UnshareTextureData();
        return;
    }
    // Must run before data is taken below, since unsharing can replace m_TexData.
    if constexpr (TransferFunction::kIsWriting)
        UnshareTextureData();
    // A reader starts from the defaults: fields the stored data lacks keep them.
    const SharedTextureData* data = TransferFunction::kIsReading ? nullptr : m_TexData;
    int32_t width = data != nullptr ? data->GetWidth() : 0;
    int32_t height = data != nullptr ? data->GetHeight() : 0;
    int32_t imageSize = data != nullptr ? data->GetImageSize() : 0;
    int32_t format = data != nullptr ? data->GetFormat() : 0;
    int32_t mipCount = data != nullptr ? data->GetMipCount() : 1;
    int32_t imageCount = data != nullptr ? data->GetImageCount() : 0;
    transfer.Transfer(width, "m_Width", kTexture2DSizeFieldFlags);
    transfer.Transfer(height, "m_Height", kTexture2DSizeFieldFlags);
    transfer.Transfer(imageSize, "m_CompleteImageSize", kTexture2DSizeFieldFlags);
    transfer.Transfer(format, "m_TextureFormat", kTexture2DTypeFieldFlags);
    // Needs width, height and format, which were read just above. With the flag set, a 100 x 100
    // texture uploaded as 128 x 128 gets eight levels.
    if (transfer.IsOldVersion(1))
    {
        bool mipMap = false;
        transfer.Transfer(mipMap, "m_MipMap", kTexture2DSizeFieldFlags);
        mipCount = mipMap ? CalculateMipMapCount3D(GetUploadTextureSize(width, true, format), GetUploadTextureSize(height, true, format), 1) : 1;
    }
    else
        transfer.Transfer(mipCount, "m_MipCount", kTexture2DSizeFieldFlags);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    // Pads the one-byte flag so that the next int starts on a multiple of four.
    transfer.Align();
    transfer.Transfer(imageCount, "m_ImageCount", kTexture2DSizeFieldFlags);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", kTexture2DTypeFieldFlags);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_UsageMode, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    if constexpr (TransferFunction::kIsReading)
        TransferImageData(transfer, width, height, format, imageSize, imageCount, mipCount);
    else
    {
        // Storage that merely describes streamed images has no pixels and writes an empty blob;
        // the record after it tells where the bytes are.
        uint32_t byteCount = data != nullptr && data->HasPixels() ? uint32_t(data->GetDataSize()) : 0;
        transfer.TransferTypelessSize(byteCount, "image data", kTexture2DTypeFieldFlags);
        transfer.TransferTypelessBytes(byteCount, data != nullptr ? data->GetPixels() : nullptr);
        transfer.Transfer(m_StreamData, "m_StreamData");
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Texture2D)
