/*
 * Checks the labelled allocation functions together with the manager that routes them: a label
 * picks the allocator for a new block, while a free or a reallocation has to reach the block's
 * real owner even when the label names a different one. The tests share one process-wide manager,
 * so they release what they allocate and compare counters with a value read beforehand. Log and
 * console captures sit in narrow scopes, so that a message count covers just the calls around it.
 * The blocks made during static initialisation are released by one test, near the end.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/MemoryTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using TarvoMemoryTests::Fill;
    using TarvoMemoryTests::Holds;
    using TarvoMemoryTests::kHuge;
    // Blocks made by a static initialiser, before start-up activated the
    // manager: the bootstrap heap serves them.
    void* const s_BootstrapBlocks[] = {
        MallocWithLabel(48, 16, kMemDefault), MallocWithLabel(4000, 16, kMemNewDelete), MallocWithLabel(100, 64, kMemBaseObject)};

    // Null for a label without an allocator, so a caller that dereferences the result must pass a
    // label that is routed.
    BaseAllocator* AllocatorFor(MemoryLabel label) { return GetMemoryManager().GetAllocator(label); }
    // Asks by address, not by label, so it shows where a block really came from. The text "none"
    // keeps the string comparisons working when no allocator claims the address.
    const char* OwnerName(const void* p)
    {
        BaseAllocator* owner = GetMemoryManager().FindOwningAllocator(p);
        return owner != nullptr ? owner->GetName() : "none";
    }

    const char* const kOverflow = "Overflow in memory allocator.";

    // How the console shows an error or warning logged with empty traces and
    // no file: the message, the empty trace, then the file-and-line part.
    std::string ConsoleTextOfLoggedMessage(const std::string& message)
    {
        return message + "\n \n(Filename:  Line: 0)\n\n";
    }
}

TEST(MemoryManager, RoutesEveryLabelToItsAllocator)
{
    struct Case { int32_t label; const char* allocator; };
    // The expected name is compared twice, with the allocator the label leads to and with the
    // owner of a block really allocated under it. A request that quietly went elsewhere would pass
    // the first check and fail the second.
    const Case cases[] = {
        {kMemTempLabels, "ALLOC_DEFAULT"}, {kMemTempAlloc, "ALLOC_TEMP_THREAD"}, {kMemTempJobAlloc, "ALLOC_TEMP_JOB"},
        {kMemTempOverflow, "ALLOC_DEFAULT"}, {kMemDefault, "ALLOC_DEFAULT"}, {kMemNewDelete, "IOS new_delete"},
        {kMemManager, "ALLOC_DEFAULT"}, {kMemDynamicGeometry, "ALLOC_GFX"}, {kMemVertexData, "ALLOC_GFX"},
        {kMemImmediateGeometry, "ALLOC_GFX"}, {kMemGeometry, "ALLOC_GFX"}, {kMemBatchedGeometry, "ALLOC_GFX"},
        {kMemParticles, "ALLOC_DEFAULT"}, {kMemTexture, "ALLOC_GFX"}, {kMemBaseObject, "ALLOC_GAMEOBJECT"},
        {kMemProfiler, "ALLOC_PROFILER"}, {kMemMemoryProfiler, "ALLOC_PROFILER"}, {kMemMemoryProfilerString, "ALLOC_PROFILER"},
        {kMemCulling, "ALLOC_DEFAULT"}, {kMemString, "ALLOC_DEFAULT"}, {kMemAssetReference, "ALLOC_DEFAULT"},
    };
    for (const Case& c : cases)
    {
        const MemoryLabel label = static_cast<MemoryLabel>(c.label);
        // Asserted, since the next line calls through the pointer.
        ASSERT_NE(nullptr, AllocatorFor(label)) << c.label;
        EXPECT_STREQ(c.allocator, AllocatorFor(label)->GetName()) << c.label;
        void* p = MallocWithLabel(64, 16, label);
        EXPECT_STREQ(c.allocator, OwnerName(p)) << c.label;
        FreeWithLabel(p, label);
    }
    // No custom label is registered; labels outside 0-643 name no allocator.
    for (int32_t label : {132, 643, 644, -1})
    {
        // 132 and 643 lie inside the label range but have no allocator, while 644 and -1 lie just
        // outside it at either end.
        EXPECT_EQ(nullptr, AllocatorFor(static_cast<MemoryLabel>(label))) << label;
        // A null lookup does not make the request fail: Default serves it, and the free below has
        // to accept the same unknown label.
        void* p = MallocWithLabel(64, 16, static_cast<MemoryLabel>(label));
        EXPECT_STREQ("ALLOC_DEFAULT", OwnerName(p)) << "served as Default: " << label;
        FreeWithLabel(p, static_cast<MemoryLabel>(label));
    }
    MemoryManager& manager = GetMemoryManager();
    // A TempAlloc block belongs to the stack of one thread, so memory meant to cross threads has
    // to use TempJobAlloc instead. The other labels tried here come back unchanged, even 200,
    // which has no allocator of its own.
    EXPECT_EQ(kMemTempJobAlloc, manager.GetCrossThreadLabel(kMemTempAlloc));
    for (MemoryLabel label : {kMemTempJobAlloc, kMemDefault, kMemTexture, static_cast<MemoryLabel>(200)})
        EXPECT_EQ(label, manager.GetCrossThreadLabel(label));
}

TEST(MemoryManager, NormalisesSizesAndAlignments)
{
    struct Case { size_t alignment, expected; };
    // Requests below 16 are raised to 16 and larger ones are kept: asking for 4 must give an
    // address divisible by 16, asking for 64 one divisible by 64.
    const Case cases[] = {{1, 16}, {4, 16}, {8, 16}, {16, 16}, {32, 32}, {64, 64}, {4096, 4096}};
    for (const Case& c : cases)
        for (MemoryLabel label : {kMemDefault, kMemNewDelete, kMemTempAlloc, kMemBaseObject})
        {
            void* p = MallocWithLabel(24, c.alignment, label);
            ASSERT_NE(nullptr, p);
            EXPECT_TRUE(IsAligned(p, c.expected)) << "alignment " << c.alignment << " label " << label;
            FreeWithLabel(p, label);
        }
    // Both empty blocks are live at once, so their addresses must differ. A zero-size request is
    // thus a real block, which has to be freed like any other.
    void* a = MallocWithLabel(0, 16, kMemDefault);
    void* b = MallocWithLabel(0, 16, kMemDefault);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(1u, AllocatorFor(kMemDefault)->GetPtrSize(a)) << "size 0 becomes 1";
    FreeWithLabel(a, kMemDefault);
    FreeWithLabel(b, kMemDefault);

    // The global operator goes through the NewDelete label. A lower bound is checked here, not an
    // exact size as for Default above.
    void* fromNew = ::operator new(0);
    EXPECT_STREQ("IOS new_delete", OwnerName(fromNew));
    EXPECT_GE(AllocatorFor(kMemNewDelete)->GetPtrSize(fromNew), 4u);
    ::operator delete(fromNew);
    // A type aligned more strictly than plain new guarantees makes the language choose the aligned
    // forms of operator new and delete, so this covers that pair as well.
    struct alignas(128) Wide { char bytes[128]; };
    Wide* wide = new Wide;
    EXPECT_TRUE(IsAligned(wide, 128));
    delete wide;
}

TEST(MemoryManager, ReallocateOfNullAllocatesAndToZeroFrees)
{
    for (MemoryLabel label : {kMemDefault, kMemTempAlloc, kMemTempJobAlloc, kMemNewDelete})
    {
        void* p = ReallocWithLabel(nullptr, 40, 16, label);
        ASSERT_NE(nullptr, p) << label;
        EXPECT_NE(nullptr, GetMemoryManager().FindOwningAllocator(p));
        // Read after the allocation above, so releasing the block must bring the count down by
        // exactly one.
        const int32_t before = AllocatorFor(kMemDefault)->GetAllocationCount();
        EXPECT_EQ(nullptr, ReallocWithLabel(p, 0, 16, label));
        // The counter belongs to the Default allocator, so it is compared just for the label whose
        // block lives there.
        if (label == kMemDefault)
        {
            EXPECT_EQ(before - 1, AllocatorFor(kMemDefault)->GetAllocationCount());
        }
    }
}

TEST(MemoryManager, AnOverflowingSizeIsLoggedWithoutTheReport)
{
    void* keep = MallocWithLabel(32, 16, kMemDefault);
    // The pattern lets the end of the test show that the refused reallocations neither moved nor
    // changed this block.
    Fill(keep, 32, 1);
    // An error (mode 0x11), or with may fail a warning (mode 0x200).
    struct Case { int options; LogType type; int category; };
    const Case cases[] = {
        {kAllocateOptionNone, kLogTypeError, kConsoleCategoryError},
        {kAllocateOptionMayFail, kLogTypeWarning, kConsoleCategoryWarning},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "options " << c.options);
        LogCapture log;
        ConsoleCapture console;
        EXPECT_EQ(nullptr, MallocWithLabel(SIZE_MAX - 65536, 16, kMemDefault, c.options));
        // This size is 48 bytes below SIZE_MAX - 65552, which passes the overflow test with
        // alignment 16 further down. It is therefore the larger alignment of 128 that pushes it
        // over the limit.
        EXPECT_EQ(nullptr, MallocWithLabel(SIZE_MAX - 65600, 128, kMemDefault, c.options)) << "the alignment counts";
        EXPECT_EQ(nullptr, ReallocWithLabel(keep, SIZE_MAX - 65536, 16, kMemDefault, c.options));
        for (int i = 0; i < 3; ++i)
            log.ExpectMessage(kOverflow, c.type);
        // One message for each of the three refused calls. A request stopped by the overflow test
        // never gets as far as the out-of-memory report, which would add more.
        EXPECT_EQ(3u, log.GetMessages().size()) << "no out-of-memory report";
        ASSERT_EQ(3u, console.Lines().size());
        for (const CapturedConsoleLine& line : console.Lines())
        {
            EXPECT_EQ(c.category, line.category);
            EXPECT_EQ(ConsoleTextOfLoggedMessage(kOverflow), line.text);
        }
    }
    {
        LogCapture log;
        ConsoleCapture console;
        // The 15 leaves room for alignment 16: the size plus 15 comes to SIZE_MAX - 65537, just
        // inside the limit. An overflow is logged even with may fail, so the silence checked below
        // proves that the refusal came from the later stage.
        void* fits = MallocWithLabel(SIZE_MAX - 65537 - 15, 16, kMemDefault, kAllocateOptionMayFail);
        EXPECT_EQ(nullptr, fits) << "passes the overflow test, then the system refuses";
        EXPECT_TRUE(log.GetMessages().empty());
        EXPECT_TRUE(console.Lines().empty());
    }
    EXPECT_TRUE(Holds(keep, 32, 1));
    FreeWithLabel(keep, kMemDefault);
}

TEST(MemoryManager, AFailedRequestPrintsTheOutOfMemoryReport)
{
    {
        LogCapture log;
        ConsoleCapture console;
        // The same size as in the reported case below. With may fail the caller is expected to
        // handle null, so nothing may reach the log or the console.
        EXPECT_EQ(nullptr, MallocWithLabel(kHuge, 16, kMemDefault, kAllocateOptionMayFail));
        EXPECT_TRUE(log.GetMessages().empty()) << "may fail: no report";
        EXPECT_TRUE(console.Lines().empty());
    }
    // A live block gives the graphics allocator figures to show.
    void* texture = MallocWithLabel(3000, 16, kMemTexture);
    {
        LogCapture log;
        ConsoleCapture console;
        EXPECT_EQ(nullptr, MallocWithLabel(kHuge, 16, kMemDefault, kAllocateOptionNone, "", 0));
        const std::vector<CapturedLogMessage> messages = log.GetMessages();
        ASSERT_EQ(1u, messages.size());
        const std::string report = messages[0].message;
        // Matching the report with its own text checks little more than its type. The content is
        // examined piece by piece below.
        log.ExpectMessage(report, kLogTypeError);

        const std::string head =
            "Could not allocate memory: System out of memory!\n"
            "Trying to allocate: 4611686018427387904B with 16 alignment. MemoryLabel: Default\n"
            "Allocation happend at: Line:0 in \n"
            "Memory overview\n\n";
        // Asserted because the text after the head is cut out below, and substr throws when the
        // report is shorter than its start position.
        ASSERT_EQ(head, report.substr(0, head.size())) << report;
        // Every registered allocator, in registration order, and nothing else.
        std::string overview;
        // The figures vary from run to run, so the pattern accepts any digits, while brackets and
        // bars are escaped to be taken literally. regex_match has to consume the whole remainder,
        // so an extra, missing or reordered allocator line fails.
        for (const char* name : {"ALLOC_DEFAULT", "ALLOC_TEMP_JOB", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER", "ALLOC_TEMP_THREAD"})
            overview += std::string("\\[ ") + name + " \\] used: [0-9]+B \\| peak: [0-9]+B \\| reserved: [0-9]+B \n";
        EXPECT_TRUE(std::regex_match(report.substr(head.size()), std::regex(overview))) << report;
        BaseAllocator* gfx = AllocatorFor(kMemTexture);
        char gfxLine[256];
        // Reading the figures after the failure is valid because the refused request was for
        // Default and left the graphics allocator as it was. The casts make the arguments fit %zu.
        snprintf(gfxLine, sizeof(gfxLine), "[ ALLOC_GFX ] used: %zuB | peak: %zuB | reserved: %zuB \n",
            size_t(gfx->GetUsedBytes()), size_t(gfx->GetPeakUsedBytes()), size_t(gfx->GetReservedBytes()));
        EXPECT_NE(std::string::npos, report.find(gfxLine)) << "the allocator's own figures: " << gfxLine;

        // Printed as it is, then as the logged error (mode 0x8011).
        ASSERT_EQ(2u, console.Lines().size());
        EXPECT_EQ(kConsoleCategoryPlain, console.Lines()[0].category);
        EXPECT_EQ(report, console.Lines()[0].text);
        EXPECT_EQ(kConsoleCategoryError, console.Lines()[1].category);
        EXPECT_EQ(ConsoleTextOfLoggedMessage(report), console.Lines()[1].text);
    }
    {
        // The label's own name; the calling line and file of the global operators.
        LogCapture log;
        // The refused reallocation leaves the old block alive, which is why it is still freed at
        // the end.
        EXPECT_EQ(nullptr, ReallocWithLabel(texture, kHuge, 64, kMemTexture, kAllocateOptionNone, "Mesh.cpp", 77));
        const std::vector<CapturedLogMessage> messages = log.GetMessages();
        ASSERT_EQ(1u, messages.size());
        EXPECT_NE(std::string::npos, messages[0].message.find(
            "Trying to allocate: 4611686018427387904B with 64 alignment. MemoryLabel: Texture\nAllocation happend at: Line:77 in Mesh.cpp\n"))
            << messages[0].message;
        log.ExpectMessage(messages[0].message, kLogTypeError);
    }
    FreeWithLabel(texture, kMemTexture);
}

// The main thread's stack spills into the job temporaries, whose large
// requests go to TempOverflow: whether a refusal is reported stays the
// caller's choice through every allocator on the way.
TEST(MemoryManager, TemporaryRequestsKeepTheirMayFailThroughEveryAllocator)
{
    // With TempAlloc the request starts one allocator earlier than with TempJobAlloc, so the
    // option has to survive a longer chain.
    for (MemoryLabel label : {kMemTempAlloc, kMemTempJobAlloc})
    {
        SCOPED_TRACE(label);
        {
            LogCapture log;
            ConsoleCapture console;
            EXPECT_EQ(nullptr, MallocWithLabel(kHuge, 16, label, kAllocateOptionMayFail));
            EXPECT_TRUE(log.GetMessages().empty());
            EXPECT_TRUE(console.Lines().empty());
        }
        LogCapture log(LogCapture::kAllowErrors);
        EXPECT_EQ(nullptr, MallocWithLabel(kHuge, 16, label, kAllocateOptionNone, "", 0));
        // Each allocator that passes the request on must keep quiet about its own failure. A
        // second report would show up here as a count of 2.
        EXPECT_EQ(1u, log.GetMessages().size()) << "one report, from the request's own route";
    }
}

TEST(MemoryManager, TempAllocOnAThreadWithoutAStackIsServedByTempOverflow)
{
    // Shows that the label does use the stack on the main thread, so the different result below
    // comes from the calling thread and not from the label.
    void* onMain = MallocWithLabel(100, 16, kMemTempAlloc);
    EXPECT_STREQ("ALLOC_TEMP_THREAD", OwnerName(onMain));
    std::thread([] {
        // The allocator object is the same for all threads, but whether it is available depends on
        // the thread that asks.
        EXPECT_FALSE(AllocatorFor(kMemTempAlloc)->IsAvailable());
        BaseAllocator* overflow = AllocatorFor(kMemTempOverflow);
        char* p = static_cast<char*>(MallocWithLabel(100, 16, kMemTempAlloc));
        EXPECT_TRUE(overflow->Contains(p));
        Fill(p, 100, 7);
        // Growing from 100 to 5000 bytes under the same label must stay with TempOverflow and
        // carry the first 100 bytes over. From here on p is no longer valid and q replaces it.
        char* q = static_cast<char*>(ReallocWithLabel(p, 5000, 16, kMemTempAlloc));
        EXPECT_TRUE(overflow->Contains(q));
        EXPECT_TRUE(Holds(q, 100, 7));
        FreeWithLabel(q, kMemTempAlloc);
        // The stale pointer is used purely as an address to look up and is never read through.
        EXPECT_FALSE(overflow->Contains(q)) << "freed through TempOverflow";
    }).join();
    FreeWithLabel(onMain, kMemTempAlloc);
}

// The main thread's 1 MB stack overflows into the job temporaries, another
// thread's stack into TempOverflow; ThreadCleanup takes the stack away.
TEST(MemoryManager, ThreadHooksGiveEachThreadItsStack)
{
    BaseAllocator* threadTemp = AllocatorFor(kMemTempAlloc);
    // 900 KB fits in the 1024 KB stack, but the further 200 KB would make 1100 KB, so the second
    // request has to spill.
    void* filling = MallocWithLabel(900 * 1024, 16, kMemTempAlloc);
    void* spilled = MallocWithLabel(200 * 1024, 16, kMemTempAlloc);
    EXPECT_TRUE(threadTemp->Contains(filling));
    EXPECT_TRUE(AllocatorFor(kMemTempJobAlloc)->Contains(spilled));
    EXPECT_FALSE(AllocatorFor(kMemTempOverflow)->Contains(spilled));
    FreeWithLabel(spilled, kMemTempAlloc);
    FreeWithLabel(filling, kMemTempAlloc);

    std::thread([threadTemp] {
        MemoryManager& manager = GetMemoryManager();
        // Until this call the new thread has no stack and its temporary requests would go to
        // TempOverflow, as in the test before.
        manager.ThreadInitialize(MemoryManager::kThreadTempSize);
        EXPECT_TRUE(threadTemp->IsAvailable());
        void* small = MallocWithLabel(1000, 16, kMemTempAlloc);
        // Too large for this thread's stack, and the spill goes to a different place than on the
        // main thread.
        void* large = MallocWithLabel(100 * 1024, 16, kMemTempAlloc);
        EXPECT_STREQ("ALLOC_TEMP_THREAD", OwnerName(small));
        EXPECT_TRUE(AllocatorFor(kMemTempOverflow)->Contains(large));
        FreeWithLabel(large, kMemTempAlloc);
        EXPECT_FALSE(AllocatorFor(kMemTempOverflow)->Contains(large));
        FreeWithLabel(small, kMemTempAlloc);
        // Both blocks are freed by now, so the stack is empty when maintenance runs and when
        // clean-up removes it.
        manager.ThreadTempFrameMaintenance();
        manager.ThreadCleanup();
        EXPECT_FALSE(threadTemp->IsAvailable());
    }).join();
    // Clean-up acts on the calling thread alone, although both threads go through the same
    // allocator object.
    EXPECT_TRUE(threadTemp->IsAvailable()) << "the main thread keeps its stack";
}

// The manager's frame maintenance reaches the job temporary allocator, the
// one standard allocator whose maintenance does something.
TEST(MemoryManager, FrameMaintenanceAdvancesTheJobTemporaryFrames)
{
    MemoryManager& manager = GetMemoryManager();
    // Frames left by earlier tests are passed first.
    {
        // A block left over from another test may cause a warning while it ages. Errors are
        // allowed in this scope so that it cannot fail this test.
        LogCapture earlier(LogCapture::kAllowErrors);
        for (int i = 0; i < 4; ++i)
            manager.FrameMaintenance(false);
    }
    // Allocated after the warm-up, so its age starts at zero: three maintenance calls pass in
    // silence and the fourth brings the warning.
    void* kept = MallocWithLabel(100, 16, kMemTempJobAlloc);
    ASSERT_STREQ("ALLOC_TEMP_JOB", OwnerName(kept));
    LogCapture log;
    for (int i = 0; i < 3; ++i)
        manager.FrameMaintenance(false);
    EXPECT_TRUE(log.GetMessages().empty());
    manager.FrameMaintenance(false);
    log.ExpectMessage("Internal: JobTempAlloc has allocations that are more than 4 frames old - this is not allowed and likely a leak", kLogTypeWarning);
    // The warning is only a report: the block stays valid and still has to be freed.
    FreeWithLabel(kept, kMemTempJobAlloc);
}

TEST(MemoryManager, FreeingUnderAnotherRegularLabelFindsTheOwner)
{
    struct Case { MemoryLabel allocated, freed; };
    // No row frees under the label it allocated with. The last one frees under 300, a label
    // without an allocator, so the owner cannot be reached through the label at all.
    const Case cases[] = {
        {kMemBaseObject, kMemTexture}, {kMemNewDelete, kMemDefault}, {kMemDefault, kMemNewDelete},
        {kMemProfiler, kMemString}, {kMemTexture, static_cast<MemoryLabel>(300)},
    };
    for (const Case& c : cases)
    {
        BaseAllocator* owner = AllocatorFor(c.allocated);
        void* p = MallocWithLabel(200, 16, c.allocated);
        ASSERT_TRUE(owner->Contains(p));
        FreeWithLabel(p, c.freed);
        // The owner no longer claiming the address proves that the free reached it and was not
        // swallowed by the allocator of the other label.
        EXPECT_FALSE(owner->Contains(p)) << c.allocated << " freed under " << c.freed;
    }
}

TEST(MemoryManager, ReallocatingUnderAnotherLabelMovesTheBlock)
{
    struct Case { MemoryLabel from, to; size_t oldSize, newSize; };
    // The rows cover shrinking, growing and an unchanged size. Even the shrinking block, which
    // would fit where it is, has to move, because its label changes.
    const Case cases[] = {
        {kMemDefault, kMemTexture, 64, 32}, {kMemBaseObject, kMemDefault, 64, 256},
        {kMemNewDelete, kMemProfiler, 100, 100}, {kMemTexture, kMemNewDelete, 3000, 5000},
    };
    for (const Case& c : cases)
    {
        void* p = MallocWithLabel(c.oldSize, 16, c.from);
        Fill(p, c.oldSize, 3);
        void* q = ReallocWithLabel(p, c.newSize, 16, c.to);
        ASSERT_NE(nullptr, q);
        EXPECT_STREQ(AllocatorFor(c.to)->GetName(), OwnerName(q));
        // Just the smaller of both sizes can be compared: 64 to 32 keeps 32 bytes, 64 to 256 keeps
        // 64 and leaves the rest unspecified.
        EXPECT_TRUE(Holds(q, std::min(c.oldSize, c.newSize), 3)) << c.from << " to " << c.to;
        EXPECT_FALSE(AllocatorFor(c.from)->Contains(p)) << "the old block is freed";
        FreeWithLabel(q, c.to);
    }
    // A failed move leaves the block where it was.
    void* p = MallocWithLabel(64, 16, kMemDefault);
    Fill(p, 64, 4);
    // The old block may be given up only once the new one exists, otherwise a refusal would lose
    // the caller's data.
    EXPECT_EQ(nullptr, ReallocWithLabel(p, kHuge, 16, kMemTexture, kAllocateOptionMayFail));
    EXPECT_TRUE(AllocatorFor(kMemDefault)->Contains(p));
    EXPECT_TRUE(Holds(p, 64, 4));
    FreeWithLabel(p, kMemDefault);
}

TEST(MemoryManager, BlocksFromBeforeStartUpAreFreedUnderAnyRegularLabel)
{
    const MemoryLabel freeLabels[] = {kMemTexture, kMemNewDelete, kMemString};
    // No label leads to this allocator while the manager is active, so it is reached through the
    // address of one of its blocks.
    BaseAllocator* fallback = GetMemoryManager().FindOwningAllocator(s_BootstrapBlocks[0]);
    ASSERT_NE(nullptr, fallback);
    EXPECT_STREQ("ALLOC_FALLBACK", fallback->GetName());
    // Identifiers follow the order of creation, so Default comes directly after the bootstrap
    // heap.
    EXPECT_EQ(17u, fallback->GetAllocatorIdentifier()) << "the process's first allocator";
    EXPECT_EQ(18u, AllocatorFor(kMemDefault)->GetAllocatorIdentifier());
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_STREQ("ALLOC_FALLBACK", OwnerName(s_BootstrapBlocks[i]));
        const int32_t before = fallback->GetAllocationCount();
        // Block and label are paired by index. The second block is freed under its own label,
        // NewDelete, but that label now leads to another allocator, so its owner too has to be
        // found by address.
        FreeWithLabel(s_BootstrapBlocks[i], freeLabels[i]);
        EXPECT_EQ(before - 1, fallback->GetAllocationCount());
    }
}

TEST(MemoryManager, SumsTheUsedBytesOfItsAllocators)
{
    MemoryManager& manager = GetMemoryManager();
    const uint64_t before = manager.GetTotalAllocatedMemory();
    void* p = MallocWithLabel(100000, 16, kMemBaseObject);
    // The total grows by exactly the requested 100000 bytes, so headers and padding are not
    // counted. The equality holds only while nothing else allocates between the two readings.
    EXPECT_EQ(before + 100000, manager.GetTotalAllocatedMemory());
    FreeWithLabel(p, kMemBaseObject);
    EXPECT_EQ(before, manager.GetTotalAllocatedMemory());
}

// Threads allocate, reallocate and free under a mix of labels, some under the
// wrong label; every block keeps its bytes and every allocator ends balanced.
TEST(MemoryManager, ServesManyThreadsAtOnce)
{
    // The order matters: the first four labels are regular and the last two temporary, so an index
    // modulo 4 can never pick a temporary one.
    const MemoryLabel labels[] = {kMemDefault, kMemNewDelete, kMemBaseObject, kMemTexture, kMemTempAlloc, kMemTempJobAlloc};
    // NewDelete is left out because the vectors of this test take their own storage from operator
    // new and are still alive when the counts are compared.
    std::vector<int32_t> counts;
    for (MemoryLabel label : {kMemDefault, kMemBaseObject, kMemTexture})
        counts.push_back(AllocatorFor(label)->GetAllocationCount());
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 4; ++t)
        threads.emplace_back([&labels, t] {
            struct Live { void* p; size_t size; MemoryLabel label; unsigned seed; };
            std::vector<Live> live;
            for (unsigned i = 0; i < 3000; ++i)
            {
                // Adding t makes the threads start at different labels, so at the same step they
                // tend to use different allocators.
                const MemoryLabel label = labels[(i + t) % 6];
                // Sizes run from 16 to 4015. For example, i = 50 in thread 1 gives 4863 % 4000 +
                // 16 = 879.
                const size_t size = 16 + (i * 97 + t * 13) % 4000;
                void* p = MallocWithLabel(size, 16, label);
                ASSERT_NE(nullptr, p);
                Fill(p, size, t * 7 + i);
                live.push_back({p, size, label, t * 7 + i});
                // Up to six blocks stay live. From the seventh on, the oldest one is checked and
                // released, so blocks leave in the order they came and not newest first.
                if (live.size() <= 6)
                    continue;
                Live block = live.front();
                live.erase(live.begin());
                ASSERT_TRUE(Holds(block.p, block.size, block.seed)) << block.label;
                // Temporary blocks are freed under their own label; regular
                // ones are sometimes moved or freed under another label.
                const bool temporary = block.label == kMemTempAlloc || block.label == kMemTempJobAlloc;
                MemoryLabel freeLabel = block.label;
                // At i = 10 in thread 2, for example, the block leaving the queue is a Default one
                // from i = 4. It is moved under BaseObject here and then freed under Texture
                // below.
                if (!temporary && i % 5 == 0)
                {
                    // The size stored in the record stays the old one on purpose, since the added
                    // half holds no pattern to compare.
                    block.p = ReallocWithLabel(block.p, block.size * 2, 16, labels[i % 4]);
                    ASSERT_TRUE(Holds(block.p, block.size, block.seed));
                    freeLabel = labels[i % 4];
                }
                if (!temporary && i % 2 == 0)
                    freeLabel = labels[(i + 1) % 4];
                FreeWithLabel(block.p, freeLabel);
            }
            // The last six blocks go back too. These threads have no stack, so their TempAlloc
            // blocks come from the Default allocator and would otherwise unbalance its count.
            for (const Live& block : live)
                FreeWithLabel(block.p, block.label);
        });
    // The counts are steady only after all threads have ended.
    for (std::thread& thread : threads)
        thread.join();
    // Walks the saved counts, so the labels must come in the same order as when they were
    // collected.
    size_t i = 0;
    for (MemoryLabel label : {kMemDefault, kMemBaseObject, kMemTexture})
        EXPECT_EQ(counts[i++], AllocatorFor(label)->GetAllocationCount()) << label;
}

// Shutting the main thread's memory down sends every request back to the
// bootstrap heap; run in a child process, since it is one-way.
TEST(MemoryManagerDeathTest, AfterShutDownTheBootstrapHeapServesEverything)
{
    // The child reports through its exit code alone, so the checks are gathered in one flag. The
    // 100-character string is too long to be stored inside the object, which forces a call to
    // operator new. _exit skips static destructors and exit handlers, which would otherwise run
    // after the shut-down.
    EXPECT_EXIT(
        {
            GetMemoryManager().ThreadCleanup();
            bool ok = true;
            for (MemoryLabel label : {kMemDefault, kMemTempAlloc, kMemNewDelete, kMemBaseObject})
            {
                void* p = MallocWithLabel(64, 16, label);
                // Both views must agree: the block's owner and the allocator the label now leads
                // to are the bootstrap heap.
                ok &= strcmp(OwnerName(p), "ALLOC_FALLBACK") == 0 && strcmp(AllocatorFor(label)->GetName(), "ALLOC_FALLBACK") == 0;
                FreeWithLabel(p, label);
            }
            std::string* text = new std::string(100, 'x');
            ok &= strcmp(OwnerName(text->data()), "ALLOC_FALLBACK") == 0;
            delete text;
            _exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
