#pragma once
// A byte array as a cacher: 256-byte blocks straight over the array's
// storage. The array is borrowed and must not change while it is read.
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Serialization/CacheReaders/CacheReaderBase.h"

class MemoryCacheReader : public CacheReaderBase
{
public:
    static const uint64_t kBlockSize = 256;

    explicit MemoryCacheReader(dynamic_array<uint8_t>& data) : m_Data(&data) {}

    void DirectRead(void* destination, uint64_t position, uint64_t size) override;
    void LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(int32_t) override {}
    uint64_t GetCacheSize() override { return kBlockSize; }
    core::string GetPathName() override { return core::string("MemoryStream"); }
    uint64_t GetFileLength() override { return m_Data->size(); }
    void* GetAddressOfMemory() override { return m_Data->data(); }

private:
    dynamic_array<uint8_t>* m_Data;
};
