/*
 * Serves reads straight from the caller's memory without copying it, so that memory must outlive
 * the source.
 */
#pragma once
// Bytes held in memory as a movie's source.
#include <algorithm>
#include <cstring>
#include <string>
#include "Platform/Video/MediaByteSource.h"

class MemoryByteSource : public MediaByteSource
{
public:
    MemoryByteSource(const void* data, size_t size) : m_Data(static_cast<const uint8_t*>(data)), m_Size(size) {}

    int64_t GetSize() override { return int64_t(m_Size); }
    int64_t ReadAt(int64_t offset, void* buffer, int64_t count) override
    {
        if (offset < 0 || count < 0)
            return -1;
        if (uint64_t(offset) >= m_Size)
            return 0;
        // A read over the end is cut short: with size 10, offset 8 and count 5 it gives 2 bytes.
        const size_t n = size_t(std::min<uint64_t>(uint64_t(count), m_Size - uint64_t(offset)));
        memcpy(buffer, m_Data + offset, n);
        return int64_t(n);
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
};
