/*
 * Passes a byte stream from a writer to a reader in fixed blocks that circulate: GetFreeBlock
 * supplies one, Write fills it, PushFilledBlock makes it readable and ReleaseBefore returns it for
 * reuse. The filled list and its byte counts are under m_FilledMutex, the free list and the limits
 * under m_FreeMutex, and the block being written belongs to the writer alone, without a lock. Each
 * waiting loop tests its condition again after waking, so a semaphore signal means "look again",
 * not "one item is ready".
 */
#include "Runtime/Files/Memory/RingBufferMemoryFileData.h"
#include <cstring>

namespace
{
const size_t kRingBlockAlignment = 16;

uint64_t Min(uint64_t a, uint64_t b)
{
    return a < b ? a : b;
}
}

RingBufferMemoryFileData* RingBufferMemoryFileData::Create(MemoryLabel label)
{
    return NewWithLabel<RingBufferMemoryFileData>(label, label);
}

// Growth starts unlimited, so the initial limit of 4 blocks has no effect until
// SetUnlimitedGrowth(false).
RingBufferMemoryFileData::RingBufferMemoryFileData(MemoryLabel label)
    : MemoryFileData(label)
    , m_BlocksAllocated(0)
    , m_BlockLimit(kInitialBlockLimit)
    , m_WriteFill(0)
    , m_WriteBlock(nullptr)
    , m_ReadBase(0)
    , m_FilledBytes(0)
    , m_FilledBlocks(label)
    , m_FreeBlocks(label)
    , m_UnlimitedGrowth(true)
    , m_WriteClosed(false)
    , m_FreeWaitCancelFinal(false)
    , m_FreeWaitCancelled(false)
    , m_DataWaitCancelFinal(false)
    , m_DataWaitCancelled(false)
{
}

RingBufferMemoryFileData::~RingBufferMemoryFileData()
{
    m_FreeWaitCancelFinal = true;
    m_FreeWaitCancelled = true;
    m_DataWaitCancelFinal = true;
    m_DataWaitCancelled = true;
    m_FreeBlockSemaphore.Signal();
    m_DataSemaphore.Signal();
    FreeWithLabel(m_WriteBlock, GetLabel());
    FreeBlocks(m_FilledBlocks);
    FreeBlocks(m_FreeBlocks);
}

void RingBufferMemoryFileData::FreeBlocks(dynamic_array<uint8_t*>& blocks)
{
    for (size_t i = 0; i < blocks.size(); ++i)
        FreeWithLabel(blocks[i], GetLabel());
    blocks.clear();
}

bool RingBufferMemoryFileData::LockBuffer(uint8_t** buffer)
{
    *buffer = nullptr;
    return false;
}

void RingBufferMemoryFileData::UnlockBuffer(uint8_t*)
{
}

void RingBufferMemoryFileData::SetSize(uint64_t)
{
}

MemoryFileData* RingBufferMemoryFileData::Clone()
{
    return nullptr;
}

uint64_t RingBufferMemoryFileData::Size()
{
    // ReleaseBefore moves bytes from m_FilledBytes to m_ReadBase under this mutex, so the sum
    // doesn't change when blocks are released.
    ScopedMutexLock lock(m_FilledMutex);
    return m_ReadBase + m_FilledBytes;
}

void RingBufferMemoryFileData::SignalData()
{
    if (!m_DataWaitCancelled)
        m_DataSemaphore.Signal();
}

uint8_t* RingBufferMemoryFileData::GetFreeBlock()
{
    for (;;)
    {
        {
            ScopedMutexLock lock(m_FreeMutex);
            // Recycled blocks come first, then new ones, and only then is the cancel mark tested.
            // A cancelled writer therefore still gets a block while one can be had. With a limit
            // of 4 and no block released, the fifth request waits.
            if (!m_FreeBlocks.empty())
            {
                uint8_t* block = m_FreeBlocks.back();
                m_FreeBlocks.pop_back();
                return block;
            }
            if (m_UnlimitedGrowth || m_BlocksAllocated < m_BlockLimit)
            {
                uint8_t* block = static_cast<uint8_t*>(MallocWithLabel(kBlockSize, kRingBlockAlignment, GetLabel(), kAllocateOptionNone, __FILE__, __LINE__));
                // A failed allocation isn't counted, and its null ends Write early just as a
                // cancelled wait does.
                if (block != nullptr)
                    ++m_BlocksAllocated;
                return block;
            }
            if (m_FreeWaitCancelled)
                return nullptr;
        }
        // A cancel after the test above still signals, so this wait ends.
        m_FreeBlockSemaphore.WaitForSignal();
    }
}

void RingBufferMemoryFileData::PushFilledBlock(uint8_t* block, uint64_t bytes)
{
    {
        // The block and its byte count must appear together, since Read uses the count to decide
        // which list entries exist. The signal follows after unlocking, so a woken reader can take
        // the mutex.
        ScopedMutexLock lock(m_FilledMutex);
        m_FilledBlocks.push_back(block);
        m_FilledBytes += bytes;
    }
    SignalData();
}

uint64_t RingBufferMemoryFileData::Write(uint64_t, uint64_t size, const void* source)
{
    if (m_WriteClosed || size == 0)
        return 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    uint64_t done = 0;
    while (done < size)
    {
        if (m_WriteBlock == nullptr)
        {
            m_WriteBlock = GetFreeBlock();
            if (m_WriteBlock == nullptr)
                break;
            m_WriteFill = 0;
        }
        // Writing 40000 bytes into an empty stream fills and hands over one block of 32768. The
        // other 7232 stay in m_WriteBlock, unseen by Read and Size, until the block is full or
        // FinishWriting is called.
        const uint64_t piece = Min(kBlockSize - m_WriteFill, size - done);
        memcpy(m_WriteBlock + m_WriteFill, bytes + done, piece);
        m_WriteFill += piece;
        done += piece;
        if (m_WriteFill == kBlockSize)
        {
            PushFilledBlock(m_WriteBlock, kBlockSize);
            m_WriteBlock = nullptr;
            m_WriteFill = 0;
        }
    }
    return done;
}

uint64_t RingBufferMemoryFileData::Read(uint64_t position, uint64_t size, void* destination)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint64_t done = 0;
    while (done < size)
    {
        {
            ScopedMutexLock lock(m_FilledMutex);
            const uint64_t at = position + done;
            // The position has already been released and its block may hold newer data by now, so
            // no copy is possible.
            if (at < m_ReadBase)
                return done;
            const uint64_t offset = at - m_ReadBase;
            if (offset < m_FilledBytes)
            {
                // Only the last filled block can be partial, so blocks are
                // found by dividing by the block size.
                const uint64_t within = offset % kBlockSize;
                // The piece is bounded by the block, the request and the filled bytes. Offset
                // 40000 is byte 7232 of block 1, which allows at most 25536 bytes from that block.
                const uint64_t piece = Min(Min(kBlockSize - within, size - done), m_FilledBytes - offset);
                memcpy(out + done, m_FilledBlocks[offset / kBlockSize] + within, piece);
                done += piece;
                continue;
            }
        }
        // Tested only when no filled byte is left at this position, so data already handed over is
        // still delivered after a cancel. The end of writing does not end this wait: once writing
        // has finished, ask for no more than Size() covers.
        if (m_DataWaitCancelled)
            return done;
        // A block filled or a cancel after the test above still signals.
        m_DataSemaphore.WaitForSignal();
    }
    return done;
}

void RingBufferMemoryFileData::ReleaseBefore(uint64_t position)
{
    size_t released = 0;
    {
        ScopedMutexLock lock(m_FilledMutex);
        while (released < m_FilledBlocks.size())
        {
            // A partial last block (after FinishWriting) counts its own bytes.
            const uint64_t bytes = Min(kBlockSize, m_FilledBytes);
            // A block goes only if its end is at or before position. With three full blocks from
            // 0, position 70000 releases those ending at 32768 and 65536 and keeps the one ending
            // at 98304.
            if (m_ReadBase + bytes > position)
                break;
            {
                // This is the one place that holds both mutexes, filled before free. Other code
                // that needs both must take them in the same order, or two threads could block
                // each other.
                ScopedMutexLock freeLock(m_FreeMutex);
                m_FreeBlocks.push_back(m_FilledBlocks[released]);
            }
            m_ReadBase += bytes;
            m_FilledBytes -= bytes;
            ++released;
        }
        if (released == 0)
            return;
        const size_t kept = m_FilledBlocks.size() - released;
        // Closing the gap keeps the oldest block at index 0, which Read's division by the block
        // size depends on.
        memmove(m_FilledBlocks.data(), m_FilledBlocks.data() + released, kept * sizeof(uint8_t*));
        m_FilledBlocks.resize_uninitialized(kept);
    }
    // One signal is enough for several blocks: the woken writer takes the next ones from the free
    // list without waiting.
    if (!m_FreeWaitCancelled)
        m_FreeBlockSemaphore.Signal();
}

void RingBufferMemoryFileData::FinishWriting()
{
    // The last block is handed over before the closed mark is set, so a reader that sees the mark
    // also finds the final Size(). The mark in turn precedes the last signal, so the woken reader
    // doesn't go back to sleep.
    if (m_WriteBlock != nullptr)
        PushFilledBlock(m_WriteBlock, m_WriteFill);
    m_WriteBlock = nullptr;
    m_WriteFill = 0;
    m_WriteClosed = true;
    SignalData();
}

void RingBufferMemoryFileData::WaitForSizeAbove(uint64_t size)
{
    for (;;)
    {
        // Returning doesn't promise more bytes, as the end of writing or a cancel returns too; the
        // caller has to check Size() again.
        if (Size() > size || m_WriteClosed || m_DataWaitCancelled)
            return;
        // A block filled, the end of writing or a cancel after the test
        // above still signals, so this wait ends.
        m_DataSemaphore.WaitForSignal();
    }
}

uint64_t RingBufferMemoryFileData::GetAllocatedBlockCount()
{
    // Recycled blocks stay in the count, which doesn't go down when blocks are released.
    ScopedMutexLock lock(m_FreeMutex);
    return m_BlocksAllocated;
}

uint64_t RingBufferMemoryFileData::GetBlockLimit()
{
    ScopedMutexLock lock(m_FreeMutex);
    return m_BlockLimit;
}

void RingBufferMemoryFileData::SetUnlimitedGrowth(bool unlimited)
{
    {
        ScopedMutexLock lock(m_FreeMutex);
        // Turning growth off frees nothing: blocks beyond the limit keep circulating, and only new
        // allocations stop.
        m_UnlimitedGrowth = unlimited;
    }
    // A writer waiting for a block looks again.
    if (unlimited && !m_FreeWaitCancelled)
        m_FreeBlockSemaphore.Signal();
}

void RingBufferMemoryFileData::RaiseBlockLimit(uint64_t limit)
{
    {
        ScopedMutexLock lock(m_FreeMutex);
        // A lower or equal limit is ignored and wakes nobody.
        if (limit <= m_BlockLimit)
            return;
        m_BlockLimit = limit;
    }
    if (!m_FreeWaitCancelled)
        m_FreeBlockSemaphore.Signal();
}

void RingBufferMemoryFileData::SetBlockingEnabled(bool enabled)
{
    if (!enabled)
    {
        // Both marks are set before the signals; a thread woken first would find nothing changed
        // and wait again.
        m_FreeWaitCancelled = true;
        m_DataWaitCancelled = true;
        m_FreeBlockSemaphore.Signal();
        m_DataSemaphore.Signal();
        return;
    }
    // Only a cancelled wait has no waiter, so only then is its semaphore
    // renewed; it is renewed before the mark clears, so no wait starts on
    // the old one.
    if (m_FreeWaitCancelled && !m_FreeWaitCancelFinal)
    {
        m_FreeBlockSemaphore.Reset();
        m_FreeWaitCancelled = false;
    }
    if (m_DataWaitCancelled && !m_DataWaitCancelFinal)
    {
        m_DataSemaphore.Reset();
        m_DataWaitCancelled = false;
    }
}
