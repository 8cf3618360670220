/*
 * Each function is the same by-value blob copy instantiated for its own root record type, with
 * byteSize passed straight through to it.
 */
#include "Runtime/Animation/Controller/Memory/MemoryClone.h"

#include "Runtime/Animation/Motus/Memory/BlobCopy.h"

namespace motus
{
ControllerMemory* CloneControllerMemory(ControllerMemory& memory, memory::Allocator& allocator, size_t& byteSize)
{
    return memory::CopyBlobByValue(memory, allocator, byteSize);
}

AvatarMemory* CloneAvatarMemory(AvatarMemory& memory, memory::Allocator& allocator, size_t& byteSize)
{
    return memory::CopyBlobByValue(memory, allocator, byteSize);
}
}
