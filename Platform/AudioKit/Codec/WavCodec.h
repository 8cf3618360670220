#pragma once
// The kit's WAV codec: RIFF files (and RIFX, their big-endian form) of
// unsigned 8-bit, 16-bit or float PCM, or IMA ADPCM, which it decodes to
// 16-bit PCM. Sound type SOUND_TYPE_WAV.
#include "Platform/AudioKit/Codec/Codec.h"

namespace AudioKit
{
    const CodecDescription& WavCodecDescription();
}
