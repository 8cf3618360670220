// Network managers on 127.0.0.1 in one process, each with its own peer,
// their updates run by the test as the player loop would. Every wait is
// bounded.
#include "Runtime/Network/Manager/NetworkManagerTestFixture.h"
#include "Tests/Support/LogSink.h"

using NetworkTests::NetworkManagerTest;

namespace
{
const char* const kWrongPassword = "The remote system is using a password and has refused our connection because we did not set the correct password.";

} // namespace

TEST_F(NetworkManagerTest, AClientIsRegisteredWithItsBatchesAndUnregisteredWhenItLeaves)
{
    struct Case { int32_t minimumViewIDs; size_t batches; };
    // Batches hold 50 IDs and the count is rounded up: 100 IDs fit in 2 batches, while 101 need a
    // third.
    for (const Case& c : { Case{ 100, 2 }, Case{ 101, 3 } })
    {
        NetworkManager* server = Server();
        server->SetMinimumAllocatableViewIDs(c.minimumViewIDs);
        NetworkManager* client = Join(server);
        ASSERT_TRUE(UpdateUntil([&] { return client->GetPeerType() == kNetworkClient; }));
        // The server is player 0 and the first client player 1. A client's own list holds just the
        // server, and the server's list holds just the client.
        EXPECT_EQ(1, client->GetPlayerID());
        ASSERT_EQ(1u, client->GetPlayers().size());
        EXPECT_EQ(0, client->GetPlayers()[0].playerID);
        EXPECT_EQ(c.batches, client->GetViewIDAllocator().GetOwnBatches().size());
        EXPECT_EQ(50, client->GetViewIDAllocator().GetBatchSize());
        ASSERT_EQ(1u, server->GetPlayers().size());
        EXPECT_EQ(1, server->GetPlayers()[0].playerID);
        EXPECT_EQ(client->GetPeer().GetGuid().ToString(), server->GetPlayers()[0].guidText);
        // Batch 1 went to player 1.
        EXPECT_EQ(1, server->GetViewIDAllocator().FindOwner(NetworkViewID::Allocated(60)));

        client->Disconnect(200, false);
        // The client is disconnected as soon as the call returns, but the server learns of it only
        // while updating, hence the wait that follows.
        EXPECT_EQ(kNetworkDisconnected, client->GetPeerType());
        ASSERT_TRUE(UpdateUntil([&] { return server->GetPlayers().empty(); }));
        // Called by hand between the rounds, so that the next server starts with no manager left
        // from this one.
        TearDown();
        m_Managers.clear();
    }
}

TEST_F(NetworkManagerTest, APlayerSlotFreedByALeavingClientIsTakenAgain)
{
    NetworkManager* server = Server();
    NetworkManager* first = Join(server);
    ASSERT_TRUE(UpdateUntil([&] { return first->GetPeerType() == kNetworkClient; }));
    // Each join is awaited before the next, which fixes the numbers: first gets slot 0 and ID 1,
    // second gets slot 1 and ID 2.
    NetworkManager* second = Join(server);
    ASSERT_TRUE(UpdateUntil([&] { return second->GetPeerType() == kNetworkClient; }));
    first->Disconnect(200, false);
    ASSERT_TRUE(UpdateUntil([&] { return server->GetPlayers().size() == 1; }));
    NetworkManager* third = Join(server);
    ASSERT_TRUE(UpdateUntil([&] { return third->GetPeerType() == kNetworkClient; }));
    ASSERT_EQ(2u, server->GetPlayers().size());
    // The list is in order of registration, not of slots: second has moved to the front and third
    // follows it. Third takes the free slot 0, but player IDs are not reused, so it gets 3 and not
    // 1.
    EXPECT_EQ(1, server->GetPlayers()[0].slotIndex);
    EXPECT_EQ(0, server->GetPlayers()[1].slotIndex);
    EXPECT_EQ(3, server->GetPlayers()[1].playerID);
}

TEST_F(NetworkManagerTest, FailedConnectsAreReportedWithTheirTexts)
{
    // Room for one connection only. The wrong password must not use it up, since member has to get
    // in afterwards, and member then fills it for the attempt after that.
    NetworkManager* server = Server(1);
    server->SetIncomingPassword(core::string("secret"));
    {
        LogCapture log;
        NetworkManager* wrong = Join(server, "guess");
        UpdateFor(600);
        log.ExpectMessage(kWrongPassword, kLogTypeError);
        EXPECT_EQ(kNetworkDisconnected, wrong->GetPeerType());
    }
    NetworkManager* member = Join(server, "secret");
    ASSERT_TRUE(UpdateUntil([&] { return member->GetPeerType() == kNetworkClient; }));
    {
        LogCapture log;
        Join(server, "secret");
        // The password is right this time, so the refusal can only come from the full server.
        UpdateFor(600);
        log.ExpectMessage("The system we attempted to connect to is not accepting new connections.", kLogTypeError);
    }
    {
        // Nobody listens on the port any more.
        const uint16_t port = server->GetPeer().GetInternalID().port;
        // The port was read beforehand because the late client still needs it once the server is
        // gone.
        server->Disconnect(0, true);
        LogCapture log;
        NetworkManager* late = Make();
        ASSERT_EQ(0, late->Connect("127.0.0.1", port, core::string()));
        // Longer than the other waits: no refusal comes back from a closed port, so the failure is
        // reported only when the attempts run out.
        UpdateFor(1500);
        log.ExpectMessage("The connection request to 127.0.0.1:" + std::to_string(port) + " failed. Are you sure the server can be connected to?",
            kLogTypeError);
        // The member lost its server too.
        EXPECT_EQ(kNetworkDisconnected, member->GetPeerType());
    }
}

TEST_F(NetworkManagerTest, StrangePacketsAndStrangersAreLoggedAndChangeNothing)
{
    NetworkManager* server = Server();
    NetworkManager* client = Join(server);
    ASSERT_TRUE(UpdateUntil([&] { return client->GetPeerType() == kNetworkClient; }));
    const SystemAddress toServer = client->GetPlayers()[0].address;
    const std::string from = client->GetPeer().GetInternalID().ToString().c_str();
    const std::string clientAddress = "127.0.0.1:" + std::to_string(client->GetPeer().GetInternalID().port);
    {
        LogCapture log;
        // The first byte is the message id. One packet is the bare id and the other carries extra
        // bytes, and both have to be reported by id alone.
        for (std::initializer_list<uint8_t> bytes : { std::initializer_list<uint8_t>{ 250 }, { 27, 1, 2, 3 } })
        {
            BitStream stream;
            for (uint8_t byte : bytes)
                stream.Write(byte);
            // Sent through the peer, as the manager itself would not produce such messages.
            ASSERT_TRUE(client->GetPeer().Send(stream, kPeerReliableOrdered, 0, toServer, false));
        }
        UpdateFor(400);
        log.ExpectMessage("Unhandled message 250 from " + clientAddress, kLogTypeError);
        log.ExpectMessage("Unhandled message 27 from " + clientAddress, kLogTypeError);
    }
    EXPECT_EQ(1u, server->GetPlayers().size());

    // A peer that passes the handshake but never asks to be registered.
    PeerInterface stranger;
    ASSERT_TRUE(stranger.Startup(1, 0));
    ASSERT_TRUE(stranger.Connect("127.0.0.1", server->GetPeer().GetInternalID().port, core::string()));
    // Long enough for the handshake to finish. Without it the server would have no connection to
    // lose, and the message below would not appear.
    UpdateFor(400);
    LogCapture log;
    stranger.Shutdown(300);
    UpdateFor(400);
    log.ExpectMessage("A client which was not in the connected player list disconnected. ???", kLogTypeError);
    // The stranger never had an entry, so its leaving must not remove the registered client's.
    EXPECT_EQ(1u, server->GetPlayers().size());
}

TEST_F(NetworkManagerTest, AStoppedQueueTakesNoPackets)
{
    NetworkManager* server = Server();
    server->SetMessageQueueRunning(false);
    NetworkManager* client = Join(server);
    UpdateFor(400);
    // The client's request is not handled while the queue is stopped, so no player is registered
    // even though both managers keep updating.
    EXPECT_TRUE(server->GetPlayers().empty());
    // What arrived meanwhile has been kept: the client completes its registration without
    // connecting again.
    server->SetMessageQueueRunning(true);
    ASSERT_TRUE(UpdateUntil([&] { return client->GetPeerType() == kNetworkClient; }));
}

namespace
{
// Runs update before each look at the peer and returns the first packet's bytes. After five
// seconds without one it returns an empty vector, which differs from every expected packet and so
// fails the comparison.
std::vector<uint8_t> NextBytes(PeerInterface& peer, const std::function<void()>& update)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline)
    {
        update();
        if (PeerPacket* packet = peer.Receive())
        {
            std::vector<uint8_t> bytes(packet->data.begin(), packet->data.end());
            PeerInterface::DeallocatePacket(packet);
            return bytes;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return {};
}

// The userData is the pointer given to RegisterRPC, so this handler may only be registered with a
// NetworkManager there.
void StopTheQueue(const RPCParameters& parameters) { static_cast<NetworkManager*>(parameters.userData)->SetMessageQueueRunning(false); }
} // namespace

TEST_F(NetworkManagerTest, TheClientInitialisationHoldsTheIDsAndBatchesInItsLayout)
{
    NetworkManager* server = Server();
    PeerInterface raw;
    ASSERT_TRUE(raw.Startup(1, 0));
    ASSERT_TRUE(raw.Connect("127.0.0.1", server->GetPeer().GetInternalID().port, core::string()));
    // Only the server needs updating. The raw peer has no manager, and NextBytes reads its packets
    // directly.
    const auto update = [&] { server->NetworkUpdate(); };
    ASSERT_EQ((std::vector<uint8_t>{ kPeerMessageConnectionAccepted }), NextBytes(raw, update));
    BitStream request;
    request.Write(uint8_t(kNetworkMessageRequestClientInit));
    request.Write(int32_t(1));
    // The answer is 29 bytes: the message id 129 and seven 32-bit values, most significant byte
    // first, so the batch size 50 appears as 0, 0, 0, 50.
    ASSERT_TRUE(raw.Send(request, kPeerReliableOrdered, 0, server->GetPeer().GetInternalID(), false));
    // Version 1, server 0, player 1, batch size 50, two batches: 0 and 1.
    EXPECT_EQ((std::vector<uint8_t>{ 129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 50, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1 }), NextBytes(raw, update));
}

TEST_F(NetworkManagerTest, AHandlerThatStopsTheQueueEndsTheUpdateAfterItsPacket)
{
    NetworkManager* server = Server();
    server->GetPeer().RegisterRPC("Stop", &StopTheQueue, server);
    NetworkManager* client = Join(server);
    ASSERT_TRUE(UpdateUntil([&] { return client->GetPeerType() == kNetworkClient; }));
    const SystemAddress toServer = client->GetPlayers()[0].address;
    // This call and the unknown message below go out reliably ordered on the same channel, so the
    // stop is sure to be handled first.
    ASSERT_TRUE(client->GetPeer().RPC("Stop", BitStream(), kPeerReliableOrdered, 0, toServer, false, nullptr));
    BitStream unknown;
    unknown.Write(uint8_t(250));
    ASSERT_TRUE(client->GetPeer().Send(unknown, kPeerReliableOrdered, 0, toServer, false));
    // Both wait in the server's queue: loopback takes far less.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    {
        LogCapture log;
        // A single update handles the stop and must then leave the waiting message alone. If it
        // went on to empty the queue, the error for 250 would be logged here.
        server->NetworkUpdate();
        EXPECT_TRUE(log.GetMessages().empty());
    }
    LogCapture log;
    server->SetMessageQueueRunning(true);
    // The message left behind was kept and not dropped: the first update after the restart reports
    // it.
    server->NetworkUpdate();
    log.ExpectMessage("Unhandled message 250 from " + std::string(client->GetPeer().GetInternalID().ToString().c_str()), kLogTypeError);
}
