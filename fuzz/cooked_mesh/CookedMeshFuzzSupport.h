#pragma once
// The physics library objects the cooked-mesh entry and its seed writer
// share: a foundation over the "Physics" label and the physics object.
#include <cstdint>
#include <cstring>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Physics/Library/Foundation.h"
#include "Runtime/Physics/Library/Meshes.h"
#include "Runtime/Physics/Library/Physics.h"

struct TarvoFuzzPhysicsAllocator final : PhysicsLib::AllocatorCallback
{
    void* allocate(size_t size, const char*, const char*, int) override { return MallocWithLabel(size, 16, kMemPhysics); }
    void deallocate(void* pointer) override { FreeWithLabel(pointer, kMemPhysics); }
};

// Errors of refused data are expected: they are dropped.
struct TarvoFuzzPhysicsErrors final : PhysicsLib::ErrorCallback
{
    void reportError(uint32_t, const char*, const char*, int) override {}
};

// Reads a caller's bytes.
struct TarvoFuzzBytes final : PhysicsLib::InputStream
{
    TarvoFuzzBytes(const uint8_t* inBytes, size_t inSize) : bytes(inBytes), size(inSize) {}
    uint32_t read(void* destination, uint32_t count) override
    {
        const size_t copied = count < size - position ? count : size - position;
        if (copied != 0)
            std::memcpy(destination, bytes + position, copied);
        position += copied;
        return static_cast<uint32_t>(copied);
    }
    const uint8_t* bytes;
    size_t size;
    size_t position = 0;
};
