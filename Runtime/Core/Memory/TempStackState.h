#pragma once
// The part of a thread's temporary stack that the TempAlloc fast path works
// on, kept small so that Memory.h can push and pop inline: a thread-local
// pointer test, then a bump. Everything else (blocks that do not fit, frees
// below the top) goes through the stack allocator itself.
//
// Each allocation sits on top of the previous one behind a 16-byte header;
// the counters are written only by the owning thread and read by any.
#include <cstddef>
#include <cstdint>

struct TempStackHeader
{
    // Data pointer of the allocation below this one, null for the first.
    char* previous;
    // Requested size << 1; bit 0 is set once the block is freed.
    uint32_t sizeAndFreed;
    uint32_t unused;
};
static_assert(sizeof(TempStackHeader) == 16, "the header is 16 bytes");

struct TempStackState
{
    char* block = nullptr;
    size_t blockSize = 0;
    // Data pointer of the most recent live allocation, null when empty.
    char* top = nullptr;
    // Blocks below the top that were freed out of order and wait to be popped.
    uint32_t freedBelowTop = 0;
    // Used bytes in the low 32 bits (a stack is below 2 GB), the count of
    // live blocks above: one word to write per push or pop.
    uint64_t usage = 0;
    uint64_t peakUsedBytes = 0;

    static TempStackHeader* HeaderOf(const void* data)
    {
        return reinterpret_cast<TempStackHeader*>(const_cast<char*>(static_cast<const char*>(data)) - sizeof(TempStackHeader));
    }
    static size_t SizeOf(const void* data) { return HeaderOf(data)->sizeAndFreed >> 1; }
    static bool IsFreed(const void* data) { return (HeaderOf(data)->sizeAndFreed & 1) != 0; }

    char* TopEnd() const { return top != nullptr ? top + SizeOf(top) : block; }

    uint64_t UsedBytes() const { return __atomic_load_n(&usage, __ATOMIC_RELAXED) & 0xFFFFFFFFu; }
    int32_t AllocationCount() const { return static_cast<int32_t>(__atomic_load_n(&usage, __ATOMIC_RELAXED) >> 32); }

    // Counts a push, a pop or a resize. Used bytes never go below 0, so a
    // negative change never borrows from the count.
    void Count(int64_t usedDelta, int32_t countDelta)
    {
        const uint64_t value = usage + static_cast<uint64_t>(usedDelta) + (static_cast<uint64_t>(static_cast<int64_t>(countDelta)) << 32);
        __atomic_store_n(&usage, value, __ATOMIC_RELAXED);
        if (usedDelta > 0 && (value & 0xFFFFFFFFu) > peakUsedBytes)
            __atomic_store_n(&peakUsedBytes, value & 0xFFFFFFFFu, __ATOMIC_RELAXED);
    }

    // Pushes `size` bytes at a power-of-two alignment of at least 16; null
    // when they do not fit. Sizes and alignments from the block size up never
    // do, which keeps every sum here far from overflowing.
    void* TryPush(size_t size, size_t alignment)
    {
        if (size >= blockSize || alignment >= blockSize)
            return nullptr;
        const size_t headerSpace = (sizeof(TempStackHeader) + alignment - 1) & ~(alignment - 1);
        const size_t need = (size + headerSpace + alignment - 1) & ~(alignment - 1);
        const uintptr_t aligned = (reinterpret_cast<uintptr_t>(TopEnd()) + alignment - 1) & ~uintptr_t(alignment - 1);
        const uintptr_t end = reinterpret_cast<uintptr_t>(block) + blockSize;
        if (aligned >= end || end - aligned < need)
            return nullptr;
        char* data = reinterpret_cast<char*>(aligned) + headerSpace;
        TempStackHeader* header = HeaderOf(data);
        header->previous = top;
        header->sizeAndFreed = static_cast<uint32_t>(size << 1);
        top = data;
        Count(static_cast<int64_t>(size), 1);
        return data;
    }

    // Frees a live block of this stack: the top pops together with every
    // block below it that was freed already (a popped block is not looked at
    // again); another block waits, marked.
    void Release(void* data)
    {
        Count(-static_cast<int64_t>(SizeOf(data)), -1);
        if (data != top)
        {
            HeaderOf(data)->sizeAndFreed |= 1;
            ++freedBelowTop;
            return;
        }
        top = HeaderOf(top)->previous;
        for (; freedBelowTop != 0 && top != nullptr && IsFreed(top); --freedBelowTop)
            top = HeaderOf(top)->previous;
    }

    // Frees `data` when it is the top, the common nested order.
    bool TryPopTop(void* data)
    {
        if (data == nullptr || data != top)
            return false;
        Release(data);
        return true;
    }
};

// The calling thread's temporary stack, null on a thread without one and
// before start-up or after shut-down.
extern constinit thread_local TempStackState* t_TempStack;
