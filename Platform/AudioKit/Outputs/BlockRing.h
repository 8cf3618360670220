#pragma once
// The blocks between the mixer thread and a device: a ring of the DSP
// buffer count of blocks, one writer (the mixer thread) and one reader (the
// device's callback), without locks. Storage is made once, before start.
#include <atomic>
#include <cstdint>
#include "Platform/AudioKit/AudioKitResult.h"

namespace AudioKit
{
    class BlockRing
    {
    public:
        BlockRing() = default;
        ~BlockRing() { Release(); }
        BlockRing(const BlockRing&) = delete;
        BlockRing& operator=(const BlockRing&) = delete;

        Result Allocate(int blockCount, size_t blockFloats);
        void Release();

        // Writer: the free block to render into, or null when the ring is full;
        // Publish hands it to the reader.
        float* FreeBlock();
        void Publish();
        // Reader: fills `floats` floats; what the ring lacks is silence and
        // counts as an underrun. Returns whether a block was freed.
        bool Read(float* out, size_t floats);
        bool IsFull() const;
        unsigned int GetUnderrunCount() const { return m_Underruns.load(std::memory_order_relaxed); }

    private:
        float* m_Storage = nullptr;
        int m_BlockCount = 0;
        size_t m_BlockFloats = 0;
        std::atomic<uint32_t> m_Written{ 0 };
        std::atomic<uint32_t> m_Read{ 0 };
        // Reader only: floats of the current block already handed out.
        size_t m_ReadOffset = 0;
        std::atomic<unsigned int> m_Underruns{ 0 };
    };
}
