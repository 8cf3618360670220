/*
 * Lets a test hand bytes in memory to a codec, or to the kit directly. The callbacks find their
 * object through the state's source pointer and share one position, which reading advances and
 * seeking replaces.
 */
#pragma once
// For tests: bytes in memory as a codec's data source, its position kept.
#include <algorithm>
#include <cstring>
#include <vector>
#include "Platform/AudioKit/Codec/Codec.h"
#include "Platform/AudioKit/System.h"

struct BankMemorySource
{
    explicit BankMemorySource(std::vector<uint8_t> data) : bytes(std::move(data))
    {
        std::memset(&state, 0, sizeof(state));
        state.fileRead = &Read;
        state.fileSeek = &Seek;
        state.fileTell = &Tell;
        state.fileSize = unsigned(bytes.size());
        state.maxInputChannels = 8;
        // The state keeps this object's address, so the object has to stay where it was built; the
        // state in a copy would still lead to the original.
        state.source = this;
    }
    static BankMemorySource& Of(AudioKit::CodecState* s) { return *static_cast<BankMemorySource*>(s->source); }
    static AudioKit::Result Read(AudioKit::CodecState* s, void* buffer, unsigned int size, unsigned int* got)
    {
        BankMemorySource& self = Of(s);
        *got = unsigned(std::min<size_t>(size, self.bytes.size() - self.at));
        std::memcpy(buffer, self.bytes.data() + self.at, *got);
        self.at += *got;
        // A short read still delivers what was left: 16 bytes asked with 10 remaining gives 10 and
        // the end-of-file result.
        return *got < size ? AudioKit::ERR_FILE_EOF : AudioKit::OK;
    }
    static AudioKit::Result Seek(AudioKit::CodecState* s, unsigned int position, AudioKit::CodecSeekOrigin)
    {
        BankMemorySource& self = Of(s);
        // Seeking exactly to the end is allowed; a read there gets 0 bytes.
        if (position > self.bytes.size())
            return AudioKit::ERR_FILE_COULDNOTSEEK;
        self.at = position;
        return AudioKit::OK;
    }
    static AudioKit::Result Tell(AudioKit::CodecState* s, unsigned int* position)
    {
        *position = unsigned(Of(s).at);
        return AudioKit::OK;
    }

    std::vector<uint8_t> bytes;
    size_t at = 0;
    AudioKit::CodecState state;
};

// The bank's bytes opened from memory as a kit sound.
inline AudioKit::Result OpenBankSound(AudioKit::System& system, const uint8_t* bank, size_t size, AudioKit::Sound** sound, AudioKit::Mode mode = AudioKit::MODE_CREATESAMPLE)
{
    AudioKit::CreateSoundExInfo info{};
    info.cbsize = AudioKit::kCreateSoundExInfoSize;
    // The bank is passed as a bare pointer, so its size has to travel here.
    info.length = unsigned(size);
    info.suggestedsoundtype = AudioKit::SOUND_TYPE_FSB;
    *sound = nullptr;
    return system.createSound(reinterpret_cast<const char*>(bank), AudioKit::MODE_OPENMEMORY | mode, &info, sound);
}
