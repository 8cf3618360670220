#pragma once
// The bank codec's own record and the helpers its files share: the bank's
// header as read, the included samples' parsed headers, the shared or own
// header block, the sub-decoders. Only the bank codec's files include it.
#include <cstdint>
#include "Platform/AudioKit/Codec/Codec.h"
#include "Platform/AudioKit/Codec/ImaAdpcm.h"

class FsbVorbisDecoder;

namespace Fsb5SampleHeaderCache
{
    struct Entry;
}

namespace Fsb5
{
    constexpr const char* kSource = "Fsb5Codec";
    constexpr unsigned int kHeaderBytes = 60;
    constexpr unsigned int kLongHeaderBytes = 64;
    constexpr unsigned int kNameLength = 256;
    constexpr unsigned int kSyncPointEntryBytes = 260;
    constexpr unsigned int kMaxChannels = 8;

    enum : uint32_t
    {
        kModePCM8 = 1,
        kModePCM16 = 2,
        kModeFloat = 5,
        kModeImaAdpcm = 7,
        kModeMpeg = 11,
        kModeVorbis = 15,
    };

    struct Sample
    {
        // Where the sample stands in the bank (an inclusion list may leave
        // others out).
        int bankIndex;
        int channels;
        int rate;
        unsigned int dataOffset;
        unsigned int dataLength;
        unsigned int lengthPCM;
        bool loop;
        unsigned int loopStart;
        unsigned int loopEnd;
        unsigned int channelMask;
        uint32_t setupId;
        bool setupRegistered;
        const uint8_t* seekTable;
        uint32_t seekEntries;
        // The sync-point chunk's payload (type 4 with names, 5 without).
        const uint8_t* syncPoints;
        uint32_t syncPointBytes;
        uint32_t syncPointType;
        // The first chunk of codec data (types 6, 7, 9, 10 or 11).
        const uint8_t* codecData;
        uint32_t codecDataBytes;
        char name[kNameLength];
    };

    // The window of the data source one MPEG sample's bytes take, read by
    // the kit's MPEG codec as its whole file.
    struct MpegWindow
    {
        AudioKit::CodecState* outer;
        unsigned int start;
        unsigned int length;
        unsigned int at;
    };

    struct Bank
    {
        uint8_t header[kHeaderBytes];
        uint32_t mode;
        bool bigEndian;
        bool compactVorbis;
        AudioKit::Mode openMode;
        uint64_t hash;
        // The included samples.
        int count;
        int bankCount;
        unsigned int dataStart;
        unsigned int dataSize;
        // The sample headers and the name table: the bank's own block, or
        // the one banks of the same header share through the cache entry.
        const uint8_t* block;
        uint8_t* ownBlock;
        Fsb5SampleHeaderCache::Entry* cacheEntry;
        Sample* samples;
        int current;
        // The largest channel count of the included samples: what a
        // stream's reads are widened to.
        int widest;
        bool compressed;
        bool memoryCounted;
        // PCM: the bytes of the current sample still to read.
        unsigned int remaining;
        FsbVorbisDecoder* vorbis;
        // MPEG: the kit's MPEG codec over the current sample's bytes.
        bool mpegOpen;
        MpegWindow mpegWindow;
        AudioKit::CodecState mpeg;
        // IMA ADPCM: the next block of the current sample, the decoded one
        // and how far it was handed out.
        unsigned int nextBlock;
        unsigned int bufferedFrame;
        unsigned int bufferedFrames;
        uint8_t adpcmBlock[AudioKit::kImaAdpcmBlockBytes * kMaxChannels];
        int16_t adpcmFrames[AudioKit::kImaAdpcmBlockSamples * kMaxChannels];
    };

    inline uint32_t Read32(const uint8_t* at) { return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24); }
    inline uint64_t Read64(const uint8_t* at) { return uint64_t(Read32(at)) | (uint64_t(Read32(at + 4)) << 32); }

    // ERR_FILE_BAD for a short read.
    inline AudioKit::Result ReadExactly(AudioKit::CodecState* state, void* buffer, unsigned int size)
    {
        unsigned int got = 0;
        state->fileRead(state, buffer, size, &got);
        return got == size ? AudioKit::OK : AudioKit::ERR_FILE_BAD;
    }

    inline Bank& BankOf(AudioKit::CodecState* state) { return *static_cast<Bank*>(state->pluginData); }

    // The format the sample's frames are handed out in.
    AudioKit::SoundFormat OutputFormat(const Bank& bank);
    // The bytes of one IMA ADPCM block of a sample: 36 a channel.
    inline unsigned int AdpcmBlockBytes(const Sample& sample) { return AudioKit::kImaAdpcmBlockBytes * unsigned(sample.channels); }

    // One sample's header word and chunks from `at`; `at` moves past them.
    // A sample an inclusion list leaves out (sample null) is only walked.
    AudioKit::Result ReadSampleHeader(const Bank& bank, const uint8_t* section, uint32_t sectionSize, uint32_t& at, unsigned int& dataOffset, Sample* sample);
    // The name of the bank's sample `index`, cut at the table's end and at
    // 255 characters; empty when there is none.
    void CopyName(const uint8_t* names, uint32_t namesSize, int index, char* name);

    AudioKit::Result Read(AudioKit::CodecState* state, void* buffer, unsigned int size, unsigned int* bytesRead);
    AudioKit::Result SetPosition(AudioKit::CodecState* state, int subsound, unsigned int position, AudioKit::TimeUnit unit);
    AudioKit::Result GetPosition(AudioKit::CodecState* state, unsigned int* position, AudioKit::TimeUnit unit);
    // The MPEG sub-decoder's end.
    void CloseMpeg(Bank& bank);
}
