/*
 * Tests layout and bookkeeping directly on a DebugAllocator, and the faults through a separate
 * probe program. EXPECT_EXIT runs its statement in a child process, RunProbe replaces that child
 * with the probe, and the test judges only how the process ends: killed by SIGSEGV for a caught
 * access, exit code 0 otherwise.
 */
#include <gtest/gtest.h>
#include <csignal>
#include <cstring>
#include <string>
#include <unistd.h>
#include "Runtime/Core/Memory/DebugAllocator.h"
#include "Runtime/Core/Memory/MemoryTestSupport.h"
#include "Tests/Support/BuiltProgram.h"

namespace
{
}

TEST(DebugAllocator, BlocksEndAtTheGuardPageAndCarryTheirMagic)
{
    DebugAllocator allocator("ALLOC_DEBUG");
    const size_t page = sysconf(_SC_PAGESIZE);
    struct Case { size_t size, alignment; };
    const Case cases[] = {{1, 16}, {64, 16}, {100, 32}, {4096, 64}, {10000, 16}};
    for (const Case& c : cases)
    {
        char* p = static_cast<char*>(allocator.Allocate(c.size, c.alignment));
        ASSERT_NE(nullptr, p);
        EXPECT_TRUE(IsAligned(p, c.alignment));
        const uintptr_t end = reinterpret_cast<uintptr_t>(p + c.size);
        // This is the gap between the end of the data and the next page. With 4096-byte pages, 100
        // bytes at alignment 32 start at 3968 and leave 28.
        EXPECT_LT((page - end % page) % page, c.alignment) << "ends as close to the guard as the alignment allows";
        if (c.size % c.alignment == 0)
        {
            EXPECT_EQ(0u, end % page);
        }
        EXPECT_TRUE(allocator.Contains(p));
        // Looks at bytes 12 to 15 from p, which a fresh mapping leaves zero, so no magic is found.
        EXPECT_FALSE(allocator.Contains(p + 16));
        EXPECT_EQ(c.size, allocator.GetPtrSize(p));
        memset(p, 1, c.size);
        EXPECT_EQ(1, allocator.GetAllocationCount());
        EXPECT_EQ(c.size, allocator.GetUsedBytes());
        EXPECT_EQ(allocator.GetReservedBytes() - c.size, allocator.GetBookkeepingBytes());
        EXPECT_EQ(0u, allocator.GetReservedBytes() % page);
        allocator.Deallocate(p);
        EXPECT_EQ(0u, allocator.GetReservedBytes());
    }
    // With the magic in element 3, element 4 passes for a block; for element 3 the zero in element
    // 2 is read instead.
    uint32_t lookalike[8] = {0, 0, 0, DebugAllocator::kMagic, 0};
    EXPECT_TRUE(allocator.Contains(&lookalike[4])) << "the magic alone decides";
    EXPECT_FALSE(allocator.Contains(&lookalike[3]));
    EXPECT_FALSE(allocator.Contains(nullptr));
    EXPECT_EQ(0u, allocator.GetPtrSize(nullptr));
    // A 1 MiB alignment pushes the region's extra bytes past 65535.
    EXPECT_EQ(nullptr, allocator.Allocate(64, 1 << 20)) << "offsets beyond 16 bits are refused";
}

TEST(DebugAllocator, ReallocationCopiesIntoAFreshRegion)
{
    DebugAllocator allocator("ALLOC_DEBUG");
    char* p = static_cast<char*>(allocator.Allocate(100, 16));
    memset(p, 'd', 100);
    char* q = static_cast<char*>(allocator.Reallocate(p, 40, 16));
    ASSERT_NE(nullptr, q);
    EXPECT_NE(p, q);
    EXPECT_EQ(std::string(40, 'd'), std::string(q, 40));
    char* r = static_cast<char*>(allocator.Reallocate(q, 9000, 64));
    EXPECT_EQ(std::string(40, 'd'), std::string(r, 40));
    // The size plus its padding overflows, so Allocate fails before mapping anything.
    EXPECT_EQ(nullptr, allocator.Reallocate(r, SIZE_MAX - 100, 16));
    EXPECT_EQ(9000u, allocator.GetPtrSize(r)) << "the old block stays";
    allocator.Deallocate(r);
    EXPECT_EQ(0, allocator.GetAllocationCount());
}

namespace
{
    // Runs the probe process with "-debugallocator" and the mode, if any.
    [[noreturn]] void RunProbe(const char* action, const char* mode)
    {
        const std::string probe = BuiltProgramPath(TARVO_DEBUG_ALLOCATOR_PROBE);
        // A null mode ends the argument list early, which leaves the probe with its default guard.
        const char* arguments[] = {probe.c_str(), action, "-debugallocator", mode, nullptr};
        // Under a sanitizer the fault must reach the process as a signal.
        const char* environment[] = {"ASAN_OPTIONS=handle_segv=0:allocator_may_return_null=1:detect_leaks=0",
            "TSAN_OPTIONS=handle_segv=0:allocator_may_return_null=1", nullptr};
        execve(arguments[0], const_cast<char* const*>(arguments), const_cast<char* const*>(environment));
        // Reached only when execve fails. The code 127 matches neither expected ending, so a
        // missing probe fails the test.
        _exit(127);
    }
}

TEST(DebugAllocatorDeathTest, TheSwitchRoutesEveryLabelToGuardedRegions)
{
    EXPECT_EXIT(RunProbe("check", nullptr), testing::ExitedWithCode(0), "");
    struct Case { const char* action; const char* mode; bool faults; };
    // Mode 1 leaves the guard readable, so only the write faults. In mode 0 the byte past the end
    // lies in an ordinary page of the region. A freed block is unmapped, so touching it faults.
    const Case cases[] = {
        {"write-past-end", nullptr, true}, {"read-past-end", nullptr, true}, {"write-after-free", nullptr, true},
        {"write-past-end", "2", true}, {"write-past-end", "1", true}, {"read-past-end", "1", false},
        {"write-past-end", "0", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.action) + " with mode " + (c.mode ? c.mode : "(none)"));
        if (c.faults)
            EXPECT_EXIT(RunProbe(c.action, c.mode), testing::KilledBySignal(SIGSEGV), "");
        else
            EXPECT_EXIT(RunProbe(c.action, c.mode), testing::ExitedWithCode(0), "");
    }
}
