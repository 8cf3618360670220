/*
 * Checks the sizing arithmetic and the fence version comparison with tables of inputs and expected
 * results, without scheduling any job. Each test walks its table and prints the row's values or
 * name on a mismatch. The block test takes one splitter through its whole life: filling it,
 * reading its end, then popping until nothing is left above the stop block.
 */
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Jobs/WorkSplitting.h"

namespace
{
struct WorkerCountCase
{
    int32_t requested;
    int32_t processors;
    int32_t expected;
};

TEST(JobSizing, WorkerCountIsOneFewerThanTheProcessorsWithinOneTo128)
{
    // 200 processors ask for 199 workers and get 128, while 129 meet the limit exactly. An
    // explicit 5 stays 5 on one processor, since only -1 looks at the processor count.
    const WorkerCountCase cases[] = {
        { -1, 4, 3 },
        { -1, 1, 1 },
        { -1, 200, 128 },
        { -1, 129, 128 },
        { 0, 8, 1 },
        { 5, 1, 5 },
        { 300, 8, 128 },
    };
    for (const WorkerCountCase& c : cases)
        EXPECT_EQ(c.expected, ResolveJobWorkerCount(c.requested, c.processors)) << c.requested << " with " << c.processors << " processors";
}

struct JobCountCase
{
    uint64_t total;
    uint64_t minPerJob;
    int32_t workers;
    int32_t expected;
};

TEST(JobSizing, JobCountForWorkIsBoundByWorkersItemsAndSixteen)
{
    // 1000 items at 10 each would fill 100 jobs, so workers decide: 3 allow 8, and 8 would allow
    // 18 but the cap makes it 16. Zero workers give 1 even with a minPerJob of 0, whereas no items
    // give 0 once there are workers.
    const JobCountCase cases[] = {
        { 1000, 10, 3, 8 },
        { 1000, 10, 8, 16 },
        { 1000, 10, 128, 16 },
        { 10, 100, 8, 1 },
        { 1000, 10, 0, 1 },
        { 1000, 0, 0, 1 },
        { 1000, 0, 3, 0 },
        { 0, 10, 3, 0 },
        { 25, 10, 3, 3 },
    };
    for (const JobCountCase& c : cases)
        EXPECT_EQ(c.expected, GetJobCountForWork(c.total, c.minPerJob, c.workers)) << c.total << "/" << c.minPerJob << " with " << c.workers << " workers";
}

struct SplitCase
{
    uint64_t total;
    uint64_t jobCount;
    // Its length is the expected number of ranges, which may be below jobCount.
    std::vector<uint64_t> counts;
};

TEST(JobSizing, SplitGivesEqualRangesAndTheRestToTheLast)
{
    // 10 items for 4 jobs are cut by ceil(10 / 4) = 3, leaving 1 for the last. 5 items for 8 jobs
    // make only 5 ranges.
    const SplitCase cases[] = {
        { 10, 4, { 3, 3, 3, 1 } },
        { 9, 4, { 3, 3, 3 } },
        { 5, 8, { 1, 1, 1, 1, 1 } },
        { 7, 1, { 7 } },
        { 0, 4, {} },
        { 10, 0, {} },
    };
    for (const SplitCase& c : cases)
    {
        // One entry more than jobCount, all filled with 99, leaves an untouched entry to inspect
        // after the last range, even when jobCount is 0.
        std::vector<JobRange> ranges(c.jobCount + 1, JobRange{ 99, 99, 99 });
        const uint64_t made = SplitWorkIntoRanges(ranges.data(), c.total, c.jobCount);
        ASSERT_EQ(c.counts.size(), made) << c.total << " in " << c.jobCount;
        // Summing the counts gives the start each range must have, so a gap or an overlap fails.
        uint64_t start = 0;
        for (uint64_t i = 0; i < made; ++i)
        {
            EXPECT_EQ(start, ranges[i].startIndex);
            EXPECT_EQ(c.counts[i], ranges[i].count);
            EXPECT_EQ(made, ranges[i].rangeCount);
            start += ranges[i].count;
        }
        // Nothing is written past the ranges made.
        EXPECT_EQ(99u, ranges[made].startIndex);
    }
}

struct WorkBlockCase
{
    const char* name;
    uint64_t capacity;
    std::vector<uint64_t> calls;                         // item counts, one AddRanges each
    std::vector<std::vector<uint64_t>> ranges;            // {start, count, owner}
    std::vector<std::pair<uint64_t, uint64_t>> blocks;    // {firstRange, rangeCount}
    uint64_t end;
    // This block and those before it keep their ranges; -1 allows every block to be emptied.
    int64_t stopBlock;
    std::vector<int64_t> pops;                            // until -1
};

TEST(JobSizing, WorkBlocksPackPiecesUpToTheirCapacityAndGiveThemBackFromTheEnd)
{
    // In the second row block 0 takes the first call's item and one of the next five, and blocks 1
    // and 2 take two each. Stopping at block 0 hands back ranges 3 and 2 and keeps 0 and 1.
    const WorkBlockCase cases[] = {
        { "a piece that fills a block exactly", 4, { 4, 1 }, { { 0, 4, 0 }, { 0, 1, 1 } }, { { 0, 1 }, { 1, 1 } }, 2, -1, { 1, 0, -1 } },
        { "a piece that spans three blocks", 2, { 1, 5 }, { { 0, 1, 0 }, { 0, 1, 1 }, { 1, 2, 1 }, { 3, 2, 1 } }, { { 0, 2 }, { 2, 1 }, { 3, 1 } }, 4,
            0, { 3, 2, -1 } },
        { "popping stops above the stop block", 1, { 3 }, { { 0, 1, 0 }, { 1, 1, 0 }, { 2, 1, 0 } }, { { 0, 1 }, { 1, 1 }, { 2, 1 } }, 3, 1, { 2, -1 } },
        { "an empty set", 3, { 0, 0 }, {}, { { 0, 0 } }, 0, -1, { -1 } },
        { "an empty call between pieces", 3, { 2, 0, 2 }, { { 0, 2, 0 }, { 0, 1, 2 }, { 1, 1, 2 } }, { { 0, 2 }, { 2, 1 } }, 3, -1, { 2, 1, 0, -1 } },
    };
    for (const WorkBlockCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        WorkBlockSplitter splitter(c.capacity);
        dynamic_array<WorkBlockRange> ranges(kMemTempJobAlloc);
        dynamic_array<uint64_t> owners(kMemTempJobAlloc);
        for (uint64_t items : c.calls)
        {
            const uint64_t before = ranges.size();
            const WorkBlockSplitter::Added added = splitter.AddRanges(items, ranges, owners);
            EXPECT_EQ(before, added.firstRange);
            EXPECT_EQ(ranges.size() - before, added.rangeCount);
        }
        // Calls without items are counted as well.
        EXPECT_EQ(c.calls.size(), splitter.callCount);
        ASSERT_EQ(c.ranges.size(), ranges.size());
        ASSERT_EQ(ranges.size(), owners.size());
        // Start, count and owner are compared as one triple; the start is relative to the owning
        // call and not to the whole set.
        for (size_t i = 0; i < ranges.size(); ++i)
            EXPECT_EQ(c.ranges[i], (std::vector<uint64_t>{ ranges[i].start, ranges[i].count, owners[i] })) << "range " << i;
        ASSERT_EQ(c.blocks.size(), splitter.blocks.size());
        for (size_t i = 0; i < c.blocks.size(); ++i)
            EXPECT_EQ(c.blocks[i], std::make_pair(splitter.blocks[i].firstRange, splitter.blocks[i].rangeCount)) << "block " << i;

        // Must be read before popping, which lowers the counts the end is computed from.
        EXPECT_EQ(c.end, GetWorkBlockEnd(splitter.blocks.data(), splitter.blocks.size()));
        std::vector<int64_t> pops;
        // The body runs at least once, so an empty set still records its -1. The size test ends
        // the loop after ranges.size() + 1 pops, just enough for every range and the final -1,
        // should -1 never come.
        do
            pops.push_back(PopWorkBlockRange(splitter.blocks.data(), splitter.blocks.size(), c.stopBlock));
        while (pops.back() != -1 && pops.size() <= ranges.size());
        EXPECT_EQ(c.pops, pops);
    }
}

// The tag is the group's current version and fence the version a fence stored.
struct VersionCase
{
    uint32_t tag;
    uint32_t fence;
    bool done;
};

TEST(JobFenceVersions, AFenceIsDoneUnlessItsGroupIsIdleOrRunningAtThatUse)
{
    // In these rows a fence is not done exactly when fence minus tag, in 32-bit arithmetic, is 1
    // or 2. For fence 6 those are tags 5 and 4, while 3 is already done. For fence 0 the
    // subtraction wraps, so 0xFFFFFFFF and 0xFFFFFFFE are not done and 0xFFFFFFFD, three behind,
    // is.
    const VersionCase cases[] = {
        { 4, 6, false },
        { 5, 6, false },
        { 6, 6, true },
        { 7, 6, true },
        { 3, 6, true },
        // The counters wrap.
        { 0xFFFFFFFEu, 0, false },
        { 0xFFFFFFFFu, 0, false },
        { 0, 0, true },
        { 1, 0, true },
        { 0, 2, false },
        { 1, 2, false },
        { 0xFFFFFFFDu, 0, true },
    };
    for (const VersionCase& c : cases)
        EXPECT_EQ(c.done, IsJobVersionDone(c.tag, c.fence)) << c.tag << " against " << c.fence;
}
}
