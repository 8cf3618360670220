/*
 * Copies ranges out of the borrowed array and locks blocks in place, as pointers into its storage.
 */
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include <algorithm>
#include <cstring>

void MemoryCacheReader::DirectRead(void* destination, uint64_t position, uint64_t size)
{
    const uint64_t length = m_Data->size();
    // Subtracting position from length, once it is known to be smaller, avoids a sum position +
    // size that could wrap.
    const uint64_t readable = position < length ? std::min(size, length - position) : 0;
    if (readable != 0)
        memcpy(destination, m_Data->data() + position, readable);
    memset(static_cast<uint8_t*>(destination) + readable, 0, size - readable);
}

void MemoryCacheReader::LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end)
{
    const uint64_t length = m_Data->size();
    const uint64_t offset = uint64_t(block) * kBlockSize;
    // With 600 bytes, block 2 spans 512 to 600 and block 3 is empty.
    if (block < 0 || offset >= length)
    {
        *start = nullptr;
        *end = nullptr;
        return;
    }
    *start = m_Data->data() + offset;
    *end = m_Data->data() + std::min(offset + kBlockSize, length);
}
