#pragma once
// How much memory a piece of code took from the allocators behind some
// labels: the most bytes they held at once while it ran, above what they
// held when it started. An allocator's peak only ever rises, and an earlier
// test may have left it high, so each allocator is first filled up to its
// peak with a ballast block that is never touched (the system gives it no
// pages); the peak afterwards then tells the growth. Exact while one thread
// allocates at a time. Give each label whose allocator is to be watched;
// the ballast is allocated under that label, so give no temporary label.
#include <cstdint>
#include <initializer_list>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/MemoryManager.h"

template<class Function>
uint64_t AllocationGrowthDuring(std::initializer_list<MemoryLabel> labels, Function&& run)
{
    struct Watched
    {
        BaseAllocator* allocator;
        MemoryLabel label;
        void* ballast;
        uint64_t peak;
    };
    std::vector<Watched> watched;
    for (MemoryLabel label : labels)
    {
        BaseAllocator* allocator = GetMemoryManager().GetAllocator(label);
        bool seen = allocator == nullptr;
        for (const Watched& other : watched)
            seen = seen || other.allocator == allocator;
        if (seen)
            continue;
        const uint64_t gap = allocator->GetPeakUsedBytes() - allocator->GetUsedBytes();
        void* ballast = gap != 0 ? MallocWithLabel(size_t(gap), 16, label, kAllocateOptionMayFail) : nullptr;
        // Without it the growth would be measured from too high a mark.
        EXPECT_TRUE(gap == 0 || ballast != nullptr) << "no ballast of " << gap << " bytes for " << allocator->GetName();
        watched.push_back(Watched{ allocator, label, ballast, allocator->GetPeakUsedBytes() });
    }
    run();
    uint64_t growth = 0;
    for (const Watched& each : watched)
    {
        growth += each.allocator->GetPeakUsedBytes() - each.peak;
        FreeWithLabel(each.ballast, each.label);
    }
    return growth;
}
