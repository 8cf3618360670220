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

class CachedReader;

// False when the cursor is (now) out of bounds.
bool CheckSerializedCount(CachedReader& cursor, uint64_t position, uint64_t count, uint64_t minimumByteSize);
// The same from the cursor's current position.
bool CheckSerializedCount(CachedReader& cursor, uint64_t count, uint64_t minimumByteSize);
