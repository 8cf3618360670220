/*
 * Keeps written data in a list of separately allocated 256-byte blocks, so a locked range stays
 * valid while later locks add blocks. Locking a block fills the list up to it through GrowTo,
 * CompleteWriting trims or extends the list to the final size, and the destructor frees the blocks
 * that remain.
 */
#include "Runtime/Serialization/CacheReaders/BlockMemoryCacheWriter.h"
#include <cstring>

namespace
{
const size_t kReservedBlockPointers = 256;
const size_t kBlockAlignment = 16;
}

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel label)
    : m_WrittenSize(0)
    , m_Label(label)
    , m_Blocks(label)
{
    m_Blocks.reserve(kReservedBlockPointers);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    for (uint8_t* block : m_Blocks)
        FreeWithLabel(block, m_Label);
}

bool BlockMemoryCacheWriter::GrowTo(size_t count)
{
    while (m_Blocks.size() < count)
    {
        // Bytes skipped over by SetPosition read as zeros, never as leftovers.
        uint8_t* block = static_cast<uint8_t*>(MallocWithLabel(kBlockSize, kBlockAlignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
        if (block == nullptr)
            return false;
        memset(block, 0, kBlockSize);
        const size_t before = m_Blocks.size();
        m_Blocks.push_back(block);
        // An unchanged count means the list itself could not grow; the block has no owner then and
        // is freed here.
        if (m_Blocks.size() == before)
        {
            FreeWithLabel(block, m_Label);
            return false;
        }
    }
    return true;
}

void BlockMemoryCacheWriter::LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end)
{
    if (block < 0 || !GrowTo(size_t(block) + 1))
    {
        *start = nullptr;
        *end = nullptr;
        return;
    }
    *start = m_Blocks[block];
    *end = *start + kBlockSize;
}

bool BlockMemoryCacheWriter::CompleteWriting(uint64_t finalSize)
{
    m_WrittenSize = finalSize;
    // A size on a boundary still gets a block after it: 511 bytes keep 2 blocks, 512 keep 3.
    const size_t count = size_t(finalSize / kBlockSize) + 1;
    while (m_Blocks.size() > count)
    {
        FreeWithLabel(m_Blocks.back(), m_Label);
        m_Blocks.pop_back();
    }
    return GrowTo(count);
}
