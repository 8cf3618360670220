// The process's global operator new and delete, routed through the memory
// manager under the NewDelete label. Linked into every executable as an
// object file so that no archive order can leave the C++ runtime's in place.
#include "Runtime/Core/Memory/Memory.h"

void* operator new(size_t size)
{
    return MallocWithLabel(size == 0 ? 4 : size, 16, kMemNewDelete, 0, "Overloaded New", 0);
}

void* operator new[](size_t size)
{
    return MallocWithLabel(size == 0 ? 4 : size, 16, kMemNewDelete, 0, "Overloaded New[]", 0);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return MallocWithLabel(size, 16, kMemNewDelete, 0, "Overloaded New", 0);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return MallocWithLabel(size, 16, kMemNewDelete, 0, "Overloaded New[]", 0);
}

void operator delete(void* pointer) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete[](void* pointer) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete(void* pointer, size_t) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete[](void* pointer, size_t) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
