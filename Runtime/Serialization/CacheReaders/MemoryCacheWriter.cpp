#include "Runtime/Serialization/CacheReaders/MemoryCacheWriter.h"

void MemoryCacheWriter::LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end)
{
    const uint64_t offset = uint64_t(block) * kBlockSize;
    // Bytes skipped over by SetPosition read as zeros, never as leftovers.
    if (block >= 0 && m_Data->size() < offset + kBlockSize)
        m_Data->resize_initialized(offset + kBlockSize, 0);
    if (block < 0 || m_Data->size() < offset + kBlockSize)
    {
        *start = nullptr;
        *end = nullptr;
        return;
    }
    *start = m_Data->data() + offset;
    *end = *start + kBlockSize;
}

bool MemoryCacheWriter::CompleteWriting(uint64_t finalSize)
{
    dynamic_array<uint8_t>& data = *m_Data;
    data.resize_initialized(finalSize, 0, true);
    if (data.size() != finalSize)
        return false;
    if (!data.owns_data() || data.capacity() == finalSize)
        return true;
    // The array cannot shrink its storage in place: a copy takes exactly the
    // size. Without memory for the copy the array stays untrimmed.
    const dynamic_array<uint8_t> trimmed(data);
    if (trimmed.size() != finalSize)
        return true;
    data.clear_dealloc();
    data = trimmed;
    return data.size() == finalSize;
}
