/*
 * Gives allocators their identity and the shared counters that derived classes update as blocks
 * come and go.
 */
#include "Runtime/Core/Memory/BaseAllocator.h"
#include <atomic>

// Process-wide identifier counter: starts at 16, incremented before use.
static std::atomic<uint32_t> s_NextAllocatorIdentifier{16};

// The name is kept as a pointer, so the string must outlive the allocator. The first allocator
// constructed gets identifier 17.
BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name)
    , m_Identifier(++s_NextAllocatorIdentifier)
{
}

bool BaseAllocator::TryDeallocate(void* pointer)
{
    if (!Contains(pointer))
        return false;
    Deallocate(pointer);
    return true;
}

void BaseAllocator::AddBlockStatistics(uint64_t used, uint64_t reserved, uint64_t bookkeeping)
{
    ++m_AllocationCount;
    m_UsedBytes += used;
    m_ReservedBytes += reserved;
    m_BookkeepingBytes += bookkeeping;
    // The peak only rises; RemoveBlockStatistics leaves it alone.
    if (m_UsedBytes > m_PeakUsedBytes)
        m_PeakUsedBytes = m_UsedBytes;
}

void BaseAllocator::RemoveBlockStatistics(uint64_t used, uint64_t reserved, uint64_t bookkeeping)
{
    --m_AllocationCount;
    m_UsedBytes -= used;
    m_ReservedBytes -= reserved;
    m_BookkeepingBytes -= bookkeeping;
}
