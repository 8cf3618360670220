// A server and a client that meet through a relay proxy (a fake one over
// the peer layer on 127.0.0.1): the server's registration and its relay
// port, the client's registration through the proxy, calls both ways and
// the client's leaving; and what is refused from anyone but the proxy.
#include "Runtime/Network/Manager/NetworkManagerTestFixture.h"
#include "Tests/Network/FakeRelayProxy.h"
#include "Tests/Support/LogSink.h"

using NetworkTests::FakeRelayProxy;
using NetworkTests::NetworkManagerTest;

namespace
{
class NetworkProxyTest : public NetworkManagerTest
{
protected:
    NetworkManager* Proxied(FakeRelayProxy& proxy)
    {
        NetworkManager* manager = Make();
        manager->SetUseProxy(true);
        manager->SetProxyAddress(proxy.Address());
        return manager;
    }

    FakeRelayProxy& Proxy(uint16_t relayPort)
    {
        m_Proxy = std::make_unique<FakeRelayProxy>(relayPort);
        m_Pollers.push_back([this] { m_Proxy->Poll(); });
        return *m_Proxy;
    }

    void TearDown() override
    {
        NetworkManagerTest::TearDown();
        m_Proxy.reset();
    }

    std::unique_ptr<FakeRelayProxy> m_Proxy;
};

struct HeardCall
{
    SystemAddress sender;
    uint64_t timestamp = 0;
    int32_t value = 0;
    int count = 0;
};

void Hear(const RPCParameters& parameters)
{
    HeardCall& heard = *static_cast<HeardCall*>(parameters.userData);
    BitStream arguments(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
    arguments.Read(heard.value);
    heard.sender = parameters.sender;
    heard.timestamp = parameters.remoteTimestamp;
    ++heard.count;
}
} // namespace

TEST_F(NetworkProxyTest, AServerAndAClientMeetAndCallEachOtherThroughTheProxy)
{
    FakeRelayProxy& proxy = Proxy(40001);
    NetworkManager* server = Proxied(proxy);
    ASSERT_EQ(0, server->InitializeServer(4, 0));
    ASSERT_TRUE(UpdateUntil([&] { return server->GetRelayPort() == 40001; }));

    NetworkManager* client = Proxied(proxy);
    const SystemAddress serverAddress = server->GetPeer().GetInternalID();
    ASSERT_EQ(0, client->Connect("127.0.0.1", serverAddress.port, core::string("secret")));
    ASSERT_TRUE(UpdateUntil([&] { return client->GetPeerType() == kNetworkClient; }));
    // The proxy was told the server and its password; the server knows the
    // client by its own address, reached through the proxy.
    EXPECT_EQ(serverAddress, proxy.requestedServer);
    EXPECT_EQ("secret", proxy.requestedPassword);
    EXPECT_EQ(1, client->GetPlayerID());
    ASSERT_EQ(1u, server->GetPlayers().size());
    EXPECT_TRUE(server->GetPlayers()[0].relayed);
    EXPECT_EQ(client->GetPeer().GetInternalID(), server->GetPlayers()[0].address);
    EXPECT_EQ(proxy.Address(), client->GetPlayers()[0].address);

    // A timestamped call from the client arrives relayed with the
    // timestamp first: its id is taken from after the time.
    HeardCall atServer, atClient;
    server->GetPeer().RegisterRPC("Probe", &Hear, &atServer);
    client->GetPeer().RegisterRPC("Probe", &Hear, &atClient);
    BitStream arguments;
    arguments.Write(int32_t(77));
    const uint64_t now = PeerInterface::GetTime();
    ASSERT_TRUE(client->GetPeer().RPC("Probe", arguments, kPeerReliableOrdered, 0, client->GetPlayers()[0].address, false, &now));
    ASSERT_TRUE(UpdateUntil([&] { return atServer.count == 1; }));
    EXPECT_EQ(77, atServer.value);
    EXPECT_EQ(client->GetPeer().GetInternalID(), atServer.sender);
    EXPECT_NE(0u, atServer.timestamp);

    // The server's call to its relayed player goes behind the relay header.
    const int relayed = proxy.toClients;
    server->SendRPCToOthers("Probe", arguments, SystemAddress(), nullptr, 0);
    ASSERT_TRUE(UpdateUntil([&] { return atClient.count == 1; }));
    EXPECT_EQ(proxy.Address(), atClient.sender);
    EXPECT_EQ(relayed + 1, proxy.toClients);

    // The client's leaving is relayed too.
    client->Disconnect(200, false);
    ASSERT_TRUE(UpdateUntil([&] { return server->GetPlayers().empty(); }));
}

TEST_F(NetworkProxyTest, OnlyTheProxyIsBelievedAndWhatItCannotGiveIsReported)
{
    FakeRelayProxy& proxy = Proxy(0);
    NetworkManager* server = Proxied(proxy);
    server->SetDebugLevel(2);
    {
        LogCapture log;
        ASSERT_EQ(0, server->InitializeServer(4, 0));
        UpdateFor(500);
        log.ExpectMessage("Failed to initialize relay service from proxy server. No available ports reported.", kLogTypeLog);
        EXPECT_EQ(0, server->GetRelayPort());
    }
    // A player that is not the proxy sends the proxy's messages directly.
    PeerInterface stranger;
    ASSERT_TRUE(stranger.Startup(1, 0));
    ASSERT_TRUE(stranger.Connect("127.0.0.1", server->GetPeer().GetInternalID().port, core::string()));
    UpdateFor(300);
    const std::string from = stranger.GetInternalID().ToString().c_str();
    const uint8_t relayedCall[] = { kNetworkMessageRelayedFromClient, 0x80, 0xFF, 0xFF, 0xFE, 0x10, 0x00, kPeerMessageRPC };
    const uint8_t reply[] = { kNetworkMessageProxyInit, 0, 0, 0, 1, 0x9C, 0x41 };
    ASSERT_TRUE(stranger.Send(BitStream(relayedCall, sizeof(relayedCall)), kPeerReliableOrdered, 0, server->GetPeer().GetInternalID(), false));
    ASSERT_TRUE(stranger.Send(BitStream(reply, sizeof(reply)), kPeerReliableOrdered, 0, server->GetPeer().GetInternalID(), false));
    LogCapture log;
    UpdateFor(400);
    log.ExpectMessage("Refused a relayed message from " + from + ".", kLogTypeError);
    log.ExpectMessage("Refused a relay service reply from " + from + ".", kLogTypeError);
    EXPECT_EQ(0, server->GetRelayPort());
    EXPECT_TRUE(server->GetPlayers().empty());
}

TEST_F(NetworkProxyTest, AClientWithoutAProxyAddressIsToldItCannotBeResolved)
{
    NetworkManager* client = Make();
    client->SetUseProxy(true);
    client->SetProxyAddress(SystemAddress{ 0, NetworkManager::kDefaultProxyPort });
    LogCapture log;
    EXPECT_EQ(kNetworkCreateSocketOrThreadFailure, client->Connect("127.0.0.1", 4000, core::string()));
    log.ExpectMessage("Cannot resolve proxy address, make sure you are connected to the internet before connecting to a server.", kLogTypeError);
    // The default proxy host, a setting, is used when it is set.
    FakeRelayProxy& proxy = Proxy(0);
    client->SetDefaultProxyHost(core::string("127.0.0.1"));
    client->SetProxyAddress(SystemAddress{ 0, proxy.Address().port });
    EXPECT_EQ(0, client->Connect("127.0.0.1", 4000, core::string()));
    EXPECT_EQ(proxy.Address(), client->GetProxyAddress());
}
