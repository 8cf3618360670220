#pragma once
// Layout of a block carved from one system block at any alignment:
//   [pad of 0xAA bytes, its last 4 bytes holding its length] [u64 header] [data]
// The header holds the requested size << 1, bit 0 set when a pad is present.
// The system block needs size + alignment + 7 bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace AllocationHeader
{
    enum : size_t { kHeaderSize = 8, kPadLengthSize = 4 };

    // System bytes needed for `size` at `alignment`; false when it overflows.
    inline bool SystemSize(size_t size, size_t alignment, size_t* systemSize)
    {
        return !__builtin_add_overflow(size, alignment + kHeaderSize - 1, systemSize);
    }

    // Smallest pad that aligns the data after the header. The system block
    // is at least 8-byte aligned and the alignment at least 16, so a pad is
    // either 0 or at least 8 bytes: room for its length.
    inline size_t PadFor(const void* systemBlock, size_t alignment)
    {
        uintptr_t afterHeader = reinterpret_cast<uintptr_t>(systemBlock) + kHeaderSize;
        return (alignment - afterHeader % alignment) % alignment;
    }

    inline size_t GetPad(const void* data)
    {
        const char* bytes = static_cast<const char*>(data);
        uint64_t header;
        memcpy(&header, bytes - kHeaderSize, sizeof(header));
        if ((header & 1) == 0)
            return 0;
        uint32_t pad;
        memcpy(&pad, bytes - kHeaderSize - kPadLengthSize, sizeof(pad));
        return pad;
    }

    inline size_t GetSize(const void* data)
    {
        uint64_t header;
        memcpy(&header, static_cast<const char*>(data) - kHeaderSize, sizeof(header));
        return static_cast<size_t>(header >> 1);
    }

    inline void* GetSystemBlock(const void* data)
    {
        return const_cast<char*>(static_cast<const char*>(data)) - kHeaderSize - GetPad(data);
    }

    // Writes pad and header at `pad` bytes into the system block; returns the data.
    inline void* WriteWithPad(void* systemBlock, size_t pad, size_t size)
    {
        char* bytes = static_cast<char*>(systemBlock);
        if (pad > 0)
        {
            memset(bytes, 0xAA, pad - kPadLengthSize);
            uint32_t length = static_cast<uint32_t>(pad);
            memcpy(bytes + pad - kPadLengthSize, &length, sizeof(length));
        }
        uint64_t header = (static_cast<uint64_t>(size) << 1) | (pad > 0 ? 1 : 0);
        memcpy(bytes + pad, &header, sizeof(header));
        return bytes + pad + kHeaderSize;
    }

    inline void* Write(void* systemBlock, size_t size, size_t alignment)
    {
        return WriteWithPad(systemBlock, PadFor(systemBlock, alignment), size);
    }
}
