#pragma once
// Codec output to the mixer's floats: signed 8-bit, 16-bit and float PCM in
// the machine's byte order, and what file codecs do before handing it out
// (unsigned 8-bit made signed, the other byte order turned round).
#include <cstddef>
#include "Platform/AudioKit/SoundTypes.h"

namespace AudioKit
{
    // Bytes of one sample of a PCM format; 0 for any other.
    unsigned int PCMBytesPerSample(SoundFormat format);
    // `samples` samples of a PCM format to floats in -1..1.
    void PCMToFloat(SoundFormat format, const void* in, size_t samples, float* out);
    // In place: every byte less 128.
    void UnsignedToSigned8(void* data, size_t bytes);
    // In place: every `width`-byte word reversed (width 2 or 4).
    void SwapBytes(void* data, size_t bytes, unsigned int width);
}
