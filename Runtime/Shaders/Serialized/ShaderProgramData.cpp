/*
 * Transfers the packed program blocks of a shader record, unpacks the one for the running device
 * and finds entries in the result. UnpackInto picks a block index from the device's renderer,
 * checks it against the parallel arrays and passes that block's numbers to
 * UnpackPlatformProgramData, which checks them again before it touches the output. Sums and
 * products of stored values are computed in 64 bits, so they cannot wrap and slip past a range
 * check.
 */
#include "Runtime/Shaders/Serialized/ShaderProgramData.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Files/Compression/Compression.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
// The table uses the same value, so an id outside it and an id listed with 20 are treated alike. A
// blob that lists platform 20 still matches it.
const uint32_t kNoCompilerPlatform = 20;
// The compiler platform of each renderer id.
const uint32_t kCompilerPlatformByRenderer[] = {
    20, 1, 4, 20, 20, 20, 20, 20, 5, 20, 20, 9, 10, 11, 12, 20, 14, 15, 4, 16, 17, 18, 19
};
// The table has 23 entries, so renderer ids 0 to 22 are looked up.
const uint32_t kRendererCount = sizeof(kCompilerPlatformByRenderer) / sizeof(kCompilerPlatformByRenderer[0]);
// LZ4 produces at most 255 bytes per compressed byte.
const uint64_t kLz4MaxExpansion = 255;

// The blob as a byte array that the stream aligns after, as strings do.
struct AlignedBytes
{
    // Not owned; a read fills the caller's array directly.
    dynamic_array<uint8_t>* bytes;
};
}

template<>
struct SerializeTraits<AlignedBytes>
{
    static const char* GetTypeString(const AlignedBytes*) { return "vector"; }
    template<class TransferFunction>
    static void Transfer(AlignedBytes& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(*data.bytes);
        transfer.Align();
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kAllowTypeMismatch = true;
    // An empty array still stores its 32-bit length.
    static constexpr uint32_t kMinimumByteSize = 4;
};

namespace
{
uint32_t CompilerPlatformOf(int32_t renderer)
{
    // The sign is tested first, because a negative id must not be used as an index.
    return renderer >= 0 && uint32_t(renderer) < kRendererCount ? kCompilerPlatformByRenderer[renderer] : kNoCompilerPlatform;
}
}

template<class TransferFunction>
void ShaderProgramBlocks::TransferFields(TransferFunction& transfer)
{
    // Streamed data carries no names, so the order of these calls is the layout of the record.
    transfer.Transfer(platforms, "platforms");
    transfer.Transfer(offsets, "offsets");
    transfer.Transfer(compressedLengths, "compressedLengths");
    transfer.Transfer(decompressedLengths, "decompressedLengths");
    AlignedBytes blob = { &compressedBlob };
    transfer.Transfer(blob, "compressedBlob");
}

// The template body is visible only in this source file, so a transfer type used elsewhere needs
// its own line here to link.
template void ShaderProgramBlocks::TransferFields<StreamedWriter>(StreamedWriter&);
template void ShaderProgramBlocks::TransferFields<StreamedReader>(StreamedReader&);
template void ShaderProgramBlocks::TransferFields<SwappedStreamedReader>(SwappedStreamedReader&);
template void ShaderProgramBlocks::TransferFields<TypeTreeGenerator>(TypeTreeGenerator&);
template void ShaderProgramBlocks::TransferFields<SafeReader>(SafeReader&);

void ShaderProgramBlocks::UnpackInto(ShaderProgramData& output) const
{
    // Leaves output as it was, so data from an earlier read survives a record without blocks.
    if (platforms.empty())
        return;
    IDecompressor* decompressor = CreateDecompressor(kCompressionLz4HC, kMemTempAlloc);
    if (decompressor == nullptr)
        return;
    const uint32_t index = FindCompilerPlatformIndex(platforms);
    // The arrays are read separately and can differ in length. With two platforms but one offset,
    // index 1 unpacks nothing.
    if (index < offsets.size() && index < compressedLengths.size() && index < decompressedLengths.size())
        UnpackPlatformProgramData(*decompressor, compressedBlob, output, decompressedLengths[index], compressedLengths[index], offsets[index]);
    DestroyDecompressor(decompressor, kMemTempAlloc);
}

uint32_t FindCompilerPlatformIndex(const dynamic_array<uint32_t>& platforms)
{
    const GfxDevice* device = GetBackendGfxDeviceUnchecked();
    if (device == nullptr || device->GetRenderer() == kGfxRendererNull)
        return 0;
    const uint32_t platform = CompilerPlatformOf(device->GetRenderer());
    // The first match wins if a platform is listed twice.
    for (size_t i = 0; i < platforms.size(); ++i)
        if (platforms[i] == platform)
            return uint32_t(i);
    ErrorString(Format("Desired shader compiler platform %u is not available in shader blob", platform).c_str());
    return 0;
}

void UnpackPlatformProgramData(const IDecompressor& decompressor, const dynamic_array<uint8_t>& compressedBlob, ShaderProgramData& output,
    uint32_t decompressedLength, uint32_t compressedLength, uint32_t offset)
{
    if (compressedLength == 0 || decompressedLength == 0 || offset >= compressedBlob.size())
        return;
    // In 32 bits, offset 1 plus length 0xFFFFFFFF would wrap to 0 and pass.
    if (uint64_t(offset) + compressedLength > compressedBlob.size())
        return;
    // Checked before the resize, so a wrong length cannot cause a huge allocation: 10 compressed
    // bytes allow at most 2550.
    if (uint64_t(decompressedLength) > uint64_t(compressedLength) * kLz4MaxExpansion)
        return;
    output.resize_uninitialized(decompressedLength, true);
    // A resize that did not reach the wanted size counts as missing data.
    if (output.size() != decompressedLength)
    {
        output.clear_dealloc();
        return;
    }
    uint32_t sourceSize = compressedLength;
    uint32_t produced = decompressedLength;
    // From here on the old contents are gone, so a failed or short decode leaves the output empty,
    // while the checks above leave it untouched.
    if (!decompressor.Decompress(compressedBlob.data() + offset, sourceSize, output.data(), produced) || produced != decompressedLength)
        output.clear_dealloc();
}

uint32_t GetProgramDataEntryCount(const ShaderProgramData& data)
{
    if (data.size() < 4)
        return 0;
    const uint32_t count = LoadProgramDataWord(data.data());
    // All rows have to fit or none count: a count of 4 needs 4 + 8 * 4 = 36 bytes, so 28 bytes of
    // data give 0.
    return 4 + 8 * uint64_t(count) <= data.size() ? count : 0;
}

bool FindProgramDataEntry(const ShaderProgramData& data, uint32_t index, const uint8_t*& begin, const uint8_t*& end)
{
    if (index >= GetProgramDataEntryCount(data))
        return false;
    const uint8_t* row = data.data() + 4 + 8 * size_t(index);
    const uint32_t offset = LoadProgramDataWord(row);
    const uint32_t length = LoadProgramDataWord(row + 4);
    // Offsets count from the start of the data, not from the end of the table. In 28 bytes, offset
    // 24 with length 4 just fits and length 5 does not.
    if (uint64_t(offset) + length > data.size())
        return false;
    // Both point into data and hold only until it is resized or freed. They are left alone when
    // the result is false, and an entry of length 0 is found with begin equal to end.
    begin = data.data() + offset;
    end = begin + length;
    return true;
}
