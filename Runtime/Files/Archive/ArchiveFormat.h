#pragma once
// The archive layout: a header, a block-info section (block table and
// directory) and the data area of blocks. Integers are big-endian, strings
// NUL-ended. Node offsets and sizes are positions in the uncompressed data
// stream (all blocks decompressed, in order). The current format is read
// and written; three older ones are read. The parsers check every count,
// size and position against what is there before using it.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"

class BigEndianReader;
class BigEndianWriter;

extern const char kArchiveSignature[];       // current format
extern const char kArchiveSignatureWeb[];    // old streamed web format (version 6: current format)
extern const char kArchiveSignatureRaw[];    // old uncompressed format
extern const char kArchiveSignatureLegacy[]; // old block archive, version 5
const uint32_t kArchiveFormatVersion = 6;

enum ArchiveFlags : uint32_t
{
    kArchiveFlagCompressionMask = 0x3F,       // type of the block-info section
    kArchiveFlagDirectoryInBlockInfo = 0x40,  // clear: the archive has no nodes
    kArchiveFlagBlockInfoAtEnd = 0x80,        // the section ends the archive; data follows the header
    kArchiveFlagWebVersion6 = 0x100           // header length counted as 36 + v + e
};

enum StorageBlockFlags : uint16_t
{
    kBlockFlagCompressionMask = 0x3F,
    kBlockFlagStreamed = 0x40                 // one stream decoded piece by piece
};

enum ArchiveNodeFlags : uint32_t
{
    kNodeFlagDirectory = 1,
    kNodeFlagSerializedFile = 4
};

// Results of the parsers and of opening an archive.
enum ArchiveReadResult : int32_t
{
    kArchiveReadRefused = -1,  // not a readable archive
    kArchiveReadOK = 0,
    kArchiveReadFailed = 1     // a read came up short
};

struct ArchiveStorageHeader
{
    // The writer's defaults.
    ArchiveStorageHeader();

    core::string signature;
    uint32_t version;
    core::string versionString;
    core::string engineVersion;
    uint64_t size;                        // the whole archive
    uint32_t compressedBlocksInfoSize;    // as stored
    uint32_t uncompressedBlocksInfoSize;
    uint32_t flags;
    // Old formats: where their data begins, from the archive start.
    uint64_t legacyDataOffset;

    bool IsLegacyWebOrRaw() const;
    bool IsLegacyArchive() const;
};

struct StorageBlock
{
    uint32_t uncompressedSize;
    uint32_t compressedSize;
    uint16_t flags;

    uint32_t CompressionType() const { return flags & kBlockFlagCompressionMask; }
    bool IsStreamed() const { return (flags & kBlockFlagStreamed) != 0; }
};

struct ArchiveBlocksInfo
{
    ArchiveBlocksInfo() : hash(), blocks(kMemFile) {}
    uint8_t hash[16];
    dynamic_array<StorageBlock> blocks;
};

struct ArchiveNode
{
    uint64_t offset;
    uint64_t size;
    uint32_t flags;
    core::string path;
};

typedef std::vector<ArchiveNode, stl_allocator<ArchiveNode, kMemFile> > ArchiveNodes;

// Whether data begins with one of the four signatures (at most 12
// characters up to a NUL are compared).
bool IsArchiveFile(const void* data, size_t size);

// Reads the signature into header.signature and sets the flags it implies;
// an old web header of version 6 becomes the current format with
// kArchiveFlagWebVersion6. False when it names no archive.
bool ReadArchiveSignature(BigEndianReader& reader, ArchiveStorageHeader& header);

uint64_t GetHeaderLength(const ArchiveStorageHeader& header);
// From the archive start; -1 when the section is at the end of an archive
// whose total size is unknown (0).
int64_t GetBlocksInfoPosition(const ArchiveStorageHeader& header);
// From the archive start.
uint64_t GetDataOffset(const ArchiveStorageHeader& header);
// Stream bytes needed before an archive can be opened from them; 0 when
// this cannot be told yet.
uint64_t GetBytesNeededBeforeOpen(const ArchiveStorageHeader& header);
// The block-info section as the writer stores it.
uint64_t GetWrittenBlocksInfoSize(size_t blockCount, const ArchiveNodes& nodes);
// The size of the archive once rewritten by the writer.
uint64_t GetEstimatedConvertedSize(const ArchiveStorageHeader& header, const ArchiveBlocksInfo& blocksInfo, const ArchiveNodes& nodes);

// The current header after its signature.
ArchiveReadResult ReadArchiveHeader(BigEndianReader& reader, ArchiveStorageHeader& header);
// The block table and, with kArchiveFlagDirectoryInBlockInfo, the directory
// of a decompressed block-info section that fills the reader.
ArchiveReadResult ReadBlocksInfoAndDirectory(BigEndianReader& reader, uint32_t archiveFlags, ArchiveBlocksInfo& blocksInfo, ArchiveNodes& nodes);
// The old web and raw header after the signature: one streamed block.
ArchiveReadResult ReadLegacyWebHeader(BigEndianReader& reader, ArchiveStorageHeader& header, ArchiveBlocksInfo& blocksInfo);
// The old web and raw directory at the start of their uncompressed data;
// false (and no nodes) unless every node lies inside that data.
bool ReadLegacyDirectory(BigEndianReader& reader, uint64_t uncompressedSize, ArchiveNodes& nodes);
// The old block archive after its signature. Its positions are file
// positions: it is read correctly only at the start of its file.
ArchiveReadResult ReadLegacyArchive(BigEndianReader& reader, ArchiveStorageHeader& header, ArchiveBlocksInfo& blocksInfo, ArchiveNodes& nodes);

void WriteArchiveHeader(BigEndianWriter& writer, const ArchiveStorageHeader& header);
void WriteBlocksInfoAndDirectory(BigEndianWriter& writer, const ArchiveBlocksInfo& blocksInfo, const ArchiveNodes& nodes);
