#pragma once
// Helpers the memory tests share: a recognisable fill pattern and its check,
// the allocator behind a label, and a body run on a fresh thread. Alignment
// checks come with TempAllocatorAlignment.h.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/TempAllocatorAlignment.h"

namespace TarvoMemoryTests
{
    // Larger than any allocator can serve.
    inline const size_t kHuge = size_t(1) << 62;

    inline void Fill(void* p, size_t size, unsigned seed)
    {
        for (size_t i = 0; i < size; ++i)
            static_cast<unsigned char*>(p)[i] = static_cast<unsigned char>(seed * 31 + i);
    }

    inline bool Holds(const void* p, size_t size, unsigned seed)
    {
        for (size_t i = 0; i < size; ++i)
            if (static_cast<const unsigned char*>(p)[i] != static_cast<unsigned char>(seed * 31 + i))
                return false;
        return true;
    }

    inline BaseAllocator& AllocatorOf(MemoryLabel label) { return *GetMemoryManager().GetAllocator(label); }

    inline void RunOnNewThread(const std::function<void()>& body) { std::thread(body).join(); }
}
