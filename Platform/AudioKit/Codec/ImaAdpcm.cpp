/*
 * Decodes and encodes IMA ADPCM blocks, four bits a sample, with one step rule shared by both
 * directions. A block starts with a 4-byte header per channel holding a predictor and a step
 * index; after that the channels' data alternate in groups of four bytes. The encoder runs the
 * decoder's step on the nibble it has just chosen, so its predictor follows what a decoder will
 * compute and rounding errors don't pile up.
 */
#include "Platform/AudioKit/Codec/ImaAdpcm.h"
#include <algorithm>
#include <cstdlib>

namespace AudioKit
{
    namespace
    {
        const int kStepTable[89] = { 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88, 97, 107, 118,
            130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552,
            1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635,
            13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767 };
        const int kIndexTable[16] = { -1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8 };

        struct ChannelDecoder
        {
            int predictor;
            // Must be 0 to 88 on entry to Step, which reads the table before it clamps.
            int index;

            int16_t Step(int nibble)
            {
                const int step = kStepTable[index];
                // Bits 0 to 2 add a quarter, a half and the whole of the step to a fixed eighth;
                // bit 3 is the sign. At index 8 the step is 16, so nibble 5 moves the predictor by
                // 2 + 4 + 16 = 22 and the index by 4, to step 23.
                int diff = step >> 3;
                if (nibble & 1)
                    diff += step >> 2;
                if (nibble & 2)
                    diff += step >> 1;
                if (nibble & 4)
                    diff += step;
                predictor = (nibble & 8) ? predictor - diff : predictor + diff;
                predictor = std::clamp(predictor, -32768, 32767);
                index = std::clamp(index + kIndexTable[nibble], 0, 88);
                return int16_t(predictor);
            }
        };
    }

    unsigned int DecodeImaAdpcmBlock(const uint8_t* block, int channels, unsigned int bytesPerChannel, bool headerSample, int16_t* out)
    {
        // bytesPerChannel includes the header and must be at least 4, as the subtraction is
        // unsigned. The data is taken in groups of four bytes.
        const unsigned int dataBytes = bytesPerChannel - 4;
        const unsigned int lead = headerSample ? 1 : 0;
        for (int c = 0; c < channels; ++c)
        {
            const uint8_t* header = block + 4 * c;
            // The cast restores the sign: bytes 0xFF 0xFF give -1. The index byte can be as high
            // as 255, so it is capped to stay inside the step table.
            ChannelDecoder decoder{ int16_t(header[0] | (header[1] << 8)), std::min<int>(header[2], 88) };
            if (headerSample)
                out[c] = int16_t(decoder.predictor);
            // Channel c's data: every channels-th group of four bytes.
            const uint8_t* data = block + 4 * channels + 4 * c;
            for (unsigned int group = 0; group < dataBytes / 4; ++group)
                for (unsigned int b = 0; b < 4; ++b)
                {
                    // In a stereo block, group 1 of channel 1 begins at byte 8 + 4 + 8 = 20.
                    const uint8_t byte = data[size_t(group) * 4 * channels + b];
                    // Four bytes make eight frames, so byte 2 of group 1 holds frames 12 and 13,
                    // or 13 and 14 after a header sample.
                    const size_t frame = lead + size_t(group) * 8 + b * 2;
                    out[frame * channels + c] = decoder.Step(byte & 0x0F);
                    out[(frame + 1) * channels + c] = decoder.Step(byte >> 4);
                }
        }
        // Frames per channel: 36 bytes give 32 * 2 = 64, or 65 with the header sample.
        return lead + dataBytes * 2;
    }

    void EncodeImaAdpcmBlock(const int16_t* frames, int channels, int32_t* predictors, int32_t* indices, uint8_t* block)
    {
        const unsigned int dataBytes = kImaAdpcmBlockBytes - 4;
        for (int c = 0; c < channels; ++c)
        {
            uint8_t* header = block + 4 * c;
            // Stores the state from before the block's first sample, so the block can be decoded
            // without the ones preceding it.
            header[0] = uint8_t(predictors[c] & 0xFF);
            header[1] = uint8_t((predictors[c] >> 8) & 0xFF);
            header[2] = uint8_t(indices[c]);
            header[3] = 0;
            ChannelDecoder decoder{ predictors[c], indices[c] };
            uint8_t* data = block + 4 * channels + 4 * c;
            for (unsigned int group = 0; group < dataBytes / 4; ++group)
                for (unsigned int b = 0; b < 4; ++b)
                {
                    uint8_t byte = 0;
                    for (int half = 0; half < 2; ++half)
                    {
                        const size_t frame = size_t(group) * 8 + b * 2 + size_t(half);
                        // The nibble whose step lands nearest the sample,
                        // found by the decoder's own rule.
                        const int step = kStepTable[decoder.index];
                        int difference = int(frames[frame * size_t(channels) + size_t(c)]) - decoder.predictor;
                        int nibble = difference < 0 ? 8 : 0;
                        difference = std::abs(difference);
                        // At step 16 a difference of 22 sets bit 2 and leaves 6, which is below 8
                        // but not below 4, so bit 0 is set too. Nibble 5 then moves the predictor
                        // by exactly 22.
                        if (difference >= step)
                        {
                            nibble |= 4;
                            difference -= step;
                        }
                        if (difference >= step >> 1)
                        {
                            nibble |= 2;
                            difference -= step >> 1;
                        }
                        if (difference >= step >> 2)
                            nibble |= 1;
                        decoder.Step(nibble);
                        // The earlier sample goes into the low nibble, the order in which the
                        // decoder reads them.
                        byte |= uint8_t(nibble << (4 * half));
                    }
                    data[size_t(group) * 4 * channels + b] = byte;
                }
            // Carries the state into the next block, so the caller passes the same arrays again
            // and starts them with indices from 0 to 88.
            predictors[c] = decoder.predictor;
            indices[c] = decoder.index;
        }
    }

    void DecodeImaAdpcmMono(const uint8_t* block, int16_t* out)
    {
        DecodeImaAdpcmBlock(block, 1, kImaAdpcmBlockBytes, false, out);
    }

    void DecodeImaAdpcmStereo(const uint8_t* block, int16_t* out)
    {
        // Reads 72 bytes and writes 128 interleaved samples, so out needs room for that many.
        DecodeImaAdpcmBlock(block, 2, kImaAdpcmBlockBytes, false, out);
    }
}
