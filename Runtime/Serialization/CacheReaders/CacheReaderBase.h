#pragma once
// A byte source that serialization reads through fixed-size blocks: a file,
// a byte array or a list of equal memory blocks. Cursors (CachedReader) keep
// one block locked and copy from it inline.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() {}

    // Copies size bytes at position straight into destination, bypassing the
    // block cache. Bytes the source does not have are written as zeros.
    virtual void DirectRead(void* destination, uint64_t position, uint64_t size) = 0;
    // Makes block (the bytes from block × cache size on) available and
    // returns its readable range; a block at or past the end is empty.
    virtual void LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int32_t block) = 0;
    // The block size: never 0, a multiple of 4.
    virtual uint64_t GetCacheSize() = 0;
    virtual core::string GetPathName() = 0;
    virtual uint64_t GetFileLength() = 0;
    // Start of the whole data when it lies in one piece of memory. Sources
    // that are not in memory log an error and return null.
    virtual void* GetAddressOfMemory();

    // The block a cacher served last, while locking it again would only hand
    // back the same range and a lock of it needs no unlock: a cursor that
    // starts in it binds inline, without the virtual calls (the objects of a
    // file read in order mostly start in the block the one before ended in).
    // block -1: none, which is all a cacher that does not publish it shows.
    struct ServedBlock
    {
        int32_t block = -1;
        uint8_t* start = nullptr;
        uint8_t* end = nullptr;
        uint64_t position = 0;  // where the block starts
        uint64_t blockSize = 0; // GetCacheSize()
        uint64_t length = 0;    // GetFileLength()
    };
    const ServedBlock& GetServedBlock() const { return m_Served; }

protected:
    ServedBlock m_Served;
};

// Copies [position, position + size) through the cacher's blocks, one block
// locked at a time. Bytes past the cacher's length are written as zeros.
void ReadCachedRange(CacheReaderBase& cacher, void* destination, uint64_t position, uint64_t size);

// Logs, as a grave error, that the file behind path is corrupt, and tells
// the observer (when one is set) the path, on the reporting thread.
void ReportCorruptFile(const core::string& path);
typedef void (*CorruptFileObserver)(const core::string& path);
// Null for none.
void SetCorruptFileObserver(CorruptFileObserver observer);

// Whether [position, position + size) ends at or before limit, without
// overflowing.
inline bool RangeEndsWithin(uint64_t position, uint64_t size, uint64_t limit)
{
    return size <= limit && position <= limit - size;
}
