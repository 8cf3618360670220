#include "Runtime/Animation/Motus/Memory/InPlaceAllocator.h"

#include <cstdint>
#include "Runtime/Core/Memory/TempAllocatorAlignment.h"

namespace motus
{
namespace memory
{
void* InPlaceAllocator::Allocate(size_t size, size_t alignment)
{
    const uintptr_t end = reinterpret_cast<uintptr_t>(m_Start) + m_Size;
    const uintptr_t p = AlignUp(reinterpret_cast<uintptr_t>(m_Cursor), alignment);
    // Compared as room left, so a huge size cannot wrap past the end.
    if (p > end || size > end - p)
        return nullptr;
    m_Cursor = reinterpret_cast<char*>(p + size);
    return reinterpret_cast<void*>(p);
}
}
}
