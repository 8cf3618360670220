#pragma once
// The interface every engine allocator shares. The memory manager allocates,
// frees, finds owners, reads statistics and drives per-thread and per-frame
// hooks through it.
#include <cstddef>
#include <cstdint>
#include <type_traits>

class StackAllocator;

class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator() {}

    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void* Reallocate(void* pointer, size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;
    // Frees the block when this allocator owns it.
    virtual bool TryDeallocate(void* pointer);
    virtual bool Contains(const void* pointer) const = 0;
    virtual size_t GetPtrSize(const void* pointer) const = 0;
    // Whether the allocator can serve the calling thread.
    virtual bool IsAvailable() const { return true; }
    virtual bool CheckIntegrity() { return true; }

    virtual uint64_t GetUsedBytes() const { return m_UsedBytes; }
    virtual uint64_t GetReservedBytes() const { return m_ReservedBytes; }
    virtual uint64_t GetPeakUsedBytes() const { return m_PeakUsedBytes; }
    virtual uint64_t GetBookkeepingBytes() const { return m_BookkeepingBytes; }
    virtual int32_t GetAllocationCount() const { return m_AllocationCount; }

    virtual void ThreadInitialize(StackAllocator*) {}
    virtual void ThreadCleanup() {}
    virtual void FrameMaintenance(bool /*cleanup*/) {}

    const char* GetName() const { return m_Name; }
    uint32_t GetAllocatorIdentifier() const { return m_Identifier; }

protected:
    // Counts a live block: `used` bytes for the caller, `reserved` bytes taken
    // from the system and `bookkeeping` bytes of headers; keeps the peak.
    void AddBlockStatistics(uint64_t used, uint64_t reserved, uint64_t bookkeeping);
    void RemoveBlockStatistics(uint64_t used, uint64_t reserved, uint64_t bookkeeping);

    const char* m_Name;
    uint32_t m_Identifier;
    int32_t m_AllocationCount = 0;
    uint64_t m_UsedBytes = 0;
    uint64_t m_ReservedBytes = 0;
    uint64_t m_PeakUsedBytes = 0;
    uint64_t m_BookkeepingBytes = 0;
};

// Whether an allocator class has frame maintenance of its own rather than the
// interface's, which does nothing: the memory manager's per-frame walk calls
// only those.
template<class A>
constexpr bool kHasFrameMaintenance = !std::is_same<decltype(&A::FrameMaintenance), void (BaseAllocator::*)(bool)>::value;
