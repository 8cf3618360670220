#pragma once
// A growing byte array as a sink: 256-byte blocks over the array's storage,
// which grows (doubling) as blocks are locked. The array is borrowed.
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Serialization/CacheReaders/CacheWriterBase.h"

class MemoryCacheWriter : public CacheWriterBase
{
public:
    static const uint64_t kBlockSize = 256;

    explicit MemoryCacheWriter(dynamic_array<uint8_t>& data) : m_Data(&data) {}

    // The array becomes exactly finalSize bytes, its capacity trimmed to
    // them when it owns its storage.
    bool CompleteWriting(uint64_t finalSize) override;
    void LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(int32_t) override {}
    uint64_t GetCacheSize() override { return kBlockSize; }
    core::string GetPathName() override { return core::string("MemoryStream"); }

private:
    dynamic_array<uint8_t>* m_Data;
};
