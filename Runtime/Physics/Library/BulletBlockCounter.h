#pragma once
// For tests and benchmarks: counts the Bullet blocks the calling thread
// allocates while the counter lives. Blocks of other threads pass uncounted,
// so a worker's own allocations never change the figure. Bullet's hooks are
// process-wide: one counter at a time.
#include <atomic>
#include <cstdint>
#include <LinearMath/btAlignedAllocator.h>
#include "Runtime/Physics/Library/BulletMemory.h"

namespace PhysicsLib
{
class BulletBlockCounter
{
public:
    BulletBlockCounter()
    {
        s_Blocks.store(0, std::memory_order_relaxed);
        t_Counting = true;
        btAlignedAllocSetCustomAligned(&CountingAllocate, &FreeBulletBlock);
    }
    ~BulletBlockCounter()
    {
        btAlignedAllocSetCustomAligned(&AllocateBulletBlock, &FreeBulletBlock);
        t_Counting = false;
    }
    BulletBlockCounter(const BulletBlockCounter&) = delete;
    BulletBlockCounter& operator=(const BulletBlockCounter&) = delete;

    uint64_t Blocks() const { return s_Blocks.load(std::memory_order_relaxed); }

private:
    static void* CountingAllocate(size_t size, int alignment)
    {
        if (t_Counting)
            s_Blocks.fetch_add(1, std::memory_order_relaxed);
        return AllocateBulletBlock(size, alignment);
    }

    static inline std::atomic<uint64_t> s_Blocks{ 0 };
    static inline thread_local bool t_Counting = false;
};
}
