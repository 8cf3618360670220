#pragma once
// The system's absolute tick counter and its conversion to nanoseconds. Here
// the counter is the monotonic clock in nanoseconds: the timebase is 1/1.
#include <cstdint>

uint64_t GetAbsoluteTicks();
// ticks × numer / denom of the system timebase (read once); 0 when the
// denominator is 0.
uint64_t MachTicksToNanoseconds(uint64_t ticks);
// The conversion itself, for any timebase.
uint64_t ConvertTicksToNanoseconds(uint64_t ticks, uint32_t numer, uint32_t denom);
