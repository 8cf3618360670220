#pragma once
// What sounds are made with: the mode bits, the sound types the codecs
// answer to, the open states and the settings of the decoder pools.
#include "Platform/AudioKit/AudioKitTypes.h"

namespace AudioKit
{
    // Bits of a sound's (and a channel's) mode.
    typedef unsigned int Mode;
    constexpr Mode MODE_DEFAULT = 0x0;
    constexpr Mode MODE_LOOP_OFF = 0x1;
    constexpr Mode MODE_LOOP_NORMAL = 0x2;
    constexpr Mode MODE_2D = 0x8;
    constexpr Mode MODE_3D = 0x10;
    // The kit mixes everything in software: hardware is taken as software.
    constexpr Mode MODE_HARDWARE = 0x20;
    constexpr Mode MODE_SOFTWARE = 0x40;
    constexpr Mode MODE_CREATESTREAM = 0x80;
    constexpr Mode MODE_CREATESAMPLE = 0x100;
    constexpr Mode MODE_CREATECOMPRESSEDSAMPLE = 0x200;
    constexpr Mode MODE_OPENUSER = 0x400;
    constexpr Mode MODE_OPENMEMORY = 0x800;
    constexpr Mode MODE_OPENRAW = 0x1000;
    constexpr Mode MODE_ACCURATETIME = 0x4000;
    constexpr Mode MODE_MPEGSEARCH = 0x8000;
    constexpr Mode MODE_NONBLOCKING = 0x10000;
    constexpr Mode MODE_IGNORETAGS = 0x2000000;
    constexpr Mode MODE_LOWMEM = 0x8000000;
    constexpr Mode MODE_OPENMEMORY_POINT = 0x10000000;

    // The numbers a codec description and a create-info's suggested type use.
    enum SoundType : int
    {
        SOUND_TYPE_UNKNOWN = 0,
        SOUND_TYPE_FSB = 8,
        SOUND_TYPE_IT = 10,
        SOUND_TYPE_MOD = 12,
        SOUND_TYPE_MPEG = 13,
        SOUND_TYPE_OGGVORBIS = 14,
        SOUND_TYPE_RAW = 16,
        SOUND_TYPE_S3M = 17,
        SOUND_TYPE_USER = 19,
        SOUND_TYPE_WAV = 20,
        SOUND_TYPE_XM = 21,
        // The Vorbis decoder that bank readers use for their samples.
        SOUND_TYPE_VORBIS = 28,
    };

    // Formats beyond plain PCM that codecs hand out.
    constexpr SoundFormat SOUND_FORMAT_IMAADPCM = SoundFormat(7);
    constexpr SoundFormat SOUND_FORMAT_MPEG = SoundFormat(11);
    constexpr SoundFormat SOUND_FORMAT_VORBIS = SoundFormat(15);

    enum OpenState : int
    {
        OPENSTATE_READY = 0,
        OPENSTATE_LOADING = 1,
        OPENSTATE_ERROR = 2,
        OPENSTATE_CONNECTING = 3,
        OPENSTATE_BUFFERING = 4,
        OPENSTATE_SEEKING = 5,
    };

    // Decoder-pool sizes of the compressed-sample codecs; 0 means 32.
    struct AdvancedSettings
    {
        int cbsize;
        int maxMPEGcodecs;
        int maxADPCMcodecs;
        int maxVorbiscodecs;
    };

    class Sound;
    // A user sound's callbacks: fill `data` with `sizeBytes` bytes of the
    // sound's format (it starts as silence), and seek.
    typedef Result (*SoundPCMReadCallback)(Sound* sound, void* data, unsigned int sizeBytes);
    typedef Result (*SoundPCMSetPosCallback)(Sound* sound, int subsound, unsigned int position, TimeUnit unit);
}
