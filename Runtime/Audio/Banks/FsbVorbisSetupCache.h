#pragma once
// The process-wide cache of parsed Vorbis setups that bank samples name by
// id: one entry per id, counted by the samples of open banks that named it,
// under the kit's global mutex. A setup comes from the sample's inline
// packet or the built-in table (FsbVorbisSetupTable.h). Decoding runs on
// stock libvorbis: the entry holds the stream description libvorbis builds
// from a synthesised identification header (the entry's channels and rate,
// blocks of 256 and 2048), an empty comment header and the setup; its decode
// tables are filled once, at register time, and only read afterwards.
#include <cstdint>
#include "Platform/AudioKit/AudioKitTypes.h"

struct vorbis_info;

namespace FsbVorbisSetupCache
{
    // Counts one more user of the id's setup, parsing it first when the id
    // is new: ERR_INTERNAL for an id neither inline nor in the table,
    // ERR_FORMAT for a packet that is not a Vorbis setup or a channel count
    // other than the one the setup was parsed for, ERR_FILE_BAD for a setup
    // libvorbis refuses.
    AudioKit::Result Register(int channels, int rate, uint32_t id, const uint8_t* inlinePacket, uint32_t inlineLength);
    // ERR_INTERNAL for an id not in the cache; the last release frees it.
    AudioKit::Result Release(uint32_t id);
    // The parsed setup of the id for samples of that many channels: null
    // (with result ERR_INTERNAL, or ERR_FORMAT for another channel count)
    // when there is none. Valid until the id's last release.
    const vorbis_info* Find(uint32_t id, int channels, AudioKit::Result* result);
    // Registered ids, for tests.
    int GetEntryCount();
}
