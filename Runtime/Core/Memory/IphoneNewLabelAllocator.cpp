/*
 * Passes requests to the C heap and tries to record each pointer it returns, so that ownership is
 * answered from the record without touching the block. An address leaves the record before its
 * block is released: the C heap may give a freed address to another thread at once, and a late
 * removal would erase that thread's entry.
 */
#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

IphoneNewLabelAllocator::IphoneNewLabelAllocator()
    : BaseAllocator("IOS new_delete")
    , m_Owned(AllocationPageTable::kKeepEmptyTables)
{
}

void* IphoneNewLabelAllocator::Allocate(size_t size, size_t alignment)
{
    void* pointer = nullptr;
    if (alignment > 8)
    {
        if (posix_memalign(&pointer, alignment, size) != 0)
            return nullptr;
    }
    else
        pointer = malloc(size);
    // A pointer that cannot be recorded is still a C heap block: the owner
    // search finds no owner for it and hands it to free().
    if (pointer != nullptr)
        m_Owned.Insert(pointer);
    return pointer;
}

void* IphoneNewLabelAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (size != 0 && alignment > 8)
    {
        void* block = Allocate(size, alignment);
        if (block == nullptr || pointer == nullptr)
            return block;
        size_t oldSize = GetPtrSize(pointer);
        if (oldSize != 0)
        {
            memcpy(block, pointer, std::min(size, oldSize));
            Deallocate(pointer);
        }
        return block;
    }
    // Ownership is read first because the removal below wipes it, and the failure path needs it.
    const bool owned = Contains(pointer);
    m_Owned.Remove(pointer);
    void* block = realloc(pointer, size);
    // A null result for size 0 is taken to mean the block was freed, so its address stays out of
    // the record.
    if (block != nullptr)
        m_Owned.Insert(block);
    else if (owned && size != 0)
        m_Owned.Insert(pointer);  // the system kept the old block
    return block;
}

void IphoneNewLabelAllocator::Deallocate(void* pointer)
{
    m_Owned.Remove(pointer);
    free(pointer);
}

bool IphoneNewLabelAllocator::Contains(const void* pointer) const
{
    return pointer != nullptr && m_Owned.Contains(pointer);
}

size_t IphoneNewLabelAllocator::GetPtrSize(const void* pointer) const
{
    return Contains(pointer) ? malloc_usable_size(const_cast<void*>(pointer)) : 0;
}
