#pragma once
// The kit's codecs for data without a header: raw PCM files (MODE_OPENRAW)
// and user sounds (MODE_OPENUSER), whose layout the create-info gives and
// whose read callback produces the data.
#include "Platform/AudioKit/Codec/Codec.h"

namespace AudioKit
{
    const CodecDescription& RawCodecDescription();
    const CodecDescription& UserCodecDescription();

    // What both keep: the layout's wave format and a user sound's callbacks.
    struct PCMLayoutState
    {
        CodecWaveFormat format;
        SoundPCMReadCallback read;
        SoundPCMSetPosCallback setPosition;
    };

    // The create-info's channels, frequency and PCM format, each checked,
    // as the state's plugin data, with as many frames as `bytes` holds.
    Result OpenPCMLayout(CodecState* state, const CreateSoundExInfo* info, unsigned int bytes, PCMLayoutState** layout);
    Result ClosePCMLayout(CodecState* state);
    Result GetPCMLayoutWaveFormat(CodecState* state, int index, CodecWaveFormat* format);
}
