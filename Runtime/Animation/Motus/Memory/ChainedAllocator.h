#pragma once
// Stacks blocks into a chain of large heap blocks under one memory label and
// frees them all at once: a controller's or a clip's many small constant
// blocks cost few heap calls and one pass to free. Deallocate does nothing;
// memory returns only through Reset (and the destructor, which resets).
#include <cstddef>
#include "Runtime/Animation/Motus/Memory/Allocator.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

namespace motus
{
namespace memory
{
class ChainedAllocator final : public Allocator
{
public:
    // The header at the start of every heap block of the chain.
    struct Block
    {
        Block* next;
        char* dataStart;
        size_t capacity;
    };

    ChainedAllocator(size_t blockSize, MemoryLabel label) : m_BlockSize(blockSize), m_Label(label) {}
    ~ChainedAllocator() { Reset(); }
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    // From the current block when it fits, else from a new block of
    // capacity max(block size, size) linked after it. Null when a new block
    // cannot be had (earlier blocks are kept) or when size with the block
    // header would overflow.
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override {}

    // Appends one block of capacity size and makes it current, so that the
    // next size bytes come from it; 0 does nothing, and a failed block leaves
    // the chain as it was.
    void Reserve(size_t size);
    // Frees every block of the chain; the allocator is empty again.
    void Reset();

    const Block* GetFirstBlock() const { return m_FirstBlock; }
    const Block* GetCurrentBlock() const { return m_CurrentBlock; }

private:
    // A block of the capacity whose data start is aligned to alignment, or
    // null; the block is not linked yet.
    Block* CreateBlock(size_t capacity, size_t alignment);
    void Append(Block* block);

    Block* m_FirstBlock = nullptr;
    Block* m_CurrentBlock = nullptr;
    char* m_Cursor = nullptr;
    size_t m_BlockSize;
    MemoryLabel m_Label;
};
}
}
