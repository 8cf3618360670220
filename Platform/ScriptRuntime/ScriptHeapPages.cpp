#include "Platform/ScriptRuntime/ScriptHeapPages.h"

#include <cstdint>
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include "Platform/ScriptRuntime/ScriptHeap.h"
#include "Runtime/Core/Memory/LeakCheckRoots.h"

namespace
{
    using ScriptHeap::kPageSize;

    // byteCount bytes at 64 KB alignment: a mapping one page longer, its
    // unaligned head and its tail given back.
    char* MapAligned(size_t byteCount)
    {
        const size_t mappedCount = byteCount + kPageSize;
        void* mapped = mmap(nullptr, mappedCount, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        char* start = static_cast<char*>(mapped);
        const size_t head = (kPageSize - reinterpret_cast<uintptr_t>(start) % kPageSize) % kPageSize;
        const size_t tail = mappedCount - head - byteCount;
        if (head != 0)
            munmap(start, head);
        if (tail != 0)
            munmap(start + head + byteCount, tail);
        return start + head;
    }
}

char* ScriptHeapPages::MapZeroed(size_t byteCount)
{
    if (byteCount == kPageSize && m_ReserveCount == 0)
        if (char* batch = MapAligned(kReservePages * kPageSize))
            for (size_t page = kReservePages; page-- > 0;)
                m_Reserve[m_ReserveCount++] = batch + page * kPageSize;
    // Without a batch, a page alone may still be had.
    char* memory = byteCount == kPageSize && m_ReserveCount != 0 ? m_Reserve[--m_ReserveCount] : MapAligned(byteCount);
    // Script objects may hold the only pointers to native blocks.
    if (memory != nullptr)
        BeginLeakScanOf(memory, byteCount);
    return memory;
}

void ScriptHeapPages::Unmap(char* memory, size_t byteCount)
{
    EndLeakScanOf(memory, byteCount);
    munmap(memory, byteCount);
}

void ScriptHeapPages::Retire(char* page)
{
    // Lazily freed where the system supports it; otherwise at once.
    if (madvise(page, kPageSize, MADV_FREE) != 0)
        madvise(page, kPageSize, MADV_DONTNEED);
    // Its stale words are no roots.
    EndLeakScanOf(page, kPageSize);
    const size_t retiredCount = m_Retired.size();
    m_Retired.push_back(page);
    // Without room to keep it, the page goes back to the system now.
    if (m_Retired.size() == retiredCount)
    {
        ASAN_UNPOISON_MEMORY_REGION(page, kPageSize);
        munmap(page, kPageSize);
    }
}

char* ScriptHeapPages::TakeRetired()
{
    if (m_Retired.empty())
        return nullptr;
    char* page = m_Retired.back();
    m_Retired.pop_back();
    BeginLeakScanOf(page, kPageSize);
    return page;
}

void ScriptHeapPages::UnmapSpare()
{
    for (size_t page = 0; page < m_ReserveCount; ++page)
        munmap(m_Reserve[page], kPageSize);
    m_ReserveCount = 0;
    // Retired pages are still poisoned as the heap left them.
    for (char* page : m_Retired)
    {
        ASAN_UNPOISON_MEMORY_REGION(page, kPageSize);
        munmap(page, kPageSize);
    }
    m_Retired.clear_dealloc();
}
