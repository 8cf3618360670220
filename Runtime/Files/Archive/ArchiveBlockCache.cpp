// The decompressed-block cache of ArchiveStorageReader. Entry list, entry
// assignment, stamps and the decompressor table change under the cache
// lock; decompression runs outside it. A whole block is filled by the
// reader that took the entry while others wait on its busy flag; a
// streamed block's entry belongs to one reader at a time through that flag.
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Compression/Compression.h"

namespace
{
const uint32_t kWindowSize = 0x10000;
const uint32_t kInputChunkSize = 0x10000;
const double kBusyWaitSeconds = 0.01;
// The most history a streamed block's decoder keeps. A stream's stored
// bytes may still be arriving, so its claimed sizes cannot be held against
// the file; this stated limit bounds what they can ask for instead. It is
// the largest dictionary of the LZMA encoder presets: a stream that reaches
// further back fails to decode.
const uint64_t kMaxStreamHistory = 64u << 20;

// Statuses of filling an entry: 0 done, 1 the stored bytes ended early or
// the stream made no progress, negative a failure.
const int kFillDone = 0;
const int kFillShort = 1;
const int kFillDecodeFailed = -1;
const int kFillReadFailed = -2;

// Whether the block's output size is one its stored bytes can decode to.
bool IsWithinReach(const StorageBlock& info)
{
    return info.uncompressedSize <= GetMaxDecompressedSize(info.CompressionType(), info.compressedSize);
}
}

// One cache slot: a block's whole output, or the current window of a streamed block with the
// decoder state to go on from there. busy marks the one reader that fills or streams the entry;
// users counts the readers holding it, and an entry with users is not given to another block. It
// starts busy, so no other reader can take it between joining the list and its first fill.
struct ArchiveStorageReader::CachedBlock
{
    CachedBlock() : index(kNoBlock), windowStart(0), data(kMemDynamicArray), users(0), busy(1), lastUse(0),
        streamContext(nullptr), input(kMemDynamicArray), inputPosition(0), inputConsumed(0) {}

    uint32_t index;
    // Offset of data's first byte within the block's output; 0 for a whole block.
    uint32_t windowStart;
    dynamic_array<uint8_t> data;
    std::atomic<int32_t> users;
    std::atomic<int32_t> busy;
    int32_t lastUse;
    void* streamContext;
    dynamic_array<uint8_t> input;
    // Bytes of input the decoder has taken. inputConsumed instead counts the stored bytes read
    // from the archive, including those still waiting in input.
    uint32_t inputPosition;
    uint32_t inputConsumed;

    // Claims the entry without waiting; false when another reader has it. Test and set are one
    // atomic step, so two readers cannot both win.
    bool TryTake()
    {
        int32_t expected = 0;
        return busy.compare_exchange_strong(expected, 1);
    }
};

size_t ArchiveStorageReader::GetCachedBlockCount()
{
    ScopedMutexLock lock(m_CacheLock);
    return m_Cache.size();
}

// A larger stamp means a more recent use; eviction looks for the smallest.
void ArchiveStorageReader::StampLocked(CachedBlock* entry)
{
    entry->lastUse = m_UseCounter++;
}

// Creates each decompressor on first use and keeps it for later blocks of that type. Null means a
// type outside the table or a failed creation; the latter is tried again on the next call.
IDecompressor* ArchiveStorageReader::GetDecompressorLocked(uint32_t type)
{
    if (type >= kDecompressorSlots)
        return nullptr;
    if (m_Decompressors[type] == nullptr)
        m_Decompressors[type] = CreateDecompressor(type, kMemFile);
    return m_Decompressors[type];
}

IDecompressor* ArchiveStorageReader::GetDecompressor(uint32_t type)
{
    ScopedMutexLock lock(m_CacheLock);
    return GetDecompressorLocked(type);
}

// Returns an entry already holding the block, with its user count raised, or null when the caller
// must fill one. May drop and retake the cache lock while waiting for a whole block, so nothing
// the caller read under the lock before this call can be relied on after it.
ArchiveStorageReader::CachedBlock* ArchiveStorageReader::FindCachedBlockLocked(uint32_t block, uint32_t offset)
{
    const bool streamed = m_BlocksInfo.blocks[block].IsStreamed();
    for (size_t i = 0; i < m_Cache.size(); ++i)
    {
        CachedBlock* entry = m_Cache[i];
        if (entry->index != block)
            continue;
        if (!streamed)
        {
            // Shared: wait until whoever fills it is done.
            ++entry->users;
            // The count just raised keeps the entry from being reassigned while unlocked. The
            // reader filling it needs this lock to get its decompressor, so waiting with the lock
            // held would never end.
            m_CacheLock.Unlock();
            while (entry->busy.load() != 0)
                Thread::Sleep(kBusyWaitSeconds);
            m_CacheLock.Lock();
            // The fill failed and UnassignBlock cleared the index; the caller then tries to fill
            // the block itself.
            if (entry->index != block)
            {
                --entry->users;
                return nullptr;
            }
            StampLocked(entry);
            return entry;
        }
        if (!entry->TryTake())
            continue;
        // A decoder only moves forward, so an offset before the window cannot be served. One
        // exactly at the end can, because the next window starts there: a window at 65536 of 65536
        // bytes accepts offsets 65536 to 131072.
        if (offset >= entry->windowStart && offset <= entry->windowStart + entry->data.size())
        {
            ++entry->users;
            StampLocked(entry);
            return entry;
        }
        entry->busy = 0;
    }
    return nullptr;
}

// On success the caller holds the entry and must end with ReleaseBlock or UnassignBlock. On null,
// status tells a short fill (positive) from a failure (negative).
ArchiveStorageReader::CachedBlock* ArchiveStorageReader::FindOrAcquireBlock(uint32_t block, uint32_t offset, int& status)
{
    status = kFillDone;
    const bool streamed = m_BlocksInfo.blocks[block].IsStreamed();
    CachedBlock* entry = nullptr;
    {
        // Finding and taking an entry is one step, so two readers of one
        // whole block never both fill it.
        ScopedMutexLock lock(m_CacheLock);
        if (CachedBlock* found = FindCachedBlockLocked(block, offset))
            return found;
        // The least recently used free entry; a new one only when every
        // entry is in use.
        for (CachedBlock* candidate : m_Cache)
        {
            if (!candidate->TryTake())
                continue;
            // A filled whole block is not busy while being read, so users must be checked too. The
            // best candidate so far stays taken and is let go when an older one turns up: with
            // stamps 7, 3, 5 the loop takes 7, swaps it for 3 and turns down 5.
            if (candidate->users != 0 || (entry != nullptr && candidate->lastUse >= entry->lastUse))
            {
                candidate->busy = 0;
                continue;
            }
            if (entry != nullptr)
                entry->busy = 0;
            entry = candidate;
        }
        if (entry == nullptr)
        {
            entry = NewWithLabel<CachedBlock>(kMemFile);
            if (entry == nullptr)
            {
                status = kFillReadFailed;
                return nullptr;
            }
            // A failed growth shows only as an unchanged size.
            const size_t before = m_Cache.size();
            m_Cache.push_back(entry);
            if (m_Cache.size() == before)
            {
                DeleteWithLabel(entry, kMemFile);
                status = kFillReadFailed;
                return nullptr;
            }
        }
        // The index is set before the lock is dropped, so a later reader of the same whole block
        // finds this entry and waits instead of filling another.
        AssignBlockLocked(entry, block);
        entry->users = 1;
    }
    ++m_FillCount;
    status = streamed ? DecompressBlockWindow(entry) : DecompressBlock(entry);
    // A short stream is still useful: its decoded part can be read and decoding can resume later.
    // A short whole block is dropped and read again next time.
    if (status >= 0 && (status != kFillShort || streamed))
    {
        // Lets the waiting readers in. A streamed entry stays busy until ReleaseBlock, since its
        // window and decoder serve one reader.
        if (!streamed)
            entry->busy = 0;
        return entry;
    }
    UnassignBlock(entry);
    return nullptr;
}

void ArchiveStorageReader::UnassignBlock(CachedBlock* entry)
{
    ScopedMutexLock lock(m_CacheLock);
    // The index must be cleared before busy, because waiting readers look at the index once busy
    // drops to tell a failed fill from a finished one.
    AssignBlockLocked(entry, kNoBlock);
    --entry->users;
    entry->busy = 0;
}

void ArchiveStorageReader::ReleaseBlock(CachedBlock* entry)
{
    // Read before the count drops; after that another reader may give the entry to a different
    // block.
    const bool streamed = m_BlocksInfo.blocks[entry->index].IsStreamed();
    --entry->users;
    if (streamed)
        entry->busy = 0;
}

// Points the entry at a block, or at none for kNoBlock, and resets its window and input. The
// caller holds the cache lock and has the entry marked busy.
void ArchiveStorageReader::AssignBlockLocked(CachedBlock* entry, uint32_t block)
{
    const StorageBlock* next = block != kNoBlock ? &m_BlocksInfo.blocks[block] : nullptr;
    if (entry->streamContext != nullptr && entry->index != kNoBlock)
    {
        const StorageBlock& previous = m_BlocksInfo.blocks[entry->index];
        // The context belongs to the decompressor that made it, so it is kept only for another
        // streamed block of the same type. It must be released before the index changes, as the
        // old index names that decompressor.
        if (next == nullptr || !next->IsStreamed() || next->CompressionType() != previous.CompressionType())
        {
            if (IDecompressor* decompressor = GetDecompressorLocked(previous.CompressionType()))
                decompressor->ReleaseStreamContext(entry->streamContext);
            entry->streamContext = nullptr;
        }
    }
    entry->index = block;
    entry->windowStart = 0;
    entry->data.resize_uninitialized(0);
    if (next != nullptr && next->IsStreamed() && next->CompressionType() != kCompressionNone)
    {
        // A decoder without streams leaves no context: reading then fails.
        IDecompressor* decompressor = GetDecompressorLocked(next->CompressionType());
        // A 1 MiB block asks for 1 MiB of history, a 200 MiB block for 64 MiB.
        const uint64_t historyLimit = std::min<uint64_t>(next->uncompressedSize, kMaxStreamHistory);
        if (decompressor != nullptr && !decompressor->CreateStreamContext(entry->streamContext, historyLimit))
            entry->streamContext = nullptr;
    }
    entry->input.resize_uninitialized(0);
    entry->inputPosition = entry->inputConsumed = 0;
    StampLocked(entry);
}

int ArchiveStorageReader::DecompressBlock(CachedBlock* entry)
{
    const uint32_t block = entry->index;
    const StorageBlock& info = m_BlocksInfo.blocks[block];
    IDecompressor* decompressor = GetDecompressor(info.CompressionType());
    if (decompressor == nullptr && info.CompressionType() != kCompressionNone)
        return kFillDecodeFailed;
    // Both sizes come from the file: the stored bytes must be there, and the
    // output within what they can decode to, before either sizes a buffer.
    if (!StoredBytesPresent(m_StoredStarts[block], info.compressedSize))
        return kFillShort;
    if (!IsWithinReach(info))
        return kFillDecodeFailed;
    entry->data.resize_uninitialized(info.uncompressedSize, true);
    if (entry->data.size() != info.uncompressedSize)
        return kFillReadFailed;
    entry->windowStart = 0;
    // Equal sizes mean the bytes were stored as they are, so they are read straight into data and
    // the decoder is skipped.
    const bool raw = decompressor == nullptr || info.compressedSize == info.uncompressedSize;
    dynamic_array<uint8_t>& target = raw ? entry->data : entry->input;
    target.resize_uninitialized(info.compressedSize, true);
    if (target.size() != info.compressedSize)
        return kFillReadFailed;
    uint64_t read = 0;
    if (!ReadStored(m_StoredStarts[block], info.compressedSize, target.data(), read))
        return kFillReadFailed;
    if (read != info.compressedSize)
        return kFillShort;
    if (raw)
        return kFillDone;
    uint32_t sourceSize = info.compressedSize;
    uint32_t produced = info.uncompressedSize;
    // Output shorter than the block info states counts as a failure, so a finished whole entry
    // holds the full block.
    if (!decompressor->Decompress(entry->input.data(), sourceSize, entry->data.data(), produced) || produced != info.uncompressedSize)
        return kFillDecodeFailed;
    return kFillDone;
}

// Replaces the entry's window with the next one, carrying on from the decoder's state; the caller
// must own the entry through busy.
int ArchiveStorageReader::DecompressBlockWindow(CachedBlock* entry)
{
    const uint32_t block = entry->index;
    const StorageBlock& info = m_BlocksInfo.blocks[block];
    // The stream's decoder is sized by the block's output.
    if (!IsWithinReach(info))
        return kFillDecodeFailed;
    // Moves past what was decoded last time, which is nothing on the first call. A block of 150000
    // bytes gets windows at 0, 65536 and 131072, the last one 18928 bytes long.
    entry->windowStart += uint32_t(entry->data.size());
    const uint32_t window = std::min(info.uncompressedSize - entry->windowStart, kWindowSize);
    entry->data.resize_uninitialized(window, true);
    if (entry->data.size() != window)
        return kFillReadFailed;
    IDecompressor* decompressor = GetDecompressor(info.CompressionType());
    if (decompressor == nullptr)
        return kFillDecodeFailed;
    int status = kFillDone;
    uint32_t produced = 0;
    while (produced < window)
    {
        // Reads more only once the decoder has taken all earlier input. 100000 stored bytes arrive
        // as chunks of 65536 and 34464.
        if (entry->inputPosition >= entry->input.size() && entry->inputConsumed < info.compressedSize)
        {
            const uint32_t chunk = std::min(info.compressedSize - entry->inputConsumed, kInputChunkSize);
            entry->input.resize_uninitialized(chunk, true);
            uint64_t read = 0;
            if (entry->input.size() != chunk || !ReadStored(m_StoredStarts[block] + entry->inputConsumed, chunk, entry->input.data(), read))
            {
                status = kFillReadFailed;
                break;
            }
            // The read may come back short while bytes are still arriving; counting only what came
            // lets the next call resume at the right place.
            entry->input.resize_uninitialized(size_t(read));
            entry->inputPosition = 0;
            entry->inputConsumed += uint32_t(read);
        }
        const uint32_t available = uint32_t(entry->input.size()) - entry->inputPosition;
        // Set once all stored bytes are read and this window ends the block. The decoder may then
        // be called with no input left; before that, running dry means a short fill.
        const bool last = entry->inputConsumed == info.compressedSize && entry->windowStart + window == info.uncompressedSize;
        if (available == 0 && !last)
        {
            status = kFillShort;
            break;
        }
        uint32_t taken = available;
        uint32_t made = window - produced;
        if (!decompressor->DecompressStream(entry->streamContext, entry->input.data() + entry->inputPosition, taken, entry->data.data() + produced, made, last))
        {
            status = kFillDecodeFailed;
            break;
        }
        // Without this check a decoder that neither takes nor makes bytes would loop forever.
        if (taken == 0 && made == 0)
        {
            status = kFillShort;
            break;
        }
        entry->inputPosition += taken;
        produced += made;
    }
    // Trimming to the bytes really made keeps windowStart plus the size equal to the decoder's
    // position, which the next call depends on.
    entry->data.resize_uninitialized(produced);
    return status;
}

// Copies part of a block's output. Bytes that have not arrived give true with a smaller bytesRead;
// false means a read or decode failure, and bytesRead may then still count bytes copied before it.
bool ArchiveStorageReader::ReadFromBlock(uint32_t block, uint32_t offset, uint32_t length, uint8_t* destination, uint32_t& bytesRead)
{
    bytesRead = 0;
    const StorageBlock& info = m_BlocksInfo.blocks[block];
    // Uncompressed blocks are read directly from storage and take no cache entry.
    if (info.CompressionType() == kCompressionNone)
    {
        uint64_t read = 0;
        const bool ok = ReadStored(m_StoredStarts[block] + offset, length, destination, read);
        bytesRead = uint32_t(read);
        return ok;
    }
    int status = kFillDone;
    CachedBlock* entry = FindOrAcquireBlock(block, offset, status);
    if (entry == nullptr)
        return status >= 0;
    uint32_t position = offset;
    while (bytesRead < length)
    {
        const uint32_t windowEnd = entry->windowStart + uint32_t(entry->data.size());
        if (position >= entry->windowStart && position < windowEnd)
        {
            const uint32_t count = std::min(length - bytesRead, windowEnd - position);
            memcpy(destination + bytesRead, entry->data.data() + (position - entry->windowStart), count);
            bytesRead += count;
            position += count;
        }
        else if (position >= windowEnd && info.IsStreamed())
        {
            // Also runs when the offset lies beyond the window: a fresh stream asked for offset
            // 200000 decodes and discards three full windows before copying from the fourth.
            status = DecompressBlockWindow(entry);
            if (status != kFillDone)
                break;
        }
        else
            break;
    }
    if (status < 0)
    {
        // A broken stream starts over on the next read.
        UnassignBlock(entry);
        return false;
    }
    ReleaseBlock(entry);
    return true;
}

// Does not look at users or busy, so no reader may still hold an entry. Contexts are released here
// because deleting an entry does not do it.
void ArchiveStorageReader::FreeCache()
{
    ScopedMutexLock lock(m_CacheLock);
    for (CachedBlock* entry : m_Cache)
    {
        if (entry->streamContext != nullptr && entry->index != kNoBlock)
        {
            if (IDecompressor* decompressor = GetDecompressorLocked(m_BlocksInfo.blocks[entry->index].CompressionType()))
                decompressor->ReleaseStreamContext(entry->streamContext);
        }
        DeleteWithLabel(entry, kMemFile);
    }
    m_Cache.clear_dealloc();
}
