/*
 * Turns shader programs held as plain structs into the byte layouts of stored shader data, working
 * from the inside out. An entry is flattened to words and padded strings, the finished entries are
 * joined behind a table of offsets and lengths, and that data is compressed and appended to a set
 * of program blocks. The last step streams the blocks with the parsed form as a record. Blocks
 * must therefore be added before the record is written. Each byte array made here uses the
 * temporary allocator.
 */
#include "tools/ShaderFixtureWriter/ShaderProgramDataWriter.h"
#include <cstring>
#include "Runtime/Files/Compression/Compression.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Shaders/Serialized/SerializedShader.h"

namespace
{
// Shifting puts the low byte first whatever the host's byte order: 0x01020304 is stored as 04 03
// 02 01.
void AppendWord(FixtureBytes& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

void AppendBytes(FixtureBytes& bytes, const void* data, size_t size)
{
    // The old size is taken before growing, as it is where the new bytes go; an empty input skips
    // the copy, so data may then be null.
    const size_t start = bytes.size();
    bytes.resize_uninitialized(start + size);
    if (size != 0)
        memcpy(bytes.data() + start, data, size);
}

void AppendPadded(FixtureBytes& bytes, const void* data, uint32_t size)
{
    // The stored length leaves out the padding: a 5-byte text takes 4 + 5 + 3 = 12 bytes. Padding
    // goes by the size of the whole array, so words stay aligned only if everything before them
    // was.
    AppendWord(bytes, size);
    AppendBytes(bytes, data, size);
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

void AppendString(FixtureBytes& bytes, const core::string& text)
{
    AppendPadded(bytes, text.c_str(), uint32_t(text.size()));
}
}

// The order of the appends is the format, with each variable-length list preceded by its count.
// Every piece is a multiple of four bytes long, and so is the entry.
FixtureBytes WriteProgramEntry(const ProgramEntry& entry)
{
    FixtureBytes bytes(kMemTempAlloc);
    AppendWord(bytes, entry.magic);
    AppendWord(bytes, entry.gpuProgramType);
    for (uint32_t word : entry.unreadWords)
        AppendWord(bytes, word);
    AppendWord(bytes, uint32_t(entry.keywords.size()));
    for (const core::string& keyword : entry.keywords)
        AppendString(bytes, keyword);
    AppendPadded(bytes, entry.code.data(), uint32_t(entry.code.size()));
    AppendWord(bytes, entry.sourceMap);
    AppendWord(bytes, uint32_t(entry.channels.size()));
    for (const ProgramEntryChannel& channel : entry.channels)
    {
        AppendWord(bytes, channel.source);
        AppendWord(bytes, channel.target);
    }
    AppendWord(bytes, uint32_t(entry.bufferGroups.size()));
    for (const ProgramEntryBufferGroup& group : entry.bufferGroups)
    {
        AppendString(bytes, group.name);
        AppendWord(bytes, group.size);
        AppendWord(bytes, uint32_t(group.parameters.size()));
        for (const ProgramEntryParameter& param : group.parameters)
        {
            AppendString(bytes, param.name);
            const uint32_t fields[] = { param.type, param.rows, param.columns, param.isMatrix, param.arraySize, param.index };
            for (uint32_t field : fields)
                AppendWord(bytes, field);
        }
    }
    AppendWord(bytes, uint32_t(entry.bindings.size()));
    for (const ProgramEntryBinding& binding : entry.bindings)
    {
        AppendString(bytes, binding.name);
        AppendWord(bytes, binding.kind);
        AppendWord(bytes, binding.a);
        AppendWord(bytes, binding.b);
    }
    return bytes;
}

FixtureBytes WriteProgramData(const ShaderRecordList<FixtureBytes>& entries)
{
    FixtureBytes bytes(kMemTempAlloc);
    AppendWord(bytes, uint32_t(entries.size()));
    // Offsets count from the start of the data, past the count and 8 bytes per entry: entries of
    // 12 and 20 bytes get offsets 20 and 32.
    uint32_t offset = uint32_t(4 + 8 * entries.size());
    for (const FixtureBytes& entry : entries)
    {
        AppendWord(bytes, offset);
        AppendWord(bytes, uint32_t(entry.size()));
        offset += uint32_t(entry.size());
    }
    for (const FixtureBytes& entry : entries)
        AppendBytes(bytes, entry.data(), entry.size());
    return bytes;
}

bool AddProgramBlock(ShaderProgramBlocks& blocks, uint32_t platform, const FixtureBytes& unpacked)
{
    ICompressor* compressor = CreateCompressor(kCompressionLz4, kMemTempAlloc);
    if (compressor == nullptr)
        return false;
    FixtureBytes packed(kMemTempAlloc);
    packed.resize_uninitialized(compressor->GetMaxCompressedSize(uint32_t(unpacked.size())));
    // Passed in as the buffer's capacity, and read after the call as the compressed length.
    uint32_t packedSize = uint32_t(packed.size());
    const bool compressed = compressor->Compress(unpacked.data(), uint32_t(unpacked.size()), packed.data(), packedSize, 0);
    // Released before the result is checked, so that failure does not leak it.
    DestroyCompressor(compressor, kMemTempAlloc);
    if (!compressed)
        return false;
    // The four lists run in parallel, one element per block, and the offset must be read before
    // the blob grows. Nothing in blocks changes until compression has succeeded.
    blocks.platforms.push_back(platform);
    blocks.offsets.push_back(uint32_t(blocks.compressedBlob.size()));
    blocks.compressedLengths.push_back(packedSize);
    blocks.decompressedLengths.push_back(uint32_t(unpacked.size()));
    const size_t start = blocks.compressedBlob.size();
    blocks.compressedBlob.resize_uninitialized(start + packedSize);
    memcpy(blocks.compressedBlob.data() + start, packed.data(), packedSize);
    return true;
}

FixtureBytes WriteShaderRecord(const char* name, SerializedShader& parsedForm, ShaderProgramBlocks& blocks,
    dynamic_array<ShaderReference>& dependencies, bool baked)
{
    FixtureBytes bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    StreamedWriter writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    core::string objectName(name, kMemTempAlloc);
    writer.Transfer(objectName, "m_Name");
    writer.Transfer(parsedForm, "m_ParsedForm");
    blocks.TransferFields(writer);
    writer.Transfer(dependencies, "m_Dependencies");
    writer.Transfer(baked, "m_ShaderIsBaked");
    // The flag before this is a bool, so the record is padded after it.
    writer.Align();
    writer.GetCachedWriter().CompleteWriting();
    return bytes;
}
