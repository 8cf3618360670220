#pragma once
// The one check every count read from serialized data passes before anything
// is allocated or looped over: count elements of at least minimumByteSize
// bytes each (taken as 1 when smaller) must fit in what is left of the
// cursor's range from position on, in 64-bit arithmetic. A count that does
// not fit raises the cursor's out-of-bounds flag through CheckBounds, which
// reports the corrupt file; the caller then leaves its container empty.
// Streamed arrays, strings, typeless data, the safe reader's array counts and
// its skipping of stored arrays all use it.
#include <cstdint>
#include "Runtime/Serialization/CacheReaders/CachedReader.h"

// False when the cursor is (now) out of bounds.
inline bool CheckSerializedCount(CachedReader& cursor, uint64_t position, uint64_t count, uint64_t minimumByteSize)
{
    const uint64_t elementSize = minimumByteSize != 0 ? minimumByteSize : 1;
    // A product that does not fit in 64 bits fits in no range either.
    uint64_t bytes;
    if (__builtin_mul_overflow(count, elementSize, &bytes))
        bytes = UINT64_MAX;
    cursor.CheckBounds(position, bytes);
    return !cursor.IsOutOfBounds();
}

// The same from the cursor's current position.
inline bool CheckSerializedCount(CachedReader& cursor, uint64_t count, uint64_t minimumByteSize)
{
    return CheckSerializedCount(cursor, cursor.GetPosition(), count, minimumByteSize);
}
