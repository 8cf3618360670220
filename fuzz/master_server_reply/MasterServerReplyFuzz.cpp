// A packet from the master server, handled by its client on the client's
// own peer as its update would: the host list of a query (a database
// table), the registered row's identifier, a redirection and a text, with
// a network manager in its slot for the redirection's facilitator. Nothing
// the master server sends may crash or hang the client.
#include <cstddef>
#include <cstdint>
#include "Runtime/Network/MasterServer/MasterServerInterface.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "fuzz/FuzzNetworkManagers.h"
#include "fuzz/FuzzPlayerStartup.h"

namespace
{
NetworkManager* g_Server = nullptr;
NetworkManager* g_Client = nullptr;
MasterServerInterface* g_Master = nullptr;
const SystemAddress kMasterServerAddress{ 0x7F000001u, 23466 };
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartPlayerForFuzzing();
    FuzzNetwork::StartManagers(g_Server, g_Client);
    SetManager(13, g_Client);
    g_Master = static_cast<MasterServerInterface*>(Object::Produce(MasterServerInterface::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    SetManager(14, g_Master);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // A redirection moved the master server: it is back for every input.
    g_Master->SetAddress(kMasterServerAddress);
    PeerPacket packet;
    packet.address = kMasterServerAddress;
    packet.data.resize_uninitialized(size);
    for (size_t i = 0; i < size; ++i)
        packet.data[i] = data[i];
    g_Master->HandlePacket(packet, g_Master->GetPeer());
    return 0;
}
