#pragma once
// The IMA ADPCM block decoder. A block starts with one header per channel
// (16-bit predictor, step index, a reserved byte); the nibbles follow, low
// nibble first. Mono: 36-byte blocks of 64 samples. Stereo: 72-byte blocks
// whose data alternates four bytes (eight samples) of each channel, 64
// samples per channel. Bank readers decode their ADPCM samples with it.
#include <cstddef>
#include <cstdint>

namespace AudioKit
{
    constexpr unsigned int kImaAdpcmBlockBytes = 36;
    constexpr unsigned int kImaAdpcmBlockSamples = 64;

    // One 36-byte block to 64 samples.
    void DecodeImaAdpcmMono(const uint8_t* block, int16_t* out);
    // One 72-byte block to 64 interleaved frames.
    void DecodeImaAdpcmStereo(const uint8_t* block, int16_t* out);
    // A block of `channels` channels of `bytesPerChannel` bytes each (4 of
    // header, a multiple of 4 of data) in the stereo layout's interleave, to
    // (bytesPerChannel - 4) * 2 frames, plus the header's sample first when
    // headerSample is set (the standard file layout). Returns the frames.
    unsigned int DecodeImaAdpcmBlock(const uint8_t* block, int channels, unsigned int bytesPerChannel, bool headerSample, int16_t* out);
    // For the writers of banks: 64 interleaved frames of `channels` channels
    // to one block of 36 bytes a channel in the stereo layout's interleave,
    // each channel from its predictor and step index, which move on.
    void EncodeImaAdpcmBlock(const int16_t* frames, int channels, int32_t* predictors, int32_t* indices, uint8_t* block);
}
