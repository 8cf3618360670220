// Writes the source of the Vorbis setup table (Runtime/Audio/Banks/
// FsbVorbisSetupTable.h) into the build tree: the setup packet of every
// configuration below as this machine's Vorbis encoder makes it, each under
// the CRC-32 of its bytes. A configuration whose identification header does
// not give block sizes 256 and 2048, or two packets with one id, fail the
// build. Equal packets are stored once; a packet as long as an earlier one
// that differs from it in one run of at most 33 bytes is stored as a patch.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include <vorbis/vorbisenc.h>
#include "Runtime/Core/Utilities/CRC32.h"

namespace
{
    constexpr size_t kMaxPatchLength = 33;
    // Short and long blocks of 256 and 2048 samples: 2^8 and 2^11.
    constexpr uint8_t kBlockSizeByte = 0xB8;

    struct SetupConfiguration
    {
        int channels;
        int rate;
        float quality;
    };

    // 22050 Hz is left out: the encoder gives it other block sizes.
    const SetupConfiguration kConfigurations[] = {
        { 1, 32000, 0.0f }, { 1, 32000, 0.4f }, { 1, 32000, 0.8f },
        { 1, 44100, 0.0f }, { 1, 44100, 0.4f }, { 1, 44100, 0.8f },
        { 1, 48000, 0.0f }, { 1, 48000, 0.4f }, { 1, 48000, 0.8f },
        { 2, 32000, 0.0f }, { 2, 32000, 0.4f }, { 2, 32000, 0.8f },
        { 2, 44100, 0.0f }, { 2, 44100, 0.4f }, { 2, 44100, 0.8f },
        { 2, 48000, 0.0f }, { 2, 48000, 0.4f }, { 2, 48000, 0.8f },
    };

    struct Entry
    {
        std::vector<uint8_t> packet;
        uint32_t id;
        // -1 for a full entry; else the full entry patched.
        int base;
        size_t patchOffset;
        size_t patchLength;
    };

    bool EncodeSetup(const SetupConfiguration& configuration, std::vector<uint8_t>& setup)
    {
        vorbis_info info;
        vorbis_info_init(&info);
        bool made = false;
        if (vorbis_encode_init_vbr(&info, configuration.channels, configuration.rate, configuration.quality) == 0)
        {
            vorbis_comment comment;
            vorbis_comment_init(&comment);
            vorbis_dsp_state dsp;
            vorbis_analysis_init(&dsp, &info);
            ogg_packet identification, comments, packet;
            vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &packet);
            made = identification.bytes >= 30 && identification.packet[28] == kBlockSizeByte;
            if (made)
                setup.assign(packet.packet, packet.packet + packet.bytes);
            vorbis_dsp_clear(&dsp);
            vorbis_comment_clear(&comment);
        }
        vorbis_info_clear(&info);
        return made;
    }

    // Adds the packet as a full or a patch entry; false on an id collision.
    bool AddEntry(std::vector<Entry>& entries, std::vector<uint8_t> packet)
    {
        const uint32_t id = CRCDone(CRCFeed(CRCBegin(), packet.data(), packet.size()));
        for (const Entry& entry : entries)
            if (entry.id == id)
                return entry.base < 0 ? entry.packet == packet : false;
        Entry made{ std::move(packet), id, -1, 0, 0 };
        for (size_t i = 0; i < entries.size() && made.base < 0; ++i)
        {
            const Entry& full = entries[i];
            if (full.base >= 0 || full.packet.size() != made.packet.size())
                continue;
            size_t first = 0;
            while (first < made.packet.size() && full.packet[first] == made.packet[first])
                ++first;
            size_t last = made.packet.size();
            while (last > first && full.packet[last - 1] == made.packet[last - 1])
                --last;
            if (first < last && last - first <= kMaxPatchLength)
            {
                made.base = int(i);
                made.patchOffset = first;
                made.patchLength = last - first;
            }
        }
        entries.push_back(std::move(made));
        return true;
    }

    void WriteBytes(FILE* out, const char* name, const uint8_t* bytes, size_t count)
    {
        std::fprintf(out, "const uint8_t %s[] = {", name);
        for (size_t i = 0; i < count; ++i)
            std::fprintf(out, "%s0x%02X,", i % 16 == 0 ? "\n    " : " ", bytes[i]);
        std::fprintf(out, "\n};\n");
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    std::vector<Entry> entries;
    for (const SetupConfiguration& configuration : kConfigurations)
    {
        std::vector<uint8_t> setup;
        if (!EncodeSetup(configuration, setup))
        {
            std::fprintf(stderr, "%s: %d channels at %d Hz, quality %.1f: no setup with blocks of 256 and 2048\n", argv[0], configuration.channels,
                configuration.rate, double(configuration.quality));
            return 1;
        }
        if (!AddEntry(entries, std::move(setup)))
        {
            std::fprintf(stderr, "%s: two setups share one id\n", argv[0]);
            return 1;
        }
    }
    const std::string path = argv[1];
    const std::string temporary = path + ".part";
    FILE* out = std::fopen(temporary.c_str(), "w");
    if (out == nullptr)
    {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], temporary.c_str());
        return 1;
    }
    std::fprintf(out, "// Written by tools/AudioBanks/SetupTableGenerator.cpp; do not edit.\n");
    std::fprintf(out, "#include \"Runtime/Audio/Banks/FsbVorbisSetupTable.h\"\n\nnamespace\n{\n");
    size_t longest = 0;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const Entry& entry = entries[i];
        const std::string name = "kSetupBytes" + std::to_string(i);
        if (entry.base < 0)
            WriteBytes(out, name.c_str(), entry.packet.data(), entry.packet.size());
        else
            WriteBytes(out, name.c_str(), entry.packet.data() + entry.patchOffset, entry.patchLength);
        longest = std::max(longest, entry.packet.size());
    }
    std::fprintf(out, "}\n\nconst FsbVorbisSetupTableEntry kFsbVorbisSetupTableEntries[] = {\n");
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const Entry& entry = entries[i];
        const std::string base = entry.base < 0 ? "nullptr" : "kSetupBytes" + std::to_string(entry.base);
        std::fprintf(out, "    { kSetupBytes%zu, %zuu, 0x%08Xu, %s, %zuu, %zuu },\n", i, entry.packet.size(), entry.id, base.c_str(), entry.patchOffset, entry.patchLength);
    }
    std::fprintf(out, "};\nconst size_t kFsbVorbisSetupTableCount = %zu;\nconst uint32_t kFsbVorbisSetupTableLongest = %zuu;\n", entries.size(), longest);
    const bool written = std::fclose(out) == 0;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
        return 1;
    }
    return 0;
}
