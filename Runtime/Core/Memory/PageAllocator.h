#pragma once
// PageAllocator hands out pages of any size under one memory label, up to
// kMaxPages since the last release, and frees them all at once (per frame or
// per batch). PageAllocationCursor bump-allocates records inside the current
// page of a page allocator.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Memory/MemoryLabels.h"

class PageAllocator
{
public:
    static constexpr int32_t kMaxPages = 8192;
    static constexpr size_t kPageAlignment = 128;

    PageAllocator(const char* name, MemoryLabel label);
    ~PageAllocator();

    PageAllocator(const PageAllocator&) = delete;
    PageAllocator& operator=(const PageAllocator&) = delete;

    // Safe to call from several threads at once. Null once kMaxPages pages
    // were handed out since the last release; refused requests count too.
    void* AllocatePage(size_t size);

    // Frees every page handed out since the last release. Not concurrent
    // with AllocatePage.
    void ReleaseAll();

private:
    MemoryLabel m_Label;
    const char* m_Name;
    void* m_Pages[kMaxPages];
    std::atomic<int32_t> m_PageCount;
};

class PageAllocationCursor
{
public:
    static constexpr uint32_t kDefaultPageSize = 32768;

    // An empty cursor: no page, no allocator.
    PageAllocationCursor();
    // Takes a first page of kDefaultPageSize bytes.
    explicit PageAllocationCursor(PageAllocator& allocator);

    // Starts a new page of the given size; the old page stays with the allocator.
    void AcquireNewPage(uint32_t size);

    // A record of size bytes, 16-byte aligned, in the current page; a full
    // page is followed by a new one of kDefaultPageSize bytes, or of the
    // record's size when larger. Null when no page can be had.
    void* Allocate(uint32_t size);

    void* GetCurrentPage() const { return m_Page; }
    uint32_t GetUsedBytes() const { return m_Used; }
    uint32_t GetPageSize() const { return m_PageSize; }

private:
    uint8_t* m_Page;
    uint32_t m_Used;
    uint32_t m_PageSize;
    PageAllocator* m_Allocator;
};
