#include "Runtime/Files/Archive/ArchiveFormat.h"
#include <cstring>
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/Archive/BigEndianStream.h"

const char kArchiveSignature[] = "TarvoFS";
const char kArchiveSignatureWeb[] = "TarvoWeb";
const char kArchiveSignatureRaw[] = "TarvoRaw";
const char kArchiveSignatureLegacy[] = "TarvoArchive";

namespace
{
const char kWrittenVersionString[] = "5.x.x";
// The longest signature's length.
const size_t kMaxSignatureLength = 12;
// Fixed bytes of a node entry besides its path: offset, size, flags, NUL.
const uint64_t kNodeEntryFixedSize = 21;
const uint64_t kBlockEntrySize = 10;
const uint32_t kLegacyArchiveVersion = 5;
const uint32_t kLowFlagBits = 0x7F;

bool IsSignature(const char* text, size_t length)
{
    for (const char* signature : { kArchiveSignature, kArchiveSignatureWeb, kArchiveSignatureRaw, kArchiveSignatureLegacy })
    {
        if (strlen(signature) == length && memcmp(signature, text, length) == 0)
            return true;
    }
    return false;
}

bool AddWithoutOverflow(uint64_t& total, uint64_t value)
{
    return !__builtin_add_overflow(total, value, &total);
}

// Every node inside [0, total).
bool NodesFit(const ArchiveNodes& nodes, uint64_t total)
{
    for (const ArchiveNode& node : nodes)
    {
        uint64_t end = node.offset;
        if (!AddWithoutOverflow(end, node.size) || end > total)
            return false;
    }
    return true;
}

bool SumOfBlocks(const ArchiveBlocksInfo& blocksInfo, uint64_t& uncompressed, uint64_t& stored)
{
    uncompressed = stored = 0;
    for (const StorageBlock& block : blocksInfo.blocks)
    {
        if (!AddWithoutOverflow(uncompressed, block.uncompressedSize) || !AddWithoutOverflow(stored, block.compressedSize))
            return false;
    }
    return true;
}

// The node entry of the current format; false when it does not fit.
bool ReadNode(BigEndianReader& reader, ArchiveNode& node)
{
    node.offset = reader.ReadU64();
    node.size = reader.ReadU64();
    node.flags = reader.ReadU32();
    reader.ReadString(node.path);
    return !reader.Failed();
}

// count entries of at least entrySize bytes each, and extra bytes after
// them, fit in what is left.
bool CountFits(const BigEndianReader& reader, uint64_t count, uint64_t entrySize, uint64_t extra = 0)
{
    const uint64_t remaining = reader.Remaining();
    return extra <= remaining && count <= (remaining - extra) / entrySize;
}

// The directory of the current and the old block format; -1 when it does
// not fit.
ArchiveReadResult ReadDirectory(BigEndianReader& reader, ArchiveNodes& nodes)
{
    const uint32_t count = reader.ReadU32();
    if (reader.Failed() || !CountFits(reader, count, kNodeEntryFixedSize))
        return kArchiveReadRefused;
    nodes.resize(count);
    for (ArchiveNode& node : nodes)
    {
        if (!ReadNode(reader, node))
            return kArchiveReadRefused;
    }
    return kArchiveReadOK;
}

bool HasSerializedFileExtension(const core::string& path)
{
    const core::string extension = GetPathExtension(path);
    return extension.size() == 0 || extension == "assets" || extension == "sharedAssets";
}
}

ArchiveStorageHeader::ArchiveStorageHeader()
    : signature(kArchiveSignature)
    , version(kArchiveFormatVersion)
    , versionString(kWrittenVersionString)
    , engineVersion(kEngineVersionString)
    , size(0)
    , compressedBlocksInfoSize(0)
    , uncompressedBlocksInfoSize(0)
    , flags(0)
    , legacyDataOffset(0)
{
}

bool ArchiveStorageHeader::IsLegacyWebOrRaw() const
{
    return signature == kArchiveSignatureWeb || signature == kArchiveSignatureRaw;
}

bool ArchiveStorageHeader::IsLegacyArchive() const
{
    return signature == kArchiveSignatureLegacy;
}

bool IsArchiveFile(const void* data, size_t size)
{
    const char* text = static_cast<const char*>(data);
    size_t length = 0;
    while (length < size && length < kMaxSignatureLength && text[length] != '\0')
        ++length;
    return IsSignature(text, length);
}

bool ReadArchiveSignature(BigEndianReader& reader, ArchiveStorageHeader& header)
{
    // A signature longer than the longest one is no signature: stop there.
    char text[kMaxSignatureLength + 1];
    size_t length = 0;
    for (;;)
    {
        const uint8_t byte = reader.ReadU8();
        if (reader.Failed() || byte == 0)
            break;
        if (length == kMaxSignatureLength)
            return false;
        text[length++] = char(byte);
    }
    if (reader.Failed() || !IsSignature(text, length))
        return false;
    header.signature.assign(text, length);
    if (header.signature == kArchiveSignatureLegacy || header.signature == kArchiveSignatureRaw)
        header.flags = (header.flags & ~kLowFlagBits) | kArchiveFlagDirectoryInBlockInfo;
    else if (header.signature == kArchiveSignatureWeb)
    {
        const uint64_t position = reader.Position();
        const uint32_t version = reader.ReadU32();
        if (reader.Failed())
            return false;
        reader.Seek(position);
        header.flags &= ~kLowFlagBits;
        if (version == kArchiveFormatVersion)
        {
            header.signature = kArchiveSignature;
            header.flags |= kArchiveFlagWebVersion6;
        }
    }
    return true;
}

uint64_t GetHeaderLength(const ArchiveStorageHeader& header)
{
    const uint64_t strings = header.versionString.size() + header.engineVersion.size();
    return strings + ((header.flags & kArchiveFlagWebVersion6) != 0 ? 36 : header.signature.size() + 27);
}

int64_t GetBlocksInfoPosition(const ArchiveStorageHeader& header)
{
    if ((header.flags & kArchiveFlagBlockInfoAtEnd) == 0)
        return int64_t(GetHeaderLength(header));
    // An unknown or too small total size leaves no position a seek reaches.
    if (header.size == 0 || header.size < header.compressedBlocksInfoSize || header.size > uint64_t(INT64_MAX))
        return -1;
    return int64_t(header.size - header.compressedBlocksInfoSize);
}

uint64_t GetDataOffset(const ArchiveStorageHeader& header)
{
    if (header.IsLegacyArchive() || header.IsLegacyWebOrRaw())
        return header.legacyDataOffset;
    return GetHeaderLength(header) + ((header.flags & kArchiveFlagBlockInfoAtEnd) != 0 ? 0 : header.compressedBlocksInfoSize);
}

uint64_t GetBytesNeededBeforeOpen(const ArchiveStorageHeader& header)
{
    if (header.IsLegacyWebOrRaw())
        return header.legacyDataOffset;
    const int64_t position = GetBlocksInfoPosition(header);
    if (position < 0)
        return 0;
    return uint64_t(position) + header.compressedBlocksInfoSize;
}

uint64_t GetWrittenBlocksInfoSize(size_t blockCount, const ArchiveNodes& nodes)
{
    uint64_t size = 16 + 4 + kBlockEntrySize * blockCount + 4;
    for (const ArchiveNode& node : nodes)
        size += kNodeEntryFixedSize + node.path.size();
    return size;
}

uint64_t GetEstimatedConvertedSize(const ArchiveStorageHeader& header, const ArchiveBlocksInfo& blocksInfo, const ArchiveNodes& nodes)
{
    uint64_t uncompressed = 0;
    uint64_t stored = 0;
    SumOfBlocks(blocksInfo, uncompressed, stored);
    return uncompressed + GetHeaderLength(header) + GetWrittenBlocksInfoSize(blocksInfo.blocks.size(), nodes);
}

ArchiveReadResult ReadArchiveHeader(BigEndianReader& reader, ArchiveStorageHeader& header)
{
    header.version = reader.ReadU32();
    reader.ReadString(header.versionString);
    reader.ReadString(header.engineVersion);
    header.size = reader.ReadU64();
    header.compressedBlocksInfoSize = reader.ReadU32();
    header.uncompressedBlocksInfoSize = reader.ReadU32();
    header.flags = reader.ReadU32() | (header.flags & kArchiveFlagWebVersion6);
    if (reader.Failed())
        return kArchiveReadFailed;
    if (header.version > kArchiveFormatVersion || header.compressedBlocksInfoSize > header.uncompressedBlocksInfoSize)
        return kArchiveReadRefused;
    return kArchiveReadOK;
}

ArchiveReadResult ReadBlocksInfoAndDirectory(BigEndianReader& reader, uint32_t archiveFlags, ArchiveBlocksInfo& blocksInfo, ArchiveNodes& nodes)
{
    const bool hasDirectory = (archiveFlags & kArchiveFlagDirectoryInBlockInfo) != 0;
    reader.ReadBytes(blocksInfo.hash, sizeof(blocksInfo.hash));
    const uint32_t count = reader.ReadU32();
    if (reader.Failed() || !CountFits(reader, count, kBlockEntrySize, hasDirectory ? 4 : 0))
        return kArchiveReadRefused;
    blocksInfo.blocks.resize_uninitialized(count, true);
    if (blocksInfo.blocks.size() != count)
        return kArchiveReadFailed;
    for (StorageBlock& block : blocksInfo.blocks)
    {
        block.uncompressedSize = reader.ReadU32();
        block.compressedSize = reader.ReadU32();
        block.flags = reader.ReadU16();
    }
    uint64_t uncompressed = 0;
    uint64_t stored = 0;
    if (!SumOfBlocks(blocksInfo, uncompressed, stored))
        return kArchiveReadRefused;
    nodes.clear();
    if (!hasDirectory)
        return kArchiveReadOK;
    if (ReadDirectory(reader, nodes) != kArchiveReadOK || !NodesFit(nodes, uncompressed))
        return kArchiveReadRefused;
    return kArchiveReadOK;
}

ArchiveReadResult ReadLegacyWebHeader(BigEndianReader& reader, ArchiveStorageHeader& header, ArchiveBlocksInfo& blocksInfo)
{
    const bool isWeb = header.signature == kArchiveSignatureWeb;
    header.version = reader.ReadU32();
    reader.ReadString(header.versionString);
    reader.ReadString(header.engineVersion);
    if (header.version >= 4)
        reader.Skip(16 + 4);
    reader.Skip(4);
    header.legacyDataOffset = reader.ReadU32();
    const uint32_t usedCount = reader.ReadU32();
    const uint32_t count = reader.ReadU32();
    if (reader.Failed())
        return kArchiveReadFailed;
    if (usedCount > count || !CountFits(reader, count, 8))
        return kArchiveReadRefused;
    StorageBlock block = { 0, 0, uint16_t(kBlockFlagStreamed | (isWeb ? 1 : 0)) };
    if (count != 0)
    {
        // Only the last entry counts: it closes the whole data.
        reader.Skip(uint64_t(count - 1) * 8);
        block.compressedSize = reader.ReadU32();
        block.uncompressedSize = reader.ReadU32();
    }
    header.size = header.version >= 2 ? reader.ReadU32() : 0;
    if (header.version >= 3)
        reader.Skip(4);
    if (reader.Failed())
        return kArchiveReadFailed;
    blocksInfo.blocks.clear();
    blocksInfo.blocks.push_back(block);
    return blocksInfo.blocks.size() == 1 ? kArchiveReadOK : kArchiveReadFailed;
}

bool ReadLegacyDirectory(BigEndianReader& reader, uint64_t uncompressedSize, ArchiveNodes& nodes)
{
    const uint32_t count = reader.ReadU32();
    // A node takes at least its NUL and two words.
    if (reader.Failed() || !CountFits(reader, count, 9))
        return false;
    ArchiveNodes read(count);
    for (ArchiveNode& node : read)
    {
        reader.ReadString(node.path);
        node.offset = reader.ReadU32();
        node.size = reader.ReadU32();
        node.flags = HasSerializedFileExtension(node.path) ? uint32_t(kNodeFlagSerializedFile) : 0u;
    }
    if (reader.Failed() || !NodesFit(read, uncompressedSize))
        return false;
    nodes.swap(read);
    return true;
}

ArchiveReadResult ReadLegacyArchive(BigEndianReader& reader, ArchiveStorageHeader& header, ArchiveBlocksInfo& blocksInfo, ArchiveNodes& nodes)
{
    const uint64_t headerPosition = reader.ReadU64();
    if (reader.Failed())
        return kArchiveReadFailed;
    if (headerPosition > reader.End())
        return kArchiveReadRefused;
    reader.Seek(headerPosition);
    header.version = reader.ReadU32();
    if (reader.Failed())
        return kArchiveReadFailed;
    if (header.version != kLegacyArchiveVersion)
        return kArchiveReadRefused;
    reader.ReadString(header.versionString);
    reader.ReadString(header.engineVersion);
    reader.Skip(16 + 4 + 4);
    const uint32_t directoryPosition = reader.ReadU32();
    if (reader.Failed())
        return kArchiveReadFailed;
    if (directoryPosition > reader.End() - headerPosition)
        return kArchiveReadRefused;
    reader.Seek(headerPosition + directoryPosition);
    header.legacyDataOffset = reader.ReadU32();
    if (reader.Failed() || ReadDirectory(reader, nodes) != kArchiveReadOK)
        return kArchiveReadRefused;
    const uint32_t count = reader.ReadU32();
    if (reader.Failed() || (count != 0 && !CountFits(reader, count, 8 + 16, 8 + 16)))
        return kArchiveReadRefused;
    blocksInfo.blocks.resize_uninitialized(count, true);
    if (blocksInfo.blocks.size() != count)
        return kArchiveReadFailed;
    if (count == 0)
        return NodesFit(nodes, 0) ? kArchiveReadOK : kArchiveReadRefused;
    // Sizes are differences of ascending positions and must fit 32 bits.
    uint64_t previous = reader.ReadU64();
    const uint64_t start = previous;
    for (StorageBlock& block : blocksInfo.blocks)
    {
        const uint64_t end = reader.ReadU64();
        if (end < previous || end - previous > UINT32_MAX)
            return kArchiveReadRefused;
        block.uncompressedSize = uint32_t(end - previous);
        previous = end;
    }
    const uint64_t uncompressedTotal = previous - start;
    uint64_t position = 0;
    for (uint32_t i = 0; i <= count; ++i)
    {
        const uint64_t entryPosition = reader.ReadU64();
        const uint32_t type = reader.ReadU32();
        const uint32_t streamed = reader.ReadU32();
        if (i != 0)
        {
            if (entryPosition < position || entryPosition - position > UINT32_MAX)
                return kArchiveReadRefused;
            blocksInfo.blocks[i - 1].compressedSize = uint32_t(entryPosition - position);
        }
        if (i < count)
            blocksInfo.blocks[i].flags = uint16_t((type & kBlockFlagCompressionMask) | ((streamed & 1) != 0 ? kBlockFlagStreamed : 0));
        position = entryPosition;
    }
    if (reader.Failed())
        return kArchiveReadFailed;
    return NodesFit(nodes, uncompressedTotal) ? kArchiveReadOK : kArchiveReadRefused;
}

void WriteArchiveHeader(BigEndianWriter& writer, const ArchiveStorageHeader& header)
{
    writer.WriteString(header.signature);
    writer.WriteU32(header.version);
    writer.WriteString(header.versionString);
    writer.WriteString(header.engineVersion);
    writer.WriteU64(header.size);
    writer.WriteU32(header.compressedBlocksInfoSize);
    writer.WriteU32(header.uncompressedBlocksInfoSize);
    writer.WriteU32(header.flags);
}

void WriteBlocksInfoAndDirectory(BigEndianWriter& writer, const ArchiveBlocksInfo& blocksInfo, const ArchiveNodes& nodes)
{
    writer.WriteBytes(blocksInfo.hash, sizeof(blocksInfo.hash));
    writer.WriteU32(uint32_t(blocksInfo.blocks.size()));
    for (const StorageBlock& block : blocksInfo.blocks)
    {
        writer.WriteU32(block.uncompressedSize);
        writer.WriteU32(block.compressedSize);
        writer.WriteU16(block.flags);
    }
    writer.WriteU32(uint32_t(nodes.size()));
    for (const ArchiveNode& node : nodes)
    {
        writer.WriteU64(node.offset);
        writer.WriteU64(node.size);
        writer.WriteU32(node.flags);
        writer.WriteString(node.path);
    }
}
