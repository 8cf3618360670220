#pragma once
// The two callbacks a benchmark hands the physics library layer: memory
// under the physics label, and errors printed to stderr.
#include <cstdio>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Physics/Library/Foundation.h"

namespace PhysicsLibraryBench
{
struct LabelAllocator final : PhysicsLib::AllocatorCallback
{
    void* allocate(size_t size, const char*, const char*, int) override { return MallocWithLabel(size, 16, kMemPhysics); }
    void deallocate(void* pointer) override { FreeWithLabel(pointer, kMemPhysics); }
};

struct PrintedErrors final : PhysicsLib::ErrorCallback
{
    void reportError(uint32_t, const char* message, const char*, int) override { fprintf(stderr, "physics: %s\n", message); }
};
}
