#pragma once
// For tests and benchmarks: WAV files and create-infos made in memory.
#include <cstdint>
#include <cstring>
#include <vector>
#include "Platform/AudioKit/CreateSoundExInfo.h"

namespace AudioKit
{
    // A WAV file: the fmt chunk's tag, channels, rate, block alignment and
    // bits (plus, for IMA ADPCM, frames per block), then `data` as given.
    // RIFX for big-endian. truncateBy bytes are cut off the end.
    struct WavLayout
    {
        uint16_t tag = 1;
        uint16_t channels = 1;
        uint32_t rate = 48000;
        uint16_t blockAlign = 2;
        uint16_t bits = 16;
        uint16_t framesPerBlock = 0;
        bool bigEndian = false;
        size_t truncateBy = 0;
    };

    inline std::vector<unsigned char> MakeWav(const WavLayout& layout, const std::vector<unsigned char>& data)
    {
        std::vector<unsigned char> out;
        auto put = [&](uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i)
                out.push_back((unsigned char)(value >> (8 * (layout.bigEndian ? bytes - 1 - i : i))));
        };
        auto tag = [&](const char* text) {
            for (int i = 0; i < 4; ++i)
                out.push_back((unsigned char)text[i]);
        };
        const uint32_t fmtSize = layout.tag == 0x11 ? 20 : 16;
        tag(layout.bigEndian ? "RIFX" : "RIFF");
        put(uint32_t(4 + 8 + fmtSize + 8 + data.size()), 4);
        tag("WAVE");
        tag("fmt ");
        put(fmtSize, 4);
        put(layout.tag, 2);
        put(layout.channels, 2);
        put(layout.rate, 4);
        put(layout.rate * layout.blockAlign, 4);
        put(layout.blockAlign, 2);
        put(layout.bits, 2);
        if (layout.tag == 0x11)
        {
            put(2, 2);
            put(layout.framesPerBlock, 2);
        }
        tag("data");
        put(uint32_t(data.size()), 4);
        for (unsigned char byte : data)
            out.push_back(byte);
        out.resize(out.size() - layout.truncateBy);
        return out;
    }

    // 16-bit little-endian samples as bytes.
    inline std::vector<unsigned char> PCM16Bytes(const std::vector<int16_t>& samples)
    {
        std::vector<unsigned char> out(samples.size() * 2);
        std::memcpy(out.data(), samples.data(), out.size());
        return out;
    }

    // A create-info for a sound from memory (or, with a zero length, any).
    inline CreateSoundExInfo MemoryInfo(size_t length)
    {
        CreateSoundExInfo info{};
        info.cbsize = kCreateSoundExInfoSize;
        info.length = unsigned(length);
        return info;
    }
}
