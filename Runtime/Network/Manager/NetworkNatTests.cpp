// Reaching a server behind address translation, against a fake NAT
// facilitator and connection tester over the peer layer on 127.0.0.1: the
// punchthrough that leads a client to its target, the outcomes that end
// it, the facilitator moved, the internal addresses' wait, and the
// connection test's results.
#include "Runtime/Network/Manager/NetworkManagerTestFixture.h"
#include "Runtime/Network/NetworkClock.h"
#include "Tests/Network/FakeNatServers.h"
#include "Tests/Support/LogSink.h"

using NetworkTests::FakeConnectionTester;
using NetworkTests::FakeFacilitator;
using NetworkTests::NetworkManagerTest;

namespace
{
// Runs managers against fake facilitators and connection testers and checks the state they reach
// and the messages they log. A test points a manager at a fake, registers the fake's polling
// beside the manager, and updates until a condition holds. Where the outcome depends on one
// message alone, Dispatch hands the bytes straight to the manager. Time limits are reached by
// advancing the network clock, not by waiting.
class NetworkNatTest : public NetworkManagerTest
{
protected:
    FakeFacilitator& Facilitator()
    {
        m_Facilitators.push_back(std::make_unique<FakeFacilitator>());
        // The poller keeps the object's own pointer, not a reference to the vector's element, so a
        // second facilitator may make the vector grow without upsetting the first one's poller.
        FakeFacilitator* made = m_Facilitators.back().get();
        m_Pollers.push_back([made] { made->Poll(); });
        return *made;
    }

    void TearDown() override
    {
        // The base goes first: the pollers hold plain pointers to the facilitators, which
        // therefore have to outlive them.
        NetworkManagerTest::TearDown();
        m_Facilitators.clear();
    }

    // The packet as the update would dispatch it from the address.
    static void Dispatch(NetworkManager& manager, const SystemAddress& from, std::initializer_list<uint8_t> bytes)
    {
        PeerPacket packet;
        packet.address = from;
        // Sized before the copy, since std::copy writes into existing elements. The first byte is
        // the message's id.
        packet.data.resize_uninitialized(bytes.size());
        std::copy(bytes.begin(), bytes.end(), packet.data.begin());
        manager.DispatchPacket(packet);
    }

    std::vector<std::unique_ptr<FakeFacilitator>> m_Facilitators;
};
} // namespace

TEST_F(NetworkNatTest, APunchthroughLeadsTheClientToItsTargetAndAMissingTargetIsReported)
{
    FakeFacilitator& facilitator = Facilitator();
    NetworkManager* server = Make();
    server->SetFacilitatorAddress(facilitator.Address());
    server->AttachNatPunchthrough();
    ASSERT_EQ(0, server->InitializeServer(4, 0));
    // The client may ask only once the facilitator knows the server's GUID; asking earlier would
    // give the missing-target outcome tested below.
    ASSERT_TRUE(UpdateUntil([&] { return facilitator.Knows(server->GetPeer().GetGuid()); }));

    NetworkManager* client = Make();
    client->SetFacilitatorAddress(facilitator.Address());
    ASSERT_EQ(0, client->ConnectByNatPunchthrough(server->GetPeer().GetGuid(), core::string()));
    ASSERT_TRUE(UpdateUntil([&] { return client->GetPeerType() == kNetworkClient; }));
    EXPECT_EQ(1, facilitator.requests);
    // A client's first player entry is the server, here at its own address and not the
    // facilitator's.
    EXPECT_EQ(server->GetPeer().GetInternalID(), client->GetPlayers()[0].address);
    EXPECT_EQ(1u, server->GetPlayers().size());

    LogCapture log;
    NetworkManager* lost = Make();
    lost->SetFacilitatorAddress(facilitator.Address());
    // A GUID none of the managers was given; the error below prints it in decimal.
    PeerGUID nobody;
    nobody.g = 12345;
    ASSERT_EQ(0, lost->ConnectByNatPunchthrough(nobody, core::string()));
    // The facilitator's count runs on from the first client, so 2 means that this request has
    // arrived.
    ASSERT_TRUE(UpdateUntil([&] { return facilitator.requests == 2; }));
    // The request being seen is not yet the answer being handled, so the updates go on a little
    // before the log is checked.
    UpdateFor(200);
    log.ExpectMessage("NAT target 12345 not connected to NAT facilitator " + std::string(facilitator.Address().ToString().c_str()) + "\n", kLogTypeError);
    EXPECT_EQ(kNetworkDisconnected, lost->GetPeerType());
}

TEST_F(NetworkNatTest, TheOutcomesOfAnAttemptAreReportedBySide)
{
    struct Case
    {
        std::initializer_list<uint8_t> bytes;
        const char* error;
    };
    NetworkManager* client = Make();
    const SystemAddress from{ 0x7F000001u, 25010 };
    // The first bit after the id tells the sides apart: 0x80 has it set and gives the initiating
    // message, 0x00 the receiving one. These packets carry no GUID, so the target prints as
    // 18446744073709551615, which is 2^64 - 1. The lost target is in the packet itself: eight
    // bytes, highest first, ending in 7, read as 7.
    const Case cases[] = {
        { { kPeerMessageNatPunchthroughFailed, 0x80 }, "Initiating NAT punchthrough attempt to target 18446744073709551615 failed\n" },
        { { kPeerMessageNatPunchthroughFailed, 0x00 }, "Receiving NAT punchthrough attempt from target 18446744073709551615 failed\n" },
        // No bit after the id: the receiving side's message.
        { { kPeerMessageNatPunchthroughFailed }, "Receiving NAT punchthrough attempt from target 18446744073709551615 failed\n" },
        { { kPeerMessageNatTargetConnectionLost, 0, 0, 0, 0, 0, 0, 0, 7 }, "Connection to target 7 lost\n" },
    };
    for (const Case& c : cases)
    {
        // A capture for each case, so that a message can't be matched by the packet of another.
        LogCapture log;
        Dispatch(*client, from, c.bytes);
        log.ExpectMessage(c.error, kLogTypeError);
    }
    // The accepting side only logs; the asking side connects to the sender.
    client->SetDebugLevel(1);
    {
        LogCapture log;
        Dispatch(*client, from, { kPeerMessageNatPunchthroughSucceeded, 0 });
        log.ExpectMessage("Successfully accepted NAT punchthrough connection from 127.0.0.1:25010\n", kLogTypeLog);
    }
    NetworkManager* server = Server();
    // The next packet makes the client connect, which needs a started peer; the packets before it
    // were handled without one.
    ASSERT_TRUE(client->GetPeer().Startup(1, 0));
    {
        LogCapture log;
        // Sent as if from the server's own address, because the client connects to whatever
        // address the message came from. The byte after the id is now 1, where the accepting side
        // had 0.
        Dispatch(*client, server->GetPeer().GetInternalID(), { kPeerMessageNatPunchthroughSucceeded, 1 });
        log.ExpectMessage("Successfully performed NAT punchthrough to " + std::string(server->GetPeer().GetInternalID().ToString().c_str()) + "\n", kLogTypeLog);
    }
    ASSERT_TRUE(UpdateUntil([&] { return client->GetPeerType() == kNetworkClient; }));
}

TEST_F(NetworkNatTest, AMovedFacilitatorIsConnectedToAndTheOldOnesLeavingIsIgnored)
{
    FakeFacilitator& first = Facilitator();
    FakeFacilitator& second = Facilitator();
    NetworkManager* server = Make();
    server->SetFacilitatorAddress(first.Address());
    server->AttachNatPunchthrough();
    ASSERT_EQ(0, server->InitializeServer(4, 0));
    // The move connects to the new one only once the manager has handled
    // the old one's acceptance, which may come after the old one saw it.
    ASSERT_TRUE(UpdateUntil([&] { return first.Knows(server->GetPeer().GetGuid()) && server->IsFacilitatorConnected(); }));
    // Capturing starts after the first connection, so the empty log at the end speaks of the move
    // alone.
    LogCapture log;
    server->ChangeFacilitator(second.Address());
    ASSERT_TRUE(UpdateUntil([&] { return second.Knows(server->GetPeer().GetGuid()) && server->IsFacilitatorConnected(); }));
    // Leaves time for the old facilitator's disconnection to arrive; checking at once could miss a
    // message it causes.
    UpdateFor(300);
    EXPECT_EQ(second.Address(), server->GetFacilitatorAddress());
    // No reconnection to the old one, no client lost.
    EXPECT_TRUE(log.GetMessages().empty());
}

TEST_F(NetworkNatTest, TheFirstInternalAddressToAnswerIsConnectedToAndSilenceEndsTheWait)
{
    NetworkManager* server = Server();
    NetworkManager* client = Make();
    // Nothing has called Connect yet, so the peer is started by hand to have a socket for the
    // ping.
    ASSERT_TRUE(client->GetPeer().Startup(1, 0));
    client->WaitForNatTarget(core::string());
    // The server's answer to this ping is what ends the wait: the client takes the answering
    // address as its target and connects.
    ASSERT_TRUE(client->GetPeer().Ping("127.0.0.1", server->GetPeer().GetInternalID().port));
    ASSERT_TRUE(UpdateUntil([&] { return client->GetPeerType() == kNetworkClient; }));
    EXPECT_FALSE(client->IsWaitingForNatTarget());

    NetworkManager* waiting = Make();
    ASSERT_TRUE(waiting->GetPeer().Startup(1, 0));
    waiting->WaitForNatTarget(core::string());
    // One second short of the limit the manager must still be waiting; the further second below
    // brings it to the limit and ends the wait with an error.
    AdvanceNetworkClock(NetworkManager::kNatTargetWaitSeconds - 1);
    waiting->NetworkUpdate();
    EXPECT_TRUE(waiting->IsWaitingForNatTarget());
    LogCapture log;
    AdvanceNetworkClock(1);
    waiting->NetworkUpdate();
    log.ExpectMessage("Unable to connect internally to NAT target(s), no response.", kLogTypeError);
    EXPECT_FALSE(waiting->IsWaitingForNatTarget());
}

TEST_F(NetworkNatTest, TheConnectionTestMapsTheNatTypeAndFindsAReachablePort)
{
    struct Case
    {
        uint8_t natType;
        int32_t status;
    };
    // Pairs of the type the tester reports and the status expected of the manager: a reported 3
    // must become 5, for example. The 9 is no known type and has to end as a failure with its own
    // error message.
    for (const Case& c : { Case{ 0, 2 }, Case{ 1, 7 }, Case{ 2, 8 }, Case{ 3, 5 }, Case{ 4, 6 }, Case{ 9, -2 } })
    {
        FakeConnectionTester tester(c.natType);
        // The poller refers to a tester that lives for this round only, hence the teardown at the
        // end of the loop body.
        m_Pollers.push_back([&] { tester.Poll(); });
        NetworkManager* manager = Server();
        manager->SetTesterAddress(tester.Address());
        LogCapture log;
        // The first call can only start the test, as the tester has not been polled yet.
        EXPECT_EQ(ConnectionTester::kUndetermined, manager->TestConnection(true));
        // EXPECT rather than ASSERT: returning here would destroy the tester while its poller is
        // still registered.
        EXPECT_TRUE(UpdateUntil([&] { return manager->GetTesterStatus() != ConnectionTester::kUndetermined; })) << int(c.natType);
        EXPECT_EQ(c.status, manager->GetTesterStatus()) << int(c.natType);
        if (c.status == ConnectionTester::kFailed)
            log.ExpectMessage("Connection Tester returned invalid NAT type.", kLogTypeError);
        // Called by hand to end the round with its manager gone. The framework calls it once more
        // after the test, so it has to bear repetition.
        TearDown();
    }
    // The tester connecting back to the manager's port.
    FakeConnectionTester tester(0);
    m_Pollers.push_back([&] { tester.Poll(); });
    NetworkManager* manager = Server();
    manager->SetTesterAddress(tester.Address());
    manager->TestConnection(false);
    ASSERT_TRUE(UpdateUntil([&] { return manager->GetTesterStatus() != ConnectionTester::kUndetermined; }));
    EXPECT_EQ(ConnectionTester::kConnectable, manager->GetTesterStatus());
    // The tester's connection back must not be taken for a player joining.
    EXPECT_TRUE(manager->GetPlayers().empty());
    // The tester is a local and will be gone when the framework tears the fixture down, so its
    // poller is dropped here.
    m_Pollers.clear();

    // A tester that never answers: the test gives up after 60 s and stays
    // failed.
    NetworkManager* unanswered = Server();
    unanswered->SetTesterAddress(SystemAddress{ 0x7F000001u, 9 });
    unanswered->TestConnection(true);
    LogCapture log;
    AdvanceNetworkClock(ConnectionTester::kTimeoutSeconds + 1);
    unanswered->NetworkUpdate();
    log.ExpectMessage("Timeout during connection test", kLogTypeLog);
    // A further update after the timeout must neither restart the test nor change its status.
    unanswered->NetworkUpdate();
    EXPECT_EQ(ConnectionTester::kFailed, unanswered->GetTesterStatus());
}
