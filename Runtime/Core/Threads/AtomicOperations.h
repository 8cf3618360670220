#pragma once
// Processor hints, barriers and the 32-bit atomics with full barriers.
#include <atomic>
#include <cstdint>

// Tells the processor the caller is spinning.
inline void CpuYield()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    __asm__ __volatile__("yield");
#endif
}

// Full memory barrier.
inline void MemoryBarrier()
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

// Adds amount and returns the new value.
inline int32_t AtomicAdd32(volatile int32_t* value, int32_t amount)
{
    return __atomic_add_fetch(value, amount, __ATOMIC_SEQ_CST);
}

// Stores desired when the value equals expected; true when it swapped.
inline bool AtomicCompareAndSwap32(volatile int32_t* value, int32_t expected, int32_t desired)
{
    return __atomic_compare_exchange_n(value, &expected, desired, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}
