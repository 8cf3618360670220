/*
 * Passes requests to the memory manager under the instance's label and frees under that same
 * label, skipping null.
 */
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"

#include "Runtime/Core/Memory/Memory.h"

namespace motus
{
namespace memory
{
void* MotusAllocator::Allocate(size_t size, size_t alignment)
{
    return MallocWithLabel(size, alignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
}

void MotusAllocator::Deallocate(void* pointer)
{
    if (pointer != nullptr)
        FreeWithLabel(pointer, m_Label);
}
}
}
