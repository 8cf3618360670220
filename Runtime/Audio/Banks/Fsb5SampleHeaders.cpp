// A bank's sample headers: the packed header word, the typed chunks after
// it (every size checked against the section), the Vorbis chunk's setup and
// seek table, and the name table.
#include <algorithm>
#include <cstring>
#include "Runtime/Audio/Banks/Fsb5Bank.h"
#include "Runtime/Audio/Banks/FsbVorbisSetupCache.h"

namespace Fsb5
{
    using namespace AudioKit;

    namespace
    {
        // Indexed by the 4-bit rate code of the header word: code 8 is 44100, and codes 11 to 15
        // have no entry.
        const int kRates[] = { 4000, 8000, 11000, 12000, 16000, 22050, 24000, 32000, 44100, 48000, 96000 };
        const int kChannels[] = { 1, 2, 6, 8 };

        // The Vorbis chunk: the setup id, the seek table, an inline setup.
        Result ReadVorbisChunk(const Bank& bank, const uint8_t* payload, uint32_t size, Sample& sample)
        {
            // Stays null for a compact bank, so Register looks the setup up by its id instead.
            const uint8_t* inlineSetup = nullptr;
            uint32_t inlineLength = 0;
            if (bank.compactVorbis)
            {
                if (size < 8)
                    return ERR_FILE_BAD;
                sample.setupId = Read32(payload);
                sample.seekTable = payload + 8;
                // The first 8 bytes are the id and a word that isn't read; the rest are 8-byte
                // seek entries. A 48-byte chunk gives (48 - 8) / 8 = 5 entries.
                sample.seekEntries = (size - 8) / 8;
            }
            else
            {
                if (size < 16)
                    return ERR_FILE_BAD;
                sample.setupId = Read32(payload + 4);
                const uint32_t seekBytes = Read32(payload + 8);
                inlineLength = Read32(payload + 12);
                // The second test runs only when the first passed, so neither subtraction can
                // wrap. With size 100, 84 bytes remain after the fixed part: 80 bytes of seek
                // table leave room for 4 of setup, and an inline length of 5 is refused.
                if (seekBytes > size - 16 || inlineLength > size - 16 - seekBytes)
                    return ERR_FILE_BAD;
                sample.seekTable = payload + 16;
                // FsbVorbisDecoder::SetPosition relies on the count check that follows: 441000
                // frames at 44100 need 10 entries, and a seek to frame 441000 uses entry 9.
                sample.seekEntries = seekBytes / 8;
                inlineSetup = inlineLength > 0 ? payload + 16 + seekBytes : nullptr;
            }
            // An entry for every whole second, so every target has its start.
            if (sample.rate > 0 && sample.seekEntries < sample.lengthPCM / unsigned(sample.rate))
                return ERR_FILE_BAD;
            // An extended sample without an inline setup plays only while
            // another sample registered its id.
            if (!bank.compactVorbis && inlineSetup == nullptr)
                return OK;
            const Result registered = FsbVorbisSetupCache::Register(sample.channels, sample.rate, sample.setupId, inlineSetup, inlineLength);
            // True means this sample holds one reference on the setup, which a
            // FsbVorbisSetupCache::Release of the same id has to give back.
            sample.setupRegistered = registered == OK;
            return registered;
        }

        bool IsCodecData(uint32_t type) { return type == 6 || type == 7 || type == 9 || type == 10 || type == 11; }

        // A chunk of a sample the bank reads: its type's size rule and what
        // it sets.
        Result TakeChunk(uint32_t type, const uint8_t* payload, uint32_t size, Sample& sample)
        {
            // Zero means that the type has no fixed size here. The exact match is what lets the
            // cases below read 1, 4 or 8 payload bytes without checks of their own.
            const uint32_t fixedSize = type == 1 || type == 8 ? 1 : type == 0 || type == 2 ? 4 : type == 3 ? 8 : 0;
            if (fixedSize != 0 && size != fixedSize)
                return ERR_INTERNAL;
            // Only the first such chunk is kept. The pointer goes into the section, as do the sync
            // point and seek table pointers, so the section has to outlive the sample's use of
            // them.
            if (IsCodecData(type) && sample.codecData == nullptr)
            {
                sample.codecData = payload;
                sample.codecDataBytes = size;
            }
            switch (type)
            {
                case 1:
                    if (payload[0] == 0 || payload[0] > kMaxChannels)
                        return ERR_FILE_BAD;
                    sample.channels = payload[0];
                    return OK;
                case 2:
                    // The rate is stored as a signed int, so zero and whatever would turn negative
                    // are refused.
                    if (Read32(payload) == 0 || Read32(payload) > 0x7FFFFFFF)
                        return ERR_FILE_BAD;
                    sample.rate = int(Read32(payload));
                    return OK;
                case 3:
                    sample.loop = true;
                    sample.loopStart = Read32(payload);
                    sample.loopEnd = Read32(payload + 4);
                    return OK;
                case 4:
                case 5:
                    sample.syncPoints = payload;
                    sample.syncPointBytes = size;
                    sample.syncPointType = type;
                    return OK;
                case 8:
                    // Any value above 2 gives 0, which ReadSampleHeader takes as no mask set and
                    // replaces according to the channel count.
                    sample.channelMask = payload[0] == 0 ? 0x10000000u : payload[0] == 1 ? 0x20000000u : payload[0] == 2 ? 0x40000000u : 0u;
                    return OK;
                case 0:
                case 11:
                    return OK;
                default:
                    return ERR_FORMAT;
            }
        }
    }

    // The format of the samples handed out, not of the stored bytes. IMA ADPCM keeps its own
    // format only when the bank stays compressed. Vorbis falls to the default, which agrees with
    // the 16-bit output of FsbVorbisDecoder::Read.
    SoundFormat OutputFormat(const Bank& bank)
    {
        switch (bank.mode)
        {
            case kModePCM8: return SOUND_FORMAT_PCM8;
            case kModeFloat: return SOUND_FORMAT_PCMFLOAT;
            case kModeImaAdpcm: return bank.compressed ? SOUND_FORMAT_IMAADPCM : SOUND_FORMAT_PCM16;
            default: return SOUND_FORMAT_PCM16;
        }
    }

    // Reads one header at `at` and leaves `at` behind its last chunk, so calls in a row walk the
    // section. `at` must not be past sectionSize on entry, since the remaining size is an unsigned
    // difference. With a null sample the header is only stepped over, but dataOffset is still set.
    Result ReadSampleHeader(const Bank& bank, const uint8_t* section, uint32_t sectionSize, uint32_t& at, unsigned int& dataOffset, Sample* sample)
    {
        if (sectionSize - at < 8)
            return ERR_FILE_BAD;
        // From the lowest bit: 1 bit for a following chunk, 4 for the rate code, 2 for the channel
        // code, 27 for the data offset and 30 for the length in frames.
        const uint64_t word = Read64(section + at);
        at += 8;
        // The offset counts units of 32 bytes, so a field of 3 means byte 96. The largest 27-bit
        // value times 32 still fits in 32 bits.
        dataOffset = unsigned((word >> 7) & 0x7FFFFFF) * 32u;
        const uint32_t rateCode = uint32_t(word >> 1) & 0xF;
        if (sample != nullptr)
        {
            // Checked even if a type 2 chunk would replace the rate later. The channel code needs
            // no check, as its two bits can't leave the four-entry table.
            if (rateCode >= sizeof(kRates) / sizeof(kRates[0]))
                return ERR_INTERNAL;
            sample->rate = kRates[rateCode];
            sample->channels = kChannels[(word >> 5) & 3];
            sample->dataOffset = dataOffset;
            sample->lengthPCM = unsigned(word >> 34);
        }
        bool more = (word & 1) != 0;
        const uint8_t* vorbisChunk = nullptr;
        uint32_t vorbisSize = 0;
        while (more)
        {
            if (sectionSize - at < 4)
                return ERR_FILE_BAD;
            // Bit 0 tells whether another chunk follows, the next 24 bits are the payload size and
            // the top 7 the type. For example, 0x16000010 is a last chunk of type 11 with 8 bytes.
            const uint32_t chunk = Read32(section + at);
            at += 4;
            more = (chunk & 1) != 0;
            const uint32_t size = (chunk >> 1) & 0xFFFFFF;
            const uint32_t type = chunk >> 25;
            // Compared with what remains rather than by adding to `at`, so a large size can't wrap
            // the sum. It also holds for samples left out, because the walk depends on it.
            if (size > sectionSize - at)
                return ERR_FILE_BAD;
            const uint8_t* payload = section + at;
            at += size;
            // A sample left out is passed over without further checks.
            if (sample == nullptr)
                continue;
            const Result taken = TakeChunk(type, payload, size, *sample);
            if (taken != OK)
                return taken;
            if (type == 11)
            {
                // Only noted here, and a later chunk of the type replaces an earlier one. It is
                // read once channels and rate are final, because the setup is registered with
                // both.
                vorbisChunk = payload;
                vorbisSize = size;
            }
        }
        if (sample == nullptr)
            return OK;
        // Done after the chunks, since type 1 can change the channel count and type 8 can set the
        // mask. Six channels get the six lowest bits, four get bits 0, 1, 4 and 5; other counts
        // keep 0.
        if (sample->channelMask == 0)
            sample->channelMask = sample->channels == 6 ? 0x3Fu : sample->channels == 4 ? 0x33u : 0u;
        // The chunks that change channels or rate may come after it.
        if (vorbisChunk != nullptr && bank.mode == kModeVorbis)
            return ReadVorbisChunk(bank, vorbisChunk, vorbisSize, *sample);
        // A Vorbis sample without its chunk has no setup id to decode with, so the header is
        // refused.
        return bank.mode == kModeVorbis ? ERR_FILE_BAD : OK;
    }

    // The table starts with one 32-bit offset per sample, counted from the table's own start.
    // `name` needs room for kNameLength characters and `index` must not be negative. A missing
    // table, slot or offset leaves an empty name.
    void CopyName(const uint8_t* names, uint32_t namesSize, int index, char* name)
    {
        name[0] = '\0';
        // The slot has to lie wholly inside: index 2 needs at least 12 bytes.
        if (names == nullptr || uint64_t(index + 1) * 4 > namesSize)
            return;
        const uint32_t offset = Read32(names + 4 * size_t(index));
        if (offset >= namesSize)
            return;
        // A name without its zero inside the table is cut, not read on.
        const uint32_t limit = std::min<uint32_t>(namesSize - offset, kNameLength - 1);
        // With 20 bytes in the table and an offset of 16, at most 4 characters are taken, even
        // when no zero follows them.
        uint32_t length = 0;
        while (length < limit && names[offset + length] != 0)
            ++length;
        std::memcpy(name, names + offset, length);
        name[length] = '\0';
    }
}
