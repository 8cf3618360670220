/*
 * Keeps the codecs sorted by priority and finds one that accepts the data being opened. Open picks
 * the order and TryOne makes each attempt, resetting the shared CodecState so that one codec's
 * leftovers do not reach the next. The table stores pointers, so a description must outlive the
 * registry.
 */
#include "Platform/AudioKit/Codec/CodecRegistry.h"
#include "Platform/AudioKit/Codec/MpegCodec.h"
#include "Platform/AudioKit/Codec/OggVorbisCodec.h"
#include "Platform/AudioKit/Codec/RawCodec.h"
#include "Platform/AudioKit/Codec/WavCodec.h"

namespace AudioKit
{
    CodecRegistry::CodecRegistry()
    {
        Register(&RawCodecDescription(), 200, nullptr);
        Register(&WavCodecDescription(), 300, nullptr);
        Register(&OggVorbisCodecDescription(), 400, nullptr);
        Register(&MpegCodecDescription(), 500, nullptr);
    }

    Result CodecRegistry::Register(const CodecDescription* description, unsigned int priority, unsigned int* handle)
    {
        if (description == nullptr || description->name == nullptr || description->open == nullptr || description->read == nullptr)
            return ERR_INVALID_PARAM;
        if (m_Count == kMaxCodecs)
            return ERR_MEMORY;
        int at = m_Count;
        // Stopping at an equal priority keeps ties in registration order. Adding 300 to 200, 300,
        // 400 moves only the 400.
        while (at > 0 && m_Entries[at - 1].priority > priority)
        {
            m_Entries[at] = m_Entries[at - 1];
            --at;
        }
        m_Entries[at] = Entry{ description, priority };
        ++m_Count;
        // The handle is the count after the insert, not a position, since entries move when a
        // lower priority arrives.
        if (handle != nullptr)
            *handle = unsigned(m_Count);
        return OK;
    }

    Result CodecRegistry::OpenUser(CodecState& state, Mode mode, CreateSoundExInfo* info, const CodecDescription** opened)
    {
        *opened = &UserCodecDescription();
        return TryOne(**opened, state, mode, info);
    }

    Result CodecRegistry::TryOne(const CodecDescription& codec, CodecState& state, Mode mode, CreateSoundExInfo* info)
    {
        state.numSubSounds = 0;
        state.pluginData = nullptr;
        // The codec asked before may have read some of the data, so each attempt starts from byte
        // 0.
        if (state.fileSeek != nullptr)
            state.fileSeek(&state, 0, CODEC_SEEK_SET);
        const Result result = codec.open(&state, mode, info);
        // A refused open keeps nothing: close frees what it made.
        if (result != OK && codec.close != nullptr)
            codec.close(&state);
        return result;
    }

    Result CodecRegistry::Open(CodecState& state, Mode mode, CreateSoundExInfo* info, const CodecDescription** opened) const
    {
        const SoundType suggested = info != nullptr ? info->suggestedsoundtype : SOUND_TYPE_UNKNOWN;
        const Entry* first = nullptr;
        if (suggested != SOUND_TYPE_UNKNOWN)
            for (int i = 0; i < m_Count && first == nullptr; ++i)
                if (m_Entries[i].description->soundType == suggested)
                    first = &m_Entries[i];
        // Pass -1 is the suggested codec, if one matched; its own place in the table is then
        // skipped so that it is not asked twice.
        for (int i = -1; i < m_Count; ++i)
        {
            const Entry* entry = i < 0 ? first : &m_Entries[i];
            if (entry == nullptr || (i >= 0 && entry == first))
                continue;
            const Result result = TryOne(*entry->description, state, mode, info);
            if (result == OK)
                *opened = entry->description;
            // Success and hard errors both end the search here; only ERR_FORMAT goes on.
            if (result != ERR_FORMAT)
                return result;
        }
        return ERR_FORMAT;
    }
}
