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
    // Requested size; kFreedBit is set once the block is freed below the
    // top (a live top never has it, so a pop reads the size as it is).
    uint32_t sizeAndFreed;
    // Bytes from where the free space began before this push to the data:
    // 16, more behind a wide alignment's padding. A pop gives them back.
    uint32_t gap;

    static const uint32_t kFreedBit = 0x80000000u;
};
static_assert(sizeof(TempStackHeader) == 16, "the header is 16 bytes");

struct TempStackState
{
    char* block = nullptr;
    size_t blockSize = 0;
    // Data pointer of the most recent live allocation, null when empty.
    char* top = nullptr;
    // The block's end rounded down to 16: every push ends at a multiple of
    // 16, so nothing past it is ever usable.
    char* end = nullptr;
    // The first free byte: the end of the top's data rounded up to 16 (the
    // block's start when empty), never past `end`.
    char* freeStart = nullptr;
    // Blocks below the top that were freed out of order and wait to be popped.
    uint32_t freedBelowTop = 0;
    // Used bytes in the low 32 bits (a stack is below 2 GB), the count of
    // live blocks above: one word to write per push or pop.
    uint64_t usage = 0;
    // Used bytes fit in 32 bits, as above.
    uint32_t peakUsedBytes = 0;

    // Takes `size` bytes at `memory` (null: an empty stack that fits nothing).
    void Init(char* memory, size_t size);

    static TempStackHeader* HeaderOf(const void* data)
    {
        return reinterpret_cast<TempStackHeader*>(const_cast<char*>(static_cast<const char*>(data)) - sizeof(TempStackHeader));
    }
    static size_t SizeOf(const void* data) { return HeaderOf(data)->sizeAndFreed & ~TempStackHeader::kFreedBit; }
    static bool IsFreed(const void* data) { return (HeaderOf(data)->sizeAndFreed & TempStackHeader::kFreedBit) != 0; }
    static char* FreeAfter(const char* data, size_t size) { return const_cast<char*>(data) + ((size + 15) & ~size_t(15)); }

    uint64_t UsedBytes() const { return __atomic_load_n(&usage, __ATOMIC_RELAXED) & 0xFFFFFFFFu; }
    int32_t AllocationCount() const { return static_cast<int32_t>(__atomic_load_n(&usage, __ATOMIC_RELAXED) >> 32); }

    // Counts a push, a pop or a resize and returns the new usage word. Used
    // bytes never go below 0, so a negative change never borrows from the
    // count.
    uint64_t Count(int64_t usedDelta, int32_t countDelta)
    {
        const uint64_t value = usage + static_cast<uint64_t>(usedDelta) + (static_cast<uint64_t>(static_cast<int64_t>(countDelta)) << 32);
        __atomic_store_n(&usage, value, __ATOMIC_RELAXED);
        return value;
    }
    // After a growth: keeps the peak of used bytes.
    void RaisePeak(uint64_t usageWord)
    {
        const uint32_t used = static_cast<uint32_t>(usageWord);
        if (used > peakUsedBytes)
            __atomic_store_n(&peakUsedBytes, used, __ATOMIC_RELAXED);
    }

    // Pushes `size` bytes at a power-of-two alignment of at least 16; null
    // when they do not fit. The first tests keep every sum below far from
    // overflowing: what passes them is below the block size.
    void* TryPush(size_t size, size_t alignment)
    {
        const size_t remaining = static_cast<size_t>(end - freeStart);
        if (size >= remaining || (alignment > 16 && alignment >= remaining))
            return nullptr;
        // `freeStart` and `end` are 16-aligned, so at 16 the header and the
        // rounded size fit exactly when size + 16 does.
        const size_t padding = alignment <= 16 ? 0 : (0 - reinterpret_cast<uintptr_t>(freeStart)) & (alignment - 1);
        const size_t headerSpace = alignment <= 16 ? sizeof(TempStackHeader) : alignment;
        const size_t need = alignment <= 16 ? size + sizeof(TempStackHeader) : (size + headerSpace + alignment - 1) & ~(alignment - 1);
        if (padding + need > remaining)
            return nullptr;
        char* data = freeStart + padding + headerSpace;
        TempStackHeader* header = HeaderOf(data);
        header->previous = top;
        header->sizeAndFreed = static_cast<uint32_t>(size);
        header->gap = static_cast<uint32_t>(padding + headerSpace);
        top = data;
        freeStart = FreeAfter(data, size);
        RaisePeak(Count(static_cast<int64_t>(size), 1));
        return data;
    }

    // Frees a live block of this stack: the top pops together with every
    // block below it that was freed already (a popped block is not looked at
    // again); another block waits, marked.
    void Release(void* data)
    {
        if (data != top)
        {
            Count(-static_cast<int64_t>(SizeOf(data)), -1);
            HeaderOf(data)->sizeAndFreed |= TempStackHeader::kFreedBit;
            ++freedBelowTop;
            return;
        }
        PopTop(static_cast<char*>(data));
    }

    // Frees `data` when it is the top, the common nested order.
    bool TryPopTop(void* data)
    {
        if (data == nullptr || data != top)
            return false;
        PopTop(static_cast<char*>(data));
        return true;
    }

    // Sets a live block's size in place; the caller has checked that it fits.
    void Resize(char* data, size_t size);

private:
    // `data` is the top.
    void PopTop(char* data)
    {
        const TempStackHeader* header = HeaderOf(data);
        Count(-static_cast<int64_t>(header->sizeAndFreed), -1);
        freeStart = data - header->gap;
        top = header->previous;
        if (freedBelowTop != 0)
            PopFreedBelowTop();
    }
    void PopFreedBelowTop();
};

// The calling thread's temporary stack, null on a thread without one and
// before start-up or after shut-down.
extern constinit thread_local TempStackState* t_TempStack;
