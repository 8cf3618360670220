// Bank Vorbis samples under arbitrary bytes: a setup of the built-in table
// registered for the channels the input names, its packets decoded, seeked
// through the input's seek table and decoded again. Every result is a
// result code; nothing reads past the input.
//
// Input: byte 0: bit 0 the extended layout, bit 1 two channels, bits 2-4
// the seek-table entries; byte 1: the setup's table index; then the seek
// table (8 bytes an entry), then the sample's bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Audio/Banks/FsbVorbisCodec.h"
#include "Runtime/Audio/Banks/FsbVorbisSetupCache.h"
#include "Runtime/Audio/Banks/FsbVorbisSetupTable.h"
#include "fuzz/FuzzCoreStartup.h"

namespace
{
    struct FuzzSource
    {
        const uint8_t* bytes;
        size_t size;
        size_t at;
    };

    FuzzSource& SourceOf(AudioKit::CodecState* state) { return *static_cast<FuzzSource*>(state->source); }

    AudioKit::Result FuzzRead(AudioKit::CodecState* state, void* buffer, unsigned int size, unsigned int* got)
    {
        FuzzSource& source = SourceOf(state);
        *got = unsigned(size < source.size - source.at ? size : source.size - source.at);
        std::memcpy(buffer, source.bytes + source.at, *got);
        source.at += *got;
        return *got < size ? AudioKit::ERR_FILE_EOF : AudioKit::OK;
    }

    AudioKit::Result FuzzSeek(AudioKit::CodecState* state, unsigned int position, AudioKit::CodecSeekOrigin)
    {
        FuzzSource& source = SourceOf(state);
        if (position > source.size)
            return AudioKit::ERR_FILE_COULDNOTSEEK;
        source.at = position;
        return AudioKit::OK;
    }

    AudioKit::Result FuzzTell(AudioKit::CodecState* state, unsigned int* position)
    {
        *position = unsigned(SourceOf(state).at);
        return AudioKit::OK;
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartCoreForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 1 << 20 || kFsbVorbisSetupTableCount == 0)
        return 0;
    const bool extended = (data[0] & 1) != 0;
    const int channels = (data[0] & 2) != 0 ? 2 : 1;
    size_t entries = (data[0] >> 2) & 7;
    const uint32_t id = kFsbVorbisSetupTableEntries[data[1] % kFsbVorbisSetupTableCount].id;
    if (entries * 8 > size - 2)
        entries = (size - 2) / 8;
    const uint8_t* seekTable = data + 2;
    const size_t dataStart = 2 + entries * 8;
    if (FsbVorbisSetupCache::Register(channels, 44100, id, nullptr, 0) != AudioKit::OK)
        return 0;
    // The sample's bytes in a buffer of their own, so a read past them is
    // a read past an allocation.
    std::vector<uint8_t> sample(data + dataStart, data + size);
    FuzzSource source{ sample.data(), sample.size(), 0 };
    AudioKit::CodecState state{};
    state.fileRead = &FuzzRead;
    state.fileSeek = &FuzzSeek;
    state.fileTell = &FuzzTell;
    state.fileSize = unsigned(sample.size());
    state.source = &source;
    {
        FsbVorbisDecoder decoder;
        decoder.SetPacketPrefix(extended ? 4 : 2, extended ? 20 : 2);
        if (decoder.Select(&state, channels, 44100, id, seekTable, uint32_t(entries), 0, unsigned(sample.size())) == AudioKit::OK)
        {
            int16_t buffer[4096];
            unsigned int got = 0;
            for (int i = 0; i < 64 && decoder.Read(buffer, sizeof(buffer), &got) == AudioKit::OK && got > 0; ++i)
            {
            }
            for (unsigned int target : { 100u, 44100u + 7u, 3u * 44100u / 2u, unsigned(entries + 1) * 44100u + 5u })
                if (decoder.SetPosition(target) == AudioKit::OK)
                    decoder.Read(buffer, sizeof(buffer), &got);
        }
    }
    FsbVorbisSetupCache::Release(id);
    return 0;
}
