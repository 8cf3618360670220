// Peers on 127.0.0.1 in one process: the handshake's outcomes, sends, and
// the ends of a connection. Every wait is bounded.
#include <chrono>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include "Platform/Net/NetTransportPolicy.h"
#include "Runtime/Network/Peer/PeerInterface.h"

namespace
{
const uint32_t kShortTimeoutMs = 400;

struct Received
{
    uint8_t id = 0;
    SystemAddress address;
    PeerGUID guid;
    std::vector<uint8_t> data;
};

// The next packet, within the bound; id 0 when none came.
Received Next(PeerInterface& peer, int milliseconds = 5000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (PeerPacket* packet = peer.Receive())
        {
            Received received{ packet->data[0], packet->address, packet->guid, std::vector<uint8_t>(packet->data.begin(), packet->data.end()) };
            PeerInterface::DeallocatePacket(packet);
            return received;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Received();
}

BitStream Message(std::initializer_list<uint8_t> bytes)
{
    BitStream stream;
    for (uint8_t byte : bytes)
        stream.Write(byte);
    return stream;
}

class PeerInterfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Server.Startup(1, 0));
        m_Server.SetIncomingPassword(core::string("secret"));
        ASSERT_TRUE(m_Client.Startup(1, 0));
        for (PeerInterface* peer : { &m_Server, &m_Client })
            peer->SetTimeout(kShortTimeoutMs);
    }

    // Connects the client, with the right password unless told.
    void Join(PeerInterface& client, const char* password = "secret")
    {
        ASSERT_TRUE(client.Connect("127.0.0.1", m_Server.GetInternalID().port, core::string(password)));
    }

    PeerInterface m_Server;
    PeerInterface m_Client;
};
} // namespace

TEST_F(PeerInterfaceTest, AClientWithThePasswordIsAcceptedAndMessagesFlowBothWays)
{
    Join(m_Client);
    const Received accepted = Next(m_Client);
    EXPECT_EQ(kPeerMessageConnectionAccepted, accepted.id);
    EXPECT_EQ(m_Server.GetInternalID(), accepted.address);
    EXPECT_EQ(m_Server.GetGuid(), accepted.guid);
    const Received incoming = Next(m_Server);
    ASSERT_EQ(kPeerMessageNewIncomingConnection, incoming.id);
    EXPECT_EQ(m_Client.GetGuid(), incoming.guid);
    EXPECT_EQ(1, m_Server.GetConnectionCount());

    ASSERT_TRUE(m_Client.Send(Message({ 200, 1, 2 }), kPeerReliableOrdered, 0, accepted.address, false));
    const Received up = Next(m_Server);
    EXPECT_EQ((std::vector<uint8_t>{ 200, 1, 2 }), up.data);
    EXPECT_EQ(incoming.address, up.address);
    // A broadcast goes to every connection but the one named.
    ASSERT_TRUE(m_Server.Send(Message({ 201 }), kPeerReliable, 3, SystemAddress(), true));
    EXPECT_EQ(201, Next(m_Client).id);
    ASSERT_TRUE(m_Server.Send(Message({ 202 }), kPeerReliable, 3, incoming.address, true));
    ASSERT_TRUE(m_Server.Send(Message({ 203 }), kPeerUnreliableSequenced, 1, incoming.address, false));
    EXPECT_EQ(203, Next(m_Client).id);

    // Connecting again to the same server.
    Join(m_Client);
    EXPECT_EQ(kPeerMessageAlreadyConnected, Next(m_Client).id);

    m_Client.CloseConnection(accepted.address, true);
    const Received closed = Next(m_Server);
    EXPECT_EQ(kPeerMessageDisconnectionNotification, closed.id);
    EXPECT_EQ(incoming.address, closed.address);
    // The side that closed hears nothing of it.
    EXPECT_EQ(0, Next(m_Client, 300).id);
}

TEST_F(PeerInterfaceTest, RefusalsReachTheClientAndNoOneElse)
{
    Join(m_Client, "wrong");
    EXPECT_EQ(kPeerMessageInvalidPassword, Next(m_Client).id);
    EXPECT_EQ(0, Next(m_Server, 300).id);
    EXPECT_EQ(0, m_Server.GetConnectionCount());

    Join(m_Client);
    ASSERT_EQ(kPeerMessageConnectionAccepted, Next(m_Client).id);
    ASSERT_EQ(kPeerMessageNewIncomingConnection, Next(m_Server).id);
    // A limit of one connection: the next client is told the server is full.
    PeerInterface second;
    ASSERT_TRUE(second.Startup(1, 0));
    Join(second);
    EXPECT_EQ(kPeerMessageNoFreeIncomingConnections, Next(second).id);
    EXPECT_EQ(0, Next(second, 300).id);
    EXPECT_EQ(1, m_Server.GetConnectionCount());
}

TEST_F(PeerInterfaceTest, ANoAnswerFailsTheAttemptAndASilentPeerIsLost)
{
    // A port nobody listens on.
    PeerInterface gone;
    ASSERT_TRUE(gone.Startup(1, 0));
    const uint16_t port = gone.GetInternalID().port;
    gone.Shutdown(0);
    ASSERT_TRUE(m_Client.Connect("localhost", port, core::string()));
    EXPECT_EQ(kPeerMessageConnectionAttemptFailed, Next(m_Client).id);

    Join(m_Client);
    ASSERT_EQ(kPeerMessageConnectionAccepted, Next(m_Client).id);
    ASSERT_EQ(kPeerMessageNewIncomingConnection, Next(m_Server).id);
    // Gone without a word.
    m_Client.Shutdown(0);
    EXPECT_EQ(kPeerMessageConnectionLost, Next(m_Server).id);
    EXPECT_EQ(0, m_Server.GetConnectionCount());
}

TEST_F(PeerInterfaceTest, AnotherProgramsConnectIsDroppedAsTampering)
{
    ENetAddress any{ ENET_HOST_ANY, 0 };
    ENetHost* raw = enet_host_create(&any, 1, 2, 0, 0);
    ASSERT_NE(nullptr, raw);
    ENetAddress server{ htonl(0x7F000001u), m_Server.GetInternalID().port };
    ASSERT_NE(nullptr, enet_host_connect(raw, &server, 2, 0x1234));
    ENetEvent event;
    for (int i = 0; i < 100; ++i)
        enet_host_service(raw, &event, 10);
    EXPECT_EQ(kPeerMessageModifiedPacket, Next(m_Server).id);
    EXPECT_EQ(0, m_Server.GetConnectionCount());
    enet_host_destroy(raw);
}

TEST_F(PeerInterfaceTest, OnlyLiteralAddressesAllowedByThePolicyAreTried)
{
    const NetTransportPolicy saved = GetNetTransportPolicy();
    NetTransportPolicy policy = saved;
    policy.loopbackOnly = true;
    SetNetTransportPolicy(policy);
    for (const char* host : { "10.0.0.1", "example.invalid", "", "127.0.0" })
        EXPECT_FALSE(m_Client.Connect(host, 25000, core::string())) << host;
    EXPECT_TRUE(m_Client.Connect("127.0.0.2", 1, core::string()));
    SetNetTransportPolicy(saved);
}
