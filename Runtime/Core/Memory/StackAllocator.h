#pragma once
// Per-thread stack of short-lived scratch memory (the TempAlloc label). Each
// allocation is pushed on top of the previous one behind a 16-byte header;
// freeing the top pops it together with every block below it that was
// already freed out of order. What does not fit goes to the overflow label's
// allocator. A stack is used only by its own thread, so nothing here locks.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/TempStackState.h"

class StackAllocator : public BaseAllocator
{
public:
    // The block comes from the system; when it cannot be had, every request
    // goes to the overflow label's allocator.
    StackAllocator(size_t blockSize, MemoryLabel overflowLabel, const char* name);
    ~StackAllocator() override;
    StackAllocator(const StackAllocator&) = delete;
    StackAllocator& operator=(const StackAllocator&) = delete;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    // Frees blocks of this stack and hands every other pointer to the
    // overflow allocator; always true.
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;

    // Other threads read these for the statistics sums; every block costs
    // one header.
    uint64_t GetUsedBytes() const override { return m_State.UsedBytes(); }
    uint64_t GetPeakUsedBytes() const override { return __atomic_load_n(&m_State.peakUsedBytes, __ATOMIC_RELAXED); }
    int32_t GetAllocationCount() const override { return m_State.AllocationCount(); }
    uint64_t GetBookkeepingBytes() const override { return uint64_t(GetAllocationCount()) * sizeof(TempStackHeader); }

    size_t GetBlockSize() const { return m_State.blockSize; }
    MemoryLabel GetOverflowLabel() const { return m_OverflowLabel; }
    // Data pointer of the most recent live allocation, null when empty.
    const void* GetTop() const { return m_State.top; }
    // What the TempAlloc fast path pushes on and pops from.
    TempStackState* GetState() { return &m_State; }

private:
    bool IsStackBlock(const void* pointer) const;
    // Bytes left after the top's data rounded up to the alignment, 0 past
    // the block.
    size_t FreeSpaceAfterTop(size_t alignment) const;
    BaseAllocator* OverflowAllocator() const;
    void ReleaseInBlock(void* pointer);

    TempStackState m_State;
    MemoryLabel m_OverflowLabel;
};
