/*
 * Hands out ADPCM decoders from one allocation and lets each decode single frames on demand.
 * Ensure builds the decoders and links them into a free list; Take and Give move them off and back
 * onto it. A taken decoder answers Frame from two cached blocks and decodes only on a miss.
 */
#include "Platform/AudioKit/Codec/AdpcmDecoderPool.h"
#include <new>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Codec/PCMConvert.h"

namespace AudioKit
{
    namespace
    {
        const char* const kPoolSource = "AdpcmDecoderPool";
        constexpr int kDefaultDecoders = 32;
    }

    void AdpcmDecoder::Frame(const uint8_t* blocks, int channels, int64_t index, float* out)
    {
        const int64_t block = index / kImaAdpcmBlockSamples;
        int slot = m_Block[0] == block ? 0 : m_Block[1] == block ? 1 : -1;
        if (slot < 0)
        {
            // The slots are refilled in turn, so reads that hop across a block edge, such as
            // between frames 63 and 64, decode each block once.
            slot = m_Next;
            m_Next ^= 1;
            int16_t pcm[kImaAdpcmBlockSamples * 2];
            DecodeImaAdpcmBlock(blocks + size_t(block) * kImaAdpcmBlockBytes * size_t(channels), channels, kImaAdpcmBlockBytes, false, pcm);
            PCMToFloat(SOUND_FORMAT_PCM16, pcm, size_t(kImaAdpcmBlockSamples) * size_t(channels), m_Frames[slot]);
            m_Block[slot] = block;
        }
        const float* frame = m_Frames[slot] + size_t(index % kImaAdpcmBlockSamples) * size_t(channels);
        for (int c = 0; c < channels; ++c)
            out[c] = frame[c];
    }

    AdpcmDecoderPool::~AdpcmDecoderPool()
    {
        for (int i = 0; i < m_Count; ++i)
            m_Decoders[i].~AdpcmDecoder();
        KitFree(m_Decoders, MEMORY_STREAM_DECODE, kPoolSource);
    }

    bool AdpcmDecoderPool::Ensure(int count)
    {
        // A later call with another count changes nothing. After a refused allocation the pointer
        // is still null, so a later call tries again.
        if (m_Decoders != nullptr)
            return true;
        const int made = count > 0 ? count : kDefaultDecoders;
        m_Decoders = static_cast<AdpcmDecoder*>(KitAllocate(size_t(made) * sizeof(AdpcmDecoder), MEMORY_STREAM_DECODE, kPoolSource));
        if (m_Decoders == nullptr)
            return false;
        m_Count = made;
        for (int i = 0; i < made; ++i)
            m_Free.PushBack(new (&m_Decoders[i]) AdpcmDecoder());
        return true;
    }

    AdpcmDecoder* AdpcmDecoderPool::Take()
    {
        AdpcmDecoder* decoder = m_Free.First();
        if (decoder != nullptr)
        {
            m_Free.Remove(decoder);
            // Blocks are cached by number alone: left as they were, block 0 of the last sound
            // would pass for block 0 of the next.
            decoder->m_Block[0] = decoder->m_Block[1] = -1;
        }
        return decoder;
    }

    void AdpcmDecoderPool::Give(AdpcmDecoder* decoder)
    {
        if (decoder != nullptr)
            m_Free.PushBack(decoder);
    }
}
