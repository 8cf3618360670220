#pragma once
// CombinedAllocation collects arrays that belong together (some of them held
// inside others), then makes one block for all of them and stores each
// array's address into its pointer. One free of the block releases them all.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Memory/MemoryLabels.h"

class CombinedAllocation
{
public:
    static constexpr size_t kMaxEntries = 32;

    CombinedAllocation();

    // Reserves count * elementSize bytes at the given alignment (a power of
    // two). Without a parent (parentIndex -1) addressToFill is the address of
    // the pointer to fill; with one it is the offset of that pointer inside
    // the parent entry's array, which must be an earlier entry. Returns the
    // entry's index, or -1 for a refused entry, after which Commit refuses.
    int Add(uintptr_t addressToFill, int parentIndex, size_t count, size_t elementSize, size_t alignment);

    template<class T>
    int Add(T*& pointer, size_t count, size_t alignment = alignof(T))
    {
        return Add(reinterpret_cast<uintptr_t>(&pointer), -1, count, sizeof(T), alignment);
    }

    template<class T>
    int AddInParent(int parentIndex, size_t offsetInParent, size_t count, size_t alignment = alignof(T))
    {
        return Add(offsetInParent, parentIndex, count, sizeof(T), alignment);
    }

    // The next entry starts on a 64-byte boundary.
    void AlignNextTo64();

    // One block under the label; null, with nothing written, after a refused entry.
    void* Commit(MemoryLabel label);

    size_t GetTotalSize() const { return m_TotalSize; }
    size_t GetAlignment() const { return m_Alignment; }

private:
    struct Entry
    {
        int32_t parentIndex;
        uint64_t offset;
        uint64_t size;
        uint64_t addressToFill;
    };

    int Refuse(const char* reason);

    uint64_t m_TotalSize;
    uint64_t m_EntryCount;
    uint64_t m_Alignment;
    Entry m_Entries[kMaxEntries];
    bool m_Refused;
};
