/*
 * Opens an archive, reads its block table and directory, and answers reads of the uncompressed
 * stream by splitting them over the blocks. Opening picks a parser by signature, then sums the
 * block sizes into start offsets that later reads search. In the old web format the directory lies
 * inside the compressed data, so bytes handed to callers are also fed to the directory parser
 * until it succeeds. One mutex guards the file and its open count, another the collecting of that
 * directory.
 */
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Files/Archive/BigEndianStream.h"
#include "Runtime/Files/Compression/Compression.h"
#include "Runtime/Files/Memory/MultiBlocksMemoryFileData.h"

namespace
{
// Floor for the largest stored block in the buffer recommendation, so an archive of small blocks
// is sized as if one took 64 KiB.
const uint32_t kMinimumRecommendedBuffer = 0x10000;
// The old web stream's bytes: 5 property bytes, then an 8-byte length the
// decoder never sees.
const uint64_t kStreamPropertiesSize = 5;
const uint64_t kStreamLengthSize = 8;
// Shorter streams keep their length field, if any, as data.
const uint32_t kMinimumSkippedStreamSize = 9;
// The most a decompressed block-info section may take, far above any block
// table and directory the writers make; the header's size is outside data.
const uint64_t kMaxBlocksInfoSize = 256u << 20;

// A buffer of size bytes under TempAlloc that may fail.
struct TempBuffer
{
    // The size is compared with SIZE_MAX before the cast, so one that does not fit size_t gives
    // null and not a shortened buffer.
    explicit TempBuffer(uint64_t size) : data(size <= SIZE_MAX ? static_cast<uint8_t*>(MallocWithLabel(size_t(size), 16, kMemTempAlloc, kAllocateOptionMayFail)) : nullptr) {}
    ~TempBuffer() { FreeWithLabel(data, kMemTempAlloc); }
    TempBuffer(const TempBuffer&) = delete;
    TempBuffer& operator=(const TempBuffer&) = delete;
    uint8_t* data;
};

// The block-info section's decompressor, under TempAlloc; null for type 0
// and for types without one (logged by the factory).
struct TempDecompressor
{
    explicit TempDecompressor(uint32_t type) : object(CreateDecompressor(type, kMemTempAlloc)) {}
    ~TempDecompressor() { DestroyDecompressor(object, kMemTempAlloc); }
    TempDecompressor(const TempDecompressor&) = delete;
    TempDecompressor& operator=(const TempDecompressor&) = delete;
    IDecompressor* object;
};
}

ArchiveStorageReader::ArchiveStorageReader()
    : m_UncompressedStarts(kMemDynamicArray)
    , m_StoredStarts(kMemDynamicArray)
    , m_RecommendedBufferSize(0)
    , m_LegacyDirectory(nullptr)
    , m_DirectoryReady(false)
    , m_DataOffset(0)
    , m_OpenCount(0)
    , m_SkipStreamLength(false)
    , m_Cache(kMemFile)
    , m_UseCounter(0)
    , m_Decompressors()
    , m_FillCount(0)
{
}

// Closes the file whatever m_OpenCount says and takes no lock itself, so no other thread may still
// be using the reader.
ArchiveStorageReader::~ArchiveStorageReader()
{
    if (m_LegacyDirectory != nullptr)
        m_LegacyDirectory->Release();
    FreeCache();
    for (IDecompressor*& decompressor : m_Decompressors)
    {
        DestroyDecompressor(decompressor, kMemFile);
        decompressor = nullptr;
    }
    m_File.Close();
}

int ArchiveStorageReader::Open(const char* path, uint64_t archiveOffset)
{
    return Open(FileSystemEntry(path), archiveOffset);
}

int ArchiveStorageReader::Open(const FileSystemEntry& entry, uint64_t archiveOffset)
{
    // Kept because AcquireFile opens from this entry again whenever the count rises from 0.
    m_ArchiveEntry = entry;
    if (!AcquireFile())
        return kArchiveReadRefused;
    int result = ReadArchive(archiveOffset);
    if (result == kArchiveReadOK && !BuildTables())
        result = kArchiveReadFailed;
    if (result != kArchiveReadOK)
    {
        // Only a refusal is logged here; kArchiveReadFailed reaches the caller without a message.
        if (result == kArchiveReadRefused)
            ErrorString(FormatString("Unable to read header from archive file: %s", m_ArchiveEntry.path).c_str());
        ReleaseFile();
        return result;
    }
    ComputeRecommendedBufferSize();
    return kArchiveReadOK;
}

int ArchiveStorageReader::ReadArchive(uint64_t archiveOffset)
{
    BigEndianReader reader(m_File, archiveOffset);
    if (archiveOffset > reader.End() || !ReadArchiveSignature(reader, m_Header))
        return kArchiveReadRefused;
    int result;
    if (m_Header.IsLegacyArchive())
    {
        result = ReadLegacyArchive(reader, m_Header, m_BlocksInfo, m_Nodes);
        m_DirectoryReady = result == kArchiveReadOK;
    }
    else if (m_Header.IsLegacyWebOrRaw())
    {
        result = ReadLegacyWebHeader(reader, m_Header, m_BlocksInfo);
        // The raw format's directory starts its plain data; the web
        // format's lies inside its stream and is read with the first reads.
        if (result == kArchiveReadOK && m_Header.signature == kArchiveSignatureRaw)
        {
            reader.Seek(archiveOffset + m_Header.legacyDataOffset);
            // A directory that does not parse does not fail the opening: m_DirectoryReady stays
            // false and the data can still be read.
            m_DirectoryReady = !reader.Failed() && ReadLegacyDirectory(reader, m_BlocksInfo.blocks[0].uncompressedSize, m_Nodes);
        }
    }
    else
        result = ReadCurrentFormat(reader, archiveOffset);
    if (result != kArchiveReadOK)
        return result;

    const uint64_t dataOffset = GetDataOffset(m_Header);
    // A data start exactly at the end of the file is accepted. Blocks that reach past the end are
    // not looked for here; they show when they are read.
    if (__builtin_add_overflow(archiveOffset, dataOffset, &m_DataOffset) || m_DataOffset > reader.End())
        return kArchiveReadFailed;
    if (m_Header.signature == kArchiveSignatureWeb && m_BlocksInfo.blocks[0].compressedSize >= kMinimumSkippedStreamSize)
    {
        // The test above keeps this from wrapping: 9 stored bytes become 1, while 8 stay 8. It has
        // to happen before BuildTables sums the stored sizes.
        m_BlocksInfo.blocks[0].compressedSize -= uint32_t(kStreamLengthSize);
        m_SkipStreamLength = true;
    }
    return kArchiveReadOK;
}

int ArchiveStorageReader::ReadCurrentFormat(BigEndianReader& reader, uint64_t archiveOffset)
{
    const int header = ReadArchiveHeader(reader, m_Header);
    if (header != kArchiveReadOK)
        return header;
    const int64_t position = GetBlocksInfoPosition(m_Header);
    const uint64_t storedSize = m_Header.compressedBlocksInfoSize;
    if (position < 0)
        return kArchiveReadFailed;
    reader.Seek(archiveOffset + uint64_t(position));
    // Holding the stored size against the rest of the file bounds the buffer allocated for it
    // below.
    if (reader.Failed() || reader.Remaining() < storedSize)
        return kArchiveReadFailed;

    const uint32_t type = m_Header.flags & kArchiveFlagCompressionMask;
    TempDecompressor decompressor(type);
    // Checked before anything is allocated. A type without a decompressor counts as a refusal, so
    // Open logs it.
    if (type != kCompressionNone && decompressor.object == nullptr)
        return kArchiveReadRefused;
    const uint32_t expected = m_Header.uncompressedBlocksInfoSize;
    // A size the stored bytes cannot decode to is a damaged header, refused
    // before it sizes a buffer.
    if (type != kCompressionNone && (expected > kMaxBlocksInfoSize || expected > GetMaxDecompressedSize(type, storedSize)))
        return kArchiveReadFailed;
    TempBuffer stored(storedSize);
    if (stored.data == nullptr && storedSize != 0)
        return kArchiveReadFailed;
    reader.ReadBytes(stored.data, storedSize);
    if (reader.Failed())
        return kArchiveReadFailed;
    const uint8_t* sectionBytes = stored.data;
    uint64_t sectionSize = storedSize;
    // An uncompressed section is parsed straight from the stored bytes and needs no second buffer.
    TempBuffer decompressed(type != kCompressionNone ? expected : 0);
    if (type != kCompressionNone)
    {
        uint32_t sourceSize = uint32_t(storedSize);
        uint32_t produced = expected;
        // produced goes in as the buffer's capacity and comes back as the bytes written. A section
        // that decodes to fewer than the header states is a failure too.
        if (decompressed.data == nullptr || !decompressor.object->Decompress(stored.data, sourceSize, decompressed.data, produced) || produced != expected)
            return kArchiveReadFailed;
        sectionBytes = decompressed.data;
        sectionSize = expected;
    }
    BigEndianReader section(sectionBytes, size_t(sectionSize));
    if (ReadBlocksInfoAndDirectory(section, m_Header.flags, m_BlocksInfo, m_Nodes) != kArchiveReadOK)
        return kArchiveReadRefused;
    // Also set when the archive carries no directory: m_Nodes is then final, though empty.
    m_DirectoryReady = true;
    return kArchiveReadOK;
}

// Turns block sizes into running sums: blocks of 100 and 50 bytes give the starts 0, 100 and 150.
// The sizes are compared after resizing because the allocation may fail and leave an array short.
bool ArchiveStorageReader::BuildTables()
{
    const size_t count = m_BlocksInfo.blocks.size();
    m_UncompressedStarts.resize_uninitialized(count + 1, true);
    m_StoredStarts.resize_uninitialized(count + 1, true);
    if (m_UncompressedStarts.size() != count + 1 || m_StoredStarts.size() != count + 1)
        return false;
    m_UncompressedStarts[0] = m_StoredStarts[0] = 0;
    for (size_t k = 0; k < count; ++k)
    {
        // The parsers checked that these sums fit.
        m_UncompressedStarts[k + 1] = m_UncompressedStarts[k] + m_BlocksInfo.blocks[k].uncompressedSize;
        m_StoredStarts[k + 1] = m_StoredStarts[k] + m_BlocksInfo.blocks[k].compressedSize;
    }
    return true;
}

// Divides the largest stored block by the smallest stored-to-uncompressed ratio. With one block of
// 1000 bytes stored for 4000, the floor of 65536 over 0.25 gives 262144.
void ArchiveStorageReader::ComputeRecommendedBufferSize()
{
    if (m_BlocksInfo.blocks.empty())
    {
        m_RecommendedBufferSize = 0;
        return;
    }
    double largest = kMinimumRecommendedBuffer;
    double smallestRatio = 0;
    bool haveRatio = false;
    for (const StorageBlock& block : m_BlocksInfo.blocks)
    {
        // Streamed blocks are decoded in windows, so their stored size does not count as a largest
        // block; their ratio still does.
        if (!block.IsStreamed())
            largest = std::max(largest, double(block.compressedSize));
        // Empty blocks have no ratio.
        if (block.uncompressedSize == 0)
            continue;
        const double ratio = double(block.compressedSize) / double(block.uncompressedSize);
        if (!haveRatio || ratio < smallestRatio)
            smallestRatio = ratio;
        haveRatio = true;
    }
    if (!haveRatio)
    {
        m_RecommendedBufferSize = 0;
        return;
    }
    const double size = smallestRatio > 0 ? largest / smallestRatio : double(UINT32_MAX);
    // Clamped before the cast, because converting a double beyond the range of uint32_t is
    // undefined.
    m_RecommendedBufferSize = size >= double(UINT32_MAX) ? UINT32_MAX : uint32_t(size);
}

bool ArchiveStorageReader::AcquireFile()
{
    ScopedMutexLock lock(m_FileLock);
    if (m_OpenCount++ != 0)
        return true;
    if (!m_File.Open(m_ArchiveEntry, kFileModeRead))
    {
        ErrorString(FormatString("Unable to open archive file: %s", m_ArchiveEntry.path).c_str());
        return false;
    }
    return true;
}

void ArchiveStorageReader::ReleaseFile()
{
    ScopedMutexLock lock(m_FileLock);
    // A release at count 0 is ignored, so the count never goes negative.
    if (m_OpenCount == 0 || --m_OpenCount != 0)
        return;
    m_File.Close();
    // An entry without path handler is a file adapter, which served its one
    // cycle and is gone: a later opening must fail, not reach it.
    if (m_ArchiveEntry.handler == nullptr)
        m_ArchiveEntry.accessor = nullptr;
    // Runs with m_FileLock still held, so an AcquireFile on another thread waits until the cache
    // is gone.
    FreeCache();
}

uint64_t ArchiveStorageReader::GetUncompressedSize() const
{
    return m_UncompressedStarts.empty() ? 0 : m_UncompressedStarts.back();
}

bool ArchiveStorageReader::HasStreamedCompressedBlocks() const
{
    for (const StorageBlock& block : m_BlocksInfo.blocks)
    {
        if (block.IsStreamed() && block.CompressionType() != kCompressionNone)
            return true;
    }
    return false;
}

// With blocks of 100 and 50 bytes, a read of 50 at 120 starts in block 1 at offset 20 and returns
// true with 30 bytes, since the stream ends at 150. Where empty blocks share a start, the search
// picks the last of them, which is the one holding the data.
bool ArchiveStorageReader::Read(uint64_t position, uint64_t size, void* destination, uint64_t& bytesRead)
{
    bytesRead = 0;
    const size_t count = m_BlocksInfo.blocks.size();
    if (count == 0 || m_UncompressedStarts.size() != count + 1 || position >= GetUncompressedSize())
        return false;
    if (size == 0)
        return true;
    // The last block starting at or before the position.
    size_t k = size_t(std::upper_bound(m_UncompressedStarts.begin(), m_UncompressedStarts.begin() + count, position) - m_UncompressedStarts.begin()) - 1;
    uint8_t* output = static_cast<uint8_t*>(destination);
    uint64_t done = 0;
    for (bool first = true; k < count && done < size; ++k, first = false)
    {
        const uint32_t blockSize = m_BlocksInfo.blocks[k].uncompressedSize;
        const uint32_t offset = first ? uint32_t(position - m_UncompressedStarts[k]) : 0;
        const uint32_t length = uint32_t(std::min<uint64_t>(size - done, blockSize - offset));
        // Empty blocks hold nothing to read.
        if (length == 0)
            continue;
        uint32_t got = 0;
        // A failing block fails the whole read: bytesRead stays 0 even if earlier blocks already
        // wrote to the destination.
        if (!ReadFromBlock(uint32_t(k), offset, length, output + done, got))
            return false;
        if (got == 0)
            break;
        done += got;
        // Going on to the next block after a short one would leave a gap in the output.
        if (got < length)
            break;
    }
    // True only for the old web and raw formats; the other parsers set the flag before Open
    // succeeds.
    if (done != 0 && !m_DirectoryReady)
        FeedLegacyDirectory(position, output, done);
    bytesRead = done;
    return true;
}

// Maps an offset among the stored bytes to the file, stepping over the web stream's length field.
// A read of 10 bytes at 3 takes 2 from offset 3 and the other 8 from offset 13.
bool ArchiveStorageReader::ReadStored(uint64_t position, uint64_t length, uint8_t* destination, uint64_t& bytesRead)
{
    ScopedMutexLock lock(m_FileLock);
    bytesRead = 0;
    if (m_SkipStreamLength)
    {
        if (position < kStreamPropertiesSize)
        {
            const uint64_t first = std::min(length, kStreamPropertiesSize - position);
            uint64_t got = 0;
            if (!m_File.ReadAt(m_DataOffset + position, first, destination, got))
                return false;
            bytesRead = got;
            // A short read inside the property bytes must end here, or later bytes would land
            // right behind the gap.
            if (got < first)
                return true;
            position += got;
            length -= got;
            destination += got;
        }
        position += kStreamLengthSize;
    }
    if (length == 0)
        return true;
    uint64_t at = 0;
    if (__builtin_add_overflow(m_DataOffset, position, &at))
        return false;
    uint64_t got = 0;
    if (!m_File.ReadAt(at, length, destination, got))
        return false;
    bytesRead += got;
    return true;
}

bool ArchiveStorageReader::StoredBytesPresent(uint64_t position, uint64_t length)
{
    ScopedMutexLock lock(m_FileLock);
    // A closed file has no length to tell: the read itself then fails.
    if (m_OpenCount == 0)
        return true;
    uint64_t end = 0;
    if (__builtin_add_overflow(position, length, &end))
        return false;
    // The skipped length field lies after the stream's first 5 bytes.
    if (m_SkipStreamLength && end > kStreamPropertiesSize)
        end += kStreamLengthSize;
    // A sum that overflows counts as bytes that are not there.
    return !__builtin_add_overflow(end, m_DataOffset, &end) && end <= m_File.Size();
}

void ArchiveStorageReader::FeedLegacyDirectory(uint64_t position, const uint8_t* bytes, uint64_t count)
{
    ScopedMutexLock lock(m_LegacyDirectoryLock);
    // Tested again under the lock, as another thread may have finished the directory since Read
    // looked.
    if (m_DirectoryReady)
        return;
    // A first read from 0 often holds the whole directory; it is then parsed in place, without
    // collecting anything.
    if (position == 0 && m_LegacyDirectory == nullptr && ParseLegacyDirectory(bytes, count))
        return;
    if (m_LegacyDirectory == nullptr)
        m_LegacyDirectory = MultiBlocksMemoryFileData::Create(kMemFile, MultiBlocksMemoryFileData::kDefaultBlockSize);
    if (m_LegacyDirectory == nullptr)
        return;
    // Only bytes that continue the collection without a gap are kept: a gap
    // would read as zeros, which parse as an empty directory.
    const uint64_t held = m_LegacyDirectory->Size();
    if (position > held || position + count <= held)
        return;
    // Appends only the new tail. With 100 bytes held, a read of 70 at 60 adds the 30 bytes that
    // begin 40 into it.
    m_LegacyDirectory->Write(held, position + count - held, bytes + (held - position));
    dynamic_array<uint8_t> collected(kMemTempAlloc);
    collected.resize_uninitialized(size_t(m_LegacyDirectory->Size()), true);
    // Without memory for the copy this attempt is dropped; the collected bytes stay for the next
    // read that extends them.
    if (collected.size() != m_LegacyDirectory->Size())
        return;
    m_LegacyDirectory->Read(0, collected.size(), collected.data());
    if (ParseLegacyDirectory(collected.data(), collected.size()))
    {
        m_LegacyDirectory->Release();
        m_LegacyDirectory = nullptr;
    }
}

// Needs m_LegacyDirectoryLock, which FeedLegacyDirectory holds. False may just mean that more
// bytes are needed.
bool ArchiveStorageReader::ParseLegacyDirectory(const uint8_t* bytes, uint64_t count)
{
    BigEndianReader reader(bytes, size_t(count));
    if (!ReadLegacyDirectory(reader, GetUncompressedSize(), m_Nodes))
        return false;
    // Set after m_Nodes is filled, so a thread that sees true finds the directory complete.
    m_DirectoryReady = true;
    return true;
}
