#include "Runtime/Core/Memory/ThreadsafeLinearAllocator.h"
#include <cstring>
#include <new>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/TempAllocatorAlignment.h"

// Header word just before the data (the requested size sits before it):
// bits 0-7 block index, bit 8 served by TempOverflow, bits 9-31 distance from
// the raw start to the data, bits 32-59 magic, bits 60-63 frame index.
namespace
{
    const uint64_t kBlockIndexMask = 0xFF;
    const uint64_t kOverflowBit = uint64_t(1) << 8;
    const int kDistanceShift = 9;
    const uint64_t kDistanceMask = (uint64_t(1) << 23) - 1;
    const int kMagicShift = 32;
    const uint64_t kMagicMask = uint64_t(0x0FFFFFFF) << kMagicShift;
    const uint64_t kLiveMagic = 0x0D06F00D;
    const uint64_t kFreedMagic = 0x0DCDCDCD;
    const int kFrameShift = 60;
    const size_t kHeaderBytes = 16;
    // The distance to the data (at most alignment + 15) must fit 23 bits.
    const size_t kMaxAlignment = size_t(1) << 22;
    const int kMaxLinearBlockSize = 1 << 30;

    uint64_t* SizeWordOf(const void* data) { return const_cast<uint64_t*>(static_cast<const uint64_t*>(data)) - 2; }
    uint64_t* HeaderWordOf(const void* data) { return const_cast<uint64_t*>(static_cast<const uint64_t*>(data)) - 1; }
    uint64_t MagicOf(uint64_t header) { return (header & kMagicMask) >> kMagicShift; }

    int Clamp(int value, int high) { return value < 0 ? 0 : (value > high ? high : value); }
}

ThreadsafeLinearAllocator::ThreadsafeLinearAllocator(int blockSize, int maxBlocks, const char* name)
    : BaseAllocator(name)
    , m_BlockSize(Clamp(blockSize, kMaxLinearBlockSize))
    , m_MaxBlocks(Clamp(maxBlocks, kMaxBlockCount))
    , m_Blocks(nullptr)
{
    if (m_MaxBlocks > 0)
        m_Blocks = static_cast<Block*>(LowLevelAllocator::Malloc(sizeof(Block) * m_MaxBlocks));
    if (m_Blocks == nullptr)
    {
        m_MaxBlocks = 0;
        return;
    }
    for (int i = 0; i < m_MaxBlocks; ++i)
        new (&m_Blocks[i]) Block{nullptr, {0}, {0}};
    ScopedMutexLock lock(m_Lock);
    AcquireBlock();
}

ThreadsafeLinearAllocator::~ThreadsafeLinearAllocator()
{
    ScopedMutexLock lock(m_Lock);
    const int count = m_BlockCount.load();
    for (int i = 0; i < count; ++i)
        LowLevelAllocator::Free(m_Blocks[i].memory);
    for (int i = 0; i < m_MaxBlocks; ++i)
        m_Blocks[i].~Block();
    LowLevelAllocator::Free(m_Blocks);
}

void ThreadsafeLinearAllocator::MakeCurrent(int block)
{
    m_CurrentBlock.store(block, std::memory_order_release);
}

bool ThreadsafeLinearAllocator::AcquireBlock()
{
    const int current = m_CurrentBlock.load();
    const int count = m_BlockCount.load();
    for (int i = 0; i < count; ++i)
    {
        if (i != current && m_Blocks[i].liveCount.load() == 0)
        {
            m_Blocks[i].usedOffset.store(0);
            MakeCurrent(i);
            return true;
        }
    }
    if (count >= m_MaxBlocks)
        return false;
    char* memory = static_cast<char*>(LowLevelAllocator::Malloc(m_BlockSize));
    if (memory == nullptr)
        return false;
    Block& block = m_Blocks[count];
    block.memory = memory;
    block.usedOffset.store(0);
    block.liveCount.store(0);
    m_BlockCount.fetch_add(1, std::memory_order_release);
    MakeCurrent(count);
    return true;
}

void* ThreadsafeLinearAllocator::WriteHeader(char* raw, size_t size, size_t alignment, uint64_t flags)
{
    char* data = reinterpret_cast<char*>(AlignDown(reinterpret_cast<uintptr_t>(raw) + alignment + 15, alignment));
    const uint64_t frame = static_cast<uint64_t>(m_FrameIndex.load(std::memory_order_relaxed));
    *SizeWordOf(data) = size;
    *HeaderWordOf(data) = flags | (static_cast<uint64_t>(data - raw) << kDistanceShift) | (kLiveMagic << kMagicShift) | (frame << kFrameShift);
    m_FrameCounts[frame].fetch_add(1);
    return data;
}

void* ThreadsafeLinearAllocator::OverflowAllocate(size_t size, size_t alignment, size_t need)
{
    m_OverflowCount.fetch_add(1);
    // May fail: the request this serves carries its own options, and the
    // memory manager reports a failure that the caller may not take.
    char* raw = static_cast<char*>(MallocWithLabel(need, 16, kMemTempOverflow, kAllocateOptionMayFail, "", 0));
    if (raw == nullptr)
    {
        m_OverflowCount.fetch_sub(1);
        return nullptr;
    }
    return WriteHeader(raw, size, alignment, kOverflowBit);
}

void* ThreadsafeLinearAllocator::Allocate(size_t size, size_t alignment)
{
    // Below 16 the header words would not be aligned.
    alignment = OverflowAlignment(alignment);
    if (!IsPowerOfTwo(alignment) || alignment > kMaxAlignment || size > SIZE_MAX - alignment - kHeaderBytes)
        return nullptr;
    const size_t need = size + alignment + 15;
    if (need >= static_cast<size_t>(m_BlockSize))
        return OverflowAllocate(size, alignment, need);

    for (;;)
    {
        const int index = m_CurrentBlock.load(std::memory_order_acquire);
        if (index < 0)
            return OverflowAllocate(size, alignment, need);
        Block& block = m_Blocks[index];
        // The live count goes up first, so the block cannot be recycled
        // under this allocation.
        block.liveCount.fetch_add(1);
        const int64_t end = block.usedOffset.fetch_add(static_cast<int64_t>(need)) + static_cast<int64_t>(need);
        if (end <= m_BlockSize)
            return WriteHeader(block.memory + end - need, size, alignment, static_cast<uint64_t>(index));

        block.liveCount.fetch_sub(1);
        ScopedMutexLock lock(m_Lock);
        // The block may have been recycled and made current again meanwhile;
        // switching away from it then would leave a half-used block that the
        // next acquisition resets under a late allocation.
        if (m_CurrentBlock.load() == index && block.usedOffset.load() > m_BlockSize && !AcquireBlock())
        {
            int expected = index;
            if (m_CurrentBlock.compare_exchange_strong(expected, -1))
                return OverflowAllocate(size, alignment, need);
        }
    }
}

void ThreadsafeLinearAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    // Freeing swaps the magic atomically, so of two frees of one block the
    // second is always refused.
    std::atomic_ref<uint64_t> headerWord(*HeaderWordOf(pointer));
    uint64_t header = headerWord.load();
    for (;;)
    {
        const bool inBlock = (header & kOverflowBit) != 0 || static_cast<int>(header & kBlockIndexMask) < m_BlockCount.load();
        if (MagicOf(header) != kLiveMagic || !inBlock || (header >> kFrameShift) >= kFrameCount)
        {
            ErrorString("Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!");
            return;
        }
        if (headerWord.compare_exchange_weak(header, (header & ~kMagicMask) | (kFreedMagic << kMagicShift)))
            break;
    }

    m_FrameCounts[header >> kFrameShift].fetch_sub(1);
    if ((header & kOverflowBit) != 0)
    {
        const size_t distance = (header >> kDistanceShift) & kDistanceMask;
        FreeWithLabel(static_cast<char*>(pointer) - distance, kMemTempOverflow);
        m_OverflowCount.fetch_sub(1);
        return;
    }

    const int index = static_cast<int>(header & kBlockIndexMask);
    Block& block = m_Blocks[index];
    if (block.liveCount.fetch_sub(1) == 1 && m_CurrentBlock.load() == -1)
    {
        // Every block was full: the one that just emptied takes over, unless
        // it was acquired, filled and given up again before the lock was had.
        ScopedMutexLock lock(m_Lock);
        if (m_CurrentBlock.load() == -1 && block.liveCount.load() == 0)
        {
            block.usedOffset.store(0);
            MakeCurrent(index);
        }
    }
}

bool ThreadsafeLinearAllocator::TryDeallocate(void* pointer)
{
    Deallocate(pointer);
    return true;
}

void* ThreadsafeLinearAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    const size_t storedSize = GetPtrSize(pointer);
    if (storedSize >= size && IsPowerOfTwo(alignment) && IsAligned(pointer, alignment))
        return pointer;
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, pointer, storedSize < size ? storedSize : size);
    Deallocate(pointer);
    return moved;
}

size_t ThreadsafeLinearAllocator::GetPtrSize(const void* pointer) const
{
    return static_cast<size_t>(*SizeWordOf(pointer));
}

bool ThreadsafeLinearAllocator::Contains(const void* pointer) const
{
    const char* p = static_cast<const char*>(pointer);
    const int count = m_BlockCount.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i)
    {
        if (p >= m_Blocks[i].memory && p < m_Blocks[i].memory + m_BlockSize)
            return true;
    }
    if (m_OverflowCount.load() <= 0)
        return false;
    BaseAllocator* overflow = GetMemoryManager().GetAllocator(kMemTempOverflow);
    return overflow != nullptr && overflow->Contains(pointer);
}

uint64_t ThreadsafeLinearAllocator::GetUsedBytes() const
{
    uint64_t used = 0;
    const int count = m_BlockCount.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i)
    {
        if (m_Blocks[i].liveCount.load() <= 0)
            continue;
        // A block that overran keeps an offset past its end.
        const int64_t offset = m_Blocks[i].usedOffset.load();
        used += static_cast<uint64_t>(offset < m_BlockSize ? offset : m_BlockSize);
    }
    return used;
}

uint64_t ThreadsafeLinearAllocator::GetReservedBytes() const
{
    return static_cast<uint64_t>(m_BlockCount.load(std::memory_order_acquire)) * static_cast<uint64_t>(m_BlockSize);
}

void ThreadsafeLinearAllocator::FrameMaintenance(bool cleanup)
{
    // Runs every frame, nearly always with nothing old: a frame whose count
    // reads 0 is left as it is (exchanging 0 for 0 changes nothing), so the
    // locked exchange is paid only when there is something to reset. The
    // index has this thread as its only writer; allocating threads read it
    // plainly, so neither side needs a locked operation.
    const int next = (m_FrameIndex.load(std::memory_order_relaxed) + 1) % kFrameCount;
    if (m_FrameCounts[next].load(std::memory_order_relaxed) != 0 && m_FrameCounts[next].exchange(0) > 0)
        WarningString("Internal: JobTempAlloc has allocations that are more than 4 frames old - this is not allowed and likely a leak");
    m_FrameIndex.store(next, std::memory_order_release);

    if (!cleanup)
        return;
    const int count = m_BlockCount.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i)
    {
        if (m_Blocks[i].liveCount.load() > 0)
        {
            WarningString("Internal: There are remaining Allocations on the JobTempAlloc. This is a leak, and will impact performance");
            return;
        }
    }
}
