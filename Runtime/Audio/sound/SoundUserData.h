#pragma once
// The user-data record the kit's sounds and channels carry: a kind tag, the
// owning object and the kind's name text. A kit callback takes the owner
// only when the record's tag is the tag of the kind it expects. The tag is
// the CRC-32 of the kind's fixed name text, computed once.
#include <cstdint>

enum SoundUserDataKind : int32_t
{
    kSoundUserDataSoundInstance,
    kSoundUserDataChannelInstance,
};

struct SoundUserDataGeneric
{
    uint32_t tag = 0;
    void* owner = nullptr;
    const char* name = nullptr;

    static const char* GetUserDataString(SoundUserDataKind kind);
    static uint32_t GetUserDataTag(SoundUserDataKind kind);
    static SoundUserDataGeneric Make(SoundUserDataKind kind, void* owner);
    // The owner of a record of that kind; null for no record, another tag
    // or no owner.
    static void* GetOwner(const void* userData, SoundUserDataKind kind);
};
