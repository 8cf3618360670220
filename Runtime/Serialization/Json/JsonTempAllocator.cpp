#include "Runtime/Serialization/Json/JsonTypes.h"

void* JsonTempAllocator::Malloc(size_t size)
{
    // The library treats null as "nothing allocated" for an empty request.
    return size != 0 ? MallocWithLabel(size, 16, kMemTempAlloc) : nullptr;
}

void* JsonTempAllocator::Realloc(void* original, size_t, size_t newSize)
{
    if (newSize == 0)
    {
        Free(original);
        return nullptr;
    }
    return ReallocWithLabel(original, newSize, 16, kMemTempAlloc);
}

void JsonTempAllocator::Free(void* pointer)
{
    if (pointer != nullptr)
        FreeWithLabel(pointer, kMemTempAlloc);
}
