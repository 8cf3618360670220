#pragma once
// The decoders of IMA ADPCM compressed samples: a channel playing one takes
// a decoder from the system's pool (as many as the advanced settings say,
// 32 for 0) and gives it back when it ends; a channel that finds none plays
// virtually until one frees. A decoder keeps the last two blocks it decoded,
// so the mixer reads frames at random (each block stands alone).
#include <cstdint>
#include "Platform/AudioKit/Codec/ImaAdpcm.h"
#include "Platform/AudioKit/KitList.h"

namespace AudioKit
{
    class AdpcmDecoder
    {
    public:
        // Frame `index` of a sound of `channels` channels (1 or 2) whose
        // blocks are `blocks`, copied into `out`.
        void Frame(const uint8_t* blocks, int channels, int64_t index, float* out);

    private:
        friend class AdpcmDecoderPool;
        float m_Frames[2][kImaAdpcmBlockSamples * 2];
        int64_t m_Block[2] = { -1, -1 };
        int m_Next = 0;
        KitLink<AdpcmDecoder> m_FreeLink;
    };

    class AdpcmDecoderPool
    {
    public:
        AdpcmDecoderPool() = default;
        ~AdpcmDecoderPool();
        AdpcmDecoderPool(const AdpcmDecoderPool&) = delete;
        AdpcmDecoderPool& operator=(const AdpcmDecoderPool&) = delete;

        // Main thread: makes the pool once (count 0 means 32); false when its
        // memory is refused.
        bool Ensure(int count);
        AdpcmDecoder* Take();
        void Give(AdpcmDecoder* decoder);

    private:
        AdpcmDecoder* m_Decoders = nullptr;
        int m_Count = 0;
        KitList<AdpcmDecoder, &AdpcmDecoder::m_FreeLink> m_Free;
    };
}
