#include "Runtime/Network/MasterServer/MasterServerInterface.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Network/NetworkClock.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
const int32_t kMasterServerInterfaceSlot = 14;
const int32_t kConnectionTimeoutMs = 12 * 500;
const uint32_t kQueryPeerCloseMs = 50;
const uint32_t kDisconnectShutdownMs = 200;
const uint32_t kQuitShutdownMs = 100;
// The shortest game name the periodic update keeps up to date.
const size_t kUpdatedNameLength = 2;
} // namespace

MasterServerInterface::MasterServerInterface(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    m_LastQueryTime = GetNetworkSeconds();
}

MasterServerInterface::~MasterServerInterface() = default;

const TypeRecord* MasterServerInterface::GetTypeRecord() const { return GetStaticTypeRecord(); }
const TypeRecord* MasterServerInterface::GetStaticTypeRecord() { return &TypeRecords::MasterServerInterface; }

template<class TransferFunction>
void MasterServerInterface::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(MasterServerInterface)

void MasterServerInterface::CleanupBeforeDestroy()
{
    if (m_QueryClientAttached)
        m_Peer.DetachPlugin(m_QueryClient);
    m_QueryClientAttached = false;
    if (m_RegistrationClientAttached)
        if (NetworkManager* network = GetNetworkManagerPtr())
            network->GetPeer().DetachPlugin(m_RegistrationClient);
    m_RegistrationClientAttached = false;
    m_Peer.Shutdown(0);
    GlobalGameManager::CleanupBeforeDestroy();
}

void MasterServerInterface::LogInfo(const core::string& text) const
{
    if (const NetworkManager* network = GetNetworkManagerPtr())
        network->LogInfo(text);
}

void MasterServerInterface::LogFull(const core::string& text) const
{
    if (const NetworkManager* network = GetNetworkManagerPtr())
        network->LogFull(text);
}

bool MasterServerInterface::ResolveAddress()
{
    if (m_Address.ip != 0)
        return true;
    SystemAddress resolved;
    if (m_DefaultHost.empty() || !ParseSystemAddress(m_DefaultHost.c_str(), resolved))
    {
        ErrorString("Cannot resolve master server address, you must be connected to the internet before using it or set the address to something "
                    "accessible to you.");
        return false;
    }
    m_Address.ip = resolved.ip;
    return true;
}

void MasterServerInterface::ConnectForQuery()
{
    if (!ResolveAddress())
        return;
    if (!m_Peer.IsActive() && !m_Peer.Startup(1, 0))
    {
        BroadcastNetworkMessage(EngineMessages::OnFailedToConnectToMasterServer, kNetworkCreateSocketOrThreadFailure);
        return;
    }
    if (!m_QueryClientAttached)
        m_Peer.AttachPlugin(m_QueryClient);
    m_QueryClientAttached = true;
    m_Peer.SetTimeout(kConnectionTimeoutMs);
    if (m_Peer.Connect(m_Address.IPText().c_str(), m_Address.port, core::string()))
        return;
    if (m_Peer.GetConnectionCount() >= 1)
        ErrorString("Internal error while connecting to master server. Too many connected peers.");
    else
    {
        ErrorString("Internal error while attempting to connect to master server.");
        BroadcastNetworkMessage(EngineMessages::OnFailedToConnectToMasterServer, kNetworkIncorrectParameters);
    }
}

bool MasterServerInterface::EnsureRegistrationConnection()
{
    NetworkManager* network = GetNetworkManagerPtr();
    if (!ResolveAddress() || network == nullptr)
        return false;
    if (network->GetPeer().IsActive() && m_RegistrationConnected)
        return true;
    if (!network->GetPeer().Connect(m_Address.IPText().c_str(), m_Address.port, core::string()))
    {
        ErrorString("Internal error while attempting to connect to master server\n");
        BroadcastNetworkMessage(EngineMessages::OnFailedToConnectToMasterServer, kNetworkConnectFailed);
    }
    LogInfo(Format("Attempting to connect to master server at %s:%d", m_Address.IPText().c_str(), int(m_Address.port)));
    m_RegistrationPending = true;
    return false;
}

void MasterServerInterface::QueryHostList(const core::string& gameType)
{
    m_LastQueryTime = GetNetworkSeconds();
    if (m_QueryPending)
        return;
    if (gameType.empty())
    {
        ErrorString("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    m_GameType = gameType;
    if (!ResolveAddress())
        return;
    if (m_Peer.IsActive() && m_QueryConnected)
    {
        m_QueryClient.QueryTable(m_Peer, m_GameType, m_Address);
        return;
    }
    ConnectForQuery();
    m_QueryPending = true;
}

void MasterServerInterface::RegisterHost(const core::string& gameType, const core::string& gameName, const core::string& comment)
{
    const int64_t now = GetNetworkSeconds();
    if (m_RegistrationPending || now - kRegistrationSpacingSeconds < m_LastHostUpdateTime)
        return;
    NetworkManager* network = GetNetworkManagerPtr();
    if (gameType.empty())
    {
        ErrorString("Empty game type given during host registration, aborting");
        BroadcastNetworkMessage(EngineMessages::OnMasterServerEvent, kRegistrationFailedGameType);
        return;
    }
    if (gameName.empty())
    {
        ErrorString("Empty game name given during host registration, aborting");
        BroadcastNetworkMessage(EngineMessages::OnMasterServerEvent, kRegistrationFailedGameName);
        return;
    }
    if (network == nullptr || network->GetPeerType() != kNetworkServer)
    {
        ErrorString("It's not possible to register a host until it is running.");
        BroadcastNetworkMessage(EngineMessages::OnMasterServerEvent, kRegistrationFailedNoServer);
        return;
    }
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    if (!m_RegistrationClientAttached)
        network->GetPeer().AttachPlugin(m_RegistrationClient);
    m_RegistrationClientAttached = true;
    if (!EnsureRegistrationConnection())
        return;
    UpdateHostCells();
    m_LastHostUpdateTime = now;
    SendRegistration();
    m_Registered = true;
}

void MasterServerInterface::SendRegistration()
{
    NetworkManager& network = *GetNetworkManagerPtr();
    m_RegistrationClient.UpdateRow(network.GetPeer(), m_GameType, nullptr, m_Cells, m_Address);
    const bool nat = network.IsNatPunchthroughAttached();
    LogFull(Format("Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, %d, %s, \"%s\"", nat ? "" : "non-",
        m_GameName.c_str(), int(m_Cells[2].value.number), int(m_Cells[3].value.number),
        m_Cells[4].value.number != 0 ? "password protected" : "not password protected", m_Comment.c_str()));
}

void MasterServerInterface::SendHostUpdate()
{
    if (!EnsureRegistrationConnection() || !UpdateHostCells())
        return;
    m_LastHostUpdateTime = GetNetworkSeconds();
    NetworkManager& network = *GetNetworkManagerPtr();
    const uint32_t identifier = uint32_t(m_HostIdentifier);
    m_RegistrationClient.UpdateRow(network.GetPeer(), m_GameType, m_HostIdentifier != -1 ? &identifier : nullptr, m_Cells, m_Address);
    LogInfo(m_HostIdentifier == -1 ? core::string("Sent new host update to master server")
                                   : Format("Sent host update to master server with identifier %d", m_HostIdentifier));
    m_Registered = true;
}

void MasterServerInterface::UnregisterHost()
{
    NetworkManager* network = GetNetworkManagerPtr();
    if (network != nullptr && m_RegistrationConnected)
        m_RegistrationClient.RemoveRow(network->GetPeer(), m_GameType, uint32_t(m_HostIdentifier), m_Address);
    if (network != nullptr && network->GetPeerType() == kNetworkServer && m_RegistrationClientAttached)
    {
        network->GetPeer().DetachPlugin(m_RegistrationClient);
        m_RegistrationClientAttached = false;
    }
    m_HostIdentifier = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
}

void MasterServerInterface::Disconnect()
{
    UnregisterHost();
    m_RegistrationConnected = false;
    m_Peer.Shutdown(kDisconnectShutdownMs);
    m_QueryConnected = false;
    if (m_QueryClientAttached)
        m_Peer.DetachPlugin(m_QueryClient);
    m_QueryClientAttached = false;
}

void MasterServerInterface::NetworkUpdate()
{
    const int64_t now = GetNetworkSeconds();
    if (m_UpdateRate > 0 && m_Registered && now - m_LastHostUpdateTime > m_UpdateRate && m_GameName.size() >= kUpdatedNameLength && !m_RegistrationPending)
        SendHostUpdate();
    if (!m_Peer.IsActive())
        return;
    if (!m_Registered && !m_RegistrationPending && now - m_LastQueryTime > kQueryIdleSeconds)
    {
        m_Peer.Shutdown(kQueryPeerCloseMs);
        m_QueryConnected = false;
        return;
    }
    while (PeerPacket* packet = m_Peer.Receive())
    {
        HandlePacket(*packet, m_Peer);
        PeerInterface::DeallocatePacket(packet);
        if (!m_Peer.IsActive())
            break;
    }
}

void MasterServerInterface::NetworkQuit()
{
    m_Peer.Shutdown(kQuitShutdownMs);
    m_QueryConnected = false;
    m_RegistrationConnected = false;
    m_HostList.clear();
    m_Address = SystemAddress{ 0, kDefaultPort };
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_RegistrationPending = false;
    m_QueryPending = false;
    m_HostIdentifier = -1;
    m_Registered = false;
    m_UpdateRate = kDefaultUpdateRate;
    m_DedicatedServer = false;
}

MasterServerInterface* GetMasterServerInterfacePtr() { return static_cast<MasterServerInterface*>(GetGlobalManager(kMasterServerInterfaceSlot)); }

void RegisterMasterServerInterfaceClass()
{
    SetClassFactory(TypeRecords::MasterServerInterface, &ObjectFactoryOf<MasterServerInterface>, sizeof(MasterServerInterface));
}
