#pragma once
// The network managers the network targets drive: a server and a client,
// their packets dispatched as the update would from made-up addresses on
// 127.0.0.1, with no traffic on the wire.
#include <cstddef>
#include <cstdint>
#include "Runtime/Network/Manager/NetworkManager.h"

namespace FuzzNetwork
{
inline const SystemAddress kServerAddress{ 0x7F000001u, 25000 };
inline const SystemAddress kPlayerAddress{ 0x7F000001u, 25001 };
inline const SystemAddress kStrangerAddress{ 0x7F000001u, 25002 };
inline const SystemAddress kProxyAddress{ 0x7F000001u, 25003 };

inline void Dispatch(NetworkManager& manager, const SystemAddress& from, const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return;
    PeerPacket packet;
    packet.address = from;
    packet.data.resize_uninitialized(size);
    for (size_t i = 0; i < size; ++i)
        packet.data[i] = bytes[i];
    manager.DispatchPacket(packet);
}

// A server listening on a free port and an unconnected client.
inline void StartManagers(NetworkManager*& server, NetworkManager*& client)
{
    for (NetworkManager** manager : { &server, &client })
    {
        *manager = static_cast<NetworkManager*>(Object::Produce(NetworkManager::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        (*manager)->Reset();
    }
    server->InitializeServer(4, 0);
}

// The client accepted and initialised as player 1 with batches 2 and 3 of
// 50 by the server at kServerAddress; the player at kPlayerAddress
// registered on the server (once).
inline void Connect(NetworkManager& server, NetworkManager& client)
{
    const uint8_t accepted[] = { 14 };
    const uint8_t init[] = { 129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 50, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 3 };
    const uint8_t request[] = { 131, 0, 0, 0, 1 };
    Dispatch(client, kServerAddress, accepted, sizeof(accepted));
    Dispatch(client, kServerAddress, init, sizeof(init));
    Dispatch(server, kPlayerAddress, request, sizeof(request));
}
} // namespace FuzzNetwork
