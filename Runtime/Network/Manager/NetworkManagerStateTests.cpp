// State synchronisation between managers and raw peers on 127.0.0.1: what
// goes out when, in which message, and which received states are refused;
// and the call that destroys a view's object everywhere.
#include "Runtime/Network/Manager/NetworkManagerTestFixture.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Tests/Network/FakeRelayProxy.h"
#include "Tests/Support/LogSink.h"

using NetworkTests::NetworkManagerTest;

namespace
{
// Runs managers and raw peers against each other over loopback and checks which states are sent,
// applied or refused. Tests build views through View, which ties each view to a manager and to a
// fresh object, then let the inherited update loop carry the traffic until a transform, a message
// id or a log text shows the outcome. RawPlayer and StateIDs stand in for a client manager where
// the order of the messages themselves matters. The views and object ids gathered on the way are
// released in TearDown, which has to happen before the base fixture destroys the managers.
class NetworkStateTest : public NetworkManagerTest
{
protected:
    void TearDown() override
    {
        // The entries hold plain manager pointers, and the base TearDown at the end destroys those
        // managers, so the views have to be unregistered first. This also covers views whose
        // object a destroy call has already taken: the view itself is owned by m_Views, not by its
        // object.
        for (auto& entry : m_Views)
            entry.first->UnregisterView(*entry.second);
        // Those a test's destroy call left.
        for (int32_t id : m_Objects)
            if (GameObject* object = PPtr<GameObject>(id))
                DestroyGameObject(*object);
        NetworkManagerTest::TearDown();
    }

    // A view on the manager observing a new object's transform.
    NetworkView& View(NetworkManager& manager, const NetworkViewID& id, int32_t mode = 1)
    {
        // Mode 0 leaves the view unsynchronised, 1 is the delta mode, which sends on change, and 2
        // is the unreliable mode, which keeps sending. The same ID given on two managers makes the
        // two views counterparts of each other.
        GameObject* object = CreateGameObject("Mover", { "Transform" });
        m_Objects.push_back(object->GetInstanceID());
        auto view = std::make_unique<NetworkView>();
        view->gameObject = object;
        view->observedID = object->FindTransform()->GetInstanceID();
        view->stateSynchronization = mode;
        // The view is registered before it gets its ID. The manager knows it by address, which
        // stays the same when the unique_ptr is moved into m_Views.
        manager.RegisterView(*view);
        manager.AssignViewID(*view, id);
        m_Views.emplace_back(&manager, std::move(view));
        // The reference points at the heap object and not into the vector, so it survives later
        // View calls that make m_Views grow.
        return *m_Views.back().second;
    }

    static Transform& TransformOf(const NetworkView& view) { return *view.gameObject->FindTransform(); }

    // A peer registered as a player of the server, which reads its packets
    // itself.
    std::unique_ptr<PeerInterface> RawPlayer(NetworkManager& server)
    {
        auto peer = std::make_unique<PeerInterface>();
        EXPECT_TRUE(peer->Startup(1, 0));
        EXPECT_TRUE(peer->Connect("127.0.0.1", server.GetPeer().GetInternalID().port, core::string()));
        // Counted before the updates start, so that the wait below ends when this peer is
        // registered, even if the server already has other players.
        const size_t players = server.GetPlayers().size();
        bool asked = false;
        // Once registration is asked for, the packets are the caller's.
        EXPECT_TRUE(UpdateUntil([&] {
            // The check of asked sits in the loop condition, so reading stops right after the
            // request is sent, even if more packets are queued. A packet taken here would be lost
            // to StateIDs, which needs to see the first states.
            while (PeerPacket* packet = asked ? nullptr : peer->Receive())
            {
                if (packet->data[0] == kPeerMessageConnectionAccepted && !asked)
                {
                    BitStream request;
                    // Registration has to be requested by the peer: the message id comes first,
                    // then the protocol version. A client manager does this by itself, but a raw
                    // peer only gets as far as the accepted connection.
                    request.Write(uint8_t(kNetworkMessageRequestClientInit));
                    request.Write(NetworkManager::kProtocolVersion);
                    asked = peer->Send(request, kPeerReliableOrdered, 0, packet->address, false);
                }
                PeerInterface::DeallocatePacket(packet);
            }
            return server.GetPlayers().size() > players;
        }));
        return peer;
    }

    // The state message ids (127, 128) the raw peer receives meanwhile.
    std::vector<int> StateIDs(PeerInterface& peer, int milliseconds)
    {
        // The condition below never holds, so the call takes the whole time given and collects
        // everything that arrives in it. The false that UpdateUntil returns is expected here.
        std::vector<int> ids;
        UpdateUntil([&] {
            while (PeerPacket* packet = peer.Receive())
            {
                // A state message starts with the timestamp marker at byte 0, and eight bytes lie
                // between it and the message id at byte 9. Hence more than 9 bytes are needed
                // before the id can be read. Other packets, such as the client initialisation, are
                // dropped here.
                if (packet->data.size() > 9 && packet->data[0] == kPeerMessageTimestamp)
                    ids.push_back(packet->data[9]);
                PeerInterface::DeallocatePacket(packet);
            }
            return false;
        }, milliseconds);
        return ids;
    }

    // Each view is kept with the manager it is registered on, since TearDown has to unregister it
    // from that one.
    std::vector<std::pair<NetworkManager*, std::unique_ptr<NetworkView>>> m_Views;
    // Instance ids rather than pointers, because a destroy call may remove an object during the
    // test. An id that no longer resolves gives null and is skipped in TearDown.
    std::vector<int32_t> m_Objects;
};

// The ID of the view the server owns. Tests give it to the server's view and to the client's copy,
// so that a state packed from one finds the other.
const NetworkViewID kServerID = NetworkViewID::Scene(1, 0);
} // namespace

TEST_F(NetworkStateTest, AClientsCopyFollowsTheServersViewInitialStateFirst)
{
    NetworkManager* server = Server();
    NetworkManager* client = Join(server);
    ASSERT_TRUE(UpdateUntil([&] { return client->GetPeerType() == kNetworkClient; }));
    NetworkView& served = View(*server, kServerID);
    NetworkView& copy = View(*client, kServerID);
    const Vector3f target(1.5f, -2.0f, 3.25f);
    TransformOf(served).SetLocalPosition(target);
    // Exact comparison works because all the coordinates used are exactly representable as floats.
    ASSERT_TRUE(UpdateUntil([&] { return TransformOf(copy).GetLocalPosition().x == target.x; }));
    EXPECT_TRUE(copy.initialStateReceived);
    EXPECT_EQ(target.z, TransformOf(copy).GetLocalPosition().z);
    // Updates follow within the deltas.
    for (float x : { 2.0f, 4.0f, -1.0f })
    {
        // Each position is awaited before the next is set, so every one of the three has to arrive
        // as an update of its own and none can be overtaken by a later one.
        TransformOf(served).SetLocalPosition(Vector3f(x, 0, 0));
        ASSERT_TRUE(UpdateUntil([&] { return TransformOf(copy).GetLocalPosition().x == x; }));
    }
}

TEST_F(NetworkStateTest, StatesTravelBothWaysThroughTheProxy)
{
    NetworkTests::FakeRelayProxy proxy(40002);
    // Without the poller the proxy would not run between the managers' updates, and nothing would
    // be relayed.
    m_Pollers.push_back([&] { proxy.Poll(); });
    // Make is used instead of Server and Join because those start or connect at once, while the
    // proxy settings below have to be in place before that.
    NetworkManager* server = Make();
    NetworkManager* client = Make();
    for (NetworkManager* manager : { server, client })
    {
        manager->SetUseProxy(true);
        manager->SetProxyAddress(proxy.Address());
    }
    ASSERT_EQ(0, server->InitializeServer(4, 0));
    // The relay port stays 0 until the proxy has answered the server, so the client connects only
    // after it is set.
    ASSERT_TRUE(UpdateUntil([&] { return server->GetRelayPort() != 0; }));
    ASSERT_EQ(0, client->Connect("127.0.0.1", server->GetPeer().GetInternalID().port, core::string()));
    ASSERT_TRUE(UpdateUntil([&] { return client->GetPeerType() == kNetworkClient; }));
    // The server's view reaches the relayed client behind 134; the
    // client's own view goes to the proxy behind 133 and reaches the server
    // relayed, timestamp first.
    const NetworkViewID clientID = NetworkViewID::Allocated(60);
    NetworkView& served = View(*server, kServerID);
    NetworkView& copy = View(*client, kServerID);
    // With batches of 50 IDs, 60 falls into batch 1 (60 / 50 = 1), which goes to the first player
    // to join. That makes the client the owner, so the server accepts its state.
    NetworkView& own = View(*client, clientID);
    NetworkView& ownAtServer = View(*server, clientID);
    TransformOf(served).SetLocalPosition(Vector3f(2.5f, 0, 0));
    TransformOf(own).SetLocalPosition(Vector3f(0, -4.0f, 0));
    // Both directions are awaited together, x for the server's view and y for the client's, so one
    // direction working cannot hide the other failing.
    ASSERT_TRUE(UpdateUntil([&] { return TransformOf(copy).GetLocalPosition().x == 2.5f && TransformOf(ownAtServer).GetLocalPosition().y == -4.0f; }));
    EXPECT_TRUE(copy.initialStateReceived);
    EXPECT_TRUE(ownAtServer.initialStateReceived);
    // The poller refers to the local proxy, which ends with this test body, so it must not be run
    // after this point.
    m_Pollers.clear();
}

TEST_F(NetworkStateTest, StateGoesOutWhenItChangesAndAReusedSlotGetsAnInitialStateFirst)
{
    NetworkManager* server = Server();
    NetworkView& delta = View(*server, kServerID, 1);
    NetworkView& unreliable = View(*server, NetworkViewID::Scene(2, 0), 2);
    std::unique_ptr<PeerInterface> first = RawPlayer(*server);
    // Both views' initial states, then only the unreliable view's updates.
    std::vector<int> ids = StateIDs(*first, 500);
    // Four is the least that shows the pattern: one initial state for each of the two views, then
    // at least two updates.
    ASSERT_GE(ids.size(), 4u);
    EXPECT_EQ(128, ids[0]);
    EXPECT_EQ(128, ids[1]);
    for (size_t i = 2; i < ids.size(); ++i)
        EXPECT_EQ(127, ids[i]);
    // A change below every delta sends nothing for the delta view.
    TransformOf(delta).SetLocalPosition(Vector3f(5e-6f, 5e-6f, 5e-6f));
    BitStream stream;
    // A copy, so that the state compared against does not share storage with the view that is
    // being packed.
    const dynamic_array<uint8_t> last = delta.lastState;
    EXPECT_FALSE(server->PackState(delta, stream, nullptr, &last, kNetworkMessageStateUpdate));
    // Nothing has moved here either, but the unreliable view is given no last state to compare
    // with and packs regardless.
    EXPECT_TRUE(server->PackState(unreliable, stream, nullptr, nullptr, kNetworkMessageStateUpdate));

    // The slot freed and taken again: 128 before any 127.
    first->Shutdown(300);
    // The server must have dropped the first player before the second registers, otherwise the
    // second would take slot 1 and the reuse would not be tested.
    ASSERT_TRUE(UpdateUntil([&] { return server->GetPlayers().empty(); }));
    std::unique_ptr<PeerInterface> second = RawPlayer(*server);
    EXPECT_EQ(0, server->GetPlayers()[0].slotIndex);
    // The record of sent initial states is kept by slot. If the bit for slot 0 outlived the first
    // player, the second would start with 127 and have no base for the deltas.
    ids = StateIDs(*second, 300);
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(128, ids[0]);
    EXPECT_EQ(128, ids[1]);
}

TEST_F(NetworkStateTest, ReceivedStatesFromWhoMayNotSetThemAreRefused)
{
    NetworkManager* server = Server();
    NetworkManager* client = Join(server);
    ASSERT_TRUE(UpdateUntil([&] { return client->GetPeerType() == kNetworkClient; }));
    const SystemAddress clientAddress = client->GetPeer().GetInternalID();
    const SystemAddress serverAddress = client->GetPlayers()[0].address;
    // The client's own view (an ID of its first batch) and the server's.
    const NetworkViewID clientsID = NetworkViewID::Allocated(uint32_t(client->GetViewIDAllocator().GetBatchSize()));
    // Unsynchronised views, so that only the test sends states.
    NetworkView& own = View(*client, clientsID, 0);
    NetworkView& ownOnServer = View(*server, clientsID, 0);
    NetworkView& served = View(*server, kServerID, 0);
    NetworkView& copy = View(*client, kServerID, 0);
    // The refusals below depend on both sides seeing the client as owner. With another owner, the
    // first case would not be a state for a view the receiver itself owns.
    ASSERT_EQ(clientAddress, ownOnServer.ownerAddress);
    ASSERT_EQ(client->GetPeer().GetInternalID(), own.ownerAddress);

    // One forged state: the view packed is sent under the ID id from one manager to the address
    // to, and the receiver has to log each of the errors.
    struct Case
    {
        NetworkManager* from;
        NetworkView* packed;
        NetworkViewID id;
        uint8_t message;
        SystemAddress to;
        std::vector<std::string> errors;
    };
    const std::string unknown = NetworkViewID::Scene(9, 0).ToString().c_str();
    // In order: the client gets a state for a view it owns, the client gets one for an ID no view
    // has, and the server gets one from a client that does not own the view.
    const std::vector<Case> cases = {
        { server, &served, clientsID, kNetworkMessageStateUpdate, clientAddress,
            { "State update for an object this players owns has been received. Packet was ignored." } },
        { server, &served, NetworkViewID::Scene(9, 0), kNetworkMessageStateUpdate, clientAddress,
            { "View ID " + unknown + " not found during lookup. Strange behaviour may occur",
                "Received state update for view id' " + unknown + "' but the NetworkView doesn't exist" } },
        { client, &own, kServerID, kNetworkMessageStateUpdate, serverAddress,
            { "State update for view '" + std::string(kServerID.ToString().c_str()) + "' was received from 127.0.0.1:"
                + std::to_string(clientAddress.port) + ", which does not own it. Packet was ignored." } },
    };
    // Every round moves the packed view to a new value, 7, 8, then 9, so a position found
    // afterwards tells which round it came from.
    float moved = 7;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.errors.back());
        // The foreign ID is only borrowed while packing and put back before any update runs, since
        // the receiver's lookup must find the views under their real IDs.
        const NetworkViewID kept = c.packed->viewID;
        c.packed->viewID = c.id;
        BitStream stream;
        TransformOf(*c.packed).SetLocalPosition(Vector3f(moved, moved, moved));
        ++moved;
        c.from->PackState(*c.packed, stream, nullptr, nullptr, c.message);
        c.packed->viewID = kept;
        LogCapture log;
        // Sent through the peer directly, which passes by the sending manager's own decisions, so
        // that only the receiver's checks can stop the state.
        ASSERT_TRUE(c.from->GetPeer().Send(stream, kPeerReliableOrdered, 0, c.to, false));
        UpdateFor(300);
        for (const std::string& error : c.errors)
            EXPECT_TRUE(log.ExpectMessage(error, kLogTypeError));
    }
    EXPECT_EQ(9.0f, TransformOf(own).GetLocalPosition().x);
    // The second round left 8 here. Had the server accepted the client's state from the third
    // round, it would be 9.
    EXPECT_EQ(8.0f, TransformOf(served).GetLocalPosition().x);
    EXPECT_EQ(0.0f, TransformOf(copy).GetLocalPosition().x);

    // A delta view's update before any initial state.
    copy.stateSynchronization = 1;
    served.stateSynchronization = 1;
    BitStream stream;
    const dynamic_array<uint8_t> none(kMemNetwork);
    // The empty last state matches nothing, so a full update is packed. It carries the update id,
    // not the initial one, which is what the receiver objects to.
    server->PackState(served, stream, nullptr, &none, kNetworkMessageStateUpdate);
    LogCapture log;
    ASSERT_TRUE(server->GetPeer().Send(stream, kPeerReliableOrdered, 0, clientAddress, false));
    UpdateFor(300);
    EXPECT_TRUE(log.ExpectMessage("Received state update for view ID " + std::string(kServerID.ToString().c_str())
        + " but no initial state has ever been sent. Ignoring message.\n", kLogTypeError));
    EXPECT_EQ(0.0f, TransformOf(copy).GetLocalPosition().x);
}

TEST_F(NetworkStateTest, ScopeBitsGrowWithTheirMessagesAndUnsupportedObservedTypesAreNamed)
{
    NetworkManager* server = Server();
    server->SetDebugLevel(1);
    NetworkView& view = View(*server, kServerID);
    // Starting from no bits at all makes each index below either new, so the list grows, or
    // already present, and the log text differs between the two.
    view.scope.clear();
    const std::string id = kServerID.ToString().c_str();
    {
        LogCapture log;
        // Asking is not a pure query: an index beyond the end is added as in scope. Here the list
        // grows from 0 to 3 entries.
        EXPECT_TRUE(server->IsInScope(view, 2));
        EXPECT_TRUE(log.ExpectMessage("New scope index 2 is now in scope for " + id, kLogTypeLog));
        server->SetScope(view, 1, false);
        EXPECT_TRUE(log.ExpectMessage("Scope index 1 is now out of scope for " + id, kLogTypeLog));
        server->SetScope(view, 4, false);
        EXPECT_TRUE(log.ExpectMessage("New scope index 4 is now out of scope for " + id, kLogTypeLog));
    }
    // Index 2 came from the question, 1 and 4 were set to false, and 0 and 3 were filled with
    // false when the list grew past them.
    EXPECT_EQ((NetworkView::SlotBits{ false, false, true, false, false }), view.scope);
    view.initialStateSent.clear();
    // Clearing a bit beyond the end leaves the list empty, as a missing bit already means not
    // sent. Setting bit 1 grows it to two entries, with 0 filled as false.
    server->SetInitialStateSent(view, 3, false);
    EXPECT_TRUE(view.initialStateSent.empty());
    server->SetInitialStateSent(view, 1, true);
    EXPECT_EQ((NetworkView::SlotBits{ false, true }), view.initialStateSent);

    // A view observing its game object, which no row covers.
    view.observedID = view.gameObject->GetInstanceID();
    LogCapture log;
    BitStream stream;
    // Nothing is packed for an unsupported type, and the error names the observed object by the
    // name View gave it.
    EXPECT_FALSE(server->PackState(view, stream, nullptr, nullptr, kNetworkMessageStateUpdate));
    EXPECT_TRUE(log.ExpectMessage("Network View synchronization of  Mover is not supported. Pack the state manually from a script.", kLogTypeError));
}

TEST_F(NetworkStateTest, ADestroyCallIsTakenFromTheViewsOwnerAndPassedOnEvenForAMissingView)
{
    NetworkManager* server = Server();
    NetworkManager* owner = Join(server);
    ASSERT_TRUE(UpdateUntil([&] { return owner->GetPeerType() == kNetworkClient; }));
    NetworkManager* other = Join(server);
    ASSERT_TRUE(UpdateUntil([&] { return other->GetPeerType() == kNetworkClient; }));
    // The first ID of the owner's first batch: batch 1 with 50 IDs each gives 50. The owner has
    // joined before the other client, but the batch is read rather than assumed.
    const NetworkViewID ownersID = NetworkViewID::Allocated(uint32_t(owner->GetViewIDAllocator().GetOwnBatches()[0] * owner->GetViewIDAllocator().GetBatchSize()));
    NetworkView& onServer = View(*server, ownersID, 0);
    NetworkView& onOther = View(*other, ownersID, 0);
    ASSERT_EQ(owner->GetPeer().GetInternalID(), onServer.ownerAddress);
    // Taken now, because the objects are gone later and the views' gameObject pointers may not be
    // followed then.
    const int32_t serverObject = onServer.gameObject->GetInstanceID();
    const int32_t otherObject = onOther.gameObject->GetInstanceID();
    const std::string id = ownersID.ToString().c_str();
    // Calls the RPC on the server directly, as a remote player could, so the decision is left to
    // the server. The first entry in a client's player list is the server.
    auto destroy = [&](NetworkManager& from, const NetworkViewID& viewID) {
        BitStream arguments;
        viewID.Write(arguments);
        ASSERT_TRUE(from.GetPeer().RPC(NetworkManager::kDestroyRPCName, arguments, kPeerReliableOrdered, 0, from.GetPlayers()[0].address, false, nullptr));
    };

    // Another player may not destroy the owner's view.
    {
        LogCapture log;
        destroy(*other, ownersID);
        UpdateFor(300);
        EXPECT_TRUE(log.ExpectMessage("Refused Network.Destroy of view '" + id + "' from 127.0.0.1:" + std::to_string(other->GetPeer().GetInternalID().port)
            + ", which may not destroy it.", kLogTypeError));
    }
    // An instance id resolves to null once its object is destroyed, so this can be asked at any
    // time.
    auto alive = [](int32_t object) { return static_cast<GameObject*>(PPtr<GameObject>(object)) != nullptr; };
    EXPECT_TRUE(alive(serverObject));

    // The owner's call: gone on the server and, passed on, on the other client.
    destroy(*owner, ownersID);
    EXPECT_TRUE(UpdateUntil([&] { return !alive(serverObject) && !alive(otherObject); }));
    {
        LogCapture log;
        EXPECT_EQ(nullptr, server->FindView(ownersID));
        log.ExpectMessage("View ID " + id + " not found during lookup. Strange behaviour may occur", kLogTypeError);
    }

    // A missing view: refused where it is missing, and still passed on.
    const std::string missing = NetworkViewID::Scene(9, 0).ToString().c_str();
    LogCapture log;
    destroy(*owner, NetworkViewID::Scene(9, 0));
    UpdateFor(400);
    // Once for the server, where the call arrives, and once for the other client, which can only
    // report it if the server passed the call on despite lacking the view.
    for (int side = 0; side < 2; ++side)
    {
        EXPECT_TRUE(log.ExpectMessage("View ID " + missing + " not found during lookup. Strange behaviour may occur", kLogTypeError));
        EXPECT_TRUE(log.ExpectMessage("Couldn't perform remote Network.Destroy because the network view '" + missing + "' could not be located.",
            kLogTypeError));
    }
}
