// Network instantiation: the payload read into a prefab's clone, the
// refusals that make nothing, the clone's scripts told, and the call taken
// by group, passed on and replayed to a later player over 127.0.0.1.
#include <sstream>
#include "Runtime/Mono/MonoBehaviour/CoroutineTestSupport.h"
#include "Runtime/Network/Manager/NetworkManagerTestFixture.h"
#include "Runtime/Network/State/DeltaStatePacker.h"
#include "Runtime/Network/Views/NetworkViewTestSupport.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Scripts/Engine/Networking/NetworkValueTypes.h"
#include "Tests/Support/LogSink.h"

namespace NetworkInstantiateTests
{
using namespace CoroutineTests;
constexpr const char* kInstantiateImage = "NetworkInstantiateTests.dll";
// The last word has its top bit set, so it travels as a negative int32 and must still match the
// registered asset when read back.
const GUID kShipAsset{ { 1, 2, 3, 0x80000000u } };

// What the scripts were told, one line for each OnNetworkInstantiate call in order of arrival. All
// managers of a test run in this process and add to the same list.
std::vector<std::string>& Told()
{
    static std::vector<std::string> s_Told;
    return s_Told;
}

class InstantiatedShip : public TarvoEngine::MonoBehaviour
{
    TARVO_CLASS_NAMED(InstantiatedShip, TarvoEngine::MonoBehaviour, "InstantiatedShip", "NetworkInstantiateTests", kInstantiateImage)
public:
    void OnNetworkInstantiate(TarvoEngine::NetworkMessageInfo info)
    {
        std::ostringstream out;
        out << info.timestamp << " " << info.sender.index << " " << info.viewID.id;
        Told().push_back(out.str());
    }
};

// An instantiate call's argument bytes.
struct Payload
{
    int32_t group = 0;
    GUID asset = kShipAsset;
    // With 255 the clone is the game object itself; a smaller number picks one of the prefab's
    // components by index.
    int32_t componentIndex = 255;
    std::vector<NetworkViewID> ids;
    // Written in place of the number of IDs when not -1.
    int32_t count = -1;

    // The order written here is the order the receiver reads: group, four asset words, component
    // index, position, rotation, number of IDs, then the IDs. A change here without the same
    // change in the reader shifts every later value.
    BitStream Write() const
    {
        BitStream stream;
        DeltaStatePacker packer(stream, false, nullptr, nullptr);
        int32_t g = group;
        packer.Serialize(g);
        for (uint32_t word : asset.data)
        {
            int32_t value = int32_t(word);
            packer.Serialize(value);
        }
        char index = char(componentIndex);
        packer.Serialize(index);
        Vector3f position(1.0f, 2.0f, 3.0f);
        Quaternionf rotation(0.0f, 0.0f, 0.0f, 1.0f);
        packer.Serialize(position, 0.0f);
        packer.Serialize(rotation, 0.0f);
        // Lets the stated number disagree with the IDs that follow: count 1000 with no IDs writes
        // 1000 and then nothing.
        int32_t n = count != -1 ? count : int32_t(ids.size());
        packer.Serialize(n);
        for (NetworkViewID id : ids)
            packer.Serialize(id);
        return stream;
    }
};

// The default payload with one change.
template<class Change>
Payload With(Change change)
{
    Payload payload;
    change(payload);
    return payload;
}

class NetworkInstantiate : public NetworkTests::NetworkManagerTestOn<CoroutineTest>
{
protected:
    void SetUp() override
    {
        CoroutineTest::SetUp();
        // The class is registered once for the whole run, but the error count is kept and checked
        // before each test.
        static const int32_t s_Errors = [] {
            ScriptRegistration r(kInstantiateImage);
            r.Class<InstantiatedShip>("NetworkInstantiateTests", "InstantiatedShip").MessageMethods().TARVO_METHOD(InstantiatedShip, OnNetworkInstantiate);
            return r.GetErrorCount();
        }();
        ASSERT_EQ(0, s_Errors);
        // The list is static and would otherwise still hold the lines of the test before.
        Told().clear();
        // A ship whose turret, a child, has the script as well.
        m_Ship = MakeBehaviour(InstantiatedShip::StaticClass(), true, "Ship")->GetGameObject();
        GameObject* turret = MakeBehaviour(InstantiatedShip::StaticClass(), true, "Turret")->GetGameObject();
        // With the turret as a child, each clone of the ship carries two scripts, so one
        // successful instantiation adds two lines to Told.
        turret->FindTransform()->SetParent(m_Ship->FindTransform(), kLocalValuesStay);
    }

    void TearDown() override
    {
        // Clones are remembered by ID and not by pointer, so one that is already gone gives null
        // here and is skipped.
        for (int32_t id : m_Clones)
            if (GameObject* clone = PPtr<GameObject>(id))
                DestroyGameObject(*clone);
        NetworkManagerTestOn<CoroutineTest>::TearDown();
    }

    // Each manager has its own list of prefabs, so every player in a test needs the ship added
    // before it can build one.
    NetworkManager* WithShip(NetworkManager* manager)
    {
        manager->AddPrefab(kShipAsset, *m_Ship);
        return manager;
    }

    Object* Instantiate(NetworkManager& manager, const Payload& payload)
    {
        BitStream stream = payload.Write();
        Object* clone = manager.InstantiateFromStream(stream, SystemAddress{ 0x7F000001u, 1 }, 2500);
        // The result may be a component instead of a game object. The owning game object is what
        // gets remembered, because that is what TearDown destroys.
        if (clone != nullptr)
            m_Clones.push_back(clone->IsDerivedFrom(&TypeRecords::GameObject) ? clone->GetInstanceID()
                                                                               : static_cast<Tarvo::Component*>(clone)->GetGameObject()->GetInstanceID());
        return clone;
    }

    static void AddView(GameObject& gameObject)
    {
        ASSERT_NE(nullptr, AddComponent(gameObject, &TestNetworkViewComponent::s_TypeRecord, nullptr, nullptr));
    }
    // The view of the first component that has one, or null when none does.
    static NetworkView* ViewOf(GameObject& gameObject)
    {
        for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
            if (NetworkView* view = GetINetworkViewComponents()->GetView(*gameObject.GetComponentAt(i)))
                return view;
        return nullptr;
    }

    GameObject* m_Ship = nullptr;
    std::vector<int32_t> m_Clones;
};

TEST_F(NetworkInstantiate, APayloadClonesThePrefabPlacedAndTellsEveryScriptOfTheClone)
{
    NetworkManager* manager = WithShip(Make());
    Object* clone = Instantiate(*manager, Payload{});
    ASSERT_NE(nullptr, clone);
    ASSERT_TRUE(clone->IsDerivedFrom(&TypeRecords::GameObject));
    EXPECT_STREQ("Ship(Clone)", clone->GetName());
    Transform& root = *static_cast<GameObject*>(clone)->FindTransform();
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), root.GetPosition());
    // The turret came along with the ship, so the whole hierarchy was cloned.
    ASSERT_EQ(1, root.GetChildrenCount());
    // The clone's ship and turret, not the prefab's: timestamp / 1000, the
    // sender's player ID (none here) and no view.
    EXPECT_EQ((std::vector<std::string>{ "2.5 -1 0", "2.5 -1 0" }), Told());

    // A component index clones that component's object.
    Object* fromComponent = Instantiate(*manager, With([](Payload& p) { p.componentIndex = 1; }));
    ASSERT_NE(nullptr, fromComponent);
    // What comes back is the clone's own component, of the same type as the one at index 1 on the
    // prefab.
    EXPECT_EQ(m_Ship->GetComponentAt(1)->GetTypeRecord(), fromComponent->GetTypeRecord());
    EXPECT_STREQ("Ship(Clone)", static_cast<Tarvo::Component*>(fromComponent)->GetGameObject()->GetName());
}

TEST_F(NetworkInstantiate, PayloadsThatNameNothingToCloneMakeNothing)
{
    NetworkManager* manager = WithShip(Make());
    struct Case
    {
        const char* what;
        Payload payload;
        const char* error;
    };
    // The ship's valid component indices are 0 and 1, so 2 is the first to be refused. The last
    // two cases state a number of IDs that the stream cannot hold or that is below zero.
    const Case cases[] = {
        { "unknown asset", With([](Payload& p) { p.asset = GUID{ { 1, 2, 3, 4 } }; }),
            "Network.Instantiate on the receiving client failed because the asset couldn't be found in the project" },
        { "index at the count", With([](Payload& p) { p.componentIndex = 2; }), "Network.Instantiate component index is out of bounds." },
        { "more IDs than bits", With([](Payload& p) { p.count = 1000; }), "Received a malformed Network.Instantiate from 127.0.0.1:1." },
        { "negative count", With([](Payload& p) { p.count = -5; }), "Received a malformed Network.Instantiate from 127.0.0.1:1." },
    };
    for (const Case& c : cases)
    {
        // A new capture for each case, so that one case's error cannot satisfy the next.
        LogCapture log;
        EXPECT_EQ(nullptr, Instantiate(*manager, c.payload)) << c.what;
        EXPECT_TRUE(log.ExpectMessage(c.error, kLogTypeError)) << c.what;
    }
    // No refused payload may have reached a script, not even one refused after its asset was
    // found.
    EXPECT_TRUE(Told().empty());
}

// The clone's views take the IDs in hierarchy order; the prefab's keep
// none.
TEST_F(NetworkInstantiate, AClonesTwoViewsTakeTheFirstTwoOfThreeIDsAndTheMismatchIsReported)
{
    NetworkManager* manager = WithShip(Make());
    // The views are added after the ship was registered and still appear in the clones, so a clone
    // is taken from the ship as it is at the time of the call.
    AddView(*m_Ship);
    AddView(*m_Ship->FindTransform()->GetChild(0)->GetGameObject());
    const NetworkViewID ids[] = { NetworkViewID::Allocated(7), NetworkViewID::Allocated(8), NetworkViewID::Allocated(9) };
    struct Case
    {
        size_t count;
        bool mismatch;
    };
    // Two views meet three, two and one IDs. Three leaves one ID unused, two fits exactly, and one
    // leaves the turret's view with the empty ID; both uneven cases still build the clone.
    for (const Case c : { Case{ 3, true }, Case{ 2, false }, Case{ 1, true } })
    {
        SCOPED_TRACE(c.count);
        LogCapture log;
        Object* clone = Instantiate(*manager, With([&](Payload& p) { p.ids.assign(ids, ids + c.count); }));
        ASSERT_NE(nullptr, clone);
        const Transform& root = *static_cast<GameObject*>(clone)->FindTransform();
        EXPECT_EQ(ids[0], ViewOf(*root.GetGameObject())->viewID);
        // The turret's view gets the second ID if there is one, else it keeps the empty ID.
        EXPECT_EQ(c.count > 1 ? ids[1] : NetworkViewID(), ViewOf(*root.GetChild(0)->GetGameObject())->viewID);
        // Any error but the one expected fails the case.
        if (c.mismatch)
            log.ExpectMessage("Network.Instantiate received non-matching number of view id's as contained in prefab", kLogTypeError);
    }
    EXPECT_EQ(NetworkViewID(), ViewOf(*m_Ship)->viewID);
}

TEST_F(NetworkInstantiate, TheCallIsTakenByGroupPassedOnAndReplayedToALaterPlayer)
{
    NetworkManager* server = WithShip(Server());
    NetworkManager* sender = WithShip(Join(server));
    ASSERT_TRUE(UpdateUntil([&] { return sender->GetPeerType() == kNetworkClient; }));
    NetworkManager* other = WithShip(Join(server));
    // Waits for the server's side as well: its list must hold both players before a call can be
    // passed on to the second.
    ASSERT_TRUE(UpdateUntil([&] { return other->GetPeerType() == kNetworkClient && server->GetPlayers().size() == 2; }));
    // Sends the call straight to the server, the first player the client knows, without going
    // through the sender's own instantiation. The sender therefore builds nothing and adds no
    // lines to Told.
    auto send = [&](Payload payload) {
        BitStream arguments = payload.Write();
        ASSERT_TRUE(sender->GetPeer().RPC(NetworkManager::kInstantiateRPCName, arguments, kPeerReliableOrdered, 0, sender->GetPlayers()[0].address,
            false, nullptr));
    };

    // The server does not take group 3 from the sender: nothing anywhere.
    server->GetPlayerRecord(sender->GetPeer().GetInternalID())->receiveGroups &= ~(1u << 3);
    // Group 3 is the bit just cleared in the server's record of the sender.
    send(With([](Payload& p) { p.group = 3; }));
    // There is no event to wait for when nothing should happen, so a fixed span of updates is run
    // before looking.
    UpdateFor(300);
    EXPECT_TRUE(Told().empty());
    EXPECT_TRUE(server->GetRPCBuffer().empty());

    // Group 0: built on the server and on the other client (ship and
    // turret each), and kept.
    send(Payload{});
    // Two scripts in each clone and two clones, one on the server and one on the other client,
    // make 4.
    ASSERT_TRUE(UpdateUntil([&] { return Told().size() == 4; }));
    ASSERT_EQ(1u, server->GetRPCBuffer().size());
    EXPECT_STREQ(NetworkManager::kInstantiateRPCName, server->GetRPCBuffer().front().name.c_str());

    // A call that builds nothing on the server is still passed on and kept.
    {
        LogCapture log;
        send(With([](Payload& p) { p.asset = GUID{ { 9, 9, 9, 9 } }; }));
        // Waits on the buffer and not on Told, which cannot grow when no clone is made.
        ASSERT_TRUE(UpdateUntil([&] { return server->GetRPCBuffer().size() == 2; }));
        UpdateFor(200);
        // All managers log into the same capture, so the same error is expected twice: once for
        // the server and once for the other client.
        log.ExpectMessage("Network.Instantiate on the receiving client failed because the asset couldn't be found in the project", kLogTypeError);
        EXPECT_TRUE(log.ExpectMessage("Network.Instantiate on the receiving client failed because the asset couldn't be found in the project",
            kLogTypeError)) << "the other client saw the call";
    }

    // A player joining later builds it from the buffer.
    LogCapture log;
    // The joining player receives both kept calls. The first builds a ship and turret, taking Told
    // from 4 to 6; the second names the unknown asset and logs the error expected at the end.
    NetworkManager* later = WithShip(Join(server));
    EXPECT_TRUE(UpdateUntil([&] { return later->GetPeerType() == kNetworkClient && Told().size() == 6; }));
    // More updates after the count is reached, to show that it stays at 6 and the clone is not
    // built a second time.
    UpdateFor(200);
    EXPECT_EQ(6u, Told().size());
    EXPECT_TRUE(log.ExpectMessage("Network.Instantiate on the receiving client failed because the asset couldn't be found in the project", kLogTypeError));
}
} // namespace NetworkInstantiateTests
