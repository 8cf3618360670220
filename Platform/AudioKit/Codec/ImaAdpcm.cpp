#include "Platform/AudioKit/Codec/ImaAdpcm.h"
#include <algorithm>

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
            int index;

            int16_t Step(int nibble)
            {
                const int step = kStepTable[index];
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
        const unsigned int dataBytes = bytesPerChannel - 4;
        const unsigned int lead = headerSample ? 1 : 0;
        for (int c = 0; c < channels; ++c)
        {
            const uint8_t* header = block + 4 * c;
            ChannelDecoder decoder{ int16_t(header[0] | (header[1] << 8)), std::min<int>(header[2], 88) };
            if (headerSample)
                out[c] = int16_t(decoder.predictor);
            // Channel c's data: every channels-th group of four bytes.
            const uint8_t* data = block + 4 * channels + 4 * c;
            for (unsigned int group = 0; group < dataBytes / 4; ++group)
                for (unsigned int b = 0; b < 4; ++b)
                {
                    const uint8_t byte = data[size_t(group) * 4 * channels + b];
                    const size_t frame = lead + size_t(group) * 8 + b * 2;
                    out[frame * channels + c] = decoder.Step(byte & 0x0F);
                    out[(frame + 1) * channels + c] = decoder.Step(byte >> 4);
                }
        }
        return lead + dataBytes * 2;
    }

    void DecodeImaAdpcmMono(const uint8_t* block, int16_t* out)
    {
        DecodeImaAdpcmBlock(block, 1, kImaAdpcmBlockBytes, false, out);
    }

    void DecodeImaAdpcmStereo(const uint8_t* block, int16_t* out)
    {
        DecodeImaAdpcmBlock(block, 2, kImaAdpcmBlockBytes, false, out);
    }
}
