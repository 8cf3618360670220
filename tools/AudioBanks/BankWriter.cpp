/*
 * Builds a sound bank tagged FSB5 in memory. Each sample is encoded by the layout's mode and
 * described by a packed 8-byte word with optional typed chunks behind it. Headers, names and data
 * grow side by side and are joined behind the bank header once their sizes are known. Vorbis
 * samples must arrive as packets, which EncodeVorbisBankSample prepares; the other modes start
 * from float frames.
 */
#include "tools/AudioBanks/BankWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "Platform/AudioKit/AudioKitMpegFixture.h"
#include "Platform/AudioKit/AudioKitOggFixture.h"
#include "Platform/AudioKit/Codec/ImaAdpcm.h"
#include "Runtime/Core/Utilities/CRC32.h"

namespace
{
    // The position in this table is the code stored in the sample header (44100 gives 8), so
    // reordering it changes the format.
    const int kBankRates[] = { 4000, 8000, 11000, 12000, 16000, 22050, 24000, 32000, 44100, 48000, 96000 };
    // Also stored by position: 6 channels give code 2. The code has two bits, so a fifth entry
    // would not fit.
    const int kBankChannelCounts[] = { 1, 2, 6, 8 };

    // Appends the low bytes of value, least significant first unless bigEndian: 0x1234 in two
    // bytes gives 34 12, or 12 34. Higher bits are dropped.
    void PutWord(std::vector<uint8_t>& out, uint64_t value, int bytes, bool bigEndian = false)
    {
        for (int i = 0; i < bytes; ++i)
            out.push_back(uint8_t(value >> (8 * (bigEndian ? bytes - 1 - i : i))));
    }

    // Bit 0 tells that another chunk follows, the payload size starts at bit 1 and the type at bit
    // 25. A final loop chunk (type 3, 8 bytes) gets 0x06000010. The size must stay below 2^24 or
    // it runs into the type.
    void PutChunk(std::vector<uint8_t>& out, uint32_t type, const std::vector<uint8_t>& payload, bool more)
    {
        PutWord(out, (more ? 1u : 0u) | (uint32_t(payload.size()) << 1) | (type << 25), 4);
        out.insert(out.end(), payload.begin(), payload.end());
    }

    std::vector<uint8_t> Words(std::initializer_list<uint32_t> values)
    {
        std::vector<uint8_t> out;
        for (uint32_t value : values)
            PutWord(out, value, 4);
        return out;
    }

    // Blocks of 64 frames, 36 bytes a channel, the last one padded with
    // silence.
    std::vector<uint8_t> EncodeImaAdpcm(const BankSample& sample)
    {
        const size_t channels = size_t(sample.channels);
        const size_t frames = sample.frames.size() / channels;
        // Coder state for each channel, carried from block to block, so blocks must be encoded in
        // order.
        std::vector<int32_t> predictors(channels, 0);
        std::vector<int32_t> indices(channels, 0);
        std::vector<int16_t> block(AudioKit::kImaAdpcmBlockSamples * channels);
        std::vector<uint8_t> out;
        for (size_t at = 0; at < frames; at += AudioKit::kImaAdpcmBlockSamples)
        {
            for (size_t i = 0; i < block.size(); ++i)
            {
                // Samples are interleaved, so a frame position is scaled by the channel count.
                // With 100 mono frames the second block holds 36 real samples and 28 zeros.
                const size_t source = at * channels + i;
                block[i] = source < sample.frames.size() ? int16_t(std::lrint(std::clamp(sample.frames[source], -1.0f, 1.0f) * 32767.0f)) : 0;
            }
            const size_t start = out.size();
            out.resize(start + AudioKit::kImaAdpcmBlockBytes * channels);
            AudioKit::EncodeImaAdpcmBlock(block.data(), sample.channels, predictors.data(), indices.data(), out.data() + start);
        }
        return out;
    }

    std::vector<uint8_t> EncodePCM(const BankLayout& layout, const BankSample& sample)
    {
        if (layout.mode == 7)
            return EncodeImaAdpcm(sample);
        std::vector<uint8_t> out;
        for (float value : sample.frames)
        {
            const float clamped = std::clamp(value, -1.0f, 1.0f);
            // Unsigned 8-bit with silence at 128: -1 gives 1 and 1 gives 255.
            if (layout.mode == 1)
                out.push_back(uint8_t(int(std::lrint(clamped * 127.0f)) + 128));
            else if (layout.mode == 2)
                PutWord(out, uint16_t(int16_t(std::lrint(clamped * 32767.0f))), 2, layout.bigEndian);
            else
            {
                // Floats keep their exact bits and are taken from the unclamped value, so samples
                // beyond -1 to 1 survive.
                uint32_t bits = 0;
                std::memcpy(&bits, &value, 4);
                PutWord(out, bits, 4, layout.bigEndian);
            }
        }
        return out;
    }

    // The packets behind their prefixes, and the seek table: for every whole
    // second, the last packet whose restarted output begins by it.
    std::vector<uint8_t> EncodeVorbis(const BankLayout& layout, const BankSample& sample, std::vector<uint8_t>& seekTable, uint32_t& length)
    {
        std::vector<uint8_t> out;
        std::vector<uint64_t> starts;
        std::vector<size_t> offsets;
        uint64_t position = 0;
        for (size_t j = 0; j < sample.packets.size(); ++j)
        {
            // Overlapping blocks yield a quarter of their summed sizes: 256 next to 2048 gives 576
            // frames. The first packet yields none.
            if (j > 0)
                position += uint64_t(sample.blockSizes[j - 1] + sample.blockSizes[j]) / 4;
            // A decoder restarted at packet j gives its first output with packet j + 1, and that
            // output begins here.
            starts.push_back(position);
            offsets.push_back(out.size());
            PutWord(out, sample.packets[j].size(), layout.compactVorbis ? 2 : 4);
            if (!layout.compactVorbis)
                out.resize(out.size() + 16, 0);
            out.insert(out.end(), sample.packets[j].begin(), sample.packets[j].end());
        }
        for (uint64_t second = 1; second * uint64_t(sample.rate) <= position; ++second)
        {
            // The first start is 0, so packet 0 qualifies for any second. Starts never decrease,
            // so the scan can stop at the first one that is too late.
            size_t j = 0;
            while (j + 1 < starts.size() && starts[j + 1] <= second * uint64_t(sample.rate))
                ++j;
            PutWord(seekTable, starts[j], 4);
            PutWord(seekTable, offsets[j], 4);
        }
        length = uint32_t(position);
        return out;
    }
}

std::vector<uint8_t> WriteSoundBank(const BankLayout& layout, const std::vector<BankSample>& samples)
{
    std::vector<uint8_t> headers;
    std::vector<uint8_t> names;
    std::vector<uint8_t> data;
    std::vector<uint8_t> nameText;
    for (const BankSample& sample : samples)
    {
        std::vector<uint8_t> encoded;
        std::vector<uint8_t> seekTable;
        uint32_t length = 0;
        if (layout.mode == 15)
            encoded = EncodeVorbis(layout, sample, seekTable, length);
        else if (layout.mode == 11)
        {
            encoded = AudioKit::MakeMpegAudio(sample.channels, sample.rate, sample.frames);
            // Counted from the decoded stream, because an MPEG coder's delay and padding can make
            // it differ from the input.
            length = uint32_t(AudioKit::DecodeMpegAudioReference(encoded).size() / size_t(std::max(sample.channels, 1)));
        }
        else
        {
            encoded = EncodePCM(layout, sample);
            length = uint32_t(sample.frames.size() / size_t(std::max(sample.channels, 1)));
        }
        // A nonzero claim replaces the real length in the header; the encoded data stays as it is.
        if (sample.claimedLength != 0)
            length = sample.claimedLength;
        std::vector<std::pair<uint32_t, std::vector<uint8_t>>> chunks;
        const int* rate = std::find(std::begin(kBankRates), std::end(kBankRates), sample.rate);
        const int* channels = std::find(std::begin(kBankChannelCounts), std::end(kBankChannelCounts), sample.channels);
        // Counts and rates without a table code are written out in a chunk of their own.
        if (channels == std::end(kBankChannelCounts))
            chunks.push_back({ 1, { uint8_t(sample.channels) } });
        if (rate == std::end(kBankRates))
            chunks.push_back({ 2, Words({ uint32_t(sample.rate) }) });
        if (sample.loop)
            chunks.push_back({ 3, Words({ sample.loopStart, sample.loopEnd }) });
        if (!sample.syncPoints.empty())
        {
            std::vector<uint8_t> points;
            for (const auto& [frame, name] : sample.syncPoints)
            {
                PutWord(points, frame, 4);
                if (!sample.namedSyncPoints)
                    continue;
                const size_t at = points.size();
                // The name field is a fixed 256 bytes and at most 255 are copied, so a zero always
                // ends it. A named point takes 260 bytes, an unnamed one 4.
                points.resize(at + 256, 0);
                std::memcpy(points.data() + at, name.data(), std::min<size_t>(name.size(), 255));
            }
            chunks.push_back({ sample.namedSyncPoints ? 4u : 5u, points });
        }
        if (sample.speakerMap >= 0)
            chunks.push_back({ 8, { uint8_t(sample.speakerMap) } });
        if (layout.mode == 15)
        {
            std::vector<uint8_t> vorbis;
            // Only the longer form states the sizes of the seek table and inline setup; both forms
            // append the two in this order.
            if (layout.compactVorbis)
                vorbis = Words({ sample.setupId, 0 });
            else
                vorbis = Words({ 0, sample.setupId, uint32_t(seekTable.size()), uint32_t(sample.inlineSetup.size()) });
            vorbis.insert(vorbis.end(), seekTable.begin(), seekTable.end());
            vorbis.insert(vorbis.end(), sample.inlineSetup.begin(), sample.inlineSetup.end());
            chunks.push_back({ 11, vorbis });
        }
        // The fallback codes only fill the field; the chunk added above carries the real value.
        const uint64_t frequencyCode = rate != std::end(kBankRates) ? uint64_t(rate - kBankRates) : 8u;
        const uint64_t channelCode = channels != std::end(kBankChannelCounts) ? uint64_t(channels - kBankChannelCounts) : 0u;
        // Bit 0 flags chunks, bits 1-4 hold the rate code, 5-6 the channel code, 7-33 the data
        // offset in units of 32 bytes, and the length starts at 34. Stereo at 44100 without chunks
        // at offset 64 gives 0x130 in the low bits.
        const uint64_t word = (chunks.empty() ? 0u : 1u) | (frequencyCode << 1) | (channelCode << 5) | (uint64_t(data.size() / 32) << 7) | (uint64_t(length) << 34);
        PutWord(headers, word, 8);
        for (size_t i = 0; i < chunks.size(); ++i)
            PutChunk(headers, chunks[i].first, chunks[i].second, i + 1 < chunks.size());
        data.insert(data.end(), encoded.begin(), encoded.end());
        // Padding to 32 keeps the next sample's offset exact once divided: 33 bytes grow to 64.
        data.resize((data.size() + 31) / 32 * 32, 0);
        // Offsets count from the start of the names section, past the table of 4 bytes a sample,
        // so this comes before the text is added. For two samples, the first named "ab", they are
        // 8 and 11.
        PutWord(names, uint32_t(4 * samples.size() + nameText.size()), 4);
        nameText.insert(nameText.end(), sample.name.begin(), sample.name.end());
        nameText.push_back(0);
    }
    names.insert(names.end(), nameText.begin(), nameText.end());
    std::vector<uint8_t> bank;
    bank.insert(bank.end(), { 'F', 'S', 'B', '5' });
    PutWord(bank, layout.version, 4);
    PutWord(bank, samples.size(), 4);
    PutWord(bank, headers.size(), 4);
    PutWord(bank, names.size(), 4);
    PutWord(bank, data.size(), 4);
    PutWord(bank, layout.mode, 4);
    PutWord(bank, layout.compactVorbis ? 1 : 0, 4);
    PutWord(bank, layout.bigEndian ? 1 : 0, 4);
    if (layout.version == 0 && layout.longHeader)
        PutWord(bank, 0, 4);
    PutWord(bank, layout.hash, 8);
    bank.insert(bank.end(), layout.guid, layout.guid + 16);
    bank.insert(bank.end(), headers.begin(), headers.end());
    bank.insert(bank.end(), names.begin(), names.end());
    bank.insert(bank.end(), data.begin(), data.end());
    return bank;
}

// When channels is below 1 or the encoder does not return three headers, the sample comes back
// with only name, channels and rate, and setup is left untouched.
BankSample EncodeVorbisBankSample(const std::string& name, int channels, int rate, const std::vector<float>& interleaved, float quality, std::vector<uint8_t>* setup)
{
    BankSample sample;
    sample.name = name;
    sample.channels = channels;
    sample.rate = rate;
    const AudioKit::VorbisPackets packets = channels < 1 ? AudioKit::VorbisPackets() : AudioKit::EncodeVorbisPackets(channels, rate, interleaved, quality);
    if (packets.headers.size() != 3)
        return sample;
    const std::vector<unsigned char>& setupPacket = packets.headers[2];
    // The setup header is identified by its CRC32; its bytes go to the caller on request and are
    // not placed in the sample.
    sample.setupId = CRCDone(CRCFeed(CRCBegin(), setupPacket.data(), setupPacket.size()));
    if (setup != nullptr)
        setup->assign(setupPacket.begin(), setupPacket.end());
    sample.packets.assign(packets.audio.begin(), packets.audio.end());
    // EncodeVorbis indexes these by packet number, so they must stay in step with packets.
    sample.blockSizes = packets.blockSizes;
    return sample;
}
