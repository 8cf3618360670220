/*
 * Derives machine facts from the model name and sysconf. Generation and physical memory are
 * computed once, and the graphics figure is worked out from the memory on each call.
 */
#include "Platform/Host/DeviceInfo.h"
#include <unistd.h>
#include "Platform/Host/DeviceDescription.h"
#include "Platform/Host/PlatformInfo.h"

int32_t GetDeviceGeneration()
{
    static const int32_t s_Generation = DeviceGenerationOfModel(GetDeviceModel());
    return s_Generation;
}

int32_t GetSystemMemoryMB()
{
    static const int32_t s_MemoryMB = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGE_SIZE);
        if (pages <= 0 || pageSize <= 0)
            return 0;
        // Widened to 64 bits before multiplying, because the byte count can exceed a 32-bit long.
        return static_cast<int32_t>(static_cast<int64_t>(pages) * pageSize / (1024 * 1024));
    }();
    return s_MemoryMB;
}

int32_t GetGraphicsMemoryMB()
{
    const int32_t memory = GetSystemMemoryMB();
    int64_t power = 1;
    // 6000 MB rounds up to 8192 and gives 2048. Unknown memory, 0, leaves power at 1, and 1 / 4
    // gives 0.
    while (power < memory)
        power <<= 1;
    return static_cast<int32_t>(power / 4);
}
