#pragma once
// A controller or avatar memory cloned into one block of the allocator
// (alignment 16) with everything it reaches: every reference is an offset
// pointer, so the block is valid where it lands. The block is freed with a
// single deallocation; byteSize gets its length.
#include <cstddef>
#include "Runtime/Animation/Controller/Memory/ControllerMemory.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"

namespace motus
{
ControllerMemory* CloneControllerMemory(ControllerMemory& memory, memory::Allocator& allocator, size_t& byteSize);
AvatarMemory* CloneAvatarMemory(AvatarMemory& memory, memory::Allocator& allocator, size_t& byteSize);
}
