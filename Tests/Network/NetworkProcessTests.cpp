// Two test-build players on 127.0.0.1, a server and a client, with a peer of
// the test process joining the server as a third player and sending what no
// player sends. Every wait is bounded.
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include "Runtime/Network/Peer/PeerInterface.h"
#include "Runtime/Network/Views/NetworkViewID.h"
#include <algorithm>
#include "Tests/Network/FakeMasterServer.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/PlayerLog.h"
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Tests/PlayerTestBuild/NetworkTestPrefab.h"
#include "Tests/PlayerTestBuild/NetworkTestView.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/ScriptedData.h"

namespace
{
// A UDP port nothing listens on at the moment.
uint16_t FreeUdpPort()
{
    const int socketHandle = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (socketHandle < 0 || bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    close(socketHandle);
    return ntohs(address.sin_port);
}

// The next packet, within the bound; null when none came.
PeerPacket* NextPacket(PeerInterface& peer, int milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (PeerPacket* packet = peer.Receive())
            return packet;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return nullptr;
}

// The errors logged but the start-up lookup's misses, sorted.
std::vector<std::string> ErrorsPastStartup(const std::string& output)
{
    std::vector<std::string> errors;
    for (const std::string& error : LoggedErrors(output))
        if (error.rfind("Unable to find ", 0) != 0)
            errors.push_back(error);
    std::sort(errors.begin(), errors.end());
    return errors;
}

// The prefab the fixture's network manager lists while the data is built.
GameObject* s_FixturePrefab = nullptr;

void ListTestPrefab(Object& manager)
{
    if (NetworkManager* network = dynamic_cast<NetworkManager*>(&manager))
        network->AddPrefab(NetworkTestPrefab::kAsset, *s_FixturePrefab);
}

// The fixture data: the scene's test view (scene ID 1, delta mode), and in
// the global assets the prefab the network manager lists, a root and a
// child with a view each.
bool BuildNetworkFixture(const std::string& folder)
{
    ScriptedLevel level;
    level.objects = { { "Network Test View", nullptr, true, Vector3f(0.0f, 1.0f, -2.0f) } };
    level.components = { { "Network Test View", &NetworkTestView::s_TypeRecord, [](Object& component) {
                              static_cast<NetworkTestView&>(component).m_SceneID = 1;
                              static_cast<NetworkTestView&>(component).m_StateSynchronization = 1;
                              return true;
                          } } };
    ScriptedBuild build;
    build.scenes.push_back(level);
    auto objects = std::make_shared<SampleObjects>();
    GameObject* prefab = static_cast<GameObject*>(objects->Keep(CreateGameObject(NetworkTestPrefab::kName, { "Transform", "NetworkTestView" })));
    GameObject* part = static_cast<GameObject*>(objects->Keep(CreateGameObject(NetworkTestPrefab::kPartName, { "Transform", "NetworkTestView" })));
    if (prefab == nullptr || part == nullptr || !part->FindTransform()->SetParent(prefab->FindTransform(), kLocalValuesStay))
        return false;
    for (GameObject* gameObject : { prefab, part })
    {
        build.sharedAssets.push_back(gameObject);
        for (int32_t i = 0; i < gameObject->GetComponentCount(); ++i)
            build.sharedAssets.push_back(gameObject->GetComponentAt(i));
    }
    build.sharedOwner = objects;
    build.configureManager = &ListTestPrefab;
    s_FixturePrefab = prefab;
    const bool built = BuildScriptedData(core::string(folder.c_str()), build);
    s_FixturePrefab = nullptr;
    return built;
}

BitStream Bytes(std::initializer_list<uint8_t> bytes)
{
    BitStream stream;
    for (uint8_t byte : bytes)
        stream.Write(byte);
    return stream;
}
} // namespace

TEST(NetworkProcess, AServerRegistersAClientAndKeepsServingItThroughAStrangersGarbage)
{
    const uint16_t port = FreeUdpPort();
    ASSERT_NE(0, port);
    PlayerBundle serverBundle;
    PlayerBundle clientBundle;
    ASSERT_TRUE(BuildNetworkFixture(serverBundle.DataFolder()));
    ASSERT_TRUE(BuildNetworkFixture(clientBundle.DataFolder()));

    // The master server, served on a thread of its own until both players
    // are done.
    NetworkTests::FakeMasterServer master;
    std::atomic<bool> serving{ true };
    std::thread masterThread([&] {
        while (serving.load())
        {
            master.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const std::string masterPort = std::to_string(master.Address().port);

    ChildProcessResult server;
    std::thread serverThread([&] {
        server = serverBundle.RunWithArguments(TARVO_PLAYER_TEST_BUILD, { "-network-server", std::to_string(port), "-network-master-server", masterPort });
    });

    // The third player: joins once the server listens, registers, then
    // sends garbage.
    PeerInterface stranger;
    ASSERT_TRUE(stranger.Startup(1, 0));
    stranger.SetTimeout(1000);
    SystemAddress serverAddress;
    for (int attempt = 0; attempt < 60 && serverAddress.IsUnassigned(); ++attempt)
    {
        ASSERT_TRUE(stranger.Connect("127.0.0.1", port, core::string()));
        if (PeerPacket* packet = NextPacket(stranger, 2000))
        {
            if (packet->data[0] == kPeerMessageConnectionAccepted)
                serverAddress = packet->address;
            PeerInterface::DeallocatePacket(packet);
        }
    }
    ASSERT_FALSE(serverAddress.IsUnassigned()) << "the server never listened";
    BitStream request = Bytes({ 131 });
    request.Write(int32_t(1));
    ASSERT_TRUE(stranger.Send(request, kPeerReliableOrdered, 0, serverAddress, false));
    PeerPacket* init = NextPacket(stranger, 5000);
    ASSERT_NE(nullptr, init);
    EXPECT_EQ(129, init->data[0]);
    PeerInterface::DeallocatePacket(init);
    for (std::initializer_list<uint8_t> garbage : { std::initializer_list<uint8_t>{ 250 }, { 27, 1, 2 }, { 130, 1 }, { 11, 0xFF }, { 129, 0 } })
        ASSERT_TRUE(stranger.Send(Bytes(garbage), kPeerReliableOrdered, 0, serverAddress, false));
    ASSERT_TRUE(stranger.RPC("__RPCNoSuchCall", BitStream(), kPeerReliableOrdered, 0, serverAddress, false, nullptr));
    // The server's test view is not the stranger's to destroy.
    BitStream testView;
    NetworkViewID::Scene(1, 0).Write(testView);
    ASSERT_TRUE(stranger.RPC("__RPCNetworkDestroy", testView, kPeerReliableOrdered, 0, serverAddress, false, nullptr));

    // A buffered instantiation of the test prefab, placed at 4 5 6, before
    // the client joins: three IDs of the stranger's first batch for the
    // prefab's two views.
    BitStream instantiate;
    instantiate.Write(int32_t(0));
    for (uint32_t word : NetworkTestPrefab::kAsset.data)
        instantiate.Write(word);
    instantiate.Write(uint8_t(255));
    for (float value : { 4.0f, 5.0f, 6.0f, 0.0f, 0.0f, 0.0f, 1.0f })
        instantiate.Write(value);
    instantiate.Write(int32_t(3));
    for (uint32_t id : { 7u, 8u, 9u })
        NetworkViewID::Allocated(id).Write(instantiate);
    ASSERT_TRUE(stranger.RPC("__RPCNetworkInstantiate", instantiate, kPeerReliableOrdered, 0, serverAddress, false, nullptr));

    const ChildProcessResult client = clientBundle.RunWithArguments(
        TARVO_PLAYER_TEST_BUILD, { "-network-connect", "127.0.0.1:" + std::to_string(port), "-network-master-server", masterPort });

    // The clone's root view is the stranger's to destroy. A batch asked for
    // after it comes back once the server has handled both.
    BitStream cloneView;
    NetworkViewID::Allocated(7).Write(cloneView);
    ASSERT_TRUE(stranger.RPC("__RPCNetworkDestroy", cloneView, kPeerReliableOrdered, 0, serverAddress, false, nullptr));
    bool batchReceived = false;
    stranger.RegisterRPC("__RPCReceiveViewIDBatch", [](const RPCParameters& parameters) { *static_cast<bool*>(parameters.userData) = true; }, &batchReceived);
    ASSERT_TRUE(stranger.RPC("__RPCRequestViewIDBatch", BitStream(), kPeerReliableOrdered, 0, serverAddress, false, nullptr));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!batchReceived && std::chrono::steady_clock::now() < deadline)
        if (PeerPacket* packet = NextPacket(stranger, 100))
        {
            core::string error;
            if (packet->data[0] == kPeerMessageRPC)
                stranger.HandleRPC(*packet, error);
            PeerInterface::DeallocatePacket(packet);
        }
    EXPECT_TRUE(batchReceived);
    stranger.Shutdown(500);
    serverThread.join();
    serving.store(false);
    masterThread.join();
    // The server's leaving removed its host.
    for (int wait = 0; wait < 200 && master.removals == 0; ++wait)
    {
        master.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    ASSERT_FALSE(client.timedOut) << client.output;
    EXPECT_EQ(0, client.exitStatus) << client.output;
    // Player 2 after the stranger; two batches of 50 at first, one more on
    // request.
    EXPECT_EQ(1, CountOccurrences(client.output, "network OnConnectedToServer\n")) << client.output;
    EXPECT_EQ(1, CountOccurrences(client.output, "network player ID 2, batches of 50: 2 3\n")) << client.output;
    EXPECT_EQ(1, CountOccurrences(client.output, "network batch received: 4\n")) << client.output;
    // The server's test view: an initial state first, then updates along
    // the path (an update before it would have been refused as an error).
    EXPECT_EQ(1, CountOccurrences(client.output, "network view initial state at step ")) << client.output;
    EXPECT_EQ(0, CountOccurrences(client.output, "network view initial state at step 20\n")) << client.output;
    EXPECT_EQ(1, CountOccurrences(client.output, "network view followed to the end of its path\n")) << client.output;
    // The clone's two views took the first two of the three IDs.
    const char* const instantiated = "network instantiated Network Test Prefab(Clone) at 4 5 6, views 'AllocatedID: 7' 'AllocatedID: 8'\n";
    const char* const mismatch = "Network.Instantiate received non-matching number of view id's as contained in prefab";
    EXPECT_EQ(1, CountOccurrences(client.output, instantiated)) << client.output;
    // The server's host, its limit its four connections and itself.
    EXPECT_EQ(1, CountOccurrences(client.output, "network host Process Test limit 5\n")) << client.output;
    EXPECT_EQ(std::vector<std::string>{ mismatch }, ErrorsPastStartup(client.output)) << client.output;
    EXPECT_EQ(1, CountOccurrences(client.output, "threads left: 1\n")) << client.output;

    ASSERT_FALSE(server.timedOut) << server.output;
    EXPECT_EQ(0, server.exitStatus) << server.output;
    EXPECT_EQ(1, CountOccurrences(server.output, "network OnServerInitialized 0\n")) << server.output;
    // The registration acknowledged with the row's identifier; removed on
    // leaving.
    EXPECT_EQ(1, CountOccurrences(server.output, "network OnMasterServerEvent 3\n")) << server.output;
    EXPECT_EQ(1, master.removals);
    EXPECT_EQ(1, CountOccurrences(server.output, "network OnPlayerConnected 1\n")) << server.output;
    EXPECT_EQ(1, CountOccurrences(server.output, instantiated)) << server.output;
    EXPECT_EQ(1, CountOccurrences(server.output, "network destroyed Network Test Prefab(Clone)\n")) << server.output;
    EXPECT_EQ(1, CountOccurrences(server.output, "network OnPlayerConnected 2\n")) << server.output;
    EXPECT_EQ(1, CountOccurrences(server.output, "network OnPlayerDisconnected 2\n")) << server.output;
    EXPECT_EQ(1, CountOccurrences(server.output, "network OnPlayerDisconnected 1\n")) << server.output;
    const std::string from = " from 127.0.0.1:" + std::to_string(stranger.GetInternalID().port);
    // Each refusal once, and no other error.
    std::vector<std::string> expected;
    for (const std::string& refusal : { "Unhandled message 250" + from, "Unhandled message 27" + from, "Received a malformed remove-RPCs command" + from + ".",
             "A remote procedure call that does not parse arrived" + from + ".", "Received a malformed client initialisation" + from + ".",
             "The remote procedure call '__RPCNoSuchCall'" + from + " is not registered.",
             "Refused Network.Destroy of view 'SceneID: 1 Level Prefix: 0'" + from + ", which may not destroy it.", std::string(mismatch) })
        expected.push_back(refusal);
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> errors = ErrorsPastStartup(server.output);
    // A machine with no interface but loopback registers no address.
    errors.erase(std::remove(errors.begin(), errors.end(), "Could not retrieve internal IP address. Host registration failed."), errors.end());
    EXPECT_EQ(expected, errors) << server.output;
    EXPECT_EQ(1, CountOccurrences(server.output, "threads left: 1\n")) << server.output;
}
