#pragma once
// motus::memory::Allocator: the one allocator interface of the animator
// runtime. Every runtime block (constants, memories, workspaces, bindings,
// value arrays) is created and destroyed through it by paired create and
// destroy operations, so the same creation code can place its blocks in the
// labelled heap (MotusAllocator), carve them from a buffer that exists
// (InPlaceAllocator) or stack them into blocks freed in one go
// (ChainedAllocator). No allocator takes a lock: each is used by one thread
// at a time.
#include <cstddef>

namespace motus
{
namespace memory
{
class Allocator
{
public:
    // A block of size bytes at the alignment (a power of two), or null.
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    // Returns a block of this allocator; null is ignored.
    virtual void Deallocate(void* pointer) = 0;

protected:
    // Allocators are never destroyed through the interface.
    ~Allocator() = default;
};
}
}
