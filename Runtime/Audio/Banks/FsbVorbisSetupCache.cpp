/*
 * Shares parsed Vorbis setups between samples, counted by id. Register parses a setup the first
 * time its id appears and afterwards only adds a reference; Release takes one away and frees the
 * setup with the last. Find lends out the parsed info in between without counting the borrower.
 * The packet comes from the caller or from the built-in table, and the two headers libvorbis wants
 * before it are built here. The public functions hold the global mutex while they use the list,
 * and the helpers rely on that.
 */
#include "Runtime/Audio/Banks/FsbVorbisSetupCache.h"

#include <cstring>
#include <vorbis/codec.h>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/Banks/FsbVorbisSetupTable.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
    // Allocated one by one and listed by pointer, so the address of `info` that Find gives out
    // stays good while the list grows or is reordered.
    struct SetupEntry
    {
        uint32_t id;
        // Counts every user, the first included; the entry goes when it reaches 0.
        int references;
        int channels;
        vorbis_info info;
        vorbis_comment comment;
    };

    dynamic_array<SetupEntry*>& GetSetupEntries()
    {
        static dynamic_array<SetupEntry*> entries(kMemAudio);
        return entries;
    }

    SetupEntry* FindEntry(uint32_t id)
    {
        for (SetupEntry* entry : GetSetupEntries())
            if (entry->id == id)
                return entry;
        return nullptr;
    }

    void PutLittleEndian(uint8_t* at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            at[i] = uint8_t(value >> (8 * i));
    }

    // Hands libvorbis one header packet.
    bool TakeHeader(SetupEntry& entry, const uint8_t* bytes, uint32_t length, int number)
    {
        ogg_packet packet{};
        // The cast is needed because ogg_packet has no const pointer; libvorbis only reads the
        // bytes.
        packet.packet = const_cast<unsigned char*>(bytes);
        packet.bytes = long(length);
        packet.b_o_s = number == 0 ? 1 : 0;
        packet.packetno = number;
        packet.granulepos = -1;
        return vorbis_synthesis_headerin(&entry.info, &entry.comment, &packet) == 0;
    }

    // Describes the stream from the entry's channels and the rate, then
    // reads the setup and fills the decode tables once.
    AudioKit::Result ParseSetup(SetupEntry& entry, int rate, const uint8_t* setup, uint32_t length)
    {
        // The bytes not named become zero, which leaves the version at 0 and the bitrates unset.
        uint8_t identification[30] = { 1, 'v', 'o', 'r', 'b', 'i', 's' };
        identification[11] = uint8_t(entry.channels);
        // The field is little-endian: 44100, or 0xAC44, is stored as 44 AC 00 00 in hexadecimal.
        PutLittleEndian(identification + 12, uint32_t(rate));
        // Short blocks of 2^8 samples, long ones of 2^11, then the framing bit.
        identification[28] = 0xB8;
        identification[29] = 1;
        // An empty vendor string and no comments, as two 32-bit zeros, then the framing bit.
        const uint8_t comment[16] = { 3, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 0, 0, 0, 0, 1 };
        if (!TakeHeader(entry, identification, sizeof(identification), 0) || !TakeHeader(entry, comment, sizeof(comment), 1) || !TakeHeader(entry, setup, length, 2))
            return AudioKit::ERR_FILE_BAD;
        // The state is thrown away, but the tables its initialisation builds stay with entry.info.
        // Later decoders can then initialise from the shared info without writing to it, which
        // matters because they do so outside the mutex.
        vorbis_dsp_state dsp;
        if (vorbis_synthesis_init(&dsp, &entry.info) != 0)
            return AudioKit::ERR_FILE_BAD;
        vorbis_dsp_clear(&dsp);
        return AudioKit::OK;
    }

    // Works for a partly parsed entry too, since Register initialises both structs before
    // ParseSetup can fail.
    void FreeEntry(SetupEntry* entry)
    {
        vorbis_comment_clear(&entry->comment);
        vorbis_info_clear(&entry->info);
        DeleteWithLabel(entry, kMemAudio);
    }
}

namespace FsbVorbisSetupCache
{
    AudioKit::Result Register(int channels, int rate, uint32_t id, const uint8_t* inlinePacket, uint32_t inlineLength)
    {
        ScopedMutexLock lock(AudioKit::GetGlobalMutex());
        // For a known id the rate and the inline packet are not looked at: the setup registered
        // first serves all. Another channel count is refused without adding a reference.
        if (SetupEntry* existing = FindEntry(id))
        {
            if (existing->channels != channels)
                return AudioKit::ERR_FORMAT;
            ++existing->references;
            return AudioKit::OK;
        }
        // The channel count has to fit the single byte it takes in the identification header.
        if (channels < 1 || channels > 255 || rate < 1)
            return AudioKit::ERR_FORMAT;
        // Declared outside the branch because the packet may lie in it until ParseSetup is done.
        // It can go afterwards, as libvorbis unpacks the setup into its own memory.
        dynamic_array<uint8_t> scratch(kMemAudio);
        const uint8_t* packet = inlinePacket;
        uint32_t length = inlineLength;
        if (packet == nullptr)
        {
            const FsbVorbisSetupTableEntry* known = FindFsbVorbisSetup(id);
            if (known == nullptr)
                return AudioKit::ERR_INTERNAL;
            scratch.resize_uninitialized(kFsbVorbisSetupTableLongest);
            packet = GetFsbVorbisSetupPacket(*known, scratch.data(), scratch.size());
            length = known->length;
            if (packet == nullptr)
                return AudioKit::ERR_INTERNAL;
        }
        // The length is tested first, so the type byte and the six letters are read only when
        // present. Type 5 marks a Vorbis setup header.
        if (length < 7 || packet[0] != 5 || std::memcmp(packet + 1, "vorbis", 6) != 0)
            return AudioKit::ERR_FORMAT;
        SetupEntry* entry = NewWithLabel<SetupEntry>(kMemAudio);
        entry->id = id;
        entry->references = 1;
        entry->channels = channels;
        vorbis_info_init(&entry->info);
        vorbis_comment_init(&entry->comment);
        const AudioKit::Result parsed = ParseSetup(*entry, rate, packet, length);
        if (parsed != AudioKit::OK)
        {
            FreeEntry(entry);
            return parsed;
        }
        // Listed only after parsing succeeded, so Find never meets a half-built setup.
        GetSetupEntries().push_back(entry);
        return AudioKit::OK;
    }

    AudioKit::Result Release(uint32_t id)
    {
        ScopedMutexLock lock(AudioKit::GetGlobalMutex());
        dynamic_array<SetupEntry*>& entries = GetSetupEntries();
        for (size_t i = 0; i < entries.size(); ++i)
        {
            SetupEntry* entry = entries[i];
            if (entry->id != id)
                continue;
            if (--entry->references == 0)
            {
                // The last entry fills the gap; order doesn't matter, as lookups go by id.
                entries[i] = entries.back();
                entries.pop_back();
                // Pointers from Find end here, so decoders using the setup must be cleared before
                // its last reference is released.
                FreeEntry(entry);
            }
            return AudioKit::OK;
        }
        return AudioKit::ERR_INTERNAL;
    }

    // The returned info is borrowed: the caller relies on a registration that outlasts its use.
    // `result` may be null, and then an unknown id and a wrong channel count look the same.
    const vorbis_info* Find(uint32_t id, int channels, AudioKit::Result* result)
    {
        ScopedMutexLock lock(AudioKit::GetGlobalMutex());
        const SetupEntry* entry = FindEntry(id);
        AudioKit::Result found = entry == nullptr ? AudioKit::ERR_INTERNAL : entry->channels != channels ? AudioKit::ERR_FORMAT : AudioKit::OK;
        if (result != nullptr)
            *result = found;
        return found == AudioKit::OK ? &entry->info : nullptr;
    }

    int GetEntryCount()
    {
        ScopedMutexLock lock(AudioKit::GetGlobalMutex());
        // Counts distinct setups, not references: two samples sharing an id count as 1.
        return int(GetSetupEntries().size());
    }
}
