#include "Runtime/Audio/Banks/Fsb5Codec.h"

#include <algorithm>
#include <cstring>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Codec/ImaAdpcm.h"
#include "Platform/AudioKit/Codec/PCMConvert.h"
#include "Runtime/Audio/Banks/FsbVorbisCodec.h"
#include "Runtime/Audio/Banks/FsbVorbisSetupCache.h"

namespace
{
    using namespace AudioKit;

    const char* const kFsb5Source = "Fsb5Codec";
    constexpr unsigned int kHeaderBytes = 60;
    constexpr unsigned int kLongHeaderBytes = 64;
    constexpr unsigned int kNameLength = 256;
    const int kFsb5Rates[] = { 4000, 8000, 11000, 12000, 16000, 22050, 24000, 32000, 44100, 48000, 96000 };
    const int kFsb5Channels[] = { 1, 2, 6, 8 };

    enum : uint32_t
    {
        kModePCM8 = 1,
        kModePCM16 = 2,
        kModeFloat = 5,
        kModeImaAdpcm = 7,
        kModeVorbis = 15,
    };

    struct Fsb5Sample
    {
        int channels;
        int rate;
        unsigned int dataOffset;
        unsigned int dataLength;
        unsigned int lengthPCM;
        bool loop;
        unsigned int loopStart;
        unsigned int loopEnd;
        uint32_t setupId;
        bool setupRegistered;
        const uint8_t* seekTable;
        uint32_t seekEntries;
        char name[kNameLength];
    };

    struct Fsb5State
    {
        uint32_t mode;
        bool bigEndian;
        bool compactVorbis;
        int count;
        unsigned int dataStart;
        uint8_t* block;
        Fsb5Sample* samples;
        int current;
        // PCM: the bytes of the current sample still to read.
        unsigned int remaining;
        FsbVorbisDecoder* vorbis;
        // IMA ADPCM: the next block of the current sample, the decoded one
        // and how far it was handed out.
        unsigned int nextBlock;
        unsigned int bufferedFrame;
        unsigned int bufferedFrames;
        uint8_t adpcmBlock[kImaAdpcmBlockBytes * 8];
        int16_t adpcmFrames[kImaAdpcmBlockSamples * 8];
    };

    uint32_t Read32(const uint8_t* at) { return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24); }
    uint64_t Read64(const uint8_t* at) { return uint64_t(Read32(at)) | (uint64_t(Read32(at + 4)) << 32); }

    Result ReadExactly(CodecState* state, void* buffer, unsigned int size)
    {
        unsigned int got = 0;
        state->fileRead(state, buffer, size, &got);
        return got == size ? OK : ERR_FILE_BAD;
    }

    SoundFormat OutputFormat(uint32_t mode) { return mode == kModePCM8 ? SOUND_FORMAT_PCM8 : mode == kModeFloat ? SOUND_FORMAT_PCMFLOAT : SOUND_FORMAT_PCM16; }

    // The bytes of one IMA ADPCM block of a sample: 36 a channel.
    unsigned int AdpcmBlockBytes(const Fsb5Sample& sample) { return kImaAdpcmBlockBytes * unsigned(sample.channels); }

    // The Vorbis chunk: the setup id, the seek table, an inline setup.
    Result ReadVorbisChunk(const Fsb5State& bank, const uint8_t* payload, uint32_t size, Fsb5Sample& sample)
    {
        const uint8_t* inlineSetup = nullptr;
        uint32_t inlineLength = 0;
        if (bank.compactVorbis)
        {
            if (size < 8)
                return ERR_FILE_BAD;
            sample.setupId = Read32(payload);
            sample.seekTable = payload + 8;
            sample.seekEntries = (size - 8) / 8;
        }
        else
        {
            if (size < 16)
                return ERR_FILE_BAD;
            sample.setupId = Read32(payload + 4);
            const uint32_t seekBytes = Read32(payload + 8);
            inlineLength = Read32(payload + 12);
            if (seekBytes > size - 16 || inlineLength > size - 16 - seekBytes)
                return ERR_FILE_BAD;
            sample.seekTable = payload + 16;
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
        sample.setupRegistered = registered == OK;
        return registered;
    }

    // One sample's header word and chunks from `at`; `at` moves past them.
    Result ReadSampleHeader(const Fsb5State& bank, const uint8_t* section, uint32_t sectionSize, uint32_t& at, Fsb5Sample& sample)
    {
        if (sectionSize - at < 8)
            return ERR_FILE_BAD;
        const uint64_t word = Read64(section + at);
        at += 8;
        const uint32_t rateCode = uint32_t(word >> 1) & 0xF;
        if (rateCode >= sizeof(kFsb5Rates) / sizeof(kFsb5Rates[0]))
            return ERR_INTERNAL;
        sample.rate = kFsb5Rates[rateCode];
        sample.channels = kFsb5Channels[(word >> 5) & 3];
        sample.dataOffset = unsigned((word >> 7) & 0x7FFFFFF) * 32u;
        sample.lengthPCM = unsigned(word >> 34);
        bool more = (word & 1) != 0;
        const uint8_t* vorbisChunk = nullptr;
        uint32_t vorbisSize = 0;
        while (more)
        {
            if (sectionSize - at < 4)
                return ERR_FILE_BAD;
            const uint32_t chunk = Read32(section + at);
            at += 4;
            more = (chunk & 1) != 0;
            const uint32_t size = (chunk >> 1) & 0xFFFFFF;
            const uint32_t type = chunk >> 25;
            if (size > sectionSize - at)
                return ERR_FILE_BAD;
            const uint8_t* payload = section + at;
            at += size;
            const uint32_t fixedSize = type == 1 || type == 8 ? 1 : type == 0 || type == 2 ? 4 : type == 3 ? 8 : 0;
            if (fixedSize != 0 && size != fixedSize)
                return ERR_INTERNAL;
            switch (type)
            {
                case 1:
                    if (payload[0] == 0)
                        return ERR_FILE_BAD;
                    sample.channels = payload[0];
                    break;
                case 2:
                    if (Read32(payload) == 0 || Read32(payload) > 0x7FFFFFFF)
                        return ERR_FILE_BAD;
                    sample.rate = int(Read32(payload));
                    break;
                case 3:
                    sample.loop = true;
                    sample.loopStart = Read32(payload);
                    sample.loopEnd = Read32(payload + 4);
                    break;
                case 0:
                case 4:
                case 5:
                case 8:
                    break;
                case 11:
                    vorbisChunk = payload;
                    vorbisSize = size;
                    break;
                default:
                    return ERR_FORMAT;
            }
        }
        // The chunks that change channels or rate may come after it.
        if (vorbisChunk != nullptr && bank.mode == kModeVorbis)
            return ReadVorbisChunk(bank, vorbisChunk, vorbisSize, sample);
        return bank.mode == kModeVorbis ? ERR_FILE_BAD : OK;
    }

    void CopyName(const uint8_t* names, uint32_t namesSize, int index, char* name)
    {
        name[0] = '\0';
        if (names == nullptr || uint64_t(index + 1) * 4 > namesSize)
            return;
        const uint32_t offset = Read32(names + 4 * size_t(index));
        if (offset >= namesSize)
            return;
        // A name without its zero inside the table is cut, not read on.
        const uint32_t limit = std::min<uint32_t>(namesSize - offset, kNameLength - 1);
        uint32_t length = 0;
        while (length < limit && names[offset + length] != 0)
            ++length;
        std::memcpy(name, names + offset, length);
        name[length] = '\0';
    }

    Result Fsb5Close(CodecState* state)
    {
        Fsb5State* bank = static_cast<Fsb5State*>(state->pluginData);
        if (bank == nullptr)
            return OK;
        // The decoder's state is freed through its setup's layout, so it
        // goes before the bank gives the setups back.
        KitDelete(bank->vorbis, MEMORY_NORMAL, kFsb5Source);
        for (int i = 0; bank->samples != nullptr && i < bank->count; ++i)
            if (bank->samples[i].setupRegistered)
                FsbVorbisSetupCache::Release(bank->samples[i].setupId);
        KitFree(bank->samples, MEMORY_NORMAL, kFsb5Source);
        KitFree(bank->block, MEMORY_NORMAL, kFsb5Source);
        KitDelete(bank, MEMORY_NORMAL, kFsb5Source);
        state->pluginData = nullptr;
        return OK;
    }

    Result Fsb5Open(CodecState* state, Mode mode, CreateSoundExInfo*)
    {
        uint8_t header[kLongHeaderBytes] = {};
        if (state->fileSize < kHeaderBytes || ReadExactly(state, header, kHeaderBytes) != OK)
            return ERR_FORMAT;
        if (std::memcmp(header, "FSB5", 4) != 0 || Read32(header + 4) > 1)
            return ERR_FORMAT;
        const int32_t count = int32_t(Read32(header + 8));
        const uint64_t headersSize = Read32(header + 12);
        const uint64_t namesSize = Read32(header + 16);
        const uint64_t dataSize = Read32(header + 20);
        const uint32_t bankMode = Read32(header + 24);
        const uint32_t flags = Read32(header + 32);
        // Every sample's header takes at least its 8-byte word, so a count
        // the headers' size cannot hold is refused before anything is sized
        // by it.
        if (count < 1 || uint64_t(count) * 8 > headersSize)
            return ERR_FILE_BAD;
        uint64_t headerSize = kHeaderBytes;
        if (Read32(header + 4) == 0)
        {
            // Version 0 says nothing of its header's size: what the sections
            // leave of the file.
            const uint64_t sections = headersSize + namesSize + dataSize;
            if (sections > state->fileSize || state->fileSize - sections < kHeaderBytes)
                return ERR_FILE_BAD;
            headerSize = state->fileSize - sections;
        }
        const uint64_t dataStart = headerSize + headersSize + namesSize;
        if (dataStart + dataSize > state->fileSize)
            return ERR_FILE_BAD;
        if (bankMode != kModePCM8 && bankMode != kModePCM16 && bankMode != kModeFloat && bankMode != kModeImaAdpcm && bankMode != kModeVorbis)
            return ERR_FORMAT;
        if ((flags & 2) != 0 && (mode & (MODE_SOFTWARE | MODE_CREATESTREAM)) != 0)
            return ERR_FORMAT;
        if ((mode & MODE_OPENMEMORY_POINT) != 0 && (flags & 1) != 0 && (bankMode == kModePCM16 || bankMode == kModeFloat))
            return ERR_MEMORY_CANTPOINT;
        Fsb5State* bank = KitNew<Fsb5State>(MEMORY_NORMAL, kFsb5Source);
        if (bank == nullptr)
            return ERR_MEMORY;
        *bank = Fsb5State{};
        state->pluginData = bank;
        bank->mode = bankMode;
        bank->bigEndian = (flags & 1) != 0;
        bank->compactVorbis = Read32(header + 28) != 0;
        bank->dataStart = unsigned(dataStart);
        const size_t blockSize = size_t(headersSize + namesSize);
        bank->block = static_cast<uint8_t*>(KitAllocate(std::max<size_t>(blockSize, 1), MEMORY_NORMAL, kFsb5Source));
        bank->samples = static_cast<Fsb5Sample*>(KitAllocate(sizeof(Fsb5Sample) * size_t(count), MEMORY_NORMAL, kFsb5Source));
        if (bank->block == nullptr || bank->samples == nullptr)
            return ERR_MEMORY;
        std::memset(bank->samples, 0, sizeof(Fsb5Sample) * size_t(count));
        bank->count = count;
        if (state->fileSeek(state, unsigned(headerSize), CODEC_SEEK_SET) != OK || ReadExactly(state, bank->block, unsigned(blockSize)) != OK)
            return ERR_FILE_BAD;
        uint32_t at = 0;
        for (int i = 0; i < count; ++i)
        {
            const Result result = ReadSampleHeader(*bank, bank->block, uint32_t(headersSize), at, bank->samples[i]);
            if (result != OK)
                return result;
            if (bank->samples[i].dataOffset > dataSize)
                return ERR_FILE_BAD;
            if (((mode & MODE_SOFTWARE) != 0 && bank->samples[i].channels > state->maxInputChannels) || (bankMode == kModeImaAdpcm && bank->samples[i].channels > 8))
                return ERR_TOOMANYCHANNELS;
            CopyName(namesSize > 0 ? bank->block + headersSize : nullptr, uint32_t(namesSize), i, bank->samples[i].name);
        }
        // A sample's data runs to the next sample's.
        for (int i = 0; i < count; ++i)
        {
            const uint64_t end = i + 1 < count ? bank->samples[i + 1].dataOffset : dataSize;
            if (end < bank->samples[i].dataOffset)
                return ERR_FILE_BAD;
            bank->samples[i].dataLength = unsigned(end - bank->samples[i].dataOffset);
            Fsb5Sample& sample = bank->samples[i];
            if (bankMode == kModeImaAdpcm)
                sample.lengthPCM = std::min(sample.lengthPCM, sample.dataLength / AdpcmBlockBytes(sample) * kImaAdpcmBlockSamples);
            else if (bankMode != kModeVorbis)
                sample.lengthPCM = std::min(sample.lengthPCM, sample.dataLength / (PCMBytesPerSample(OutputFormat(bankMode)) * unsigned(sample.channels)));
        }
        if (bankMode == kModeVorbis)
        {
            bank->vorbis = KitNew<FsbVorbisDecoder>(MEMORY_NORMAL, kFsb5Source);
            if (bank->vorbis == nullptr)
                return ERR_MEMORY;
            bank->vorbis->SetPacketPrefix(bank->compactVorbis ? 2 : 4, bank->compactVorbis ? 2 : 20);
        }
        state->numSubSounds = count;
        bank->current = -1;
        return OK;
    }

    Result Fsb5GetWaveFormat(CodecState* state, int index, CodecWaveFormat* format)
    {
        const Fsb5State& bank = *static_cast<Fsb5State*>(state->pluginData);
        if (index < 0 || index >= bank.count || format == nullptr)
            return ERR_INVALID_PARAM;
        const Fsb5Sample& sample = bank.samples[index];
        *format = CodecWaveFormat{};
        std::memcpy(format->name, sample.name, kNameLength);
        format->format = OutputFormat(bank.mode);
        format->channels = sample.channels;
        format->frequency = sample.rate;
        format->blockAlign = PCMBytesPerSample(format->format) * unsigned(sample.channels);
        format->lengthPCM = sample.lengthPCM;
        format->lengthBytes = sample.lengthPCM * format->blockAlign;
        // A loop of no length stands for the whole sample.
        const unsigned int last = sample.lengthPCM == 0 ? 0 : sample.lengthPCM - 1;
        const bool loops = sample.loop && sample.loopEnd > sample.loopStart && sample.loopEnd <= last;
        format->loopStart = loops ? sample.loopStart : 0;
        format->loopEnd = loops ? sample.loopEnd : last;
        format->mode = MODE_SOFTWARE;
        return OK;
    }

    Result Fsb5SetPosition(CodecState* state, int subsound, unsigned int position, TimeUnit unit)
    {
        Fsb5State& bank = *static_cast<Fsb5State*>(state->pluginData);
        const int index = subsound < 0 ? std::max(bank.current, 0) : subsound;
        if (index >= bank.count)
            return ERR_INVALID_POSITION;
        const Fsb5Sample& sample = bank.samples[index];
        const unsigned int frameBytes = PCMBytesPerSample(OutputFormat(bank.mode)) * unsigned(sample.channels);
        if (unit == TIMEUNIT_PCMBYTES)
            position /= frameBytes;
        else if (unit != TIMEUNIT_PCM)
            return ERR_INVALID_PARAM;
        if (position > sample.lengthPCM)
            return ERR_INVALID_POSITION;
        bank.current = index;
        const unsigned int start = bank.dataStart + sample.dataOffset;
        if (bank.mode == kModeVorbis)
        {
            const Result selected = bank.vorbis->Select(state, sample.channels, sample.rate, sample.setupId, sample.seekTable, sample.seekEntries, start, sample.dataLength);
            return selected != OK ? selected : bank.vorbis->SetPosition(position);
        }
        if (bank.mode == kModeImaAdpcm)
        {
            // The block holding the frame; its frames before it are passed
            // over once it is decoded.
            bank.nextBlock = position / kImaAdpcmBlockSamples;
            bank.bufferedFrames = 0;
            bank.bufferedFrame = position % kImaAdpcmBlockSamples;
            return state->fileSeek(state, start + bank.nextBlock * AdpcmBlockBytes(sample), CODEC_SEEK_SET);
        }
        const uint64_t skipped = uint64_t(position) * frameBytes;
        bank.remaining = skipped < sample.dataLength ? unsigned(sample.dataLength - skipped) : 0;
        return state->fileSeek(state, unsigned(start + std::min<uint64_t>(skipped, sample.dataLength)), CODEC_SEEK_SET);
    }

    // Decoded IMA ADPCM frames, block by block, up to the sample's length.
    Result ReadAdpcm(CodecState* state, Fsb5State& bank, const Fsb5Sample& sample, int16_t* out, unsigned int size, unsigned int* bytesRead)
    {
        const unsigned int channels = unsigned(sample.channels);
        const unsigned int wanted = size / (2 * channels);
        unsigned int produced = 0;
        while (produced < wanted)
        {
            if (bank.bufferedFrame >= bank.bufferedFrames || bank.bufferedFrames == 0)
            {
                const uint64_t decoded = uint64_t(bank.nextBlock) * kImaAdpcmBlockSamples;
                if (decoded >= sample.lengthPCM || ReadExactly(state, bank.adpcmBlock, AdpcmBlockBytes(sample)) != OK)
                    break;
                const unsigned int skip = bank.bufferedFrames == 0 ? bank.bufferedFrame : 0;
                ++bank.nextBlock;
                bank.bufferedFrames = unsigned(std::min<uint64_t>(DecodeImaAdpcmBlock(bank.adpcmBlock, sample.channels, kImaAdpcmBlockBytes, false, bank.adpcmFrames),
                    sample.lengthPCM - decoded));
                bank.bufferedFrame = std::min(skip, bank.bufferedFrames);
                continue;
            }
            const unsigned int taken = std::min(wanted - produced, bank.bufferedFrames - bank.bufferedFrame);
            std::memcpy(out + size_t(produced) * channels, bank.adpcmFrames + size_t(bank.bufferedFrame) * channels, size_t(taken) * channels * 2);
            bank.bufferedFrame += taken;
            produced += taken;
        }
        *bytesRead = produced * 2 * channels;
        return OK;
    }

    Result Fsb5Read(CodecState* state, void* buffer, unsigned int size, unsigned int* bytesRead)
    {
        Fsb5State& bank = *static_cast<Fsb5State*>(state->pluginData);
        *bytesRead = 0;
        if (bank.current < 0)
        {
            const Result positioned = Fsb5SetPosition(state, 0, 0, TIMEUNIT_PCM);
            if (positioned != OK)
                return positioned;
        }
        if (bank.mode == kModeVorbis)
            return bank.vorbis->Read(buffer, size, bytesRead);
        const Fsb5Sample& sample = bank.samples[bank.current];
        if (bank.mode == kModeImaAdpcm)
            return ReadAdpcm(state, bank, sample, static_cast<int16_t*>(buffer), size, bytesRead);
        const unsigned int sampleBytes = PCMBytesPerSample(OutputFormat(bank.mode));
        const unsigned int frameBytes = sampleBytes * unsigned(sample.channels);
        const unsigned int wanted = std::min(size, bank.remaining) / frameBytes * frameBytes;
        unsigned int got = 0;
        state->fileRead(state, buffer, wanted, &got);
        got = got / frameBytes * frameBytes;
        bank.remaining -= got;
        if (bank.mode == kModePCM8)
            UnsignedToSigned8(buffer, got);
        else if (bank.bigEndian)
            SwapBytes(buffer, got, sampleBytes);
        *bytesRead = got;
        return OK;
    }
}

const CodecDescription& Fsb5CodecDescription()
{
    static const CodecDescription description = {
        "Bank FSB5",
        0x10100,
        0,
        TimeUnit(TIMEUNIT_PCM | TIMEUNIT_PCMBYTES),
        SOUND_TYPE_FSB,
        Fsb5Open,
        Fsb5Close,
        Fsb5Read,
        Fsb5SetPosition,
        nullptr,
        nullptr,
        Fsb5GetWaveFormat,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return description;
}
