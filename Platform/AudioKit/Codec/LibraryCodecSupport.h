#pragma once
// What the codecs over outside decoding libraries (Ogg Vorbis, MPEG) share:
// the libraries' seek requests mapped onto the data source, and the 16-bit
// PCM they hand out described and positioned.
#include <cstdint>
#include "Platform/AudioKit/Codec/Codec.h"

namespace AudioKit
{
    // Seeks the source as stdio's seek would (SEEK_SET, SEEK_CUR, SEEK_END);
    // the new position, or -1 for a target outside the data or a refused
    // seek.
    int64_t SeekCodecSource(CodecState* state, int64_t offset, int whence);
    // A sound of 16-bit PCM frames.
    void FillPCM16WaveFormat(CodecWaveFormat* format, int channels, int rate, unsigned int lengthPCM);
    // The frame a position in PCM frames or PCM bytes of a sound without
    // sub-sounds names: ERR_INVALID_PARAM for another unit,
    // ERR_INVALID_POSITION for a sub-sound or past the length.
    Result PCM16FrameOf(int subsound, unsigned int position, TimeUnit unit, int channels, unsigned int lengthPCM, unsigned int* frame);
}
