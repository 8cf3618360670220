#pragma once
// How a sound opens: its data source, the codec that takes it, its
// sub-sounds with their wave formats, and, for a sample, all its frames
// decoded to floats, after which the codec and the source close.
#include "Platform/AudioKit/Codec/Codec.h"
#include "Platform/AudioKit/Codec/DataSource.h"

namespace AudioKit
{
    class Sound;
    class System;

    // What an open needs, copied from the caller's arguments so that it can
    // run later on another thread.
    struct OpenRequest
    {
        char* name; // a path (kit memory), null for memory and user sounds
        const void* memory;
        unsigned int memoryLength;
        Mode mode;
        CreateSoundExInfo info;
        bool haveInfo;
        FileCallbacks files;
    };

    struct SoundOpen
    {
        // Checks the arguments, makes the sound and its request; ERR_* for
        // what was wrong with them.
        static Result Create(System& system, const char* nameOrData, Mode mode, const CreateSoundExInfo* info, Sound** sound, OpenRequest** request);
        // Opens and (for a sample) decodes; the open state tells the outcome.
        static Result Load(Sound& sound, OpenRequest& request);
        static void FreeRequest(OpenRequest* request);
    };
}
