#pragma once
// Splitting a run of items into ranges, one per job.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

struct JobRange
{
    uint64_t startIndex;
    uint64_t count;
    // How many ranges the split made.
    uint64_t rangeCount;
};

// Most jobs a split makes.
enum { kMaxJobRangeCount = 16 };

// 1 without workers; else min(2 × workers + 2, ceil(total / minPerJob)), at
// most 16; 0 for minPerJob 0.
int32_t GetJobCountForWork(uint64_t total, uint64_t minPerJob, int32_t workerCount);
// Ranges of ceil(total / jobCount) items, the last taking the rest; ranges
// has room for jobCount entries. Returns how many it made (at most jobCount).
uint64_t SplitWorkIntoRanges(JobRange* ranges, uint64_t total, uint64_t jobCount);
// SplitWorkIntoRanges with GetJobCountForWork on the main queue; ranges has
// room for kMaxJobRangeCount entries.
uint64_t SplitWorkIntoJobRanges(JobRange* ranges, uint64_t total, uint64_t minPerJob);

// A block of work: a run of ranges holding at most the splitter's block
// capacity of items.
struct WorkBlock
{
    uint64_t firstRange;
    uint64_t rangeCount;
    uint64_t spare;
};

// A piece of the items of one AddRanges call: its start counted from that
// call's first item, and its item count.
struct WorkBlockRange
{
    uint64_t start;
    uint64_t count;
};

// Packs the items of successive calls into blocks of blockCapacity items,
// splitting a call's items where a block fills up, so that each block is one
// job's share of work.
struct WorkBlockSplitter
{
    struct Added
    {
        uint64_t firstRange;
        uint64_t rangeCount;
    };

    // A capacity of 0 counts as 1.
    explicit WorkBlockSplitter(uint64_t capacity, MemoryLabel label = kMemTempJobAlloc);

    // Appends the pieces of itemCount items to ranges and, for each, the
    // number of this call (counted from 0) to owners; a block that is full
    // is followed by the next one. Returns the ranges added. Every call of
    // one splitter appends to the same ranges, empty before the first.
    Added AddRanges(uint64_t itemCount, dynamic_array<WorkBlockRange>& ranges, dynamic_array<uint64_t>& owners);

    uint64_t currentBlock;
    uint64_t usedInCurrentBlock;
    uint64_t callCount;
    dynamic_array<WorkBlock> blocks;
    uint64_t blockCapacity;
};

// The end of the last block that holds ranges (its first range plus its
// range count); 0 when none does.
uint64_t GetWorkBlockEnd(const WorkBlock* blocks, uint64_t blockCount);
// Takes the last range of the last block above stopBlock that holds ranges
// and returns its index; -1 when no block above stopBlock holds one.
int64_t PopWorkBlockRange(WorkBlock* blocks, uint64_t blockCount, int64_t stopBlock);
