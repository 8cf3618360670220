/*
 * Registers the networking value types with the script runtime, exposing their fields as private
 * members and registering no methods.
 */
#include "Scripts/Engine/Networking/NetworkValueTypes.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

void RegisterNetworkValueTypes(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<NetworkPlayer>("TarvoEngine", "NetworkPlayer").TARVO_FIELD(NetworkPlayer, index, kFieldPrivate);
    r.Class<TarvoEngine::NetworkViewID>("TarvoEngine", "NetworkViewID")
        .TARVO_FIELD(TarvoEngine::NetworkViewID, levelPrefix, kFieldPrivate)
        .TARVO_FIELD(TarvoEngine::NetworkViewID, id, kFieldPrivate)
        .TARVO_FIELD(TarvoEngine::NetworkViewID, isScene, kFieldPrivate);
    r.Class<NetworkMessageInfo>("TarvoEngine", "NetworkMessageInfo")
        .TARVO_FIELD(NetworkMessageInfo, timestamp, kFieldPrivate)
        .TARVO_FIELD(NetworkMessageInfo, sender, kFieldPrivate)
        .TARVO_FIELD(NetworkMessageInfo, viewID, kFieldPrivate);
    // The packer's address is valid only during the serialization call, so the field is kept out
    // of serialized data.
    r.Class<TarvoEngine::BitStream>("TarvoEngine", "BitStream").Field("m_Ptr", &TarvoEngine::BitStream::m_Ptr, kFieldPrivate | kFieldNotSerialized);
}
