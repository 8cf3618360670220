#pragma once
// Where a movie's bytes come from: every byte the container reader sees
// passes through one of these, never through a protocol of the decoding
// library. Read on the reader's own thread.
#include <cstdint>

class MediaByteSource
{
public:
    virtual ~MediaByteSource() = default;
    // The whole length in bytes, or -1 when unknown.
    virtual int64_t GetSize() = 0;
    // Bytes read at offset into buffer, 0 at the end, -1 on a failure.
    virtual int64_t ReadAt(int64_t offset, void* buffer, int64_t count) = 0;
};
