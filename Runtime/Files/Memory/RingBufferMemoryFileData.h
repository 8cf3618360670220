#pragma once
// A streaming queue between one writer thread and one reader thread, read
// through stream positions that grow for ever while the blocks behind them
// are recycled. The writer fills fixed blocks and hands each full block to
// the reader; the reader releases what it no longer needs with ReleaseBefore.
// With unlimited growth off, the writer waits once the block limit is reached
// until a block is released; a reader waits for bytes not yet filled. Both
// waits end when blocking is disabled (from any thread).
#include <atomic>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Files/Memory/MemoryFileData.h"

class RingBufferMemoryFileData : public MemoryFileData
{
public:
    static const uint64_t kBlockSize = 32768;
    static const uint64_t kInitialBlockLimit = 4;

    static RingBufferMemoryFileData* Create(MemoryLabel label);

    explicit RingBufferMemoryFileData(MemoryLabel label);
    ~RingBufferMemoryFileData() override;

    // No contiguous view: always false.
    bool LockBuffer(uint8_t** buffer) override;
    void UnlockBuffer(uint8_t* buffer) override;
    // Reads size bytes from the stream position, waiting for bytes not yet
    // filled; fewer only when waits are cancelled. 0 below the released part.
    uint64_t Read(uint64_t position, uint64_t size, void* destination) override;
    // Appends (the position is ignored); fewer bytes only when no block could
    // be had because waits are cancelled, 0 after FinishWriting.
    uint64_t Write(uint64_t position, uint64_t size, const void* source) override;
    // Nothing: the size follows the stream.
    void SetSize(uint64_t size) override;
    // Bytes released plus bytes filled; the block being written not counted.
    uint64_t Size() override;
    // Null: a stream can't be copied.
    MemoryFileData* Clone() override;

    void SetUnlimitedGrowth(bool unlimited);
    // The limit only rises.
    void RaiseBlockLimit(uint64_t limit);
    void SetBlockingEnabled(bool enabled);
    // Recycles every filled block that lies wholly before position.
    void ReleaseBefore(uint64_t position);
    // Hands the partly filled block to the reader; later writes are refused.
    void FinishWriting();
    // Returns once Size() exceeds size, writing has finished or waits are
    // cancelled: a reader that found too few bytes sleeps until more come.
    void WaitForSizeAbove(uint64_t size);

    uint64_t GetAllocatedBlockCount();
    uint64_t GetBlockLimit();

private:
    // A recycled or new block; null when none can be had.
    uint8_t* GetFreeBlock();
    void PushFilledBlock(uint8_t* block, uint64_t bytes);
    void SignalData();
    void FreeBlocks(dynamic_array<uint8_t*>& blocks);

    uint64_t m_BlocksAllocated;
    uint64_t m_BlockLimit;
    uint64_t m_WriteFill;
    uint8_t* m_WriteBlock;
    uint64_t m_ReadBase;
    uint64_t m_FilledBytes;
    dynamic_array<uint8_t*> m_FilledBlocks; // oldest first
    Mutex m_FilledMutex;
    dynamic_array<uint8_t*> m_FreeBlocks;
    Mutex m_FreeMutex;
    bool m_UnlimitedGrowth;
    std::atomic<bool> m_WriteClosed;
    std::atomic<bool> m_FreeWaitCancelFinal;
    std::atomic<bool> m_FreeWaitCancelled;
    Semaphore m_FreeBlockSemaphore;
    std::atomic<bool> m_DataWaitCancelFinal;
    std::atomic<bool> m_DataWaitCancelled;
    Semaphore m_DataSemaphore;
};
