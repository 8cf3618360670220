/*
 * Converts signed 8-bit, 16-bit and float PCM to the mixer's floats, and reworks raw bytes in
 * place where sign or byte order differs.
 */
#include "Platform/AudioKit/Codec/PCMConvert.h"
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace AudioKit
{
    unsigned int PCMBytesPerSample(SoundFormat format)
    {
        switch (format)
        {
            case SOUND_FORMAT_PCM8: return 1;
            case SOUND_FORMAT_PCM16: return 2;
            case SOUND_FORMAT_PCMFLOAT: return 4;
            default: return 0;
        }
    }

    void PCMToFloat(SoundFormat format, const void* in, size_t samples, float* out)
    {
        const unsigned char* bytes = static_cast<const unsigned char*>(in);
        switch (format)
        {
            case SOUND_FORMAT_PCM8:
                // -128 becomes -1.0 and 127 becomes 0.9921875, so full positive scale is never
                // quite reached.
                for (size_t i = 0; i < samples; ++i)
                    out[i] = float(int8_t(bytes[i])) * (1.0f / 128.0f);
                break;
            case SOUND_FORMAT_PCM16:
                for (size_t i = 0; i < samples; ++i)
                {
                    int16_t value;
                    // Copied out because the input need not be aligned for int16_t.
                    std::memcpy(&value, bytes + 2 * i, 2);
                    out[i] = float(value) * (1.0f / 32768.0f);
                }
                break;
            // Floats pass unchanged and are not clamped.
            case SOUND_FORMAT_PCMFLOAT: std::memcpy(out, bytes, samples * sizeof(float)); break;
            // An unknown format gives silence, so out is still filled.
            default: std::fill_n(out, samples, 0.0f); break;
        }
    }

    void UnsignedToSigned8(void* data, size_t bytes)
    {
        unsigned char* p = static_cast<unsigned char*>(data);
        // Wraps modulo 256: 128 becomes 0, 255 becomes 127, and 0 becomes 0x80, which reads as
        // -128.
        for (size_t i = 0; i < bytes; ++i)
            p[i] = (unsigned char)(p[i] - 128);
    }

    void SwapBytes(void* data, size_t bytes, unsigned int width)
    {
        // Width 1 has nothing to swap, and width 0 would keep the loop from advancing.
        if (width < 2)
            return;
        unsigned char* p = static_cast<unsigned char*>(data);
        // An incomplete last word stays as it is: of 5 bytes at width 2, the fifth is untouched.
        for (size_t i = 0; i + width <= bytes; i += width)
            std::reverse(p + i, p + i + width);
    }
}
