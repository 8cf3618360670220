#pragma once
// A sink of 256-byte blocks that are never moved once written: growing adds
// blocks. MemoryCacherReadBlocks reads the result back.
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Serialization/CacheReaders/CacheWriterBase.h"

class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    static const uint64_t kBlockSize = 256;

    // Blocks and their list are allocated under label.
    explicit BlockMemoryCacheWriter(MemoryLabel label);
    ~BlockMemoryCacheWriter() override;
    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

    // Keeps finalSize ÷ 256 + 1 blocks, freeing those beyond.
    bool CompleteWriting(uint64_t finalSize) override;
    void LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(int32_t) override {}
    uint64_t GetCacheSize() override { return kBlockSize; }
    core::string GetPathName() override { return core::string("MemoryStream"); }
    // The size given to CompleteWriting.
    virtual uint64_t GetWrittenSize() { return m_WrittenSize; }

    uint8_t* const* GetBlocks() const { return m_Blocks.data(); }
    size_t GetBlockCount() const { return m_Blocks.size(); }

private:
    // Grows the list to count blocks; false when memory ran out.
    bool GrowTo(size_t count);

    uint64_t m_WrittenSize;
    MemoryLabel m_Label;
    dynamic_array<uint8_t*> m_Blocks;
};
