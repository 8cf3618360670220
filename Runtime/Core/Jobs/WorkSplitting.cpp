#include "Runtime/Core/Jobs/WorkSplitting.h"
#include <algorithm>
#include "Runtime/Core/Jobs/JobSystem.h"

static uint64_t DivideRoundingUp(uint64_t value, uint64_t divisor)
{
    return value / divisor + (value % divisor != 0 ? 1 : 0);
}

int32_t GetJobCountForWork(uint64_t total, uint64_t minPerJob, int32_t workerCount)
{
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
