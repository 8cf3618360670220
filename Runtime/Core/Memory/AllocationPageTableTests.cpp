/*
 * Exercises the pointer record through its public calls, using made-up addresses that are never
 * dereferenced. The single-threaded tests check exact membership, the range limit and, through the
 * byte total, whether emptied tables are freed. The threaded test keeps its tables, since
 * releasing them would require serialised calls.
 */
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include "Runtime/Core/Memory/AllocationPageTable.h"

namespace
{
    const void* PointerAt(uintptr_t value) { return reinterpret_cast<const void*>(value); }

    // Addresses spread over many 4 GB windows, up to the top of the 48-bit
    // user address space, including neighbours in one leaf word.
    const uintptr_t kAddresses[] = {
        0x10, 0x40, 0xFFFF'FFE0, 0x1'0000'0000, 0x5'0000'0010, 0x6'0000'0020, 0x9'1234'5670,
        0x55'5555'5550, 0x7F12'3456'7890, 0x7FFF'FFFF'FFF0,
    };
}

TEST(AllocationPageTable, RecordsExactlyTheInsertedGranulesInEveryAddressWindow)
{
    for (AllocationPageTable::EmptyTables mode : {AllocationPageTable::kKeepEmptyTables, AllocationPageTable::kReleaseEmptyTables})
    {
        AllocationPageTable table(mode);
        for (uintptr_t a : kAddresses)
            EXPECT_TRUE(table.Insert(PointerAt(a))) << std::hex << a;
        EXPECT_GT(table.GetTableBytes(), 0u);
        for (uintptr_t a : kAddresses)
        {
            EXPECT_TRUE(table.Contains(PointerAt(a))) << std::hex << a;
            // Holds only while no two listed addresses lie 16 or 4096 bytes apart. The 4096 offset
            // moves eight leaf words on, sometimes into the next leaf.
            EXPECT_FALSE(table.Contains(PointerAt(a + 16))) << "one granule past " << std::hex << a;
            EXPECT_FALSE(table.Contains(PointerAt(a + 4096))) << std::hex << a;
        }
        for (uintptr_t a : kAddresses)
            table.Remove(PointerAt(a));
        for (uintptr_t a : kAddresses)
            EXPECT_FALSE(table.Contains(PointerAt(a))) << std::hex << a;
        if (mode == AllocationPageTable::kReleaseEmptyTables)
        {
            EXPECT_EQ(0u, table.GetTableBytes()) << "emptied tables are freed";
        }
    }
}

TEST(AllocationPageTable, CountsOnlyRecordedBitsBeforeReleasingTables)
{
    // 0x1000 and 0x1020 are bits 0 and 2 of the same leaf word, so both depend on the same counts.
    // A duplicate counted twice would leave bytes behind at the end.
    AllocationPageTable table(AllocationPageTable::kReleaseEmptyTables);
    ASSERT_TRUE(table.Insert(PointerAt(0x1000)));
    ASSERT_TRUE(table.Insert(PointerAt(0x1000)));  // twice: still one block
    table.Remove(PointerAt(0x1010));               // never recorded
    ASSERT_TRUE(table.Insert(PointerAt(0x1020)));
    table.Remove(PointerAt(0x1000));
    EXPECT_TRUE(table.Contains(PointerAt(0x1020))) << "the tables stay while a bit beneath is set";
    table.Remove(PointerAt(0x1020));
    EXPECT_EQ(0u, table.GetTableBytes());
}

TEST(AllocationPageTable, RefusesAddressesBeyondFortyEightBits)
{
    AllocationPageTable table(AllocationPageTable::kKeepEmptyTables);
    EXPECT_FALSE(table.Insert(PointerAt(uintptr_t(1) << 48)));
    EXPECT_FALSE(table.Contains(PointerAt(uintptr_t(1) << 48)));
    // The range check comes before the walk, so a refused address creates no table.
    EXPECT_EQ(0u, table.GetTableBytes());
}

// Threads insert and remove granules that share leaf words and tables; the
// lock-free record must end exactly as each thread left its own granules.
TEST(AllocationPageTable, ConcurrentUpdatesOfSharedWordsStayExact)
{
    AllocationPageTable table(AllocationPageTable::kKeepEmptyTables);
    const int kThreads = 4;
    const uintptr_t kCount = 20000;
    const uintptr_t kBase = 0x7F00'0000'0000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&table, t] {
            for (uintptr_t i = 0; i < kCount; ++i)
            {
                // Thread t owns every fourth granule, so each 32-bit word holds eight granules of
                // each thread and is contended by all four.
                const uintptr_t a = kBase + (i * kThreads + t) * 16;
                table.Insert(PointerAt(a));
                // Odd rounds take their granule out again, leaving those with even i.
                if (i % 2 == 1)
                    table.Remove(PointerAt(a));
            }
        });
    // Joining makes every relaxed update visible to the checks below.
    for (std::thread& thread : threads)
        thread.join();
    int wrong = 0;
    // g / kThreads recovers i: granule 9 belongs to thread 1 with i = 2, so it must still be
    // recorded.
    for (uintptr_t g = 0; g < kCount * kThreads; ++g)
        wrong += table.Contains(PointerAt(kBase + g * 16)) != ((g / kThreads) % 2 == 0);
    EXPECT_EQ(0, wrong);
}
