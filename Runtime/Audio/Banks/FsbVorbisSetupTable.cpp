/*
 * Finds a setup's table entry by a linear search and hands out its packet, either in place or
 * rebuilt in the caller's scratch, which must then outlive the use of the packet.
 */
#include "Runtime/Audio/Banks/FsbVorbisSetupTable.h"

#include <cstring>

const FsbVorbisSetupTableEntry* FindFsbVorbisSetup(uint32_t id)
{
    for (size_t i = 0; i < kFsbVorbisSetupTableCount; ++i)
        if (kFsbVorbisSetupTableEntries[i].id == id)
            return &kFsbVorbisSetupTableEntries[i];
    return nullptr;
}

const uint8_t* GetFsbVorbisSetupPacket(const FsbVorbisSetupTableEntry& entry, uint8_t* scratch, size_t scratchSize)
{
    if (entry.base == nullptr)
        return entry.packet;
    // patchOffset is tested first, so the subtraction after it cannot wrap below zero.
    if (scratch == nullptr || scratchSize < entry.length || entry.patchOffset > entry.length || entry.patchLength > entry.length - entry.patchOffset)
        return nullptr;
    std::memcpy(scratch, entry.base, entry.length);
    std::memcpy(scratch + entry.patchOffset, entry.packet, entry.patchLength);
    return scratch;
}
