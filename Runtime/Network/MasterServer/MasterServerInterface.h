#pragma once
// The master server's client (class 155, global manager slot 14): a
// server registers its host row in the table of its game type and keeps it
// up to date over the network manager's peer (so the master server sees
// the game's own address); any program queries a game type's host list
// over this interface's own peer. The master server may answer with the
// row's identifier, move queries, host updates and the NAT facilitator to
// other addresses, or send a text. Outcomes reach scripts as
// OnMasterServerEvent, OnFailedToConnectToMasterServer and
// OnDisconnectedFromMasterServer. Its logs follow the network manager's
// debug level. Main thread only.
#include <cstdint>
#include <vector>
#include "Runtime/Network/Peer/LightweightDatabase.h"
#include "Runtime/Network/Peer/PeerInterface.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

class NetworkManager;

// One host of a query reply.
struct HostRecord
{
    int32_t useNat = 0;
    core::string gameType;
    core::string gameName;
    int32_t connectedPlayers = 0;
    int32_t playerLimit = 0;
    std::vector<core::string> IP;
    int32_t port = 0;
    bool passwordProtected = false;
    core::string comment;
    core::string guid;
};

enum MasterServerEvent : int32_t
{
    kRegistrationFailedGameType = 0,
    kRegistrationFailedGameName = 1,
    kRegistrationFailedNoServer = 2,
    kRegistrationSucceeded = 3,
    kHostListReceived = 4
};

class MasterServerInterface : public GlobalGameManager
{
public:
    static constexpr uint16_t kDefaultPort = 23466;
    static constexpr int32_t kDefaultUpdateRate = 10;
    // The cells of a host row, and its columns in a query reply.
    static constexpr size_t kHostCellCount = 8;
    static constexpr size_t kAddressSlotBytes = 16;
    static constexpr size_t kMaxAddresses = 10;
    // A registration waits this long after the last host update.
    static constexpr int64_t kRegistrationSpacingSeconds = 2;
    // Without a registration the query connection closes this long after
    // the last query.
    static constexpr int64_t kQueryIdleSeconds = 20;
    // Master-server messages beside the database's replies.
    static constexpr uint8_t kQueryReply = 78;
    static constexpr uint8_t kTableNotFound = 79;
    static constexpr uint8_t kIncorrectPassword = 80;
    static constexpr uint8_t kHostIdentifier = 200;
    static constexpr uint8_t kRedirect = 201;
    static constexpr uint8_t kTextMessage = 202;

    MasterServerInterface(MemoryLabel label, ObjectCreationMode mode);
    ~MasterServerInterface() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    // The peer goes down before the manager.
    void CleanupBeforeDestroy() override;
    DECLARE_OBJECT_SERIALIZE()

    void RegisterHost(const core::string& gameType, const core::string& gameName, const core::string& comment);
    // The row sent again when it changed.
    void SendHostUpdate();
    void UnregisterHost();
    void QueryHostList(const core::string& gameType);
    // A packet from the master server on the given peer (this interface's
    // own or the network manager's).
    void HandlePacket(const PeerPacket& packet, PeerInterface& peer);
    // Once a frame: the periodic host update, the idle query connection
    // closed, the own peer's packets.
    void NetworkUpdate() override;
    void NetworkQuit() override;
    // The network manager's disconnection: the host unregistered and the
    // query peer shut down.
    void Disconnect();

    // The master server (IP 0: resolved from the default host, a setting,
    // empty by default).
    const SystemAddress& GetAddress() const { return m_Address; }
    void SetAddress(const SystemAddress& address) { m_Address = address; }
    void SetDefaultHost(const core::string& host) { m_DefaultHost = host; }
    void SetUpdateRate(int32_t seconds) { m_UpdateRate = seconds; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    const std::vector<HostRecord>& GetHostList() const { return m_HostList; }
    int32_t GetHostIdentifier() const { return m_HostIdentifier; }
    bool IsRegistered() const { return m_Registered; }
    PeerInterface& GetPeer() { return m_Peer; }

private:
    // False, after the error, when the address cannot be had.
    bool ResolveAddress();
    void ConnectForQuery();
    bool EnsureRegistrationConnection();
    // The row's current values against the cells last sent; true (the
    // cells rebuilt) when any differs.
    bool UpdateHostCells();
    void SendRegistration();
    void ReadHostList(const PeerPacket& packet);
    void ReadRedirect(const PeerPacket& packet);
    void LogInfo(const core::string& text) const;
    void LogFull(const core::string& text) const;

    PeerInterface m_Peer;
    LightweightDatabaseClient m_QueryClient;
    LightweightDatabaseClient m_RegistrationClient;
    bool m_QueryClientAttached = false;
    bool m_RegistrationClientAttached = false;
    // Whether each peer's connection to the master server is up.
    bool m_QueryConnected = false;
    bool m_RegistrationConnected = false;
    bool m_RegistrationPending = false;
    bool m_QueryPending = false;
    core::string m_GameType;
    core::string m_GameName;
    core::string m_Comment;
    std::vector<HostRecord> m_HostList;
    int32_t m_HostIdentifier = -1;
    bool m_Registered = false;
    int64_t m_LastHostUpdateTime = 0;
    SystemAddress m_Address{ 0, kDefaultPort };
    core::string m_DefaultHost;
    int32_t m_UpdateRate = kDefaultUpdateRate;
    std::vector<DatabaseCellUpdate> m_Cells;
    bool m_DedicatedServer = false;
    int64_t m_LastQueryTime = 0;
};

// The manager in slot 14, or null.
MasterServerInterface* GetMasterServerInterfacePtr();
void RegisterMasterServerInterfaceClass();
