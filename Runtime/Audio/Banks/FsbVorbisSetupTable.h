#pragma once
// The Vorbis setup packets bank samples name by id instead of carrying
// them. The table is generated at build time from this machine's Vorbis
// encoder (tools/AudioBanks/SetupTableGenerator.cpp), so the bank writer and
// this reader always agree; entries are searched in stored order. A patch
// entry is the packet of an earlier full entry of the same length with one
// run of bytes replaced.
#include <cstddef>
#include <cstdint>

struct FsbVorbisSetupTableEntry
{
    // A full entry's whole packet, or a patch entry's replacement bytes.
    const uint8_t* packet;
    uint32_t length;
    uint32_t id;
    // Null for a full entry; else the full packet the patch applies to.
    const uint8_t* base;
    uint32_t patchOffset;
    uint32_t patchLength;
};

// Written by the generator.
extern const FsbVorbisSetupTableEntry kFsbVorbisSetupTableEntries[];
extern const size_t kFsbVorbisSetupTableCount;
// The longest packet: the size of a scratch buffer every rebuild fits.
extern const uint32_t kFsbVorbisSetupTableLongest;

// The entry of that id, or null.
const FsbVorbisSetupTableEntry* FindFsbVorbisSetup(uint32_t id);
// The entry's packet: a full entry's bytes, or a patch entry rebuilt into
// scratch (at least kFsbVorbisSetupTableLongest bytes). Null when the entry
// does not fit the scratch.
const uint8_t* GetFsbVorbisSetupPacket(const FsbVorbisSetupTableEntry& entry, uint8_t* scratch, size_t scratchSize);
