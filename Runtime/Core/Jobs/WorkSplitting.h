#pragma once
// Splitting a run of items into ranges, one per job.
#include <cstdint>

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
