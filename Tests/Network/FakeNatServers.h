#pragma once
// A NAT facilitator and a connection tester for the network manager's
// tests, over the peer layer on 127.0.0.1, polled by the test beside the
// managers. The facilitator knows its connected peers by GUID: asked for a
// target (68) it answers 69 when the target is not connected, else tells
// both sides where the other is (72, the asker's bit set). The tester
// answers a NAT type request (107) with 108 and its type, and a request to
// test the external port (253 and the port) by connecting back to it from
// its own address.
#include <cstdint>
#include <map>
#include "Runtime/Network/Manager/ConnectionTester.h"
#include "Runtime/Network/Peer/PeerInterface.h"

namespace NetworkTests
{
class FakeFacilitator
{
public:
    FakeFacilitator() { m_Peer.Startup(8, 0); }
    ~FakeFacilitator() { m_Peer.Shutdown(0); }
    SystemAddress Address() const { return m_Peer.GetInternalID(); }

    void Poll()
    {
        while (PeerPacket* packet = m_Peer.Receive())
        {
            const uint8_t id = packet->data.empty() ? 0 : packet->data[0];
            if (id == kPeerMessageNewIncomingConnection)
                m_Connected[packet->guid.g] = packet->address;
            else if (id == kPeerMessageNatOpenRequest)
                Open(*packet);
            PeerInterface::DeallocatePacket(packet);
        }
    }

    bool Knows(const PeerGUID& guid) const { return m_Connected.count(guid.g) != 0; }
    int requests = 0;

private:
    void Open(const PeerPacket& packet)
    {
        ++requests;
        BitStream request(packet.data.data(), packet.data.size());
        uint8_t id = 0;
        uint64_t target = 0;
        request.Read(id);
        request.Read(target);
        const auto found = m_Connected.find(target);
        if (found == m_Connected.end())
        {
            BitStream missing;
            missing.Write(uint8_t(kPeerMessageNatTargetNotConnected));
            missing.Write(target);
            m_Peer.Send(missing, kPeerReliableOrdered, 0, packet.address, false);
            return;
        }
        for (const bool asker : { true, false })
        {
            BitStream at;
            at.Write(uint8_t(kPeerMessageNatConnectAt));
            at.Write(asker ? found->second : packet.address);
            at.Write(asker);
            m_Peer.Send(at, kPeerReliableOrdered, 0, asker ? packet.address : found->second, false);
        }
    }

    PeerInterface m_Peer;
    std::map<uint64_t, SystemAddress> m_Connected;
};

class FakeConnectionTester
{
public:
    explicit FakeConnectionTester(uint8_t natType) : m_NatType(natType) { m_Peer.Startup(4, 0); }
    ~FakeConnectionTester() { m_Peer.Shutdown(0); }
    SystemAddress Address() const { return m_Peer.GetInternalID(); }

    void Poll()
    {
        while (PeerPacket* packet = m_Peer.Receive())
        {
            const uint8_t id = packet->data.empty() ? 0 : packet->data[0];
            if (id == kPeerMessageNatTypeDetectionRequest)
            {
                BitStream result;
                result.Write(uint8_t(kPeerMessageNatTypeDetectionResult));
                result.Write(m_NatType);
                m_Peer.Send(result, kPeerReliableOrdered, 0, packet->address, false);
            }
            else if (id == ConnectionTester::kTestRequest)
            {
                BitStream request(packet->data.data(), packet->data.size());
                uint8_t skipped = 0;
                uint32_t port = 0;
                request.Read(skipped);
                request.Read(port);
                m_Peer.Connect("127.0.0.1", uint16_t(port), core::string());
            }
            PeerInterface::DeallocatePacket(packet);
        }
    }

private:
    PeerInterface m_Peer;
    uint8_t m_NatType;
};
} // namespace NetworkTests
