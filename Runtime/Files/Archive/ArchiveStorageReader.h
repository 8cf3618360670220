#pragma once
// Opens one archive in any supported format and serves reads of its
// uncompressed data stream. Blocks are decompressed on demand into a cache
// that the reading threads share: a whole block is decompressed once and
// read by any number of threads; a streamed block is decoded in windows of
// at most 64 KiB by one reader at a time. Reference-counted: the creator,
// a mounting file system and every file opened on it hold a reference.
// Allocate it under kMemFile; Release frees it there.
#include <atomic>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/Files/Archive/ArchiveFormat.h"
#include "Runtime/Files/FileAccessor.h"

class IDecompressor;
class MemoryFileData;

class ArchiveStorageReader : public ThreadSharedObject
{
public:
    static const size_t kDecompressorSlots = 5;

    ArchiveStorageReader();
    ~ArchiveStorageReader() override;

    void Release() { ThreadSharedObject::Release(kMemFile); }

    // Reads the archive that begins at archiveOffset of the file: an
    // ArchiveReadResult. On success the file stays acquired once: call
    // ReleaseFile when it no longer needs to be open.
    int Open(const char* path, uint64_t archiveOffset);
    int Open(const FileSystemEntry& entry, uint64_t archiveOffset);

    // Counted opening of the archive file; at count 0 it is closed and the
    // block cache freed. A failed opening is logged and leaves the count
    // raised.
    bool AcquireFile();
    void ReleaseFile();

    // Uncompressed bytes of the data stream. False without blocks, at or
    // beyond the end and when a block cannot be read; a block whose stored
    // bytes end early gives a short count.
    bool Read(uint64_t position, uint64_t size, void* destination, uint64_t& bytesRead);

    const ArchiveStorageHeader& GetHeader() const { return m_Header; }
    const ArchiveBlocksInfo& GetBlocksInfo() const { return m_BlocksInfo; }
    const ArchiveNodes& GetNodes() const { return m_Nodes; }
    bool IsDirectoryReady() const { return m_DirectoryReady; }
    // n + 1 entries for n blocks: where each block starts; the last is the end.
    const dynamic_array<uint64_t>& GetUncompressedStarts() const { return m_UncompressedStarts; }
    const dynamic_array<uint64_t>& GetStoredStarts() const { return m_StoredStarts; }
    uint64_t GetUncompressedSize() const;
    // Enough for the largest stored block over the best compression ratio.
    uint32_t GetRecommendedBufferSize() const { return m_RecommendedBufferSize; }
    const core::string& GetMountPrefix() const { return m_MountPrefix; }
    void SetMountPrefix(const core::string& prefix) { m_MountPrefix = prefix; }
    const core::string& GetMountPath() const { return m_MountPath; }
    void SetMountPath(const core::string& path) { m_MountPath = path; }
    bool HasStreamedCompressedBlocks() const;

    // How often a cache entry was filled with a block, and how many entries
    // the cache holds.
    uint32_t GetBlockFillCount() const { return m_FillCount.load(); }
    size_t GetCachedBlockCount();

private:
    struct CachedBlock;
    static const uint32_t kNoBlock = 0xFFFFFFFF;

    int ReadArchive(uint64_t archiveOffset);
    int ReadCurrentFormat(BigEndianReader& reader, uint64_t archiveOffset);
    bool BuildTables();
    void ComputeRecommendedBufferSize();
    bool ReadFromBlock(uint32_t block, uint32_t offset, uint32_t length, uint8_t* destination, uint32_t& bytesRead);
    bool ReadStored(uint64_t position, uint64_t length, uint8_t* destination, uint64_t& bytesRead);
    // Whether the file holds the stored bytes [position, position + length)
    // now (a file still being written may hold them later); true while the
    // file is closed, where the read reports the failure.
    bool StoredBytesPresent(uint64_t position, uint64_t length);
    void FeedLegacyDirectory(uint64_t position, const uint8_t* bytes, uint64_t count);
    bool ParseLegacyDirectory(const uint8_t* bytes, uint64_t count);

    // The block cache (ArchiveBlockCache.cpp).
    CachedBlock* FindOrAcquireBlock(uint32_t block, uint32_t offset, int& status);
    CachedBlock* FindCachedBlockLocked(uint32_t block, uint32_t offset);
    void ReleaseBlock(CachedBlock* entry);
    void AssignBlockLocked(CachedBlock* entry, uint32_t block);
    void UnassignBlock(CachedBlock* entry);
    int DecompressBlock(CachedBlock* entry);
    int DecompressBlockWindow(CachedBlock* entry);
    IDecompressor* GetDecompressorLocked(uint32_t type);
    IDecompressor* GetDecompressor(uint32_t type);
    void StampLocked(CachedBlock* entry);
    void FreeCache();

    ArchiveStorageHeader m_Header;
    ArchiveBlocksInfo m_BlocksInfo;
    ArchiveNodes m_Nodes;
    dynamic_array<uint64_t> m_UncompressedStarts;
    dynamic_array<uint64_t> m_StoredStarts;
    uint32_t m_RecommendedBufferSize;
    MemoryFileData* m_LegacyDirectory;
    Mutex m_LegacyDirectoryLock;
    std::atomic<bool> m_DirectoryReady;
    FileSystemEntry m_ArchiveEntry;
    FileAccessor m_File;
    uint64_t m_DataOffset;
    int32_t m_OpenCount;
    Mutex m_FileLock;
    core::string m_MountPrefix;
    core::string m_MountPath;
    bool m_SkipStreamLength;
    dynamic_array<CachedBlock*> m_Cache;
    Mutex m_CacheLock;
    int32_t m_UseCounter;
    IDecompressor* m_Decompressors[kDecompressorSlots];
    std::atomic<uint32_t> m_FillCount;
};
