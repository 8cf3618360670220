// The server's relay and buffer of calls, their removal, the view-ID batch
// calls and the view lookups, between managers on 127.0.0.1.
#include "Runtime/Network/Manager/NetworkManagerTestFixture.h"
#include "Runtime/Network/Views/NetworkViewTestSupport.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Tests/Support/LogSink.h"

using NetworkTests::NetworkManagerTest;

namespace
{
// The int32 argument of every "Probe" call a peer ran.
struct ProbeCalls
{
    // Kept in order of arrival, so that tests can compare both the set of calls and their order.
    std::vector<int32_t> values;
};

void RecordProbe(const RPCParameters& parameters)
{
    // The length comes in bits and is rounded up to whole bytes: an int32 of 32 bits gives (32 +
    // 7) / 8 = 4.
    BitStream arguments(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
    int32_t value = 0;
    arguments.Read(value);
    // userData is the pointer given to RegisterRPC, here the ProbeCalls entry of the peer that ran
    // the call.
    static_cast<ProbeCalls*>(parameters.userData)->values.push_back(value);
}

NetworkView& ViewAt(GameObject& gameObject, int32_t index)
{
    // The cast is unchecked, so the index must name a TestNetworkViewComponent. Index 0 is the
    // transform in the objects made below, which puts the first view at 1.
    return static_cast<TestNetworkViewComponent*>(gameObject.GetComponentAt(index))->view;
}

BitStream IntArgument(int32_t value)
{
    BitStream stream;
    stream.Write(value);
    return stream;
}

class NetworkRPCTest : public NetworkManagerTest
{
protected:
    // A server and clients that run "Probe" calls.
    NetworkManager* StartWithClients(size_t count)
    {
        // The handlers keep pointers into the calls.
        m_Calls.reserve(8);
        NetworkManager* server = Server();
        server->SetDebugLevel(1);
        for (size_t i = 0; i < count; ++i)
        {
            NetworkManager* client = Join(server);
            // Entry i belongs to client i. The entries must stay within the 8 reserved, since
            // growing beyond that would move them and leave the registered pointers dangling.
            m_Calls.emplace_back();
            // Each client is connected before the next one joins, so player IDs follow the order
            // of joining: client 0 is player 1 and client 1 is player 2.
            EXPECT_TRUE(UpdateUntil([&] { return client->GetPeerType() == kNetworkClient; }));
            m_Clients.push_back(client);
        }
        for (size_t i = 0; i < count; ++i)
            m_Clients[i]->GetPeer().RegisterRPC("Probe", &RecordProbe, &m_Calls[i]);
        return server;
    }

    // The client as the server sees it.
    SystemAddress AddressOf(size_t client) const { return m_Clients[client]->GetPeer().GetInternalID(); }

    std::vector<NetworkManager*> m_Clients;
    std::vector<ProbeCalls> m_Calls;
};
} // namespace

TEST_F(NetworkRPCTest, TheServerRelaysByModeAndBuffersForLaterPlayers)
{
    NetworkManager* server = StartWithClients(2);
    // From client 0: the mode is the argument.
    for (int32_t mode : { 0, 1, 2, 4, 5, 6 })
        server->RelayRPC("Probe", mode, NetworkViewID(), 3, PeerInterface::GetTime(), AddressOf(0), IntArgument(mode));
    // Modes 1, 2, 5 and 6 are passed on to the other client, which makes four calls. Mode 0 does
    // nothing and mode 4 only buffers.
    ASSERT_TRUE(UpdateUntil([&] { return m_Calls[1].values.size() == 4; }));
    // Gives a call that should not have been relayed the time to arrive; without this wait the
    // exact comparison could pass too early.
    UpdateFor(200);
    EXPECT_EQ((std::vector<int32_t>{ 1, 2, 5, 6 }), m_Calls[1].values);
    // Client 0 counts as the sender of all six calls and so is left out of the relay.
    EXPECT_TRUE(m_Calls[0].values.empty());
    // Modes 4, 5 and 6 contain the buffering bit, hence three entries, all under player 1, which
    // is client 0.
    ASSERT_EQ(3u, server->GetRPCBuffer().size());
    EXPECT_EQ(1, server->GetRPCBuffer().front().playerID);
    EXPECT_EQ(3, server->GetRPCBuffer().front().group);

    // A later player gets the buffer in order, even with group 3's sends off.
    NetworkManager* late = Join(server);
    m_Calls.emplace_back();
    // The handler has to be registered before the wait below, during which the buffered calls come
    // in.
    late->GetPeer().RegisterRPC("Probe", &RecordProbe, &m_Calls[2]);
    ASSERT_TRUE(UpdateUntil([&] { return m_Calls[2].values.size() == 3; }));
    EXPECT_EQ((std::vector<int32_t>{ 4, 5, 6 }), m_Calls[2].values);
    // This is a copy of the late player's record, so clearing group 3 in it leaves the server's
    // own record alone. The later send in group 3 still reaches that player for this reason.
    NetworkPlayerRecord muted = server->GetPlayers()[2];
    muted.sendGroups &= ~(1u << 3);
    server->SendBufferedRPCs(muted);
    // The three buffered calls arrive a second time, 3 + 3 = 6, because the replay does not look
    // at sendGroups.
    ASSERT_TRUE(UpdateUntil([&] { return m_Calls[2].values.size() == 6; }));
    // Sends to the others do test the group.
    server->SendRPCToOthers("Probe", IntArgument(9), SystemAddress(), nullptr, 3);
    ASSERT_TRUE(UpdateUntil([&] { return m_Calls[0].values.size() == 1 && m_Calls[2].values.size() == 7; }));

    LogCapture log;
    // Player -1, the empty view ID and a full mask together match all three entries.
    server->RemoveRPCs(-1, NetworkViewID(), 0xFFFFFFFFu);
    EXPECT_TRUE(server->GetRPCBuffer().empty());
    log.ExpectMessage("3 RPC function were removed with RemoveRPC", kLogTypeLog);
}

TEST_F(NetworkRPCTest, RemovalMatchesPlayerViewAndGroupAndAClientRemovesOnlyItsOwn)
{
    NetworkManager* server = StartWithClients(2);
    struct Entry { int32_t player; NetworkViewID view; int32_t group; };
    // The scene view shares the number 60 with the allocated one but is a different ID, so a
    // removal by view must not mix them up.
    const Entry entries[] = { { 1, NetworkViewID::Allocated(60), 0 }, { 1, NetworkViewID::Scene(60, 0), 1 }, { 2, NetworkViewID::Allocated(60), 0 },
        { 2, NetworkViewID::Allocated(61), 2 } };
    for (const Entry& entry : entries)
        server->AddRPCToBuffer("Probe", entry.player, entry.view, entry.group, IntArgument(entry.player));
    // The field left is the number of entries that survive. View 60 for any player takes the
    // entries of players 1 and 2, leaving 2. Player 2 with mask 0x1 loses only its group 0 call,
    // leaving 3. Mask 0x2 takes the group 1 call, leaving 3. Player 1 has nothing for view 61, so
    // all 4 stay.
    struct Case { int32_t player; NetworkViewID view; uint32_t mask; size_t left; };
    for (const Case& c : { Case{ -1, NetworkViewID::Allocated(60), 0xFFFFFFFFu, 2 }, Case{ 2, NetworkViewID(), 0x1u, 3 },
             Case{ -1, NetworkViewID(), 0x2u, 3 }, Case{ 1, NetworkViewID::Allocated(61), 0xFFFFFFFFu, 4 } })
    {
        // Taken as a copy before the removal, then used to refill the emptied buffer, so that each
        // case starts from the same four entries.
        NetworkManager::RPCBuffer saved = server->GetRPCBuffer();
        server->RemoveRPCs(c.player, c.view, c.mask);
        EXPECT_EQ(c.left, server->GetRPCBuffer().size()) << c.player << " " << c.view.ToString().c_str() << " " << c.mask;
        server->RemoveRPCs(-1, NetworkViewID(), 0xFFFFFFFFu);
        for (const BufferedRPC& entry : saved)
            server->AddRPCToBuffer(entry.name.c_str(), entry.playerID, entry.viewID, entry.group, entry.arguments);
    }

    // Player 2 asks to empty the whole buffer: only its calls go.
    m_Clients[1]->RemoveRPCs(-1, NetworkViewID(), 0xFFFFFFFFu);
    // The server puts the sender's ID, 2, in place of the -1 in the command, so the two calls of
    // player 1 survive.
    ASSERT_TRUE(UpdateUntil([&] { return server->GetRPCBuffer().size() == 2; }));
    for (const BufferedRPC& entry : server->GetRPCBuffer())
        EXPECT_EQ(1, entry.playerID);
}

TEST_F(NetworkRPCTest, APlayersBufferedCallsAreLimited)
{
    NetworkManager* server = Make();
    BitStream big;
    // One such call is 614,400 bytes and fits the limit of 1,048,576; a second for the same player
    // would make 1,228,800 and is refused.
    const std::vector<uint8_t> bytes(600 * 1024, 7);
    big.WriteBytes(bytes.data(), bytes.size());
    server->AddRPCToBuffer("Probe", 4, NetworkViewID(), 0, big);
    LogCapture log;
    server->AddRPCToBuffer("Probe", 4, NetworkViewID(), 0, big);
    log.ExpectMessage("Refused to buffer RPC 'Probe' of player 4: a player may have at most 1024 buffered calls of 1048576 bytes.", kLogTypeError);
    // Another player's calls count on their own.
    server->AddRPCToBuffer("Probe", 5, NetworkViewID(), 0, big);
    // Counting from 1 adds 1,023 calls, one short of the limit. The next call is the 1,024th and
    // is still taken; the one after it is refused.
    for (size_t i = 1; i < NetworkManager::kMaxBufferedRPCsPerPlayer; ++i)
        server->AddRPCToBuffer("Probe", 6, NetworkViewID(), 0, IntArgument(1));
    // The 2 are the large calls of players 4 and 5, one each.
    EXPECT_EQ(2 + NetworkManager::kMaxBufferedRPCsPerPlayer - 1, server->GetRPCBuffer().size());
    server->AddRPCToBuffer("Probe", 6, NetworkViewID(), 0, IntArgument(1));
    EXPECT_EQ(2 + NetworkManager::kMaxBufferedRPCsPerPlayer, server->GetRPCBuffer().size());
    LogCapture refused;
    server->AddRPCToBuffer("Probe", 6, NetworkViewID(), 0, IntArgument(1));
    refused.ExpectMessage("Refused to buffer RPC 'Probe' of player 6: a player may have at most 1024 buffered calls of 1048576 bytes.", kLogTypeError);
}

TEST_F(NetworkRPCTest, AClientGetsBatchesOnRequestUpToItsLimit)
{
    NetworkManager* server = StartWithClients(1);
    NetworkManager* client = m_Clients[0];
    // On a client the first player record is the server's.
    const SystemAddress toServer = client->GetPlayers()[0].address;
    for (int32_t i = 0; i < NetworkManager::kMaxBatchRequestsPerPlayer; ++i)
        ASSERT_TRUE(client->GetPeer().RPC("__RPCRequestViewIDBatch", BitStream(), kPeerReliableOrdered, 0, toServer, false, nullptr));
    // The client holds two batches before it asks, and each of the 32 requests adds one.
    ASSERT_TRUE(UpdateUntil([&] { return client->GetViewIDAllocator().GetOwnBatches().size() == 2 + 32; }));
    // The last batch given holds the IDs 33 × 50 onwards, the client's own.
    EXPECT_EQ(33, client->GetViewIDAllocator().GetOwnBatches().back());
    // 33 × 50 + 49 = 1699 is the last ID of batch 33, so this checks the upper end of the batch.
    EXPECT_EQ(1, server->GetViewIDAllocator().FindOwner(NetworkViewID::Allocated(33 * 50 + 49)));
    {
        LogCapture log;
        ASSERT_TRUE(client->GetPeer().RPC("__RPCRequestViewIDBatch", BitStream(), kPeerReliableOrdered, 0, toServer, false, nullptr));
        // Leaves time for a batch to come back if one were wrongly given; the count at the end of
        // the test would show it.
        UpdateFor(300);
        log.ExpectMessage("Refused a view ID batch to player 1: it asked for more than 32.", kLogTypeError);
    }
    {
        // A batch without its index, and one from someone not the server.
        LogCapture log;
        // All three calls are run by the client. This one has no arguments, so reading the batch
        // index fails.
        ASSERT_TRUE(server->GetPeer().RPC("__RPCReceiveViewIDBatch", BitStream(), kPeerReliableOrdered, 0, AddressOf(0), false, nullptr));
        ASSERT_TRUE(server->GetPeer().RPC("__RPCRequestViewIDBatch", BitStream(), kPeerReliableOrdered, 0, AddressOf(0), false, nullptr));
        ASSERT_TRUE(server->GetPeer().RPC("NoSuchCall", BitStream(), kPeerReliableOrdered, 0, AddressOf(0), false, nullptr));
        UpdateFor(300);
        log.ExpectMessage("Failed receiving RPC batch index", kLogTypeError);
        log.ExpectMessage("Failed to send RPC batch to because he is not in the player list!", kLogTypeError);
        log.ExpectMessage("The remote procedure call 'NoSuchCall' from " + std::string(server->GetPeer().GetInternalID().ToString().c_str())
            + " is not registered.", kLogTypeError);
    }
    // Still 2 + 32: neither the refused request nor the batch without an index added anything.
    EXPECT_EQ(34u, client->GetViewIDAllocator().GetOwnBatches().size());
}

TEST_F(NetworkRPCTest, ViewsTakeTheirIDsOwnersAndScopeAndAreFoundByID)
{
    NetworkManager* server = StartWithClients(1);
    NetworkManager* client = m_Clients[0];
    // The root's two view components after its transform, the child's one.
    GameObject* root = CreateGameObject("Root", { "Transform", "TestNetworkViewComponent" });
    root->AddComponentInternal(static_cast<Tarvo::Component*>(
        Object::Produce(&TestNetworkViewComponent::s_TypeRecord, 0, kMemBaseObject, kCreateObjectDefault)));
    GameObject* child = CreateGameObject("Child", { "Transform", "TestNetworkViewComponent" });
    ASSERT_TRUE(child->FindTransform()->SetParent(root->FindTransform(), kWorldPositionStays));
    // The child's view is put between the root's two on purpose: the array order differs from the
    // order in which IDs are handed out, which the checks below tell apart.
    NetworkView* views[3] = { &ViewAt(*root, 1), &ViewAt(*child, 1), &ViewAt(*root, 2) };
    for (NetworkView* view : views)
        client->RegisterView(*view);

    int32_t count = 0;
    const NetworkViewID* cursor = nullptr;
    // With the last argument false the views are only counted, so a null cursor is enough.
    client->AssignViewIDs(*root->FindTransform(), cursor, count, false);
    EXPECT_EQ(3, count);
    // Root's views first, then the child's: batch 0 is the client's, 149 in
    // batch 2 the server's.
    const NetworkViewID ids[] = { NetworkViewID::Allocated(5), NetworkViewID::Allocated(149) };
    cursor = ids;
    count = 2;
    client->AssignViewIDs(*root->FindTransform(), cursor, count, true);
    // Two IDs for three views: the count goes from 2 to 2 - 3 = -1. The root's views use up both
    // IDs, and the child's view keeps its empty one.
    EXPECT_EQ(-1, count);
    EXPECT_EQ(ids[0], views[0]->viewID);
    EXPECT_EQ(ids[1], views[2]->viewID);
    EXPECT_EQ(NetworkViewID(), views[1]->viewID);
    // ID 5 lies in batch 5 / 50 = 0, so the client finds itself as owner. ID 149 lies in batch 2,
    // and a view of the server's has an owner address with IP 0.
    EXPECT_EQ(client->GetPeer().GetInternalID(), views[0]->ownerAddress);
    EXPECT_EQ(0u, views[2]->ownerAddress.ip);
    EXPECT_EQ((NetworkView::SlotBits{}), views[0]->scope);

    EXPECT_EQ(views[2], client->FindView(ids[1]));
    {
        LogCapture log;
        EXPECT_EQ(nullptr, client->FindView(NetworkViewID::Scene(7, 2)));
        log.ExpectMessage("View ID SceneID: 7 Level Prefix: 2 not found during lookup. Strange behaviour may occur", kLogTypeError);
    }

    // On the server: the owner is the player the batch went to, and a new
    // player's slot comes into scope on every view.
    NetworkView served;
    server->RegisterView(served);
    server->AssignViewID(served, NetworkViewID::Allocated(60));
    // ID 60 lies in batch 60 / 50 = 1, which went to the first client.
    EXPECT_EQ(AddressOf(0), served.ownerAddress);
    EXPECT_EQ((NetworkView::SlotBits{ true }), served.scope);
    // Both slots are marked as sent, so that the join can be seen to clear slot 1 for the new
    // player while slot 0 keeps its mark.
    served.initialStateSent = NetworkView::SlotBits{ true, true };
    Join(server);
    ASSERT_TRUE(UpdateUntil([&] { return server->GetPlayers().size() == 2; }));
    EXPECT_EQ((NetworkView::SlotBits{ true, true }), served.scope);
    EXPECT_EQ((NetworkView::SlotBits{ true, false }), served.initialStateSent);
    server->Disconnect(0, false);
    EXPECT_TRUE(served.initialStateSent.empty());
    EXPECT_EQ(0u, served.ownerAddress.ip);

    // The managers were given these views by reference, so the views are unregistered while they
    // still exist: before the objects are destroyed and before served goes out of scope.
    for (NetworkView* view : views)
        client->UnregisterView(*view);
    server->UnregisterView(served);
    DestroyGameObject(*root);
}
