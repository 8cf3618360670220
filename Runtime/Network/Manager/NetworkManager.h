#pragma once
// The global manager of the game networking (slot 13): one peer, the
// connected players and the view-ID allocator. Every frame its update
// drains the peer's packets and dispatches them by message identifier on
// the main thread; outcomes reach scripts as messages broadcast to every
// active game object. A program is disconnected, a server or a client.
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/GUID.h"
#include <memory>
#include "Runtime/Network/Manager/ConnectionTester.h"
#include "Runtime/Network/Peer/NatPunchthroughClient.h"
#include "Runtime/Network/Peer/PeerInterface.h"
#include "Runtime/Network/Views/NetworkView.h"
#include "Runtime/Network/Views/ViewIDBatchAllocator.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class GameObject;
class MonoBehaviour;
class PingTime;
struct MessageIdentifier;
namespace TarvoEngine { struct NetworkMessageInfo; }
class Transform;
struct ScriptMethodInfo;

enum NetworkPeerType : int32_t
{
    kNetworkDisconnected = 0,
    kNetworkServer = 1,
    kNetworkClient = 2
};

// The engine's own messages on the peers.
enum NetworkMessageID : uint8_t
{
    kNetworkMessageStateUpdate = 127,
    kNetworkMessageInitialState = 128,
    kNetworkMessageClientInit = 129,
    kNetworkMessageRemoveRPCs = 130,
    kNetworkMessageRequestClientInit = 131,
    // The relay proxy's: a client's initialisation request through it, a
    // client's state for the server, a message for a relayed client, a
    // message relayed from one, and a server's registration with its reply.
    kNetworkMessageProxyClientInit = 132,
    kNetworkMessageProxyState = 133,
    kNetworkMessageRelayToClient = 134,
    kNetworkMessageRelayedFromClient = 135,
    kNetworkMessageProxyInit = 136
};

// The engine's connection errors beside the peer's message identifiers.
enum NetworkConnectionError : int32_t
{
    kNetworkCreateSocketOrThreadFailure = -2,
    kNetworkIncorrectParameters = -3,
    kNetworkConnectFailed = -5
};

struct NetworkPlayerRecord
{
    int32_t playerID = -1;
    int32_t slotIndex = 0;
    SystemAddress address;
    uint32_t receiveGroups = 0xFFFFFFFFu;
    uint32_t sendGroups = 0xFFFFFFFFu;
    bool disconnected = false;
    bool relayed = false;
    core::string guidText;
    // View-ID batches asked for after the connection.
    int32_t batchRequests = 0;
};

// A call the server keeps to replay to every player that connects later.
struct BufferedRPC
{
    core::string name;
    // All zero for a call tied to no view.
    NetworkViewID viewID;
    int32_t playerID = -1;
    int32_t group = 0;
    BitStream arguments;
};

class NetworkManager : public GlobalGameManager
{
public:
    // The version a client's initialisation request and the server's answer
    // carry.
    static constexpr int32_t kProtocolVersion = 1;
    // What one player may ask of the server: view-ID batches after its
    // first, and buffered calls with their argument bytes.
    static constexpr int32_t kMaxBatchRequestsPerPlayer = 32;
    static constexpr size_t kMaxBufferedRPCsPerPlayer = 1024;
    static constexpr size_t kMaxBufferedBytesPerPlayer = 1024 * 1024;
    static constexpr uint16_t kDefaultProxyPort = 10746;
    static constexpr uint16_t kDefaultFacilitatorPort = 50005;
    static constexpr uint16_t kDefaultTesterPort = 10737;
    // How long the internal addresses have to answer a ping.
    static constexpr int64_t kNatTargetWaitSeconds = 6;
    // Destroys a view's game object on every peer: the view ID.
    static constexpr const char* kDestroyRPCName = "__RPCNetworkDestroy";
    // Builds a prefab's clone on every peer: group, asset GUID, component
    // index, pose and the clone's view IDs.
    static constexpr const char* kInstantiateRPCName = "__RPCNetworkInstantiate";

    NetworkManager(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkManager() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Debug level 0, send rate 15, no prefabs.
    void Reset() override;
    // The peer goes down before the manager.
    void CleanupBeforeDestroy() override;
    // The prefab table read back: each prefab's asset GUID by its instance.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    bool ShouldIgnoreInUnusedAssetScan() const override { return true; }
    // m_DebugLevel, m_Sendrate, m_AssetToPrefab.
    DECLARE_OBJECT_SERIALIZE()

    // Once a frame: the received packets, in order, while the queue runs.
    void NetworkUpdate() override;
    // While the application quits: everything closed, the settings reset.
    void NetworkQuit() override;

    // The server role: the peer listens on the port for the connections;
    // 0, or kNetworkCreateSocketOrThreadFailure when the port cannot be had.
    int32_t InitializeServer(int32_t connections, uint16_t port);
    // The client role's first step: the peer started and ConnectToServer;
    // kNetworkConnectFailed when the peer cannot start.
    int32_t Connect(const char* host, uint16_t port, const core::string& password);
    // The started peer's connect to the server, directly or, with the proxy
    // in use, to the proxy (which is told the server in its initialisation
    // request); 0, kNetworkCreateSocketOrThreadFailure when the proxy
    // cannot be reached, kNetworkIncorrectParameters when the server cannot.
    int32_t ConnectToServer(const char* ip, uint16_t port, const core::string& password);
    void SetIncomingPassword(const core::string& password) { m_Peer.SetIncomingPassword(password); }
    int32_t GetMaxConnections() const { return m_MaxConnections; }
    // Disconnection notices from the master server the host updates left
    // are ignored on a server.
    void SetPreviousMasterServerAddress(const SystemAddress& address) { m_PreviousMasterServerAddress = address; }
    // Closes the peer (waiting up to the timeout to tell the others) and
    // forgets the players.
    void Disconnect(uint32_t timeoutMs, bool resetParameters);

    // A received packet, by its identifier: byte 0, or byte 9 after a
    // timestamp.
    void DispatchPacket(PeerPacket& packet);
    // The current packet, by its identifier.
    void HandlePacket(uint8_t id);

    int32_t GetPlayerIDFromAddress(const SystemAddress& address) const;
    NetworkPlayerRecord* GetPlayerRecord(const SystemAddress& address);
    bool IsSendGroupEnabled(const SystemAddress& address, int32_t group) const;
    // The lowest free slot, taken.
    int32_t AllocatePlayerSlot();
    void RemovePlayer(const SystemAddress& address);

    // Views join the lists by whether they synchronise state; a view leaves
    // them before it goes.
    void RegisterView(NetworkView& view);
    void UnregisterView(NetworkView& view);
    // The ID stored and the view's owner found from its batch.
    void AssignViewID(NetworkView& view, const NetworkViewID& id);
    // The views of the transform's object, in component order, and of its
    // children, depth first (the components NetworkViewComponents.h names
    // views): assigning takes the next of the IDs for each (count −1 when
    // they run out); otherwise the count goes up by one for each.
    void AssignViewIDs(const Transform& transform, const NetworkViewID*& ids, int32_t& count, bool assign);
    // Null, with an error naming the ID, when no view has it.
    NetworkView* FindView(const NetworkViewID& id) const;

    // The call, reliable ordered on channel 0, to every player but the
    // address whose send group is on.
    void SendRPCToOthers(const char* name, const BitStream& arguments, const SystemAddress& except, const uint64_t* timestamp, int32_t group);
    // Refused, with an error naming the player, past the player's limits.
    void AddRPCToBuffer(const char* name, int32_t playerID, const NetworkViewID& viewID, int32_t group, const BitStream& arguments);
    // On a server: a client's call passed on by its mode (1 others, 2 all,
    // +4 buffered).
    void RelayRPC(const char* name, int32_t mode, const NetworkViewID& viewID, int32_t group, uint64_t timestamp, const SystemAddress& sender,
        const BitStream& arguments);
    // Buffered calls of the player (−1: any) and view (all zero: any) in
    // the groups; a client asks the server to remove them.
    void RemoveRPCs(int32_t playerID, const NetworkViewID& viewID, uint32_t groupMask);
    // Every buffered call, in order, to a player that just connected.
    void SendBufferedRPCs(const NetworkPlayerRecord& player);
    // The call of the behaviour's script method with the arguments decoded
    // by its parameter types; false, after logging why, when they do not
    // decode or the method throws. A returned enumerator runs as a coroutine.
    bool InvokeRPCMethod(MonoBehaviour& behaviour, const ScriptMethodInfo& method, BitStream& arguments, const SystemAddress& sender, uint64_t timestamp);

    // The view's state to the player at the target, or with broadcast to
    // every player but it: an initial state (128) to a player that has not
    // had one, else an update (127) when something changed.
    void SendState(NetworkView& view, const SystemAddress& target, bool broadcast);
    // The state message of the observed component; whether a value changed
    // against the previous state (always without one).
    bool PackState(NetworkView& view, BitStream& stream, dynamic_array<uint8_t>* newState, const dynamic_array<uint8_t>* previous, uint8_t id);
    // The current packet's 127 or 128, refused unless the sender may set
    // the view's state.
    void ReceiveState(const SystemAddress& sender);
    void UnpackState(NetworkView& view, BitStream& stream, const TarvoEngine::NetworkMessageInfo& info, uint8_t id);
    // The clone of the prefab the instantiate call names, its views given
    // the call's IDs, awoken and told; null, after logging why.
    Object* InstantiateFromStream(BitStream& stream, const SystemAddress& sender, uint64_t timestamp);
    // OnNetworkInstantiate of every script of the object and, depth first,
    // of its children.
    void CallOnNetworkInstantiate(Transform& transform, uint64_t timestamp, const SystemAddress& sender);
    // The ping runs on the ping thread, one at a time in the order queued;
    // the queue holds a reference until its run starts.
    void QueuePing(PingTime& ping);
    // A slot past the view's bits is put in scope first.
    bool IsInScope(NetworkView& view, int32_t slot);
    void SetScope(NetworkView& view, int32_t slot, bool inScope);
    void SetInitialStateSent(NetworkView& view, int32_t slot, bool sent);

    typedef std::vector<NetworkView*, stl_allocator<NetworkView*, kMemNetwork>> ViewList;
    typedef std::list<BufferedRPC, stl_allocator<BufferedRPC, kMemNetwork>> RPCBuffer;
    const RPCBuffer& GetRPCBuffer() const { return m_RPCBuffer; }

    // Logged as an entry at debug level 1 or more (informational), 2 or more
    // (full); errors always.
    void LogInfo(const core::string& text) const;
    void LogFull(const core::string& text) const;
    void LogError(const core::string& text) const;

    // The relay proxy: its address (IP 0: resolved from the default proxy
    // host, a setting, empty by default), whether it is used, the password
    // it asks for, and the relay port it granted a server.
    void SetProxyAddress(const SystemAddress& address) { m_ProxyAddress = address; }
    const SystemAddress& GetProxyAddress() const { return m_ProxyAddress; }
    void SetUseProxy(bool use) { m_UseProxy = use; }
    void SetProxyPassword(const core::string& password) { m_ProxyPassword = password; }
    void SetDefaultProxyHost(const core::string& host) { m_DefaultProxyHost = host; }
    uint16_t GetRelayPort() const { return m_RelayPort; }

    // NAT punchthrough through a facilitator both sides are connected to.
    // A server with the plug-in attached connects to the facilitator when
    // it starts; a client connects to it and, once accepted, asks it for
    // the target, then connects where the punchthrough led.
    void SetFacilitatorAddress(const SystemAddress& address) { m_FacilitatorAddress = address; }
    const SystemAddress& GetFacilitatorAddress() const { return m_FacilitatorAddress; }
    void AttachNatPunchthrough();
    void DetachNatPunchthrough();
    bool IsNatPunchthroughAttached() const { return m_NatAttached; }
    // The client role through the facilitator (the peer started, the
    // plug-in attached); 0, kNetworkIncorrectParameters without a
    // facilitator address, kNetworkConnectFailed when the peer cannot.
    int32_t ConnectByNatPunchthrough(const PeerGUID& target, const core::string& password);
    // The master server moved the facilitator: the connection to the old
    // one closed, the new one connected while the old one was.
    void ChangeFacilitator(const SystemAddress& address);
    // The internal addresses were pinged: the first to answer within
    // kNatTargetWaitSeconds is connected to with the password.
    void WaitForNatTarget(const core::string& password);
    bool IsWaitingForNatTarget() const { return m_WaitingForNatTarget; }

    // The connection test (a tester of its own at the tester address, IP 0
    // until set): the NAT type test or the external address test; the
    // status (ConnectionTester.h) is copied every update.
    void SetTesterAddress(const SystemAddress& address) { m_TesterAddress = address; }
    int32_t TestConnection(bool natTypeTest);
    int32_t GetTesterStatus() const { return m_TesterStatus; }

    int32_t GetPeerType() const { return m_PeerType; }
    int32_t GetPlayerID() const { return m_PlayerID; }
    typedef std::vector<NetworkPlayerRecord, stl_allocator<NetworkPlayerRecord, kMemNetwork>> Players;
    const Players& GetPlayers() const { return m_Players; }
    const ViewIDBatchAllocator& GetViewIDAllocator() const { return m_ViewIDAllocator; }
    void SetMessageQueueRunning(bool running) { m_MessageQueueRunning = running; }
    void SetMinimumAllocatableViewIDs(int32_t count) { m_MinimumAllocatableViewIDs = count; }
    int32_t GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(int32_t level) { m_DebugLevel = level; }
    float GetSendRate() const { return m_Sendrate; }
    PeerInterface& GetPeer() { return m_Peer; }
    const PeerPacket* GetCurrentPacket() const { return m_Packet; }

    struct GUIDOrder
    {
        bool operator()(const GUID& a, const GUID& b) const;
    };
    typedef std::map<GUID, PPtr<GameObject>, GUIDOrder, stl_allocator<std::pair<const GUID, PPtr<GameObject>>, kMemNetwork>> AssetToPrefab;
    typedef std::map<int32_t, GUID, std::less<int32_t>, stl_allocator<std::pair<const int32_t, GUID>, kMemNetwork>> PrefabToAsset;
    const PrefabToAsset& GetPrefabToAsset() const { return m_PrefabToAsset; }
    // The prefab a network instantiation names by its asset GUID.
    void AddPrefab(const GUID& asset, GameObject& prefab);

private:
    void HandleConnectionAccepted();
    // A proxied client's request comes relayed, with the client's address
    // as the current packet's.
    void RegisterClient(bool proxied = false);
    void ReadClientInit();
    void HandleDisconnection(uint8_t id);
    void FailedToConnect(const core::string& error, int32_t code);
    void RegisterRPCHandlers();
    static void ReceiveBatchRequest(const RPCParameters& parameters);
    static void ReceiveBatch(const RPCParameters& parameters);
    static void ReceiveDestroy(const RPCParameters& parameters);
    static void ReceiveInstantiate(const RPCParameters& parameters);
    void ReadRemoveRPCs();
    void ForgetViewsPlayerState();
    // Every send interval, the synchronised views' states.
    void SendDueStates();
    // The next queued ping, once the thread's previous run has ended.
    void StartQueuedPing();
    void ReleasePings();
    void SendPackedState(const BitStream& stream, const Players& players, PeerReliability reliability, bool initial);
    bool SendToPeer(const BitStream& stream, const SystemAddress& address);
    // Directly, or for a relayed player through the proxy behind the relay
    // header.
    bool SendToPlayer(const BitStream& stream, const NetworkPlayerRecord& player, PeerReliability reliability);
    bool SendRPCToPlayer(const char* name, const BitStream& arguments, const NetworkPlayerRecord& player, const uint64_t* timestamp);
    bool IsFromProxy() const;
    // False, after the error, when the proxy's address cannot be had.
    bool ResolveProxyAddress();
    bool ConnectToProxy();
    void SendProxyServerInit();
    void SendProxyClientInit();
    void ReadProxyReply();
    void HandleRelayedMessage();
    bool ConnectToFacilitator();
    void StartNatPunchthrough();
    void ReadNatResult(uint8_t id);
    void HandlePong();
    // The NAT wait's end and the tester's status, each update.
    void UpdateNatAndTester();
    // True when the disconnection was the facilitator's or the tester's
    // and has been handled.
    bool HandleHelperDisconnection();
    core::string SenderText() const { return m_Packet->address.ToString(); }

    int32_t m_DebugLevel = 0;
    float m_Sendrate = 15.0f;
    AssetToPrefab m_AssetToPrefab;
    PrefabToAsset m_PrefabToAsset;

    PeerInterface m_Peer;
    PeerPacket* m_Packet = nullptr;
    bool m_MessageQueueRunning = true;
    float m_LastStateSendTime = -1.0f;
    int32_t m_PeerType = kNetworkDisconnected;
    int32_t m_PlayerID = -1;
    int32_t m_HighestPlayerID = 0;
    int32_t m_MinimumAllocatableViewIDs = 100;
    SystemAddress m_ServerAddress;
    SystemAddress m_ProxyAddress{ 0, kDefaultProxyPort };
    bool m_UseProxy = false;
    core::string m_ProxyPassword;
    core::string m_DefaultProxyHost;
    uint16_t m_RelayPort = 0;
    SystemAddress m_FacilitatorAddress{ 0, kDefaultFacilitatorPort };
    SystemAddress m_PreviousFacilitatorAddress;
    SystemAddress m_PreviousMasterServerAddress;
    bool m_FacilitatorConnected = false;
    NatPunchthroughClient m_NatPunchthrough;
    bool m_NatAttached = false;
    PeerGUID m_NatTarget;
    bool m_WaitingForNatTarget = false;
    int64_t m_NatWaitStart = 0;
    SystemAddress m_TesterAddress{ 0, kDefaultTesterPort };
    std::unique_ptr<ConnectionTester> m_ConnectionTester;
    int32_t m_TesterStatus = ConnectionTester::kUndetermined;
    core::string m_ConnectPassword;
    Players m_Players;
    ViewIDBatchAllocator m_ViewIDAllocator;
    uint32_t m_EnabledGroups = 0;
    // Bit i: player slot i is in use.
    std::vector<bool, stl_allocator<bool, kMemNetwork>> m_PlayerSlots;
    int32_t m_MaxConnections = 0;
    RPCBuffer m_RPCBuffer;
    ViewList m_SynchronisedViews;
    ViewList m_UnsynchronisedViews;
    ViewList m_AllViews;
    Thread m_PingThread;
    std::deque<PingTime*, stl_allocator<PingTime*, kMemNetwork>> m_PingQueue;
};

// An outcome for scripts: the message with its one int32 argument to every
// active game object.
void BroadcastNetworkMessage(const MessageIdentifier& message, int32_t value);

// The manager in slot 13, or null.
NetworkManager* GetNetworkManagerPtr();
void RegisterNetworkManagerClass();
