// A packet a peer sent, dispatched by the network manager as its update
// would: on a client initialised by the server the packet comes from, and
// on a server from a registered player or from a stranger (the low bit of
// the first byte picks; the packet is the rest). Nothing a peer sends may
// crash or hang either side.
#include <cstddef>
#include <cstdint>
#include "Runtime/Network/Manager/NetworkManager.h"
#include "fuzz/FuzzPlayerStartup.h"

namespace
{
NetworkManager* g_Server = nullptr;
NetworkManager* g_Client = nullptr;
const SystemAddress kServerAddress{ 0x7F000001u, 25000 };
const SystemAddress kPlayerAddress{ 0x7F000001u, 25001 };
const SystemAddress kStrangerAddress{ 0x7F000001u, 25002 };

void Dispatch(NetworkManager& manager, const SystemAddress& from, const uint8_t* bytes, size_t size)
{
    PeerPacket packet;
    packet.address = from;
    packet.data.resize_uninitialized(size);
    for (size_t i = 0; i < size; ++i)
        packet.data[i] = bytes[i];
    manager.DispatchPacket(packet);
}

NetworkManager* MakeManager()
{
    NetworkManager* manager = static_cast<NetworkManager*>(Object::Produce(NetworkManager::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    return manager;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartPlayerForFuzzing();
    g_Server = MakeManager();
    g_Server->InitializeServer(4, 0);
    g_Client = MakeManager();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // Accepted, then initialised: player 1 with batches 2 and 3 of 50.
    const uint8_t accepted[] = { 14 };
    const uint8_t init[] = { 129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 50, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 3 };
    Dispatch(*g_Client, kServerAddress, accepted, sizeof(accepted));
    Dispatch(*g_Client, kServerAddress, init, sizeof(init));
    Dispatch(*g_Client, kServerAddress, data, size);

    const uint8_t request[] = { 131, 0, 0, 0, 1 };
    Dispatch(*g_Server, kPlayerAddress, request, sizeof(request));
    Dispatch(*g_Server, (data[0] & 1) != 0 ? kStrangerAddress : kPlayerAddress, data + 1, size - 1);
    return 0;
}
