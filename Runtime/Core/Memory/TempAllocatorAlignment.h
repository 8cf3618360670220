#pragma once
// Address rounding shared by the temporary allocators. Alignments are powers
// of two; callers check with IsPowerOfTwo before rounding.
#include <cstddef>
#include <cstdint>

inline bool IsPowerOfTwo(size_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

inline uintptr_t AlignDown(uintptr_t value, size_t alignment)
{
    return value & ~static_cast<uintptr_t>(alignment - 1);
}

inline uintptr_t AlignUp(uintptr_t value, size_t alignment)
{
    return AlignDown(value + alignment - 1, alignment);
}

inline bool IsAligned(const void* pointer, size_t alignment)
{
    return (reinterpret_cast<uintptr_t>(pointer) & (alignment - 1)) == 0;
}

// At least 16, what the memory manager guarantees for every block.
inline size_t OverflowAlignment(size_t alignment)
{
    return ((alignment - 1) | 15) + 1;
}
