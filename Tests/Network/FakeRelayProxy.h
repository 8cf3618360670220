#pragma once
// A relay proxy for the network manager's tests, over the peer layer on
// 127.0.0.1, polled by the test beside the managers. A server that
// registers (136) is granted the relay port the proxy was made with (0:
// none). A client's initialisation request (132) reaches the server as a
// relayed 131; its calls, its states (sent behind 133) and its leaving
// reach the server behind the relay header (135, the client's address);
// what the server sends behind 134 goes to the client it names.
#include <cstdint>
#include <string>
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Network/Peer/PeerInterface.h"

namespace NetworkTests
{
class FakeRelayProxy
{
public:
    static constexpr uint32_t kVersion = 3;
    static constexpr size_t kRelayHeader = 7;

    explicit FakeRelayProxy(uint16_t relayPort) : m_RelayPort(relayPort) { m_Peer.Startup(8, 0); }
    ~FakeRelayProxy() { m_Peer.Shutdown(0); }

    SystemAddress Address() const { return m_Peer.GetInternalID(); }
    void Poll()
    {
        while (PeerPacket* packet = m_Peer.Receive())
        {
            if (!packet->data.empty())
                Handle(*packet);
            PeerInterface::DeallocatePacket(packet);
        }
    }

    // What the last client's initialisation request named.
    SystemAddress requestedServer;
    std::string requestedPassword;
    // Messages passed on to clients.
    int toClients = 0;

private:
    void Handle(const PeerPacket& packet)
    {
        BitStream in(packet.data.data(), packet.data.size());
        uint8_t id = 0;
        in.Read(id);
        switch (id)
        {
            case kNetworkMessageProxyInit:
            {
                m_Server = packet.address;
                BitStream reply;
                reply.Write(uint8_t(kNetworkMessageProxyInit));
                reply.Write(kVersion);
                reply.Write(m_RelayPort);
                m_Peer.Send(reply, kPeerReliableOrdered, 0, m_Server, false);
                break;
            }
            case kNetworkMessageProxyClientInit:
            {
                int32_t version = 0;
                bool hasPassword = false;
                in.Read(version);
                in.Read(requestedServer);
                in.Read(hasPassword);
                uint64_t length = 0;
                if (hasPassword && in.Read(length) && length < 64)
                {
                    requestedPassword.resize(length);
                    in.ReadBytes(requestedPassword.data(), length);
                }
                BitStream request;
                request.Write(uint8_t(kNetworkMessageRequestClientInit));
                request.Write(kVersion);
                Relay(packet.address, request);
                break;
            }
            case kNetworkMessageRelayToClient:
            {
                SystemAddress client;
                if (!in.Read(client) || packet.data.size() <= kRelayHeader)
                    break;
                m_Peer.Send(BitStream(packet.data.data() + kRelayHeader, packet.data.size() - kRelayHeader), kPeerReliableOrdered, 0, client, false);
                ++toClients;
                break;
            }
            case kNetworkMessageProxyState: Relay(packet.address, BitStream(packet.data.data() + 1, packet.data.size() - 1)); break;
            case kPeerMessageDisconnectionNotification:
            case kPeerMessageConnectionLost:
            {
                if (packet.address == m_Server)
                    break;
                BitStream leaving;
                leaving.Write(uint8_t(kPeerMessageDisconnectionNotification));
                Relay(packet.address, leaving);
                break;
            }
            case kPeerMessageRPC:
            case kPeerMessageTimestamp: Relay(packet.address, BitStream(packet.data.data(), packet.data.size())); break;
            default: break;
        }
    }

    void Relay(const SystemAddress& client, const BitStream& message)
    {
        BitStream relayed;
        relayed.Write(uint8_t(kNetworkMessageRelayedFromClient));
        relayed.Write(client);
        relayed.Write(message);
        m_Peer.Send(relayed, kPeerReliableOrdered, 0, m_Server, false);
    }

    PeerInterface m_Peer;
    uint16_t m_RelayPort;
    SystemAddress m_Server;
};
} // namespace NetworkTests
