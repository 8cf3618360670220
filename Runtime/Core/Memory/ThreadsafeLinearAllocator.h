#pragma once
// Job temporaries (the TempJobAlloc label): memory allocated on one thread
// and freed on another within four frames. Allocation bumps an offset in the
// current block with atomic operations; a block is reused once all its
// allocations are freed. Requests that do not fit a block, and requests made
// while every block is full, go to TempOverflow. Any thread may allocate and
// free at once; the lock is taken only to switch blocks.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

class ThreadsafeLinearAllocator : public BaseAllocator
{
public:
    // `maxBlocks` is clamped to 0-256 (block indices are stored in 8 bits),
    // `blockSize` to 0-1 GB.
    ThreadsafeLinearAllocator(int blockSize, int maxBlocks, const char* name);
    ~ThreadsafeLinearAllocator() override;
    ThreadsafeLinearAllocator(const ThreadsafeLinearAllocator&) = delete;
    ThreadsafeLinearAllocator& operator=(const ThreadsafeLinearAllocator&) = delete;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    // A pointer that is not a live block of this allocator is refused with
    // an error and left alone.
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;

    // Sum of the used offsets of the blocks that have live allocations.
    uint64_t GetUsedBytes() const override;
    uint64_t GetReservedBytes() const override;

    // Once per frame on the main thread (and once with `cleanup` at
    // shut-down): warns about allocations older than four frames.
    void FrameMaintenance(bool cleanup) override;

    int GetBlockSize() const { return m_BlockSize; }
    int GetMaxBlocks() const { return m_MaxBlocks; }
    int GetBlockCount() const { return m_BlockCount.load(std::memory_order_acquire); }
    // Index of the block being filled, -1 while no block is available.
    int GetCurrentBlock() const { return m_CurrentBlock.load(std::memory_order_acquire); }
    int GetOverflowCount() const { return m_OverflowCount.load(std::memory_order_relaxed); }

    enum { kFrameCount = 4, kMaxBlockCount = 256 };

private:
    struct Block
    {
        char* memory;
        std::atomic<int64_t> usedOffset;
        std::atomic<int32_t> liveCount;
    };

    // Makes another block current; call with the lock held.
    bool AcquireBlock();
    void MakeCurrent(int block);
    void* OverflowAllocate(size_t size, size_t alignment, size_t need);
    void* WriteHeader(char* raw, size_t size, size_t alignment, uint64_t flags);

    std::atomic<int32_t> m_CurrentBlock{-1};
    std::atomic<int32_t> m_BlockCount{0};
    std::atomic<int32_t> m_OverflowCount{0};
    int m_BlockSize;
    int m_MaxBlocks;
    Mutex m_Lock;
    Block* m_Blocks;
    std::atomic<int32_t> m_FrameIndex{0};
    std::atomic<int32_t> m_FrameCounts[kFrameCount] = {};
};
