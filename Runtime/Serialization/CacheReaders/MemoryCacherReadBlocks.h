#pragma once
// Equal memory blocks (such as those a BlockMemoryCacheWriter filled) as a
// cacher. The block pointer array is borrowed: it must hold a block for
// every blockSize bytes of length.
#include "Runtime/Serialization/CacheReaders/CacheReaderBase.h"

class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    // blockSize: positive, a multiple of 4.
    MemoryCacherReadBlocks(uint8_t* const* blocks, uint64_t length, int32_t blockSize)
        : m_Blocks(blocks), m_Length(length), m_BlockSize(blockSize) {}

    void DirectRead(void* destination, uint64_t position, uint64_t size) override { ReadCachedRange(*this, destination, position, size); }
    void LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(int32_t) override {}
    uint64_t GetCacheSize() override { return uint64_t(m_BlockSize); }
    core::string GetPathName() override { return core::string("none"); }
    uint64_t GetFileLength() override { return m_Length; }
    void* GetAddressOfMemory() override { return m_Length != 0 ? m_Blocks[0] : nullptr; }

private:
    uint8_t* const* m_Blocks;
    uint64_t m_Length;
    int32_t m_BlockSize;
};
