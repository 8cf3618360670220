#pragma once
// Memory mapped privately rather than taken from the C heap, that may hold
// the only pointers to heap blocks: the leak checker scans the heap it knows
// and the program's own memory, not such mappings, so while the memory is in
// use it is made a root of the scan, or whatever only it points to is
// reported as leaked. Without the address sanitizer these do nothing.
#include <cstddef>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

inline void BeginLeakScanOf(const void* memory, size_t size)
{
#if defined(__SANITIZE_ADDRESS__)
    if (size != 0)
        __lsan_register_root_region(memory, size);
#else
    (void)memory;
    (void)size;
#endif
}

// Ends the scan BeginLeakScanOf began over exactly the same range.
inline void EndLeakScanOf(const void* memory, size_t size)
{
#if defined(__SANITIZE_ADDRESS__)
    if (size != 0)
        __lsan_unregister_root_region(memory, size);
#else
    (void)memory;
    (void)size;
#endif
}
