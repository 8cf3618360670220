#pragma once
// SwappedStreamedReader: reads the streamed layout written in the other byte
// order, reversing every 2-, 4- and 8-byte scalar (8-byte values as a whole);
// single bytes and characters stay as stored.
#include "Runtime/Serialization/Transfer/BasicStreamedReader.h"

class SwappedStreamedReader : public BasicStreamedReader<SwappedStreamedReader, true>
{
public:
    explicit SwappedStreamedReader(uint32_t flags, MemoryLabel label = kMemDefault)
        : BasicStreamedReader(flags, label) {}
};
