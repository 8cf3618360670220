/*
 * Lays out several arrays in one block and patches the pointers to them. Add only plans: it checks
 * an entry and gives it an aligned offset behind the earlier ones, and nothing is allocated until
 * Commit makes the block and writes the addresses. A refused entry sets a flag that nothing
 * clears, so one refusal spoils the whole allocation.
 */
#include "Runtime/Core/Memory/CombinedAllocation.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/TempAllocatorAlignment.h"
#include <cstring>

namespace
{
uint64_t AlignSizeUp(uint64_t value, uint64_t alignment)
{
    // Works only for powers of two, where the mask clears the low bits: 12 at alignment 16 gives
    // 27 & ~15 = 16.
    return (value + alignment - 1) & ~(alignment - 1);
}
}

CombinedAllocation::CombinedAllocation()
    : m_TotalSize(0), m_EntryCount(0), m_Alignment(4), m_Refused(false)
{
}

int CombinedAllocation::Refuse(const char* reason)
{
    m_Refused = true;
    ErrorString(reason);
    return -1;
}

int CombinedAllocation::Add(uintptr_t addressToFill, int parentIndex, size_t count, size_t elementSize, size_t alignment)
{
    if (m_EntryCount == kMaxEntries)
        return Refuse("CombinedAllocation: too many entries");
    if (!IsPowerOfTwo(alignment))
        return Refuse("CombinedAllocation: alignment is not a power of two");
    if (parentIndex < -1 || parentIndex >= static_cast<int64_t>(m_EntryCount))
        return Refuse("CombinedAllocation: parent is not an earlier entry");
    if (parentIndex >= 0)
    {
        const uint64_t parentSize = m_Entries[parentIndex].size;
        // The size test comes first because the subtraction would wrap for a parent smaller than a
        // pointer.
        if (parentSize < sizeof(void*) || addressToFill > parentSize - sizeof(void*))
            return Refuse("CombinedAllocation: pointer lies outside its parent's array");
    }
    // Sizes must fit with room for alignment padding of the whole block.
    const uint64_t kLimit = uint64_t(1) << 62;
    // Dividing the limit avoids a product that could wrap before it is checked.
    if (elementSize != 0 && count > kLimit / elementSize)
        return Refuse("CombinedAllocation: entry too large");
    const uint64_t size = uint64_t(count) * elementSize;
    if (alignment > kLimit || size > kLimit - AlignSizeUp(m_TotalSize, alignment))
        return Refuse("CombinedAllocation: entry too large");

    Entry& entry = m_Entries[m_EntryCount];
    entry.parentIndex = parentIndex;
    entry.offset = AlignSizeUp(m_TotalSize, alignment);
    entry.size = size;
    entry.addressToFill = addressToFill;
    m_TotalSize = entry.offset + size;
    // Both are powers of two, so OR-ing their low-bit masks yields the larger one: 4 and 16 give
    // (15 | 3) + 1 = 16.
    m_Alignment = ((alignment - 1) | (m_Alignment - 1)) + 1;
    return static_cast<int>(m_EntryCount++);
}

void CombinedAllocation::AlignNextTo64()
{
    m_TotalSize = AlignSizeUp(m_TotalSize, 64);
    if (m_Alignment < 64)
        m_Alignment = 64;
}

void* CombinedAllocation::Commit(MemoryLabel label)
{
    if (m_Refused)
        return nullptr;
    uint8_t* block = static_cast<uint8_t*>(MallocWithLabel(m_TotalSize, m_Alignment, label, kAllocateOptionNone, __FILE__, __LINE__));
    if (block == nullptr)
        return nullptr;
    for (uint64_t i = 0; i < m_EntryCount; ++i)
    {
        const Entry& entry = m_Entries[i];
        // A parent's array is found through its offset, so its own pointer need not be read back.
        uint8_t* place = entry.parentIndex < 0
            ? reinterpret_cast<uint8_t*>(entry.addressToFill)
            : block + m_Entries[entry.parentIndex].offset + entry.addressToFill;
        void* array = block + entry.offset;
        memcpy(place, &array, sizeof(array));
    }
    return block;
}
