// A state message a peer sent, handled by the network manager: on a client
// initialised by the server, or on a server from its registered player or a
// stranger, for a view the receiver's side owns or the other side owns, in
// delta mode or not. Byte 0 picks (bit 0 the server receives, bit 1 the
// allocated view rather than the scene view, bit 2 an initial state rather
// than an update, bit 3 a stranger sends, bit 4 the unreliable mode, bit 7
// the rest is the whole packet); otherwise the rest follows the message's
// header. Nothing a peer sends may crash or hang either side.
#include <cstddef>
#include <cstdint>
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "fuzz/FuzzPlayerStartup.h"

namespace
{
NetworkManager* g_Server = nullptr;
NetworkManager* g_Client = nullptr;
NetworkView g_Views[2][2];
const SystemAddress kServerAddress{ 0x7F000001u, 25000 };
const SystemAddress kPlayerAddress{ 0x7F000001u, 25001 };
const SystemAddress kStrangerAddress{ 0x7F000001u, 25002 };
const NetworkViewID kViewIDs[2] = { NetworkViewID::Scene(1, 0), NetworkViewID::Allocated(100) };

void Dispatch(NetworkManager& manager, const SystemAddress& from, const BitStream& stream)
{
    PeerPacket packet;
    packet.address = from;
    packet.data.resize_uninitialized(stream.GetNumberOfBytesUsed());
    for (size_t i = 0; i < packet.data.size(); ++i)
        packet.data[i] = stream.GetData()[i];
    if (!packet.data.empty())
        manager.DispatchPacket(packet);
}

BitStream Bytes(const uint8_t* bytes, size_t size)
{
    return BitStream(bytes, size);
}

NetworkManager* MakeManager()
{
    NetworkManager* manager = static_cast<NetworkManager*>(Object::Produce(NetworkManager::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    return manager;
}

// The client initialised as player 1 with batches 2 and 3 of 50, and the
// server with player 1 registered.
void Connect()
{
    const uint8_t accepted[] = { 14 };
    const uint8_t init[] = { 129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 50, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 3 };
    const uint8_t request[] = { 131, 0, 0, 0, 1 };
    Dispatch(*g_Client, kServerAddress, Bytes(accepted, sizeof(accepted)));
    Dispatch(*g_Client, kServerAddress, Bytes(init, sizeof(init)));
    Dispatch(*g_Server, kPlayerAddress, Bytes(request, sizeof(request)));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartPlayerForFuzzing();
    g_Server = MakeManager();
    g_Server->InitializeServer(4, 0);
    g_Client = MakeManager();
    Connect();
    NetworkManager* managers[2] = { g_Client, g_Server };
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
    Connect();
    const uint8_t pick = data[0];
    const bool toServer = (pick & 1) != 0;
    NetworkView& view = g_Views[toServer ? 1 : 0][(pick >> 1) & 1];
    view.stateSynchronization = (pick & 16) != 0 ? 2 : 1;
    BitStream packet;
    if ((pick & 128) != 0)
        packet = Bytes(data + 1, size - 1);
    else
    {
        packet.Write(uint8_t(kPeerMessageTimestamp));
        packet.Write(uint64_t(1000));
        packet.Write(uint8_t((pick & 4) != 0 ? kNetworkMessageInitialState : kNetworkMessageStateUpdate));
        view.viewID.Write(packet);
        packet.WriteBytes(data + 1, size - 1);
    }
    const SystemAddress from = (pick & 8) != 0 ? kStrangerAddress : toServer ? kPlayerAddress : kServerAddress;
    Dispatch(toServer ? *g_Server : *g_Client, from, packet);
    return 0;
}
