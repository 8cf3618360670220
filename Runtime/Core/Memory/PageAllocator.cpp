/*
 * Reserves a page index with an atomic increment, then allocates through the memory label and
 * records the pointer at that index, so concurrent requests never share an entry. Release walks
 * the recorded entries and restarts the count. The cursor keeps an offset into one page and asks
 * its allocator for another when a record does not fit. It is not told of a release, so it needs a
 * new page before its next record.
 */
#include "Runtime/Core/Memory/PageAllocator.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
// Every allocator has the same page limit; the message names it in bytes.
const int64_t kMaxAllowedMemory = 268435456;
const uint32_t kRecordAlignment = 16;
}

PageAllocator::PageAllocator(const char* name, MemoryLabel label)
    : m_Label(label), m_Name(name), m_PageCount(0)
{
}

PageAllocator::~PageAllocator()
{
    ReleaseAll();
}

void* PageAllocator::AllocatePage(size_t size)
{
    const int32_t index = m_PageCount.fetch_add(1, std::memory_order_seq_cst);
    // Unsigned, so a count that wrapped past 2^31 refused requests still refuses.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(kMaxPages))
    {
        core::string message = FormatString("%s Page Allocator out of memory. Maximum allowed memory: %s", m_Name, FormatBytes(kMaxAllowedMemory).c_str());
        LogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeGraveError, 0, 0, nullptr);
        return nullptr;
    }
    // A failed allocation still uses up its index and records null, which ReleaseAll skips.
    void* page = MallocWithLabel(size, kPageAlignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
    m_Pages[index] = page;
    return page;
}

void PageAllocator::ReleaseAll()
{
    const uint32_t count = static_cast<uint32_t>(m_PageCount.load(std::memory_order_seq_cst));
    // Refused requests push the count past the array, so it is clamped: 8194 requests leave 8192
    // entries to visit.
    const uint32_t recorded = count < static_cast<uint32_t>(kMaxPages) ? count : static_cast<uint32_t>(kMaxPages);
    for (uint32_t i = 0; i < recorded; ++i)
    {
        if (m_Pages[i] != nullptr)
            FreeWithLabel(m_Pages[i], m_Label);
    }
    m_PageCount.store(0, std::memory_order_seq_cst);
}

PageAllocationCursor::PageAllocationCursor()
    : m_Page(nullptr), m_Used(0), m_PageSize(0), m_Allocator(nullptr)
{
}

PageAllocationCursor::PageAllocationCursor(PageAllocator& allocator)
    : m_Page(nullptr), m_Used(0), m_PageSize(0), m_Allocator(&allocator)
{
    AcquireNewPage(kDefaultPageSize);
}

void PageAllocationCursor::AcquireNewPage(uint32_t size)
{
    m_Used = 0;
    m_Page = m_Allocator != nullptr ? static_cast<uint8_t*>(m_Allocator->AllocatePage(size)) : nullptr;
    // Size 0 without a page keeps the cursor consistent after a refusal; the next Allocate tries
    // again.
    m_PageSize = m_Page != nullptr ? size : 0;
}

void* PageAllocationCursor::Allocate(uint32_t size)
{
    // Rounds up to 16, so 20 used bytes give start 32. The 64-bit sums cannot wrap for 32-bit
    // sizes.
    uint64_t start = (uint64_t(m_Used) + kRecordAlignment - 1) & ~uint64_t(kRecordAlignment - 1);
    if (m_Page == nullptr || start + size > m_PageSize)
    {
        AcquireNewPage(size > kDefaultPageSize ? size : kDefaultPageSize);
        if (m_Page == nullptr)
            return nullptr;
        start = 0;
    }
    m_Used = static_cast<uint32_t>(start + size);
    return m_Page + start;
}
