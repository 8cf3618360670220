#pragma once
// A file as a cacher, read only through the asynchronous reader: two cached
// blocks, the next one read ahead while the caller works on the current one,
// and large reads straight into the caller's memory. The file's length is
// taken once, when the cacher is made. Bytes the file fails to deliver are
// handed out as zeros, with the corrupt-file message.
#include "Runtime/Files/Async/AsyncReadManager.h"
#include "Runtime/Serialization/CacheReaders/CacheReaderBase.h"

class FileCacherRead : public CacheReaderBase
{
public:
    // cacheSize: the block size, positive and a multiple of 4. Opens
    // nothing yet.
    FileCacherRead(const core::string& path, uint64_t cacheSize);
    // Waits for the reads in flight and closes the reader's cached file, so
    // the file may be replaced or deleted afterwards.
    ~FileCacherRead() override;
    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

    void DirectRead(void* destination, uint64_t position, uint64_t size) override;
    void LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end) override;
    // The block stays cached.
    void UnlockCacheBlock(int32_t) override {}
    uint64_t GetCacheSize() override { return m_CacheSize; }
    core::string GetPathName() override { return m_Path; }
    uint64_t GetFileLength() override { return m_FileSize; }

private:
    struct Slot
    {
        uint8_t* buffer;
        int32_t block; // -1: holds nothing
        // The block's read finished and delivered every byte.
        bool ready;
        AsyncReadCommand request;
    };

    static bool IsPending(const Slot& slot) { return slot.request.status == AsyncReadCommand::kStatusQueued; }
    // Starts reading block into slot; a block at or past the end is not read.
    void StartRead(Slot& slot, int32_t block);
    // Whether there is nothing to read ahead after block: block + 1 is
    // being or has been read into next, or lies past the end or the last
    // block number.
    bool HasReadAhead(const Slot& next, int32_t block) const
    {
        return block == INT32_MAX || next.block == block + 1 || (uint64_t(block) + 1) * m_CacheSize >= m_FileSize;
    }
    // Waits for command; true when it delivered every byte.
    static bool Finish(AsyncReadCommand& command);

    uint64_t m_CacheSize;
    uint64_t m_FileSize;
    core::string m_Path;
    Slot m_Slots[2];
    AsyncReadCommand m_DirectRequest;
};
