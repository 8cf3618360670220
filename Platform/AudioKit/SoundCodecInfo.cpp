// What a sound keeps of its codec's word on the data once the codec has
// closed: whether a compressed sample may be read in place, the memory the
// codec held, the container's hash and each sub-sound's codec data.
#include <algorithm>
#include <cstring>
#include "Platform/AudioKit/Codec/ImaAdpcm.h"
#include "Platform/AudioKit/Sound.h"

namespace AudioKit
{
    namespace
    {
        const char* const kCodecInfoSource = "Sound";
    }

    Result Sound::TakeCodecInfo(CodecState& state, const CodecDescription& codec)
    {
        // A compressed sample the caller wants read from its own memory:
        // the codec must be able to decode it from there, else the open
        // fails rather than copying behind the caller's back.
        if ((m_Mode & MODE_OPENMEMORY_POINT) != 0 && (m_Mode & MODE_CREATECOMPRESSEDSAMPLE) != 0 && codec.canPoint != nullptr)
        {
            const Result point = codec.canPoint(&state);
            if (point != OK)
                return point;
        }
        // The codec reports through the state's memory tracker.
        if (codec.getMemoryUsed != nullptr)
        {
            const Result memory = codec.getMemoryUsed(&state);
            if (memory != OK)
                return memory;
        }
        m_CodecMemory = state.memoryUsed;
        if (codec.getHash != nullptr)
            m_HashResult = codec.getHash(&state, &m_Hash);
        if (m_NumSubSounds == 0)
            return TakeCodecData(state, codec, 0);
        for (int i = 0; i < m_NumSubSounds; ++i)
        {
            const Result result = m_SubSounds[i]->TakeCodecData(state, codec, i);
            if (result != OK)
                return result;
        }
        return OK;
    }

    Result Sound::TakeCodecData(CodecState& state, const CodecDescription& codec, int subsound)
    {
        if (codec.getCodecData == nullptr)
            return OK;
        const void* data = nullptr;
        unsigned int size = 0;
        m_CodecDataResult = codec.getCodecData(&state, subsound, &data, &size);
        if (m_CodecDataResult != OK)
            return OK;
        if (data == nullptr && size != 0)
        {
            m_CodecDataResult = ERR_INTERNAL;
            return OK;
        }
        m_CodecData = static_cast<unsigned char*>(KitAllocate(size == 0 ? 1 : size, MEMORY_NORMAL, kCodecInfoSource));
        if (m_CodecData == nullptr)
            return ERR_MEMORY;
        if (size != 0)
            std::memcpy(m_CodecData, data, size);
        m_CodecDataSize = size;
        return OK;
    }

    unsigned int Sound::HeldBytes() const
    {
        size_t bytes = 0;
        const size_t channels = size_t(m_Format.channels > 0 ? m_Format.channels : 0);
        if (m_Data != nullptr)
            bytes += size_t(m_Format.lengthPCM) * channels * sizeof(float);
        if (m_Encoded != nullptr)
            bytes += (size_t(m_Format.lengthPCM) + kImaAdpcmBlockSamples - 1) / kImaAdpcmBlockSamples * kImaAdpcmBlockBytes * channels;
        bytes += m_CodecDataSize;
        for (int i = 0; i < m_NumSubSounds; ++i)
            bytes += m_SubSounds[i]->HeldBytes();
        return unsigned(std::min<size_t>(bytes, 0xFFFFFFFFu));
    }

    Result Sound::getMemoryUsed(unsigned int* bytes) const
    {
        if (bytes == nullptr)
            return ERR_INVALID_PARAM;
        if (!IsReady())
            return ERR_NOTREADY;
        const uint64_t total = uint64_t(HeldBytes()) + m_CodecMemory;
        *bytes = unsigned(total > 0xFFFFFFFFu ? 0xFFFFFFFFu : total);
        return OK;
    }

    Result Sound::getHash(uint64_t* hash) const
    {
        if (hash == nullptr)
            return ERR_INVALID_PARAM;
        if (!IsReady())
            return ERR_NOTREADY;
        const Sound& container = m_Parent != nullptr ? *m_Parent : *this;
        if (container.m_HashResult != OK)
            return container.m_HashResult;
        *hash = container.m_Hash;
        return OK;
    }

    Result Sound::getCodecData(const void** data, unsigned int* size) const
    {
        if (data == nullptr || size == nullptr)
            return ERR_INVALID_PARAM;
        if (!IsReady())
            return ERR_NOTREADY;
        if (m_CodecDataResult != OK)
            return m_CodecDataResult;
        *data = m_CodecData;
        *size = m_CodecDataSize;
        return OK;
    }
}
