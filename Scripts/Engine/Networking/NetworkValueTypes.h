#pragma once
// The game networking's script value types, the layouts of their native
// twins: a player's ID, a view's ID and what a remote call's receiver learns
// of the call; and the stream a script's view state goes through.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/EngineObject.h"

class ScriptRegistration;

namespace TarvoEngine
{
    struct NetworkPlayer
    {
        TARVO_STRUCT_NAMED(NetworkPlayer, "NetworkPlayer", "TarvoEngine", kEngineImage)
        int32_t index = 0;
    };

    struct NetworkViewID
    {
        TARVO_STRUCT_NAMED(NetworkViewID, "NetworkViewID", "TarvoEngine", kEngineImage)
        uint32_t levelPrefix = 0;
        uint32_t id = 0;
        // 1 for a scene ID, 0 for an allocated one.
        int32_t isScene = 0;
    };

    struct NetworkMessageInfo
    {
        TARVO_STRUCT_NAMED(NetworkMessageInfo, "NetworkMessageInfo", "TarvoEngine", kEngineImage)
        // Seconds, on the receiver's clock.
        double timestamp = 0;
        // −1 when the sender is not a connected player.
        NetworkPlayer sender;
        NetworkViewID viewID;
    };

    // What a behaviour's OnSerializeNetworkView reads and writes its state
    // through: it refers to the native state packer only while the call runs.
    class BitStream : public ScriptObject
    {
        TARVO_CLASS_NAMED(BitStream, ScriptObject, "BitStream", "TarvoEngine", kEngineImage)
    public:
        // The packer; null outside the call.
        intptr_t m_Ptr = 0;
    };
}

void RegisterNetworkValueTypes(ScriptRegistration& r);
