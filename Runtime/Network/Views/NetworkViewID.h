#pragma once
// The name of a networked view across peers: a scene ID, qualified by the
// prefix of the level that loaded it, or an ID allocated at run time, whose
// batch tells who owns the view. The layout is the script value type's.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

class BitStream;

struct NetworkViewID
{
    uint32_t levelPrefix = 0;
    uint32_t id = 0;
    int32_t isScene = 0;

    // The bits of the shortest wire form.
    static constexpr uint32_t kShortFormBits = 16;

    static NetworkViewID Scene(uint32_t id, uint32_t levelPrefix) { return NetworkViewID{ levelPrefix, id, 1 }; }
    static NetworkViewID Allocated(uint32_t id) { return NetworkViewID{ 0, id, 0 }; }

    bool operator==(const NetworkViewID& other) const { return levelPrefix == other.levelPrefix && id == other.id && isScene == other.isScene; }
    bool operator!=(const NetworkViewID& other) const { return !(*this == other); }

    // "SceneID: %u Level Prefix: %u" or "AllocatedID: %u".
    core::string ToString() const;

    // The smallest of the 16- and 32-bit forms that holds the values; an ID
    // no form holds is not written.
    void Write(BitStream& stream) const;
    // False, with an all-zero ID and the stream failed, when the bits of the
    // form are not all there. The 64-bit form reads as an all-zero ID.
    bool Read(BitStream& stream);
};
