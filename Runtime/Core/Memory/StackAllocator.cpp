/*
 * Serves scratch requests by pushing them on one fixed block through m_State, and passes what the
 * stack cannot take to the allocator of the overflow label. Calls that receive a pointer ask
 * IsStackBlock which side owns it, then work on the stack or forward the call. The overflow
 * allocator is looked up anew on each use; when there is none, such requests return null and such
 * frees do nothing.
 */
#include "Runtime/Core/Memory/StackAllocator.h"
#include <cstring>
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/TempAllocatorAlignment.h"

namespace
{
    // Sizes are stored in 31 bits, so no block may be larger.
    const size_t kMaxStackBlockSize = size_t(1) << 31;

    size_t SizeOf(const void* data) { return TempStackState::SizeOf(data); }
    bool IsFreed(const void* data) { return TempStackState::IsFreed(data); }
}

StackAllocator::StackAllocator(size_t blockSize, MemoryLabel overflowLabel, const char* name)
    : BaseAllocator(name)
    , m_OverflowLabel(overflowLabel)
{
    const size_t size = blockSize < kMaxStackBlockSize ? blockSize : kMaxStackBlockSize;
    m_State.Init(size > 0 ? static_cast<char*>(LowLevelAllocator::Malloc(size)) : nullptr, size);
    // Read back from the state after Init, so the reserved figure is the size the state really
    // works with.
    m_ReservedBytes = m_State.blockSize;
}

StackAllocator::~StackAllocator()
{
    LowLevelAllocator::Free(m_State.block);
}

bool StackAllocator::IsStackBlock(const void* pointer) const
{
    // A zero-byte top may sit right at the block's end.
    const char* p = static_cast<const char*>(pointer);
    // The null test is needed because an empty stack has a null top, which a null pointer would
    // otherwise match.
    return p != nullptr && (p == m_State.top || (p >= m_State.block && p < m_State.block + m_State.blockSize));
}

size_t StackAllocator::FreeSpaceAfterTop(size_t alignment) const
{
    // In a 4096-byte block, a top of 20 bytes at offset 16 ends at 36, which rounds up to 48 and
    // leaves 4048 bytes. The end is compared before subtracting, since the unsigned difference
    // would wrap.
    const char* topEnd = m_State.top != nullptr ? m_State.top + SizeOf(m_State.top) : m_State.block;
    uintptr_t aligned = AlignUp(reinterpret_cast<uintptr_t>(topEnd), alignment);
    uintptr_t blockEnd = reinterpret_cast<uintptr_t>(m_State.block) + m_State.blockSize;
    return aligned < blockEnd ? blockEnd - aligned : 0;
}

BaseAllocator* StackAllocator::OverflowAllocator() const
{
    return GetMemoryManager().GetAllocator(m_OverflowLabel);
}

void* StackAllocator::Allocate(size_t size, size_t alignment)
{
    // Below 16 the headers would not be aligned.
    alignment = OverflowAlignment(alignment);
    // An alignment that is no power of two skips the stack and is left to the overflow allocator.
    if (IsPowerOfTwo(alignment))
        if (void* data = m_State.TryPush(size, alignment))
            return data;
    BaseAllocator* overflow = OverflowAllocator();
    return overflow != nullptr ? overflow->Allocate(size, alignment) : nullptr;
}

void StackAllocator::ReleaseInBlock(void* pointer)
{
    // A pointer above the top (or into an empty stack) was popped already,
    // as was a block marked freed: nothing is left to free.
    if (m_State.top == nullptr || static_cast<char*>(pointer) > m_State.top || IsFreed(pointer))
        return;
    m_State.Release(pointer);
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
    // Only the top may grow; a lower block has the next header behind it and can at most shrink.
    // The free space counts from the rounded-up end, so the padding behind a 20-byte top, 12
    // bytes, is not offered for growth.
    if (IsPowerOfTwo(alignment) && (pointer == m_State.top || size <= oldSize) && IsAligned(pointer, alignment)
        && size < oldSize + FreeSpaceAfterTop(alignment))
    {
        m_State.Resize(static_cast<char*>(pointer), size);
        return pointer;
    }

    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, pointer, oldSize < size ? oldSize : size);
    // Released only after the copy, and not at all when the move failed, so the caller then still
    // has the old block.
    ReleaseInBlock(pointer);
    return moved;
}

bool StackAllocator::Contains(const void* pointer) const
{
    // On an empty stack the range test would still accept addresses inside the block, so only the
    // overflow allocator is asked.
    if (m_State.top != nullptr && IsStackBlock(pointer))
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
