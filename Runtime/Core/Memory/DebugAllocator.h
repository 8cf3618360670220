#pragma once
// "ALLOC_DEBUG": every block gets its own virtual-memory region whose last
// page is a guard, and the block ends as close to the guard as its alignment
// allows, so an overrun faults at once. Regions are unmapped on free and
// their addresses never reused, so any access to a freed block faults too.
// In an address-sanitizer build each live block is a root of the leak
// checker's scan (it does not see these mappings on its own).
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

class DebugAllocator : public BaseAllocator
{
public:
    enum GuardMode
    {
        kGuardNone = 0,      // no guard page
        kGuardReadOnly = 1,  // writes past the end fault
        kGuardNoAccess = 2   // reads and writes past the end fault
    };

    explicit DebugAllocator(const char* name);

    void SetGuardMode(GuardMode mode) { m_GuardMode = mode; }
    GuardMode GetGuardMode() const { return m_GuardMode; }

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    // True exactly for pointers that carry the block magic.
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;

    enum : uint32_t { kMagic = 0x0D09F00D };

private:
    void* ReserveRegion(size_t length);

    uint64_t m_PageSize;
    uint64_t m_Granularity;
    GuardMode m_GuardMode = kGuardNoAccess;
    Mutex m_Lock;
    std::atomic<uint64_t> m_NextAddress;
};
