#pragma once
// The codecs a system opens files and memory with, in the order it tries
// them: the create-info's suggested sound type first, then every codec by
// priority (lower first; the built-in raw and WAV codecs at 200 and 300),
// ties in registration order. ERR_FORMAT from a codec moves to the next;
// when every one refuses the open answers ERR_FORMAT.
#include "Platform/AudioKit/Codec/Codec.h"

namespace AudioKit
{
    class CodecRegistry
    {
    public:
        static constexpr int kMaxCodecs = 32;

        CodecRegistry();
        // ERR_INVALID_PARAM for a description without open or read, or
        // without a name; ERR_MEMORY when the registry is full.
        Result Register(const CodecDescription* description, unsigned int priority, unsigned int* handle);
        // On OK `opened` is the codec that took the data; its state is set up
        // and the caller closes it. On a failure nothing stays open.
        Result Open(CodecState& state, Mode mode, CreateSoundExInfo* info, const CodecDescription** opened) const;
        // A user sound has no data to try codecs on: the user codec opens it.
        static Result OpenUser(CodecState& state, Mode mode, CreateSoundExInfo* info, const CodecDescription** opened);

    private:
        struct Entry
        {
            const CodecDescription* description;
            unsigned int priority;
        };
        static Result TryOne(const CodecDescription& codec, CodecState& state, Mode mode, CreateSoundExInfo* info);

        Entry m_Entries[kMaxCodecs];
        int m_Count = 0;
    };
}
