#pragma once
// Where the script heap's page runs come from: memory mapped from the system
// at 64 KB alignment. Memory fresh from the system is already zero, so the
// heap clears only the pages it reuses; asking the memory manager for 64 KB
// alignment would also cost a 64 KB pad per page, and its memory is not
// known to be zero. Callers serialise (the heap holds its mutex).
#include <cstddef>
#include "Runtime/Core/Containers/DynamicArray.h"

class ScriptHeapPages
{
public:
    ScriptHeapPages() = default;
    ScriptHeapPages(const ScriptHeapPages&) = delete;
    ScriptHeapPages& operator=(const ScriptHeapPages&) = delete;

    // A run of byteCount bytes (a non-zero multiple of 64 KB), 64 KB
    // aligned, every byte zero; null when the system gives no more.
    char* MapZeroed(size_t byteCount);
    // Gives a run from MapZeroed back to the system.
    void Unmap(char* memory, size_t byteCount);

    // A single page the heap no longer needs: the system takes its memory
    // back when it runs short, and until then the page is kept mapped, so
    // that using it again costs no page faults.
    void Retire(char* page);
    // A retired page again, holding any bytes (zero where the system took
    // its memory); null when none is retired.
    char* TakeRetired();

    // Gives back every retired page and the single pages mapped ahead.
    void UnmapSpare();

private:
    // Aligning a mapping costs up to three system calls, so single pages
    // are mapped a batch at a time; untouched, they use no memory.
    static constexpr size_t kReservePages = 16;
    char* m_Reserve[kReservePages] = {};
    size_t m_ReserveCount = 0;
    dynamic_array<char*> m_Retired{ kMemGarbageCollector };
};
