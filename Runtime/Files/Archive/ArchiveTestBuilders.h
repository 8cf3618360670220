/*
 * Builds whole archives in memory as byte vectors, so a test can write them out or patch them
 * first. Helpers turn plain data into blocks of stored bytes, and the archive functions lay those
 * out in the current or the old block layout. The old web and raw layouts take a single payload
 * instead, which is built separately and then passed to the function that adds the header. In the
 * old layouts, sizes and positions not yet known are written as zero and patched later.
 */
#pragma once
// Test-only writers for what the archive writer never produces: compressed
// block-info sections, LZMA and streamed blocks, the version-6 web header
// and the three old formats.
#include <lz4.h>
#include "Runtime/Files/Archive/ArchiveTestSupport.h"
#include "Runtime/Files/Compression/Compression.h"
#include "Runtime/Files/Compression/LzmaTestEncoder.h"

// A block as it lies in the archive. The uncompressed size is carried along because the stored
// bytes alone do not give it; flags join the compression type with the streamed bit.
struct RawTestBlock
{
    std::vector<uint8_t> stored;
    uint32_t uncompressedSize;
    uint16_t flags;
};

inline RawTestBlock StoredBlock(const std::vector<uint8_t>& data)
{
    return { data, uint32_t(data.size()), kCompressionNone };
}

inline std::vector<uint8_t> Lz4Compress(const std::vector<uint8_t>& data)
{
    // The bound is LZ4's worst case, larger than the input, so the call cannot run out of room. It
    // returns the number of bytes written, and the resize cuts the buffer to that.
    std::vector<uint8_t> packed(LZ4_compressBound(int(data.size())));
    packed.resize(size_t(LZ4_compress_default(reinterpret_cast<const char*>(data.data()), reinterpret_cast<char*>(packed.data()), int(data.size()), int(packed.size()))));
    return packed;
}

inline RawTestBlock Lz4Block(const std::vector<uint8_t>& data, bool streamed = false)
{
    return { Lz4Compress(data), uint32_t(data.size()), uint16_t(kCompressionLz4 | (streamed ? kBlockFlagStreamed : 0)) };
}

inline RawTestBlock LzmaBlock(const std::vector<uint8_t>& data, bool streamed)
{
    return { EncodeLzmaBlock(data, false), uint32_t(data.size()), uint16_t(kCompressionLzma | (streamed ? kBlockFlagStreamed : 0)) };
}

inline ArchiveNodes ToArchiveNodes(const std::vector<TestArchiveNode>& nodes)
{
    ArchiveNodes result;
    for (const TestArchiveNode& node : nodes)
        result.push_back(ArchiveNode{ node.offset, node.size, node.flags, core::string(node.path.c_str()) });
    return result;
}

inline std::vector<uint8_t> ToVector(const dynamic_array<uint8_t>& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// webVersion6 picks the signature and header length but leaves version alone. infoType is ORed
// into flags later, so flags should hold no compression type of its own.
struct CurrentArchiveOptions
{
    uint32_t infoType = kCompressionNone;
    uint32_t flags = kArchiveFlagDirectoryInBlockInfo; // with 0x80: block info at the end
    bool webVersion6 = false;                          // the old web signature, version 6
    uint32_t version = 6;
};

// Header, block-info section and data in the current layout.
inline std::vector<uint8_t> BuildCurrentArchive(const std::vector<RawTestBlock>& blocks, const std::vector<TestArchiveNode>& nodes, const CurrentArchiveOptions& options = CurrentArchiveOptions())
{
    ArchiveBlocksInfo blocksInfo;
    std::vector<uint8_t> data;
    for (const RawTestBlock& block : blocks)
    {
        blocksInfo.blocks.push_back(StorageBlock{ block.uncompressedSize, uint32_t(block.stored.size()), block.flags });
        data.insert(data.end(), block.stored.begin(), block.stored.end());
    }
    dynamic_array<uint8_t> sectionBytes(kMemTempAlloc);
    BigEndianWriter sectionWriter(sectionBytes);
    WriteBlocksInfoAndDirectory(sectionWriter, blocksInfo, ToArchiveNodes(nodes));
    std::vector<uint8_t> section = ToVector(sectionBytes);
    // A block record takes ten bytes, two 32-bit sizes and 16-bit flags, so two blocks keep 20 +
    // 20 = 40 bytes and the nodes behind them are dropped. The cut comes before compression so
    // that both section sizes in the header describe the shortened section.
    if ((options.flags & kArchiveFlagDirectoryInBlockInfo) == 0)
        section.resize(20 + 10 * blocks.size());
    std::vector<uint8_t> storedSection = section;
    if (options.infoType == kCompressionLz4)
        storedSection = Lz4Compress(section);
    else if (options.infoType == kCompressionLzma)
        storedSection = EncodeLzmaBlock(section, false);

    ArchiveStorageHeader header;
    header.signature = options.webVersion6 ? kArchiveSignatureWeb : kArchiveSignature;
    header.version = options.version;
    header.flags = options.flags | options.infoType | (options.webVersion6 ? uint32_t(kArchiveFlagWebVersion6) : 0u);
    header.compressedBlocksInfoSize = uint32_t(storedSection.size());
    header.uncompressedBlocksInfoSize = uint32_t(section.size());
    // The web flag is set only for this length calculation and cleared again before the header is
    // written.
    const uint64_t headerLength = GetHeaderLength(header);
    header.size = headerLength + storedSection.size() + data.size();
    header.flags &= ~uint32_t(kArchiveFlagWebVersion6);
    dynamic_array<uint8_t> headerBytes(kMemTempAlloc);
    BigEndianWriter headerWriter(headerBytes);
    WriteArchiveHeader(headerWriter, header);
    std::vector<uint8_t> archive = ToVector(headerBytes);
    // The version-6 web header is counted one byte longer than it is.
    archive.resize(headerLength, 0);
    const bool atEnd = (options.flags & kArchiveFlagBlockInfoAtEnd) != 0;
    // Both iterators of an insert follow the same condition, so they belong to one vector: the
    // section comes first, or the data when the section goes at the end.
    archive.insert(archive.end(), atEnd ? data.begin() : storedSection.begin(), atEnd ? data.end() : storedSection.end());
    archive.insert(archive.end(), atEnd ? storedSection.begin() : data.begin(), atEnd ? storedSection.end() : data.end());
    return archive;
}

// The old web and raw directory followed by the files' bytes.
inline std::vector<uint8_t> BuildLegacyPayload(const std::vector<std::pair<std::string, std::vector<uint8_t> > >& files)
{
    // Offsets count from the payload's start, so the directory's size is needed first: 4 bytes for
    // the count, then per file the name, its terminator and two 32-bit numbers. Files "a" with 3
    // bytes and "bc" with 5 give 4 + 10 + 11 = 25, so their offsets are 25 and 28.
    size_t directorySize = 4;
    for (const auto& file : files)
        directorySize += file.first.size() + 1 + 8;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    BigEndianWriter writer(bytes);
    writer.WriteU32(uint32_t(files.size()));
    uint32_t offset = uint32_t(directorySize);
    for (const auto& file : files)
    {
        writer.WriteString(core::string(file.first.c_str()));
        writer.WriteU32(offset);
        writer.WriteU32(uint32_t(file.second.size()));
        offset += uint32_t(file.second.size());
    }
    for (const auto& file : files)
        writer.WriteBytes(file.second.data(), file.second.size());
    return ToVector(bytes);
}

// "TarvoWeb" (payload LZMA-compressed with the 8-byte length) or "TarvoRaw".
inline std::vector<uint8_t> BuildLegacyWebArchive(const char* signature, uint32_t version, const std::vector<uint8_t>& payload)
{
    const bool web = std::string(signature) == kArchiveSignatureWeb;
    const std::vector<uint8_t> stored = web ? EncodeLzmaAlone(payload) : payload;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    BigEndianWriter writer(bytes);
    writer.WriteString(core::string(signature));
    writer.WriteU32(version);
    writer.WriteString(core::string("2.x"));
    writer.WriteString(core::string("old"));
    if (version >= 4)
    {
        const uint8_t unused[20] = {};
        writer.WriteBytes(unused, sizeof(unused));
    }
    writer.WriteU32(0);
    const size_t headerLengthPosition = bytes.size();
    writer.WriteU32(0);
    writer.WriteU32(1);
    writer.WriteU32(2);
    // Only the last entry counts.
    writer.WriteU32(1);
    writer.WriteU32(1);
    writer.WriteU32(uint32_t(stored.size()));
    writer.WriteU32(uint32_t(payload.size()));
    // In version 1 this is already the end of the header and no field follows, so the patch below
    // needs the same version check as the write.
    const size_t totalSizePosition = bytes.size();
    if (version >= 2)
        writer.WriteU32(0);
    if (version >= 3)
        writer.WriteU32(0);
    std::vector<uint8_t> archive = ToVector(bytes);
    // The header length must be taken before the stored bytes are appended, while the vector holds
    // the header alone.
    PatchU32(archive, headerLengthPosition, uint32_t(archive.size()));
    if (version >= 2)
        PatchU32(archive, totalSizePosition, uint32_t(archive.size() + stored.size()));
    archive.insert(archive.end(), stored.begin(), stored.end());
    return archive;
}

// "TarvoArchive" with one directory and the blocks given.
inline std::vector<uint8_t> BuildLegacyBlockArchive(uint32_t version, const std::vector<RawTestBlock>& blocks, const std::vector<TestArchiveNode>& nodes)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    BigEndianWriter writer(bytes);
    writer.WriteString(core::string(kArchiveSignatureLegacy));
    // The 12-character signature, its terminator and this 8-byte field end at 21, where the
    // version begins. The directory position is later stored relative to that point.
    writer.WriteU64(21);
    writer.WriteU32(version);
    writer.WriteString(core::string("3.x"));
    writer.WriteString(core::string("old"));
    const uint8_t unused[24] = {};
    writer.WriteBytes(unused, sizeof(unused));
    const size_t directoryPositionAt = bytes.size();
    writer.WriteU32(0);
    const size_t directoryStart = bytes.size();
    const size_t dataOffsetAt = bytes.size();
    writer.WriteU32(0);
    writer.WriteU32(uint32_t(nodes.size()));
    for (const ArchiveNode& node : ToArchiveNodes(nodes))
    {
        writer.WriteU64(node.offset);
        writer.WriteU64(node.size);
        writer.WriteU32(node.flags);
        writer.WriteString(node.path);
    }
    writer.WriteU32(uint32_t(blocks.size()));
    // One more bound than there are blocks, in uncompressed bytes: blocks of 300 and 200 bytes
    // give 1000, 1300 and 1500.
    writer.WriteU64(1000);
    uint64_t end = 1000;
    for (const RawTestBlock& block : blocks)
        writer.WriteU64(end += block.uncompressedSize);
    uint64_t position = 7;
    // Runs one step past the last block to record where its stored bytes end. Stored sizes of 120
    // and 80 give positions 7, 127 and 207, so each size is the difference of two neighbours. The
    // first block still lies right at the data offset, so only distances from the first position
    // matter.
    for (size_t i = 0; i <= blocks.size(); ++i)
    {
        writer.WriteU64(position);
        writer.WriteU32(i < blocks.size() ? blocks[i].flags & kBlockFlagCompressionMask : 0);
        writer.WriteU32(i < blocks.size() && (blocks[i].flags & kBlockFlagStreamed) != 0 ? 1 : 0);
        if (i < blocks.size())
            position += blocks[i].stored.size();
    }
    std::vector<uint8_t> archive = ToVector(bytes);
    PatchU32(archive, directoryPositionAt, uint32_t(directoryStart - 21));
    // Unlike the directory position, this one counts from the start of the archive.
    PatchU32(archive, dataOffsetAt, uint32_t(archive.size()));
    for (const RawTestBlock& block : blocks)
        archive.insert(archive.end(), block.stored.begin(), block.stored.end());
    return archive;
}
