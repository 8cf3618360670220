#pragma once
// A file as a cacher, read only through the asynchronous reader: two cached
// runs of blocks, the run after the current one read ahead while the caller
// works on it, and large reads straight into the caller's memory. A run read
// ahead that the caller then reads makes the next one twice as long, up to
// 64 KB, so a file read in order takes few requests; any other block is read
// alone. The file's length is taken once, when the cacher is made. Bytes the
// file fails to deliver are handed out as zeros, with the corrupt-file
// message.
#include <algorithm>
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
        uint64_t capacity;  // bytes the buffer holds
        int32_t block;      // the run's first block; -1: holds nothing
        int32_t blockCount; // blocks the run holds (the last one may be short)
        // The run's read finished and delivered every byte.
        bool ready;
        // The run was read ahead of the caller rather than asked for.
        bool readAhead;
        AsyncReadCommand request;
    };

    static bool IsPending(const Slot& slot) { return slot.request.status == AsyncReadCommand::kStatusQueued; }
    static bool Holds(const Slot& slot, int32_t block)
    {
        return slot.block >= 0 && block >= slot.block && int64_t(block) < int64_t(slot.block) + slot.blockCount;
    }
    // The block after the slot's run.
    static int64_t NextBlock(const Slot& slot) { return int64_t(slot.block) + slot.blockCount; }
    // Whether there is nothing to read ahead after the slot's run: the next
    // run is being or has been read into next, or lies past the end or the
    // last block number.
    bool HasReadAhead(const Slot& next, const Slot& slot) const
    {
        const int64_t block = NextBlock(slot);
        return block > INT32_MAX || next.block == block || uint64_t(block) * m_CacheSize >= m_FileSize;
    }
    // The range of block, which the slot's run holds.
    void ServeBlock(const Slot& slot, int32_t block, uint8_t** start, uint8_t** end) const
    {
        const uint64_t offset = uint64_t(block - slot.block) * m_CacheSize;
        *start = slot.buffer + offset;
        *end = slot.buffer + std::min(offset + m_CacheSize, slot.request.size);
    }
    // Starts reading the run of up to blockCount blocks from block into
    // slot; a block at or past the end is not read.
    void StartRead(Slot& slot, int32_t block, int32_t blockCount, bool readAhead);
    // The slot's buffer holds at least size bytes afterwards, else it is
    // left as it was and false is returned.
    static bool Reserve(Slot& slot, uint64_t size);
    // Waits for command; true when it delivered every byte.
    static bool Finish(AsyncReadCommand& command);

    uint64_t m_CacheSize;
    uint64_t m_FileSize;
    core::string m_Path;
    // m_Served (the base's): the block served last, while its run is
    // complete and the next one is on its way.
    // The longest run, in blocks.
    int32_t m_MaximumRunBlocks;
    Slot m_Slots[2];
    AsyncReadCommand m_DirectRequest;
};
