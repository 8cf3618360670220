#pragma once
// What System::createSound takes beside the name and the mode: a record of
// kCreateSoundExInfoSize bytes as the caller declares it in cbsize.
#include "Platform/AudioKit/SoundTypes.h"

namespace AudioKit
{
    constexpr int kCreateSoundExInfoSize = 216;

    struct CreateSoundExInfo
    {
        int cbsize; // kCreateSoundExInfoSize
        // Bytes of the file to read (0: to its end) and where they start.
        unsigned int length;
        unsigned int fileoffset;
        // Raw and user sounds: their layout.
        int numchannels;
        int defaultfrequency;
        SoundFormat format;
        // Frames a stream or user sound decodes at a time (0: 16384).
        unsigned int decodebuffersize;
        // The codec tried first.
        SoundType suggestedsoundtype;
        // User sounds: read fills blocks, setpos follows seeks (either may be
        // null).
        SoundPCMReadCallback pcmreadcallback;
        SoundPCMSetPosCallback pcmsetposcallback;
        // Containers: the sub-sounds to take (inclusionlistnum entries),
        // honoured by codecs that read it, and how many were asked for.
        int* inclusionlist;
        int inclusionlistnum;
        int numsubsounds;
        // The sound's user data from the start.
        void* userdata;
        // File callbacks for this sound alone, in place of the system's.
        FileOpenCallback useropen;
        FileCloseCallback userclose;
        FileReadCallback userread;
        FileSeekCallback userseek;
    };
}
