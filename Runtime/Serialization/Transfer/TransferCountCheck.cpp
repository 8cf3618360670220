/*
 * Turns an element count into a byte size and lets the cursor's bounds check decide whether it
 * fits.
 */
#include "Runtime/Serialization/Transfer/TransferCountCheck.h"
#include "Runtime/Serialization/CacheReaders/CachedReader.h"

bool CheckSerializedCount(CachedReader& cursor, uint64_t position, uint64_t count, uint64_t minimumByteSize)
{
    // With a zero size, bytes would be 0 for every count, however large.
    const uint64_t elementSize = minimumByteSize != 0 ? minimumByteSize : 1;
    // A product that does not fit in 64 bits fits in no range either.
    const uint64_t bytes = count <= UINT64_MAX / elementSize ? count * elementSize : UINT64_MAX;
    cursor.CheckBounds(position, bytes);
    return !cursor.IsOutOfBounds();
}

bool CheckSerializedCount(CachedReader& cursor, uint64_t count, uint64_t minimumByteSize)
{
    return CheckSerializedCount(cursor, cursor.GetPosition(), count, minimumByteSize);
}
