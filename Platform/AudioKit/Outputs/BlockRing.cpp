/*
 * Holds the blocks in one allocation, addressed by two counters: blocks published by the writer
 * and blocks finished by the reader. A counter modulo the block count picks the slot, and the
 * difference of the two is how many blocks wait to be read. The writer calls FreeBlock, fills the
 * block and calls Publish; the reader calls Read. Each side advances just its own counter, and
 * that release pairs with the other side's acquire load.
 */
#include "Platform/AudioKit/Outputs/BlockRing.h"
#include <algorithm>
#include "Platform/AudioKit/AudioKitMemory.h"

namespace AudioKit
{
    namespace
    {
        const char* const kRingSource = "BlockRing";
    }

    Result BlockRing::Allocate(int blockCount, size_t blockFloats)
    {
        Release();
        m_Storage = static_cast<float*>(KitAllocate(size_t(blockCount) * blockFloats * sizeof(float), MEMORY_DSP_BUFFER, kRingSource));
        if (m_Storage == nullptr)
            return ERR_MEMORY;
        m_BlockCount = blockCount;
        m_BlockFloats = blockFloats;
        m_Written.store(0);
        m_Read.store(0);
        m_ReadOffset = 0;
        m_Underruns.store(0);
        return OK;
    }

    void BlockRing::Release()
    {
        KitFree(m_Storage, MEMORY_DSP_BUFFER, kRingSource);
        m_Storage = nullptr;
    }

    bool BlockRing::IsFull() const
    {
        // With 4 blocks, 7 written and 3 read leave 4 waiting, so the ring is full. The acquire
        // makes sure the reader has finished copying a block before the writer reuses it.
        return m_Written.load(std::memory_order_relaxed) - m_Read.load(std::memory_order_acquire) >= uint32_t(m_BlockCount);
    }

    float* BlockRing::FreeBlock()
    {
        if (IsFull())
            return nullptr;
        return m_Storage + size_t(m_Written.load(std::memory_order_relaxed) % uint32_t(m_BlockCount)) * m_BlockFloats;
    }

    void BlockRing::Publish()
    {
        // Call it after the block is filled: the release makes the samples visible to the reader
        // before the new count is.
        m_Written.fetch_add(1, std::memory_order_release);
    }

    bool BlockRing::Read(float* out, size_t floats)
    {
        bool freed = false;
        while (floats > 0)
        {
            const uint32_t read = m_Read.load(std::memory_order_relaxed);
            if (read == m_Written.load(std::memory_order_acquire))
            {
                // A shortage counts once a call, however many floats are missing.
                std::fill_n(out, floats, 0.0f);
                m_Underruns.fetch_add(1, std::memory_order_relaxed);
                break;
            }
            const float* block = m_Storage + size_t(read % uint32_t(m_BlockCount)) * m_BlockFloats;
            // A read may cross blocks: with blocks of 2048 floats and 1536 already handed out, a
            // request for 1024 takes 512 here and 512 from the next block.
            const size_t part = std::min(floats, m_BlockFloats - m_ReadOffset);
            std::copy_n(block + m_ReadOffset, part, out);
            out += part;
            floats -= part;
            m_ReadOffset += part;
            if (m_ReadOffset == m_BlockFloats)
            {
                m_ReadOffset = 0;
                m_Read.fetch_add(1, std::memory_order_release);
                freed = true;
            }
        }
        return freed;
    }
}
