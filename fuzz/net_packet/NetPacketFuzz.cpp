// A packet a peer sent, dispatched by the network manager as its update
// would: on a client initialised by the server the packet comes from
// (through its NAT punchthrough plug-in), and on a server that uses a
// relay proxy from a stranger (the low bit of the first byte set), from
// the proxy (the next bit set) or from a registered player; the packet is
// the rest. Nothing a peer sends may crash or hang either side.
#include <cstddef>
#include <cstdint>
#include "Runtime/Network/Peer/NatPunchthroughClient.h"
#include "fuzz/FuzzNetworkManagers.h"
#include "fuzz/FuzzPlayerStartup.h"

namespace
{
NetworkManager* g_Server = nullptr;
NetworkManager* g_Client = nullptr;
NatPunchthroughClient g_Nat;
PeerInterface g_Unstarted;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartPlayerForFuzzing();
    FuzzNetwork::StartManagers(g_Server, g_Client);
    g_Server->SetUseProxy(true);
    g_Server->SetProxyAddress(FuzzNetwork::kProxyAddress);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FuzzNetwork::Connect(*g_Server, *g_Client);
    // The client's packet passes its NAT punchthrough plug-in first, as on a
    // peer it is attached to (the peer is not started: no punch goes out).
    PeerPacket packet;
    packet.address = FuzzNetwork::kServerAddress;
    packet.data.resize_uninitialized(size);
    for (size_t i = 0; i < size; ++i)
        packet.data[i] = data[i];
    if (!g_Nat.OnReceive(g_Unstarted, packet))
        g_Client->DispatchPacket(packet);
    const SystemAddress& from = (data[0] & 1) != 0 ? FuzzNetwork::kStrangerAddress
        : (data[0] & 2) != 0                       ? FuzzNetwork::kProxyAddress
                                                   : FuzzNetwork::kPlayerAddress;
    FuzzNetwork::Dispatch(*g_Server, from, data + 1, size - 1);
    return 0;
}
