#pragma once
// The test build's end of the game networking: "-network-server PORT" makes
// the player a server after its first scene loads, "-network-connect
// HOST:PORT" a client (trying again while the server is not there yet). The
// NetworkProbe component logs every network message broadcast to it as
// "network <message>[ <argument>]"; a client logs its player ID and view-ID
// batches once initialised, asks the server for one batch more and quits
// once it has it, its copy of the scene's test view has followed the
// server's to the end of its path and it has built the test prefab's clone;
// a server quits once two players have left. With "-network-master-server PORT" (on
// 127.0.0.1) a server registers its host there and a client queries the
// host list until it holds a host ("network host NAME limit N"), before it
// may quit.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <chrono>
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Network/MasterServer/MasterServerInterface.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Tests/PlayerTestBuild/NetworkTestPrefab.h"
#include "Tests/PlayerTestBuild/NetworkTestPath.h"

class NetworkProbe : public Tarvo::Component
{
public:
    NetworkProbe(MemoryLabel label, ObjectCreationMode mode) : Tarvo::Component(label, mode) {}
    const TypeRecord* GetTypeRecord() const override { return &s_TypeRecord; }

    static void InitializeClass()
    {
        for (const MessageIdentifier* message : Messages())
            GetMessageHandler().RegisterMessageCallback(s_TypeRecord, *message, &Report, nullptr);
    }

    // The option's value; false, after saying why, for a malformed one.
    static bool ReadOption(const char* option, const char* value)
    {
        const char* port = value;
        if (strcmp(option, "-network-connect") == 0)
        {
            const char* colon = strrchr(value, ':');
            if (colon == nullptr)
                port = "";
            else
            {
                s_Host.assign(value, colon);
                port = colon + 1;
            }
        }
        char* end = nullptr;
        const unsigned long number = strtoul(port, &end, 10);
        if (end == port || *end != '\0' || number > 65535)
        {
            printf("%s %s: not a port from 0 to 65535\n", option, value);
            return false;
        }
        if (strcmp(option, "-network-master-server") == 0)
        {
            s_MasterServerPort = uint16_t(number);
            return true;
        }
        s_Port = uint16_t(number);
        s_Role = strcmp(option, "-network-server") == 0 ? kNetworkServer : kNetworkClient;
        return true;
    }

    // After the first scene loads: the probe's object and the role.
    static void Start()
    {
        NetworkManager* manager = GetNetworkManagerPtr();
        if (s_Role == kNetworkDisconnected || s_Started || manager == nullptr)
            return;
        s_Started = true;
        CreateGameObject("Network Probe", { "Transform", "NetworkProbe" });
        if (s_Role == kNetworkServer)
            printf("network server start: %d\n", int(manager->InitializeServer(4, s_Port)));
        else
            Connect(*manager);
        // The role's start forgot the owners of the scene's views.
        if (NetworkTestView* view = NetworkTestView::GetSceneView())
            view->TakeSceneID(*manager);
        MasterServerInterface* master = GetMasterServerInterfacePtr();
        if (master != nullptr && s_MasterServerPort != 0)
        {
            master->SetAddress(SystemAddress{ 0x7F000001u, s_MasterServerPort });
            if (s_Role == kNetworkServer)
                master->RegisterHost(core::string(kGameType), core::string("Process Test"), core::string("two players"));
            else
                QueryHosts(*master);
        }
        fflush(stdout);
    }

    // Once a frame: the server's view moved; the client's view followed
    // and its extra batch.
    static void Frame()
    {
        NetworkManager* manager = GetNetworkManagerPtr();
        if (manager == nullptr || !s_Started)
            return;
        const bool instantiated = s_Prefab.Report();
        if (s_Role == kNetworkServer)
            s_Path.Move(*manager);
        if (s_Role != kNetworkClient)
        {
            fflush(stdout);
            return;
        }
        const bool followed = s_Path.Follow();
        MasterServerInterface* master = GetMasterServerInterfacePtr();
        if (master != nullptr && s_QueryAgain && Now() >= s_NextQuery)
            QueryHosts(*master);
        if (s_BatchesBeforeRequest != 0 && manager->GetViewIDAllocator().GetOwnBatches().size() > s_BatchesBeforeRequest)
        {
            printf("network batch received: %d\n", int(manager->GetViewIDAllocator().GetOwnBatches().back()));
            s_BatchesBeforeRequest = 0;
            s_BatchReceived = true;
        }
        fflush(stdout);
        const bool listed = s_MasterServerPort == 0 || s_HostListed;
        if (s_BatchReceived && followed && instantiated && listed && !s_QuitRequested)
        {
            s_QuitRequested = true;
            Quit();
        }
    }

    inline static TypeRecord s_TypeRecord = MakeUnregisteredTypeRecord();

private:
    static const std::array<const MessageIdentifier*, 9>& Messages()
    {
        static const std::array<const MessageIdentifier*, 9> s_Messages = { &EngineMessages::OnServerInitialized, &EngineMessages::OnPlayerConnected, &EngineMessages::OnConnectedToServer,
            &EngineMessages::OnPlayerDisconnected, &EngineMessages::OnDisconnectedFromServer, &EngineMessages::OnFailedToConnect,
            &EngineMessages::OnFailedToConnectToMasterServer, &EngineMessages::OnDisconnectedFromMasterServer, &EngineMessages::OnMasterServerEvent };
        return s_Messages;
    }

    static void Connect(NetworkManager& manager)
    {
        ++s_Attempts;
        printf("network connect: %d\n", int(manager.Connect(s_Host.c_str(), s_Port, core::string())));
    }

    static double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

    static void QueryHosts(MasterServerInterface& master)
    {
        ++s_Queries;
        s_QueryAgain = false;
        master.QueryHostList(core::string(kGameType));
    }

    // A host list without a host is asked for again a little later, while
    // the server's registration may still be on its way.
    static void ReportHosts()
    {
        const MasterServerInterface* master = GetMasterServerInterfacePtr();
        if (master == nullptr || s_Role != kNetworkClient)
            return;
        for (const HostRecord& host : master->GetHostList())
            printf("network host %s limit %d\n", host.gameName.c_str(), int(host.playerLimit));
        s_HostListed = !master->GetHostList().empty();
        s_QueryAgain = !s_HostListed && s_Queries < kMaxAttempts;
        s_NextQuery = Now() + 0.2;
    }

    static void Quit()
    {
        if (InputManager* input = GetInputManager())
            input->RequestQuit();
    }

    static void Report(Object*, int32_t messageIndex, const MessageData& data)
    {
        const MessageIdentifier* message = nullptr;
        for (const MessageIdentifier* candidate : Messages())
            if (candidate->messageIndex == messageIndex)
                message = candidate;
        if (message == nullptr)
            return;
        if (message->parameterType != nullptr)
            printf("network %s %d\n", message->name, int(data.value.intValue));
        else
            printf("network %s\n", message->name);
        NetworkManager& manager = *GetNetworkManagerPtr();
        if (message == &EngineMessages::OnConnectedToServer)
        {
            std::string batches;
            for (int32_t batch : manager.GetViewIDAllocator().GetOwnBatches())
                batches += " " + std::to_string(batch);
            printf("network player ID %d, batches of %d:%s\n", int(manager.GetPlayerID()), int(manager.GetViewIDAllocator().GetBatchSize()),
                batches.c_str());
            s_BatchesBeforeRequest = manager.GetViewIDAllocator().GetOwnBatches().size();
            const SystemAddress server = manager.GetPlayers().front().address;
            manager.GetPeer().RPC("__RPCRequestViewIDBatch", BitStream(), kPeerReliableOrdered, 0, server, false, nullptr);
        }
        // The server may not listen yet.
        if (message == &EngineMessages::OnFailedToConnect && s_Attempts < kMaxAttempts)
            Connect(manager);
        if (message == &EngineMessages::OnMasterServerEvent && data.value.intValue == kHostListReceived)
            ReportHosts();
        if (message == &EngineMessages::OnPlayerDisconnected && ++s_PlayersLeft == 2)
            Quit();
        fflush(stdout);
    }

    static constexpr int kMaxAttempts = 10;
    inline static int32_t s_Role = kNetworkDisconnected;
    inline static std::string s_Host;
    inline static uint16_t s_Port = 0;
    static constexpr const char* kGameType = "tarvo-process-test";
    inline static uint16_t s_MasterServerPort = 0;
    inline static int s_Queries = 0;
    inline static bool s_QueryAgain = false;
    inline static double s_NextQuery = 0;
    inline static bool s_HostListed = false;
    inline static bool s_Started = false;
    inline static int s_Attempts = 0;
    inline static int s_PlayersLeft = 0;
    inline static size_t s_BatchesBeforeRequest = 0;
    inline static bool s_BatchReceived = false;
    inline static bool s_QuitRequested = false;
    inline static NetworkTestPath s_Path;
    inline static NetworkTestPrefab s_Prefab;
};
