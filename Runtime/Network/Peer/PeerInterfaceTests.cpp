// Peers on 127.0.0.1 in one process: the handshake's outcomes, sends, and
// the ends of a connection. Every wait is bounded.
#include <chrono>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include "Platform/Digest/Digest.h"
#include "Platform/Net/NetTransportPolicy.h"
#include "Runtime/Network/Peer/PeerInterface.h"

namespace
{
// Well under Next's default bound of 5000 ms, so a failed attempt or a lost peer is reported while
// a test still waits. The peers' own default timeout equals that bound and would race it.
const uint32_t kShortTimeoutMs = 400;

// A copy of a packet that outlives DeallocatePacket. The id repeats data[0], and 0 is kept to mean
// that nothing came.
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
            // Everything is copied out before the packet is freed. Reading data[0] relies on a
            // received packet holding at least its identifier byte.
            Received received{ packet->data[0], packet->address, packet->guid, std::vector<uint8_t>(packet->data.begin(), packet->data.end()) };
            PeerInterface::DeallocatePacket(packet);
            return received;
        }
        // The packets come from the peer's own thread, so the loop polls with short sleeps instead
        // of spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Received();
}

// The first byte becomes the identifier that Next reports on the other side, so the tests use
// values from 200 up, clear of the peer's own messages.
BitStream Message(std::initializer_list<uint8_t> bytes)
{
    BitStream stream;
    for (uint8_t byte : bytes)
        stream.Write(byte);
    return stream;
}

// Each test gets a fresh server and client, started but not connected. Join only queues the
// attempt, so a test then reads the outcome with Next, from both peers when it succeeds, before it
// checks for anything later.
class PeerInterfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Port 0 lets the system pick a free one, which Join reads back through GetInternalID. The
        // limit of one connection is what the refusal test fills.
        ASSERT_TRUE(m_Server.Startup(1, 0));
        m_Server.SetIncomingPassword(core::string("secret"));
        ASSERT_TRUE(m_Client.Startup(1, 0));
        for (PeerInterface* peer : { &m_Server, &m_Client })
            peer->SetTimeout(kShortTimeoutMs);
    }

    // Connects the client, with the right password unless told.
    void Join(PeerInterface& client, const char* password = "secret")
    {
        // True means only that the attempt was queued. A failed assertion here returns from Join
        // alone, so the calling test goes on and fails at its next check.
        ASSERT_TRUE(client.Connect("127.0.0.1", m_Server.GetInternalID().port, core::string(password)));
    }

    PeerInterface m_Server;
    PeerInterface m_Client;
};
} // namespace

TEST_F(PeerInterfaceTest, WhatIsSentJustBeforeAShutdownArrivesBeforeTheGoodbye)
{
    Join(m_Client);
    const Received accepted = Next(m_Client);
    ASSERT_EQ(kPeerMessageConnectionAccepted, accepted.id);
    ASSERT_EQ(kPeerMessageNewIncomingConnection, Next(m_Server).id);
    for (uint8_t id : { 200, 201 })
        ASSERT_TRUE(m_Client.Send(Message({ id }), kPeerReliableOrdered, 1, accepted.address, false));
    // The wait leaves time for both messages and the goodbye to go out. With a wait of 0, as in
    // the silent-peer test below, the server sees a lost connection instead.
    m_Client.Shutdown(500);
    EXPECT_EQ(200, Next(m_Server).id);
    EXPECT_EQ(201, Next(m_Server).id);
    EXPECT_EQ(kPeerMessageDisconnectionNotification, Next(m_Server).id);
}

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
    // Names the only connection as the one to leave out, so the call succeeds and reaches nobody.
    // A 202 that did arrive, before or after 203, would fail one of the client's next two checks.
    ASSERT_TRUE(m_Server.Send(Message({ 202 }), kPeerReliable, 3, incoming.address, true));
    ASSERT_TRUE(m_Server.Send(Message({ 203 }), kPeerUnreliableSequenced, 1, incoming.address, false));
    EXPECT_EQ(203, Next(m_Client).id);

    // Connecting again to the same server.
    Join(m_Client);
    // The repeated attempt is answered with a packet and leaves the first connection standing,
    // which the close below still needs.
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
    // Passes only when the whole 300 ms go by in silence, so the short bound keeps the test quick.
    EXPECT_EQ(0, Next(m_Server, 300).id);
    EXPECT_EQ(0, m_Server.GetConnectionCount());

    // Also shows that the refused attempt gave its place back, since the server takes one
    // connection at most.
    Join(m_Client);
    ASSERT_EQ(kPeerMessageConnectionAccepted, Next(m_Client).id);
    ASSERT_EQ(kPeerMessageNewIncomingConnection, Next(m_Server).id);
    // A limit of one connection: the next client is told the server is full.
    PeerInterface second;
    ASSERT_TRUE(second.Startup(1, 0));
    Join(second);
    EXPECT_EQ(kPeerMessageNoFreeIncomingConnections, Next(second).id);
    // The refusal is the only report. The close that follows it must not arrive as a second
    // packet.
    EXPECT_EQ(0, Next(second, 300).id);
    EXPECT_EQ(1, m_Server.GetConnectionCount());
}

TEST_F(PeerInterfaceTest, ANoAnswerFailsTheAttemptAndASilentPeerIsLost)
{
    // A port nobody listens on.
    PeerInterface gone;
    ASSERT_TRUE(gone.Startup(1, 0));
    // Read before the shutdown. Starting and stopping a peer yields a port number that was free a
    // moment ago and has no listener now.
    const uint16_t port = gone.GetInternalID().port;
    gone.Shutdown(0);
    ASSERT_TRUE(m_Client.Connect("localhost", port, core::string()));
    EXPECT_EQ(kPeerMessageConnectionAttemptFailed, Next(m_Client).id);

    Join(m_Client);
    ASSERT_EQ(kPeerMessageConnectionAccepted, Next(m_Client).id);
    ASSERT_EQ(kPeerMessageNewIncomingConnection, Next(m_Server).id);
    // Gone without a word.
    m_Client.Shutdown(0);
    // Arrives only once the server's 400 ms timeout runs out, and differs from the notification a
    // polite close sends.
    EXPECT_EQ(kPeerMessageConnectionLost, Next(m_Server).id);
    EXPECT_EQ(0, m_Server.GetConnectionCount());
}

TEST_F(PeerInterfaceTest, AnotherProgramsConnectIsDroppedAsTampering)
{
    ENetAddress any{ ENET_HOST_ANY, 0 };
    ENetHost* raw = enet_host_create(&any, 1, 2, 0, 0);
    ASSERT_NE(nullptr, raw);
    ENetAddress server{ htonl(0x7F000001u), m_Server.GetInternalID().port };
    // The last argument is the connect's data, where the server expects kProtocolNumber. Any other
    // value, such as this one, has the peer dropped before the handshake.
    ASSERT_NE(nullptr, enet_host_connect(raw, &server, 2, 0x1234));
    ENetEvent event;
    // ENet sends and receives only while it is serviced, so the raw host must be driven by hand,
    // here for up to 100 times 10 ms.
    for (int i = 0; i < 100; ++i)
        enet_host_service(raw, &event, 10);
    EXPECT_EQ(kPeerMessageModifiedPacket, Next(m_Server).id);
    EXPECT_EQ(0, m_Server.GetConnectionCount());
    enet_host_destroy(raw);
}

TEST_F(PeerInterfaceTest, OnlyLiteralAddressesAllowedByThePolicyAreTried)
{
    // The policy is shared by the whole process, so it is put back at the end. The checks between
    // are EXPECTs, which do not return early and skip that.
    const NetTransportPolicy saved = GetNetTransportPolicy();
    NetTransportPolicy policy = saved;
    policy.loopbackOnly = true;
    SetNetTransportPolicy(policy);
    // The first is a well-formed address that the loopback rule refuses, the second a name that
    // would need a lookup, and the last lacks its fourth number.
    for (const char* host : { "10.0.0.1", "example.invalid", "", "127.0.0" })
        EXPECT_FALSE(m_Client.Connect(host, 25000, core::string())) << host;
    // Loopback covers more than 127.0.0.1. Nothing needs to listen on the port, as only the
    // acceptance of the address is checked.
    EXPECT_TRUE(m_Client.Connect("127.0.0.2", 1, core::string()));
    SetNetTransportPolicy(saved);
}

namespace
{
struct CallSeen
{
    int calls = 0;
    core::string name;
    SystemAddress sender;
    uint64_t timestamp = 0;
    std::vector<bool> bits;
};

// The handler is a plain function, so its results go to the CallSeen passed as user data.
// HandleRPC runs it on the test's thread, and no lock is needed.
void RecordCall(const RPCParameters& parameters)
{
    CallSeen& seen = *static_cast<CallSeen*>(parameters.userData);
    ++seen.calls;
    seen.name = core::string(parameters.functionName);
    seen.sender = parameters.sender;
    seen.timestamp = parameters.remoteTimestamp;
    // The stream is built from whole bytes: 13 bits give (13 + 7) / 8 = 2 bytes. The loop stops at
    // the bit count, so the 3 padding bits are not recorded.
    BitStream arguments(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
    seen.bits.clear();
    for (uint32_t i = 0; i < parameters.numberOfBitsOfData; ++i)
    {
        bool bit = false;
        arguments.Read(bit);
        seen.bits.push_back(bit);
    }
}

// The next received packet, for HandleRPC.
PeerPacket* NextPacket(PeerInterface& peer)
{
    // Unlike Next, this hands over the packet itself, which the caller must free. Null means that
    // none came within 5 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (PeerPacket* packet = peer.Receive())
            return packet;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return nullptr;
}
} // namespace

TEST_F(PeerInterfaceTest, CallsByNameReachTheirHandlerWithTheirBitsAndTimestamp)
{
    CallSeen seen;
    m_Server.RegisterRPC("Probe", &RecordCall, &seen);
    m_Server.SetOccasionalPing(true);
    m_Client.SetOccasionalPing(true);
    Join(m_Client);
    const Received accepted = Next(m_Client);
    ASSERT_EQ(kPeerMessageConnectionAccepted, accepted.id);
    ASSERT_EQ(kPeerMessageNewIncomingConnection, Next(m_Server).id);

    // 13 bits: a byte and five more, so the partial byte's order counts.
    BitStream arguments;
    arguments.Write(uint8_t(0xA5));
    for (bool bit : { true, false, false, true, true })
        arguments.Write(bit);
    const uint64_t stamp = PeerInterface::GetTime();
    ASSERT_TRUE(m_Client.RPC("Probe", arguments, kPeerReliableOrdered, 0, accepted.address, false, &stamp));
    PeerPacket* packet = NextPacket(m_Server);
    ASSERT_NE(nullptr, packet);
    EXPECT_EQ(kPeerMessageTimestamp, packet->data[0]);
    // A stamped call starts with the timestamp identifier and 8 bytes of time, so the call's own
    // identifier sits at byte 9. Without a stamp it is byte 0, as checked further down.
    EXPECT_EQ(kPeerMessageRPC, packet->data[9]);
    core::string error;
    EXPECT_TRUE(m_Server.HandleRPC(*packet, error)) << error.c_str();
    PeerInterface::DeallocatePacket(packet);
    EXPECT_EQ(1, seen.calls);
    EXPECT_STREQ("Probe", seen.name.c_str());
    EXPECT_EQ(m_Client.GetInternalID().port, seen.sender.port);
    // One clock on one machine: the rewritten time stays close to the stamp.
    EXPECT_LT(seen.timestamp > stamp ? seen.timestamp - stamp : stamp - seen.timestamp, 1000u);
    // 0xA5 is 10100101 with the highest bit first, followed by the five single bits 1, 0, 0, 1, 1.
    EXPECT_EQ((std::vector<bool>{ 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1 }), seen.bits);

    // Without a timestamp, under a name nobody registered, and cut short.
    ASSERT_TRUE(m_Client.RPC("Missing", arguments, kPeerReliableOrdered, 0, accepted.address, false, nullptr));
    packet = NextPacket(m_Server);
    ASSERT_NE(nullptr, packet);
    EXPECT_EQ(kPeerMessageRPC, packet->data[0]);
    EXPECT_FALSE(m_Server.HandleRPC(*packet, error));
    EXPECT_NE(std::string::npos, std::string(error.c_str()).find("'Missing'")) << error.c_str();
    // With its last byte gone the message no longer holds all 13 argument bits. The parse error
    // must win even though the name is still unregistered.
    packet->data.resize_uninitialized(packet->data.size() - 1);
    EXPECT_FALSE(m_Server.HandleRPC(*packet, error));
    EXPECT_NE(std::string::npos, std::string(error.c_str()).find("does not parse")) << error.c_str();
    PeerInterface::DeallocatePacket(packet);
    EXPECT_EQ(1, seen.calls);
}

TEST_F(PeerInterfaceTest, AnUnconnectedPingIsAnsweredWithItsTime)
{
    const uint64_t before = PeerInterface::GetTime();
    ASSERT_TRUE(m_Client.Ping("127.0.0.1", m_Server.GetInternalID().port));
    const Received pong = Next(m_Client);
    ASSERT_EQ(kPeerMessagePong, pong.id);
    ASSERT_EQ(9u, pong.data.size());
    EXPECT_EQ(m_Server.GetInternalID().port, pong.address.port);
    uint64_t sent = 0;
    // The time travels with its highest byte first after the identifier: final bytes 1 and 2 give
    // (1 << 8) | 2 = 258.
    for (size_t i = 1; i < 9; ++i)
        sent = (sent << 8) | pong.data[i];
    EXPECT_GE(sent, before);
    EXPECT_LE(sent, PeerInterface::GetTime());
    // Nobody connected; the server reports nothing.
    EXPECT_EQ(0, Next(m_Server, 200).id);
}

namespace
{
// A client of raw ENet that passes the handshake (empty password) and whose
// clock runs kSkewMs ahead of the test's.
class SkewedClient
{
public:
    // Far beyond the 1000 ms the test tolerates, so a timestamp left unrewritten cannot pass.
    static constexpr uint64_t kSkewMs = 1000000;

    explicit SkewedClient(uint16_t serverPort)
    {
        ENetAddress any{ ENET_HOST_ANY, 0 };
        // One channel more than the game has: channel 0 carries the handshake and clock pings, and
        // the game's channels follow from 1.
        m_Host = enet_host_create(&any, 1, PeerInterface::kMaxChannels + 1, 0, 0);
        ENetAddress server{ htonl(0x7F000001u), serverPort };
        m_Peer = m_Host != nullptr ? enet_host_connect(m_Host, &server, PeerInterface::kMaxChannels + 1, PeerInterface::kProtocolNumber) : nullptr;
    }
    ~SkewedClient()
    {
        if (m_Host != nullptr)
            enet_host_destroy(m_Host);
    }

    // Services the connection until the server's clock ping is answered;
    // false after the bound.
    bool AnswerAPing()
    {
        ENetEvent event;
        for (int i = 0; i < 1000 && m_Peer != nullptr; ++i)
        {
            // Events other than a receive, such as the connect, carry no packet to read or free.
            if (enet_host_service(m_Host, &event, 5) <= 0 || event.type != ENET_EVENT_TYPE_RECEIVE)
                continue;
            const std::vector<uint8_t> bytes(event.packet->data, event.packet->data + event.packet->dataLength);
            enet_packet_destroy(event.packet);
            // One identifier byte and the 16-byte nonce. The pong built below is also 17 bytes
            // long, so the identifier must be checked as well as the length.
            if (bytes.size() == 17 && bytes[0] == 1)
            {
                // The nonce: its HMAC under the empty password, then a GUID.
                std::vector<uint8_t> answer(1 + kHMACSHA256Size + 8, 0);
                // The answer is 1 + 32 + 8 = 41 bytes: the identifier, the HMAC at bytes 1 to 32,
                // and the GUID, left at zero.
                answer[0] = 2;
                ComputeHMACSHA256("", 0, bytes.data() + 1, 16, answer.data() + 1);
                Send(0, answer);
            }
            else if (bytes.size() == 9 && bytes[0] == 4)
            {
                // The server's time echoed, then this clock's.
                std::vector<uint8_t> pong(bytes.begin(), bytes.end());
                pong[0] = 5;
                AppendTime(pong, PeerInterface::GetTime() + kSkewMs);
                Send(0, pong);
                // The pong is only queued until the host is serviced, so it is pushed out before
                // returning.
                Flush();
                return true;
            }
        }
        return false;
    }

    static void AppendTime(std::vector<uint8_t>& bytes, uint64_t time)
    {
        // Highest byte first, as the peer reads it: 1000000 is 0xF4240 and becomes 00 00 00 00 00
        // 0F 42 40.
        for (int i = 7; i >= 0; --i)
            bytes.push_back(static_cast<uint8_t>(time >> (8 * i)));
    }

    void Send(uint8_t channel, const std::vector<uint8_t>& bytes)
    {
        // ENet copies the bytes into the packet, so the vector need not outlive the call.
        enet_peer_send(m_Peer, channel, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    }
    void Flush()
    {
        ENetEvent event;
        for (int i = 0; i < 20; ++i)
            if (enet_host_service(m_Host, &event, 5) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
    }

private:
    ENetHost* m_Host = nullptr;
    ENetPeer* m_Peer = nullptr;
};
} // namespace

TEST_F(PeerInterfaceTest, ATimestampIsRewrittenToTheReceiversClock)
{
    CallSeen seen;
    m_Server.RegisterRPC("Probe", &RecordCall, &seen);
    // Set before the client is built, because both sides must compute the HMAC under the same
    // password.
    m_Server.SetIncomingPassword(core::string());
    m_Server.SetOccasionalPing(true);
    SkewedClient client(m_Server.GetInternalID().port);
    // The server can correct a stamp only after a pong has given it the clock offset, so this must
    // come before the call is sent.
    ASSERT_TRUE(client.AnswerAPing());
    ASSERT_EQ(kPeerMessageNewIncomingConnection, Next(m_Server).id);

    // A call stamped by the skewed clock, on the game's first channel.
    const uint64_t now = PeerInterface::GetTime();
    std::vector<uint8_t> call = { kPeerMessageTimestamp };
    SkewedClient::AppendTime(call, now + SkewedClient::kSkewMs);
    // After the 9-byte stamp come the call's identifier, the name's length in two bytes (0, 5),
    // the five letters and four zero bytes. No argument bits follow.
    for (uint8_t byte : { uint8_t(kPeerMessageRPC), uint8_t(0), uint8_t(5), uint8_t('P'), uint8_t('r'), uint8_t('o'), uint8_t('b'), uint8_t('e'),
             uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(0) })
        call.push_back(byte);
    client.Send(1, call);
    client.Flush();
    PeerPacket* packet = NextPacket(m_Server);
    ASSERT_NE(nullptr, packet);
    core::string error;
    EXPECT_TRUE(m_Server.HandleRPC(*packet, error)) << error.c_str();
    PeerInterface::DeallocatePacket(packet);
    ASSERT_EQ(1, seen.calls);
    EXPECT_LT(seen.timestamp > now ? seen.timestamp - now : now - seen.timestamp, 1000u);
}

namespace
{
// Keeps the packets of one identifier.
class KeepingPlugin : public PeerPlugin
{
public:
    explicit KeepingPlugin(uint8_t id) : m_ID(id) {}
    bool OnReceive(PeerInterface&, PeerPacket& packet) override
    {
        // False passes the packet on to the next plug-in and then to the game. True keeps it, and
        // Receive does not return it.
        if (packet.data[0] != m_ID)
            return false;
        ++kept;
        return true;
    }
    int kept = 0;

private:
    uint8_t m_ID;
};
} // namespace

TEST_F(PeerInterfaceTest, AnAttachedPluginKeepsItsPacketsFromTheGame)
{
    Join(m_Client);
    const Received accepted = Next(m_Client);
    ASSERT_EQ(kPeerMessageConnectionAccepted, accepted.id);
    KeepingPlugin first(200), second(201);
    m_Client.AttachPlugin(first);
    m_Client.AttachPlugin(second);
    m_Client.AttachPlugin(first);
    for (uint8_t id : { 200, 201, 202 })
        ASSERT_TRUE(m_Server.Send(Message({ id }), kPeerReliableOrdered, 0, SystemAddress(), true));
    // Plug-ins run inside Receive, so this wait is also what feeds 200 and 201 to them. The counts
    // are valid only afterwards.
    EXPECT_EQ(202, Next(m_Client).id);
    EXPECT_EQ(1, first.kept);
    EXPECT_EQ(1, second.kept);
    m_Client.DetachPlugin(first);
    ASSERT_TRUE(m_Server.Send(Message({ 200 }), kPeerReliableOrdered, 0, SystemAddress(), true));
    // One detach is enough although the plug-in was attached twice, and 200 reaches the game
    // again.
    EXPECT_EQ(200, Next(m_Client).id);
    EXPECT_EQ(1, first.kept);
    // The plug-ins are locals and go before the fixture's client does, so neither may stay
    // attached.
    m_Client.DetachPlugin(second);
}
