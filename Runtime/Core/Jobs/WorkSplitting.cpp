/*
 * Decides how many jobs a piece of work deserves, cuts it into index ranges, and packs the items
 * of several calls into blocks of limited size. Blocks refer to ranges by index into the caller's
 * array, and popping consumes them from the end by shrinking their counts. Nothing here locks, so
 * threads sharing a splitter or block array must take turns.
 */
#include "Runtime/Core/Jobs/WorkSplitting.h"
#include <algorithm>
#include "Runtime/Core/Jobs/JobSystem.h"

static uint64_t DivideRoundingUp(uint64_t value, uint64_t divisor)
{
    // Unlike adding divisor - 1 first, this cannot overflow. 25 by 10 gives 2 + 1 = 3. The divisor
    // must not be 0, which callers check.
    return value / divisor + (value % divisor != 0 ? 1 : 0);
}

int32_t GetJobCountForWork(uint64_t total, uint64_t minPerJob, int32_t workerCount)
{
    // Tested before minPerJob, so without workers the answer is 1 even when minPerJob is 0.
    if (workerCount <= 0)
        return 1;
    if (minPerJob == 0)
        return 0;
    const uint64_t jobs = std::min<uint64_t>((uint64_t)workerCount * 2 + 2, DivideRoundingUp(total, minPerJob));
    return (int32_t)std::min<uint64_t>(jobs, kMaxJobRangeCount);
}

uint64_t SplitWorkIntoRanges(JobRange* ranges, uint64_t total, uint64_t jobCount)
{
    const uint64_t perRange = jobCount != 0 ? DivideRoundingUp(total, jobCount) : 0;
    // Rounding up can leave fewer ranges than jobs: 9 items for 4 jobs are 3 per range, hence 3
    // ranges.
    const uint64_t rangeCount = perRange != 0 ? DivideRoundingUp(total, perRange) : 0;
    for (uint64_t i = 0; i < rangeCount; ++i)
    {
        ranges[i].startIndex = i * perRange;
        ranges[i].count = i + 1 < rangeCount ? perRange : total - i * perRange;
        ranges[i].rangeCount = rangeCount;
    }
    return rangeCount;
}

uint64_t SplitWorkIntoJobRanges(JobRange* ranges, uint64_t total, uint64_t minPerJob)
{
    return SplitWorkIntoRanges(ranges, total, (uint64_t)GetJobCountForWork(total, minPerJob));
}

WorkBlockSplitter::WorkBlockSplitter(uint64_t capacity, MemoryLabel label)
    : currentBlock(0)
    , usedInCurrentBlock(0)
    , callCount(0)
    , blocks(label)
    , blockCapacity(capacity != 0 ? capacity : 1)
{
    // There is a current block from the start, so a splitter without items still has one block
    // with no ranges.
    blocks.push_back(WorkBlock{ 0, 0, 0 });
}

WorkBlockSplitter::Added WorkBlockSplitter::AddRanges(uint64_t itemCount, dynamic_array<WorkBlockRange>& ranges, dynamic_array<uint64_t>& owners)
{
    const Added added = { ranges.size(), 0 };
    for (uint64_t offset = 0; offset < itemCount;)
    {
        // A new block opens only when items remain, so a block filled exactly leaves no empty one
        // behind it.
        if (usedInCurrentBlock == blockCapacity)
        {
            blocks.push_back(WorkBlock{ ranges.size(), 0, 0 });
            ++currentBlock;
            usedInCurrentBlock = 0;
        }
        // With capacity 2 and 1 used, 5 items become pieces of 1, 2 and 2 at offsets 0, 1 and 3.
        const uint64_t take = std::min(blockCapacity - usedInCurrentBlock, itemCount - offset);
        ranges.push_back(WorkBlockRange{ offset, take });
        owners.push_back(callCount);
        ++blocks[currentBlock].rangeCount;
        usedInCurrentBlock += take;
        offset += take;
    }
    // Empty calls count too, so owners match call positions: calls of 2, 0 and 2 items give owners
    // 0, 2, 2.
    ++callCount;
    return Added{ added.firstRange, ranges.size() - added.firstRange };
}

uint64_t GetWorkBlockEnd(const WorkBlock* blocks, uint64_t blockCount)
{
    for (uint64_t i = blockCount; i-- > 0;)
        if (blocks[i].rangeCount != 0)
            return blocks[i].firstRange + blocks[i].rangeCount;
    return 0;
}

int64_t PopWorkBlockRange(WorkBlock* blocks, uint64_t blockCount, int64_t stopBlock)
{
    // The index is signed so that a stopBlock of -1 lets block 0 be popped as well.
    for (int64_t i = int64_t(blockCount) - 1; i > stopBlock; --i)
    {
        if (blocks[i].rangeCount == 0)
            continue;
        // Once lowered, the count added to firstRange is the index of the range just taken.
        --blocks[i].rangeCount;
        return int64_t(blocks[i].firstRange + blocks[i].rangeCount);
    }
    return -1;
}
