/*
 * Serves allocations by moving one cursor through the newest block of a linked chain. When that
 * block has no room, Allocate has CreateBlock make another and Append link it; Reserve does the
 * same ahead of time. Space left in an older block is not used again, because only the current
 * block is tried.
 */
#include "Runtime/Animation/Motus/Memory/ChainedAllocator.h"

#include <algorithm>
#include <cstdint>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/TempAllocatorAlignment.h"

namespace motus
{
namespace memory
{
namespace
{
    const size_t kChainedBlockAlignment = 16;
}

ChainedAllocator::Block* ChainedAllocator::CreateBlock(size_t capacity, size_t alignment)
{
    // The block itself is aligned to A, so a data start aligned to the
    // request never moves past AlignUp(header, A) and the capacity always
    // fits behind it.
    const size_t a = std::max(alignment, kChainedBlockAlignment);
    const size_t header = AlignUp(sizeof(Block), a);
    // AlignUp adds at most a - 1, so this bound keeps the sum below from wrapping into a small
    // block that claims a large capacity.
    if (capacity > SIZE_MAX - header - (a - 1))
        return nullptr;
    const size_t bytes = header + AlignUp(capacity, a);
    Block* block = static_cast<Block*>(MallocWithLabel(bytes, a, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
    if (block == nullptr)
        return nullptr;
    block->next = nullptr;
    block->dataStart = reinterpret_cast<char*>(AlignUp(reinterpret_cast<uintptr_t>(block) + sizeof(Block), alignment));
    block->capacity = capacity;
    return block;
}

void ChainedAllocator::Append(Block* block)
{
    if (m_CurrentBlock != nullptr)
        m_CurrentBlock->next = block;
    else
        m_FirstBlock = block;
    m_CurrentBlock = block;
    m_Cursor = block->dataStart;
}

void* ChainedAllocator::Allocate(size_t size, size_t alignment)
{
    uintptr_t p = 0;
    if (m_CurrentBlock != nullptr)
    {
        const uintptr_t end = reinterpret_cast<uintptr_t>(m_CurrentBlock->dataStart) + m_CurrentBlock->capacity;
        p = AlignUp(reinterpret_cast<uintptr_t>(m_Cursor), alignment);
        // Rounding up can itself pass the end, as with 2 bytes left and alignment 16; end - p
        // would then wrap to a huge room, so p > end is tested first.
        if (p > end || size > end - p)
            p = 0;
    }
    if (p == 0)
    {
        Block* block = CreateBlock(std::max(m_BlockSize, size), alignment);
        if (block == nullptr)
            return nullptr;
        Append(block);
        p = AlignUp(reinterpret_cast<uintptr_t>(m_Cursor), alignment);
    }
    m_Cursor = reinterpret_cast<char*>(p + size);
    return reinterpret_cast<void*>(p);
}

void ChainedAllocator::Reserve(size_t size)
{
    if (size == 0)
        return;
    if (Block* block = CreateBlock(size, kChainedBlockAlignment))
        Append(block);
}

void ChainedAllocator::Reset()
{
    Block* block = m_FirstBlock;
    while (block != nullptr)
    {
        // Read before the free, since the link lives inside the block.
        Block* next = block->next;
        FreeWithLabel(block, m_Label);
        block = next;
    }
    // Cleared so that a later Allocate starts a new chain and a second Reset frees nothing twice.
    m_FirstBlock = nullptr;
    m_CurrentBlock = nullptr;
    m_Cursor = nullptr;
}
}
}
