/*
 * Checks the page limit, its reset by a release, the limit under concurrent requests, and the
 * cursor's record placement. The limit tests fill a whole allocator with tiny pages, since pages
 * are counted rather than bytes. Refusals log a message, so those tests capture stdout around
 * them.
 */
#include "Runtime/Core/Memory/PageAllocator.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Core/Memory/MemoryTestSupport.h"

namespace
{

void TakeAllPages(PageAllocator& allocator)
{
    // A failed ASSERT leaves only this helper; the calling test goes on.
    for (int i = 0; i < PageAllocator::kMaxPages; ++i)
    {
        void* page = allocator.AllocatePage(16);
        ASSERT_NE(page, nullptr) << "page " << i;
        ASSERT_TRUE(IsAligned(page, PageAllocator::kPageAlignment));
    }
}

TEST(PageAllocator, PageBeyondTheLimitIsRefusedUntilReleaseAll)
{
    PageAllocator allocator("Test", kMemTempJobAlloc);
    TakeAllPages(allocator);

    testing::internal::CaptureStdout();
    EXPECT_EQ(allocator.AllocatePage(16), nullptr);
    // The second refusal takes the count to 8194, so the release below also covers a count beyond
    // the page array.
    EXPECT_EQ(allocator.AllocatePage(16), nullptr);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_THAT(output, testing::HasSubstr("Test Page Allocator out of memory. Maximum allowed memory: 256.0 MB"));

    allocator.ReleaseAll();
    TakeAllPages(allocator);
}

TEST(PageAllocator, ConcurrentRequestsGetExactlyTheLimit)
{
    PageAllocator allocator("Concurrent", kMemTempJobAlloc);
    const int kThreads = 4;
    // 8192 / 4 + 10 is 2058 per thread, 8232 in all, so 40 requests must be refused whatever the
    // interleaving.
    const int kPerThread = PageAllocator::kMaxPages / kThreads + 10;
    std::atomic<int> served(0);
    testing::internal::CaptureStdout();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i)
                if (allocator.AllocatePage(8) != nullptr)
                    served.fetch_add(1);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Ends the capture after the joins, when no thread can still log, and drops the refusal
    // messages.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(served.load(), PageAllocator::kMaxPages);
}

TEST(PageAllocationCursor, StartsWithDefaultPageAndBumpsRecords)
{
    PageAllocator allocator("Cursor", kMemTempAlloc);
    PageAllocationCursor cursor(allocator);
    ASSERT_NE(cursor.GetCurrentPage(), nullptr);
    EXPECT_EQ(cursor.GetPageSize(), 32768u);
    EXPECT_EQ(cursor.GetUsedBytes(), 0u);

    uint8_t* first = static_cast<uint8_t*>(cursor.Allocate(20));
    uint8_t* second = static_cast<uint8_t*>(cursor.Allocate(8));
    EXPECT_EQ(first, cursor.GetCurrentPage());
    // The first record ends at 20 and the next starts at the following multiple of 16, 32; its 8
    // bytes bring the used count to 40.
    EXPECT_EQ(second, first + 32);
    EXPECT_EQ(cursor.GetUsedBytes(), 40u);

    cursor.AcquireNewPage(100);
    // The old page is still held by the allocator, so the new one cannot have its address.
    EXPECT_NE(cursor.GetCurrentPage(), first);
    EXPECT_EQ(cursor.GetPageSize(), 100u);
    EXPECT_EQ(cursor.GetUsedBytes(), 0u);

    // A record that does not fit starts a page big enough for it.
    cursor.Allocate(90);
    // After 90 bytes the start would be 96, and 96 + 40000 exceeds the 100-byte page.
    void* big = cursor.Allocate(40000);
    EXPECT_EQ(big, cursor.GetCurrentPage());
    EXPECT_EQ(cursor.GetPageSize(), 40000u);
    EXPECT_EQ(cursor.GetUsedBytes(), 40000u);
    // The 40000-byte page is exactly full, so even one byte needs a new page, back at the default
    // size.
    void* next = cursor.Allocate(1);
    EXPECT_EQ(next, cursor.GetCurrentPage());
    EXPECT_EQ(cursor.GetPageSize(), 32768u);
}

TEST(PageAllocationCursor, EmptyCursorHandsOutNothing)
{
    PageAllocationCursor cursor;
    EXPECT_EQ(cursor.GetCurrentPage(), nullptr);
    // With no allocator, the attempt to get a page leaves the cursor without one, and Allocate
    // returns null.
    EXPECT_EQ(cursor.Allocate(16), nullptr);
}
}
