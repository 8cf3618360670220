/*
 * Copies ranges out of block-based sources and reports corrupt files to the log and to one
 * process-wide observer. ReadCachedRange unlocks each block before it locks the next and fills
 * what the source cannot supply with zeros, so the destination is written in full.
 */
#include "Runtime/Serialization/CacheReaders/CacheReaderBase.h"
#include <algorithm>
#include <atomic>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"

void* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

void ReadCachedRange(CacheReaderBase& cacher, void* destination, uint64_t position, uint64_t size)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    const uint64_t length = cacher.GetFileLength();
    // Subtracting from length avoids an overflow in position + size: with length 100, position 90
    // and size 20, 10 bytes are readable.
    const uint64_t readable = position < length ? std::min(size, length - position) : 0;
    const uint64_t blockSize = cacher.GetCacheSize();
    // Only blocks that hold bytes of the source are locked, so the block
    // numbers stay below length ÷ block size.
    for (uint64_t done = 0; done < readable;)
    {
        const uint64_t at = position + done;
        const int32_t block = static_cast<int32_t>(at / blockSize);
        const uint64_t offset = at - uint64_t(block) * blockSize;
        const uint64_t wanted = std::min(readable - done, blockSize - offset);
        uint8_t* start = nullptr;
        uint8_t* end = nullptr;
        cacher.LockCacheBlock(block, &start, &end);
        // A block may come back shorter than wanted, or empty; the gap is zeroed and done still
        // advances by wanted, so the loop ends.
        const uint64_t available = uint64_t(end - start) > offset ? std::min(wanted, uint64_t(end - start) - offset) : 0;
        if (available != 0)
            memcpy(out + done, start + offset, available);
        memset(out + done + available, 0, wanted - available);
        cacher.UnlockCacheBlock(block);
        done += wanted;
    }
    if (readable < size)
        memset(out + readable, 0, size - readable);
}

namespace
{
std::atomic<CorruptFileObserver> s_CorruptFileObserver{ nullptr };
}

void ReportCorruptFile(const core::string& path)
{
    const core::string message = "The file '" + path + "' is corrupted! Remove it and launch tarvo again!\n[Position out of bounds!]";
    LogMessage(message.c_str(), 0, "", 0, kLogModeFatalError, 0, 0, nullptr);
    // The acquire load pairs with the release store in SetCorruptFileObserver, and the local copy
    // means the pointer tested is the pointer called.
    if (const CorruptFileObserver observer = s_CorruptFileObserver.load(std::memory_order_acquire))
        observer(path);
}

void SetCorruptFileObserver(CorruptFileObserver observer)
{
    s_CorruptFileObserver.store(observer, std::memory_order_release);
}
