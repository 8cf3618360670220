#pragma once
// Facts about the machine the player runs on.
#include <cstdint>

// The device generation number of the host's model family; 0 for a host of
// no known family (every desktop host).
int32_t GetDeviceGeneration();
// Physical memory in MB, computed once; 0 when it cannot be found.
int32_t GetSystemMemoryMB();
// The physical memory rounded up to a power of two, divided by 4.
int32_t GetGraphicsMemoryMB();
