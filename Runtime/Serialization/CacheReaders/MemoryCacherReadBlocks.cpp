/*
 * Locks blocks in place, cutting the last one short at m_Length.
 */
#include "Runtime/Serialization/CacheReaders/MemoryCacherReadBlocks.h"
#include <algorithm>

void MemoryCacherReadBlocks::LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end)
{
    const uint64_t blockSize = uint64_t(m_BlockSize);
    const uint64_t offset = uint64_t(block) * blockSize;
    // Tested before m_Blocks is indexed, as the array need not have entries past m_Length.
    if (block < 0 || offset >= m_Length)
    {
        *start = nullptr;
        *end = nullptr;
        return;
    }
    *start = m_Blocks[block];
    *end = *start + std::min(blockSize, m_Length - offset);
}
