#pragma once
// The number of processors this process may run on, as the system reports
// it.
#include <cstdint>

// Asked once and kept when positive; 1 while the system gives no positive
// answer.
int32_t GetProcessorCount();
// The system's answer for the calling thread now, not kept; 1 while the
// system gives no positive answer.
int32_t QueryProcessorCount();
// Replaces the system's answer (tests sizing work for a given machine);
// 0 returns to the system's answer.
void SetProcessorCountOverride(int32_t count);
