#include "Runtime/Core/Memory/StackAllocator.h"
#include <cstring>
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/TempAllocatorAlignment.h"

namespace
{
    // The 16 bytes just before each allocation's data.
    struct Header
    {
        // Data pointer of the allocation below this one, null for the first.
        char* previous;
        // Requested size << 1; bit 0 is set once the block is freed.
        uint32_t sizeAndFreed;
        uint32_t unused;
    };
    static_assert(sizeof(Header) == 16, "the header is 16 bytes");

    // Sizes are stored in 31 bits, so no block may be larger.
    const size_t kMaxBlockSize = size_t(1) << 31;

    Header* HeaderOf(const void* data)
    {
        return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(data)) - sizeof(Header));
    }

    size_t SizeOf(const void* data) { return HeaderOf(data)->sizeAndFreed >> 1; }
    bool IsFreed(const void* data) { return (HeaderOf(data)->sizeAndFreed & 1) != 0; }
}

StackAllocator::StackAllocator(size_t blockSize, MemoryLabel overflowLabel, const char* name)
    : BaseAllocator(name)
    , m_Block(nullptr)
    , m_BlockSize(blockSize < kMaxBlockSize ? blockSize : kMaxBlockSize)
    , m_OverflowLabel(overflowLabel)
{
    if (m_BlockSize > 0)
        m_Block = static_cast<char*>(LowLevelAllocator::Malloc(m_BlockSize));
    if (m_Block == nullptr)
        m_BlockSize = 0;
    m_ReservedBytes = m_BlockSize;
}

StackAllocator::~StackAllocator()
{
    LowLevelAllocator::Free(m_Block);
}

bool StackAllocator::IsStackBlock(const void* pointer) const
{
    // A zero-byte top may sit right at the block's end.
    const char* p = static_cast<const char*>(pointer);
    return p != nullptr && (p == m_Top || (p >= m_Block && p < m_Block + m_BlockSize));
}

char* StackAllocator::TopEnd() const
{
    return m_Top != nullptr ? m_Top + SizeOf(m_Top) : m_Block;
}

size_t StackAllocator::FreeSpaceAfter(const char* end, size_t alignment) const
{
    uintptr_t aligned = AlignUp(reinterpret_cast<uintptr_t>(end), alignment);
    uintptr_t blockEnd = reinterpret_cast<uintptr_t>(m_Block) + m_BlockSize;
    return aligned < blockEnd ? blockEnd - aligned : 0;
}

BaseAllocator* StackAllocator::OverflowAllocator() const
{
    return GetMemoryManager().GetAllocator(m_OverflowLabel);
}

void StackAllocator::AddUsed(int64_t usedDelta, int64_t bookkeepingDelta, int32_t countDelta)
{
    // Only the owning thread writes, so load-then-store loses nothing.
    uint64_t used = m_StackUsedBytes.load(std::memory_order_relaxed) + usedDelta;
    m_StackUsedBytes.store(used, std::memory_order_relaxed);
    m_StackBookkeepingBytes.store(m_StackBookkeepingBytes.load(std::memory_order_relaxed) + bookkeepingDelta, std::memory_order_relaxed);
    m_AllocationCount += countDelta;
    if (used > m_PeakUsedBytes)
        m_PeakUsedBytes = used;
}

void* StackAllocator::Allocate(size_t size, size_t alignment)
{
    // Below 16 the headers would not be aligned.
    alignment = OverflowAlignment(alignment);
    // Sizes below the block size keep every sum below far from overflowing.
    if (m_Block != nullptr && IsPowerOfTwo(alignment) && size < m_BlockSize && alignment < m_BlockSize)
    {
        const size_t headerSpace = AlignUp(sizeof(Header), alignment);
        const size_t need = AlignUp(size + headerSpace, alignment);
        if (FreeSpaceAfter(TopEnd(), alignment) >= need)
        {
            char* data = reinterpret_cast<char*>(AlignUp(reinterpret_cast<uintptr_t>(TopEnd()), alignment)) + headerSpace;
            Header* header = HeaderOf(data);
            header->previous = m_Top;
            header->sizeAndFreed = static_cast<uint32_t>(size << 1);
            m_Top = data;
            AddUsed(static_cast<int64_t>(size), sizeof(Header), 1);
            return data;
        }
    }
    BaseAllocator* overflow = OverflowAllocator();
    return overflow != nullptr ? overflow->Allocate(size, alignment) : nullptr;
}

void StackAllocator::ReleaseInBlock(void* pointer)
{
    // A pointer above the top (or into an empty stack) was popped already,
    // as was a block marked freed: nothing is left to free.
    if (m_Top == nullptr || static_cast<char*>(pointer) > m_Top || IsFreed(pointer))
        return;
    AddUsed(-static_cast<int64_t>(SizeOf(pointer)), -static_cast<int64_t>(sizeof(Header)), -1);
    HeaderOf(pointer)->sizeAndFreed |= 1;
    while (m_Top != nullptr && IsFreed(m_Top))
        m_Top = HeaderOf(m_Top)->previous;
}

bool StackAllocator::TryDeallocate(void* pointer)
{
    if (pointer == nullptr)
        return true;
    if (IsStackBlock(pointer))
    {
        ReleaseInBlock(pointer);
        return true;
    }
    if (BaseAllocator* overflow = OverflowAllocator())
        overflow->Deallocate(pointer);
    return true;
}

void StackAllocator::Deallocate(void* pointer)
{
    TryDeallocate(pointer);
}

void* StackAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    alignment = OverflowAlignment(alignment);
    if (!IsStackBlock(pointer))
    {
        BaseAllocator* overflow = OverflowAllocator();
        return overflow != nullptr ? overflow->Reallocate(pointer, size, alignment) : nullptr;
    }

    const size_t oldSize = SizeOf(pointer);
    if (IsPowerOfTwo(alignment) && (pointer == m_Top || size <= oldSize) && IsAligned(pointer, alignment)
        && size < oldSize + FreeSpaceAfter(TopEnd(), alignment))
    {
        Header* header = HeaderOf(pointer);
        header->sizeAndFreed = static_cast<uint32_t>(size << 1) | (header->sizeAndFreed & 1);
        AddUsed(static_cast<int64_t>(size) - static_cast<int64_t>(oldSize), 0, 0);
        return pointer;
    }

    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, pointer, oldSize < size ? oldSize : size);
    ReleaseInBlock(pointer);
    return moved;
}

bool StackAllocator::Contains(const void* pointer) const
{
    if (m_Top != nullptr && IsStackBlock(pointer))
        return true;
    BaseAllocator* overflow = OverflowAllocator();
    return overflow != nullptr && overflow->Contains(pointer);
}

size_t StackAllocator::GetPtrSize(const void* pointer) const
{
    if (IsStackBlock(pointer))
        return SizeOf(pointer);
    BaseAllocator* overflow = OverflowAllocator();
    return overflow != nullptr ? overflow->GetPtrSize(pointer) : 0;
}
