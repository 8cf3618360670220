/*
 * Stamps each record with its kind's checksum and compares that checksum before giving the owner
 * back.
 */
#include "Runtime/Audio/sound/SoundUserData.h"

#include <cstring>
#include "Runtime/Core/Utilities/CRC32.h"

namespace
{
// Indexed by SoundUserDataKind, so the order must follow the enum. The tags are computed from
// these texts, and changing a character changes the tag.
const char* const kSoundUserDataNames[] = {
    "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundHandle::Instance]",
    "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundChannelInstance]",
};

uint32_t ComputeSoundUserDataTag(SoundUserDataKind kind)
{
    const char* text = kSoundUserDataNames[kind];
    return CRCDone(CRCFeed(CRCBegin(), text, std::strlen(text)));
}
}

const char* SoundUserDataGeneric::GetUserDataString(SoundUserDataKind kind) { return kSoundUserDataNames[kind]; }

uint32_t SoundUserDataGeneric::GetUserDataTag(SoundUserDataKind kind)
{
    // Initialised on the first call, which C++ makes safe across threads. A new kind needs an
    // entry here as well, in enum order.
    static const uint32_t tags[] = { ComputeSoundUserDataTag(kSoundUserDataSoundInstance), ComputeSoundUserDataTag(kSoundUserDataChannelInstance) };
    return tags[kind];
}

SoundUserDataGeneric SoundUserDataGeneric::Make(SoundUserDataKind kind, void* owner) { return SoundUserDataGeneric{ GetUserDataTag(kind), owner, GetUserDataString(kind) }; }

void* SoundUserDataGeneric::GetOwner(const void* userData, SoundUserDataKind kind)
{
    const SoundUserDataGeneric* record = static_cast<const SoundUserDataGeneric*>(userData);
    // The null check must come first, since the tag is read through the pointer.
    if (record == nullptr || record->tag != GetUserDataTag(kind))
        return nullptr;
    return record->owner;
}
