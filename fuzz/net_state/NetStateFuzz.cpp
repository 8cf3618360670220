// A state message a peer sent, handled by the network manager: on a client
// initialised by the server, or on a server from its registered player or a
// stranger, for a view the receiver's side owns or the other side owns, in
// delta mode or not. Byte 0 picks (bit 0 the server receives, bit 1 the
// allocated view rather than the scene view, bit 2 an initial state rather
// than an update, bit 3 a stranger sends, bit 4 the unreliable mode, bit 7
// the rest is the whole packet, bit 5 the rest is the arguments of a
// remote instantiation or, with bit 6, destruction); otherwise the rest
// follows the message's header. The managers know one prefab (asset 1 2 3
// 4). Nothing a peer sends may crash or hang either side.
#include <cstddef>
#include <cstdint>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "fuzz/FuzzNetworkManagers.h"
#include "fuzz/FuzzPlayerStartup.h"

namespace
{
using namespace FuzzNetwork;

NetworkManager* g_Server = nullptr;
NetworkManager* g_Client = nullptr;
NetworkView g_Views[2][2];
const NetworkViewID kViewIDs[2] = { NetworkViewID::Scene(1, 0), NetworkViewID::Allocated(100) };

// A call by name as the peer layer frames it, with the sender's time.
BitStream RemoteCall(const char* name, const uint8_t* arguments, size_t size)
{
    BitStream call;
    call.Write(uint8_t(kPeerMessageTimestamp));
    call.Write(uint64_t(1000));
    call.Write(uint8_t(kPeerMessageRPC));
    call.WriteString(core::string(name));
    call.Write(uint32_t(size * 8));
    call.WriteBytes(arguments, size);
    return call;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartPlayerForFuzzing();
    StartManagers(g_Server, g_Client);
    Connect(*g_Server, *g_Client);
    NetworkManager* managers[2] = { g_Client, g_Server };
    GameObject* prefab = CreateGameObject("Fuzzed Prefab", { "Transform" });
    for (NetworkManager* manager : managers)
        manager->AddPrefab(GUID{ { 1, 2, 3, 4 } }, *prefab);
    for (int side = 0; side < 2; ++side)
        for (int v = 0; v < 2; ++v)
        {
            NetworkView& view = g_Views[side][v];
            view.gameObject = CreateGameObject("Fuzzed", { "Transform" });
            view.observedID = view.gameObject->FindTransform()->GetInstanceID();
            view.stateSynchronization = 1;
            managers[side]->RegisterView(view);
            managers[side]->AssignViewID(view, kViewIDs[v]);
        }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Connect(*g_Server, *g_Client);
    const uint8_t pick = data[0];
    const bool toServer = (pick & 1) != 0;
    NetworkView& view = g_Views[toServer ? 1 : 0][(pick >> 1) & 1];
    view.stateSynchronization = (pick & 16) != 0 ? 2 : 1;
    BitStream packet;
    if ((pick & 32) != 0)
        packet = RemoteCall((pick & 64) != 0 ? NetworkManager::kDestroyRPCName : NetworkManager::kInstantiateRPCName, data + 1, size - 1);
    else if ((pick & 128) != 0)
        packet = BitStream(data + 1, size - 1);
    else
    {
        packet.Write(uint8_t(kPeerMessageTimestamp));
        packet.Write(uint64_t(1000));
        packet.Write(uint8_t((pick & 4) != 0 ? kNetworkMessageInitialState : kNetworkMessageStateUpdate));
        view.viewID.Write(packet);
        packet.WriteBytes(data + 1, size - 1);
    }
    const SystemAddress from = (pick & 8) != 0 ? kStrangerAddress : toServer ? kPlayerAddress : kServerAddress;
    Dispatch(toServer ? *g_Server : *g_Client, from, packet.GetData(), packet.GetNumberOfBytesUsed());
    return 0;
}
