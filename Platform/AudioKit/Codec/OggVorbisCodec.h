#pragma once
// The kit's Ogg Vorbis file codec (sound type 14) over libvorbisfile,
// reading through the sound's data source. It hands out 16-bit PCM in the
// machine's byte order; chained streams play while every link keeps the
// first link's channel count and rate, and end at a link that changes them.
// The library allocates its decode state itself, outside the kit's memory
// callbacks.
#include "Platform/AudioKit/Codec/Codec.h"

namespace AudioKit
{
    const CodecDescription& OggVorbisCodecDescription();
}
