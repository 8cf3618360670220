/*
 * Runs one networking session at a time, moving the program between disconnected, server and
 * client. Each frame NetworkUpdate takes packets from the peer, DispatchPacket makes one of them
 * current in m_Packet, and HandlePacket picks the handler by identifier; the handlers read their
 * sender and bytes from m_Packet. A client becomes one in two steps: an accepted connection makes
 * it ask for initialisation, and only the server's answer gives it a player ID, view-ID batches
 * and the client role. Disconnect is the common way back, and both InitializeServer and Connect go
 * through it first.
 */
#include "Runtime/Network/Manager/NetworkManager.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Network/MasterServer/MasterServerInterface.h"
#include "Runtime/Network/Ping/PingTime.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/GUIDSerialization.h"
#include "Runtime/Serialization/ValueTypes/MapSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"

namespace
{
const int32_t kNetworkManagerSlot = 13;
const int32_t kDefaultBatchSize = 50;
const uint8_t kChannel = 0;
// Bytes ahead of the real identifier in a timestamped packet, and therefore also the index of that
// identifier.
const size_t kTimestampedHeader = 9;

BitStream MessageWithVersion(uint8_t id)
{
    // The write order is the wire format: RegisterClient reads the identifier first and the
    // version second.
    BitStream stream;
    stream.Write(id);
    stream.Write(NetworkManager::kProtocolVersion);
    return stream;
}
} // namespace

// Compares word by word from index 0, and the first difference decides: {1, 5, 0, 0} sorts before
// {1, 7, 0, 0} at index 1. Equal GUIDs give false both ways, which std::map needs to treat them as
// one key.
bool NetworkManager::GUIDOrder::operator()(const GUID& a, const GUID& b) const
{
    for (int i = 0; i < 4; ++i)
        if (a.data[i] != b.data[i])
            return a.data[i] < b.data[i];
    return false;
}

NetworkManager::NetworkManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    RegisterRPCHandlers();
    m_Peer.SetOccasionalPing(true);
    // No player ID exists yet, so the allocator starts with −1 as its own; InitializeServer and
    // ReadClientInit initialise it again with the real one.
    m_ViewIDAllocator.Initialize(kDefaultBatchSize, m_MinimumAllocatableViewIDs, 0, -1);
    // Brings the session fields to their disconnected values. m_PeerType already starts as
    // disconnected, so no disconnection message is broadcast from here.
    Disconnect(0, true);
}

NetworkManager::~NetworkManager() = default;

const TypeRecord* NetworkManager::GetTypeRecord() const { return GetStaticTypeRecord(); }
const TypeRecord* NetworkManager::GetStaticTypeRecord() { return &TypeRecords::NetworkManager; }

void NetworkManager::Reset()
{
    GlobalGameManager::Reset();
    m_DebugLevel = 0;
    m_Sendrate = 15.0f;
    m_AssetToPrefab.clear();
}

void NetworkManager::CleanupBeforeDestroy()
{
    // The tester and the punchthrough plug-in go before the peer is shut down, and the base class
    // cleans up last, after this class has let go of its own state.
    m_ConnectionTester.reset();
    DetachNatPunchthrough();
    m_Peer.Shutdown(0);
    ReleasePings();
    // The lists hold plain pointers, so clearing them forgets the views without destroying them.
    m_SynchronisedViews.clear();
    m_UnsynchronisedViews.clear();
    m_AllViews.clear();
    GlobalGameManager::CleanupBeforeDestroy();
}

void NetworkManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeAfterLoad(mode);
    // Only m_AssetToPrefab is serialised, so the reverse table is rebuilt from it after each load.
    // If two assets name the same prefab, the one later in GUID order wins.
    m_PrefabToAsset.clear();
    for (const auto& entry : m_AssetToPrefab)
        m_PrefabToAsset[entry.second.GetInstanceID()] = entry.first;
}

void NetworkManager::AddPrefab(const GUID& asset, GameObject& prefab)
{
    // Both directions are written together: the GUID finds the prefab, and the prefab's instance
    // ID finds the GUID.
    m_AssetToPrefab[asset] = PPtr<GameObject>(&prefab);
    m_PrefabToAsset[prefab.GetInstanceID()] = asset;
}

template<class TransferFunction>
void NetworkManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_Sendrate, "m_Sendrate");
    transfer.Transfer(m_AssetToPrefab, "m_AssetToPrefab");
}

IMPLEMENT_OBJECT_SERIALIZE(NetworkManager)

void NetworkManager::LogInfo(const core::string& text) const
{
    if (m_DebugLevel >= 1)
        LogString(text.c_str());
}

void NetworkManager::LogFull(const core::string& text) const
{
    if (m_DebugLevel >= 2)
        LogString(text.c_str());
}

void NetworkManager::LogError(const core::string& text) const { ErrorString(text.c_str()); }

int32_t NetworkManager::InitializeServer(int32_t connections, uint16_t port)
{
    // The peer takes a 16-bit count, so the range is checked before the cast; 65536 would
    // otherwise become 0. A refusal here comes before Disconnect and leaves a running session
    // untouched.
    if (connections < 0 || connections > 0xFFFF)
        return kNetworkIncorrectParameters;
    // False keeps the incoming password, which may have been set for the server about to start.
    // From here the old session is gone, even if Startup then fails.
    Disconnect(0, false);
    if (!m_Peer.Startup(static_cast<uint16_t>(connections), port))
    {
        LogError(Format("Failed to initialize network interface. Is the listen port already in use?"));
        return kNetworkCreateSocketOrThreadFailure;
    }
    m_PeerType = kNetworkServer;
    // The server is player 0. With the highest ID also 0, the first client to register becomes
    // player 1.
    m_PlayerID = 0;
    m_HighestPlayerID = 0;
    m_EnabledGroups = 0xFFFFFFFFu;
    m_MaxConnections = connections;
    m_ViewIDAllocator.Initialize(kDefaultBatchSize, m_MinimumAllocatableViewIDs, 0, 0);
    // Sent after the role, the ID and the allocator are set, so that a script reacting to it
    // already finds a working server.
    BroadcastNetworkMessage(EngineMessages::OnServerInitialized, m_PlayerID);
    // The proxy grants its relay port once connected (OnServerInitialized
    // again).
    if (m_UseProxy)
        ConnectToProxy();
    if (m_NatAttached)
        ConnectToFacilitator();
    return 0;
}

int32_t NetworkManager::Connect(const char* host, uint16_t port, const core::string& password)
{
    Disconnect(0, false);
    if (!m_Peer.Startup(1, 0))
    {
        LogError(Format("Failed to connect to %s:%u.", host, static_cast<unsigned>(port)));
        return kNetworkConnectFailed;
    }
    // A result of 0 means only that the attempt has begun. The role stays disconnected until
    // ReadClientInit accepts the server's answer; a failure is reported later through
    // FailedToConnect.
    const int32_t result = ConnectToServer(host, port, password);
    // A failed attempt must not leave the peer started.
    if (result != 0)
        m_Peer.Shutdown(0);
    return result;
}

void NetworkManager::Disconnect(uint32_t timeoutMs, bool resetParameters)
{
    // The master server's client works with the manager in the slot.
    MasterServerInterface* master = GetMasterServerInterfacePtr();
    if (master != nullptr && GetNetworkManagerPtr() == this)
        master->Disconnect();
    m_Peer.Shutdown(timeoutMs);
    // Broadcast before the fields below are cleared, so scripts can still read the old role,
    // player ID and players. A program that was already disconnected sends nothing, which makes
    // repeated calls quiet.
    if (m_PeerType == kNetworkServer || m_PeerType == kNetworkClient)
        BroadcastNetworkMessage(EngineMessages::OnDisconnectedFromServer, kPeerMessageDisconnectionNotification);
    if (resetParameters)
        m_Peer.SetIncomingPassword(core::string());
    m_Players.clear();
    m_PeerType = kNetworkDisconnected;
    // A queue paused in the old session would otherwise keep the next one from receiving even its
    // connection reply.
    m_MessageQueueRunning = true;
    m_EnabledGroups = 0;
    m_ServerAddress = SystemAddress();
    m_ConnectPassword.clear();
    m_WaitingForNatTarget = false;
    m_PlayerID = -1;
    m_LastStateSendTime = -1.0f;
    m_RPCBuffer.clear();
    m_PlayerSlots.clear();
    // Player slots are numbered afresh in the next session, so what the views remember for each
    // slot must go with m_PlayerSlots.
    ForgetViewsPlayerState();
}

void NetworkManager::NetworkQuit()
{
    // Without an input manager, or while it does not report an exit, the call does nothing and the
    // session goes on.
    const InputManager* input = GetInputManager();
    if (input == nullptr || !input->GetShouldExit())
        return;
    Disconnect(100, true);
    // From here on the settings return to the values their member initialisers give, so a later
    // session in the same process starts from the defaults.
    m_MinimumAllocatableViewIDs = 100;
    m_MaxConnections = 0;
    m_PingThread.WaitForExit(false);
    m_ProxyAddress = SystemAddress{ 0, kDefaultProxyPort };
    m_UseProxy = false;
    m_ProxyPassword.clear();
    DetachNatPunchthrough();
    m_FacilitatorAddress = SystemAddress{ 0, kDefaultFacilitatorPort };
    m_TesterAddress = SystemAddress{ 0, kDefaultTesterPort };
    m_ConnectionTester.reset();
    m_TesterStatus = ConnectionTester::kUndetermined;
}

void NetworkManager::NetworkUpdate()
{
    UpdateNatAndTester();
    // While the queue is stopped the packets stay in the peer, but the rest of the update, with
    // its pings and state sends, still runs.
    PeerPacket* packet = m_MessageQueueRunning ? m_Peer.Receive() : nullptr;
    while (packet != nullptr)
    {
        // The master server's answers to the host's registration.
        MasterServerInterface* master = GetMasterServerInterfacePtr();
        if (master != nullptr && packet->address == master->GetAddress())
            master->HandlePacket(*packet, m_Peer);
        else
            DispatchPacket(*packet);
        // The packet is freed as soon as its handler returns, so a handler must copy whatever it
        // wants to keep.
        PeerInterface::DeallocatePacket(packet);
        // The flag is tested again for each packet because a handler can run script code that
        // stops the queue. The remaining packets then wait for a later update.
        packet = m_MessageQueueRunning ? m_Peer.Receive() : nullptr;
    }
    StartQueuedPing();
    SendDueStates();
}

void NetworkManager::QueuePing(PingTime& ping)
{
    // This reference keeps the ping alive while it waits. It ends either with the worker, once
    // StartQueuedPing hands it over, or in ReleasePings if the run never starts.
    ping.Retain();
    m_PingQueue.push_back(&ping);
}

void NetworkManager::StartQueuedPing()
{
    if (m_PingQueue.empty() || m_PingThread.IsRunning())
        return;
    // The previous run has already ended, as the test above ensures, so this wait only finishes
    // with the old thread before it is reused and does not hold up the frame.
    m_PingThread.WaitForExit(false);
    PingTime* ping = m_PingQueue.front();
    m_PingQueue.pop_front();
    // The worker takes over the queue's reference.
    m_PingThread.Run(&PingWorker, ping);
}

void NetworkManager::ReleasePings()
{
    for (PingTime* ping : m_PingQueue)
        ping->Release();
    m_PingQueue.clear();
    // A running ping ends within its receive time-out.
    m_PingThread.WaitForExit(false);
}

void NetworkManager::DispatchPacket(PeerPacket& packet)
{
    // The peer never delivers an empty packet; a caller might.
    if (packet.data.empty())
        return;
    // Handlers take their input from m_Packet rather than from a parameter, so it is set just for
    // the dispatch. Outside it, HandlePacket returns at once.
    m_Packet = &packet;
    uint8_t id = packet.data[0];
    // The length test keeps the read inside the packet: with 10 bytes the identifier is byte 9,
    // while a packet of 9 bytes keeps the timestamp identifier and ends as an unhandled message.
    if (id == kPeerMessageTimestamp && packet.data.size() > kTimestampedHeader)
        id = packet.data[kTimestampedHeader];
    HandlePacket(id);
    m_Packet = nullptr;
}

// The path for a connection attempt that did not succeed: the log gets the text, scripts get the
// code, which for the callers in HandlePacket is the packet's identifier.
void NetworkManager::FailedToConnect(const core::string& error, int32_t code)
{
    LogError(error);
    BroadcastNetworkMessage(EngineMessages::OnFailedToConnect, code);
}

void NetworkManager::HandlePacket(uint8_t id)
{
    // Only a packet being dispatched has a sender to answer.
    if (m_Packet == nullptr)
        return;
    const core::string sender = SenderText();
    switch (id)
    {
        case kPeerMessageRPC:
        {
            core::string error;
            if (!m_Peer.HandleRPC(*m_Packet, error))
                LogError(error);
            break;
        }
        case kPeerMessageConnectionAccepted: HandleConnectionAccepted(); break;
        case kPeerMessageConnectionAttemptFailed:
            FailedToConnect(Format("The connection request to %s failed. Are you sure the server can be connected to?", sender.c_str()), id);
            break;
        case kPeerMessageAlreadyConnected:
            FailedToConnect(Format("Failed to connect to %s because this system is already connected. This can occur when the network connection is "
                "disconnected too quickly for the remote system to receive the disconnect notification, for example when using Network.Disconnect(0).",
                sender.c_str()), id);
            break;
        case kPeerMessageNewIncomingConnection:
            // Tested before the server role, since a server can run a connection test too, and the
            // tester's connection back must not be taken for a player.
            if (m_ConnectionTester != nullptr && m_Packet->address == m_TesterAddress)
            {
                m_ConnectionTester->ReachedBack();
                m_TesterStatus = ConnectionTester::kConnectable;
            }
            else if (m_PeerType == kNetworkServer)
                LogInfo(Format("New connection established (%s)", sender.c_str()));
            else
            {
                m_Peer.CloseConnection(m_Packet->address, true);
                LogError(core::string("New incoming connection but not a server."));
            }
            break;
        case kPeerMessageNoFreeIncomingConnections:
            FailedToConnect(core::string("The system we attempted to connect to is not accepting new connections."), id);
            break;
        case kPeerMessageDisconnectionNotification:
        case kPeerMessageConnectionLost: HandleDisconnection(id); break;
        case kPeerMessageConnectionBanned: FailedToConnect(core::string("We are banned from the system we attempted to connect to."), id); break;
        case kPeerMessageInvalidPassword:
            FailedToConnect(core::string(IsFromProxy()
                    ? "The proxy server is using a password and has refused our connection because we did not set it correctly."
                    : "The remote system is using a password and has refused our connection because we did not set the correct password."),
                id);
            break;
        case kPeerMessageModifiedPacket: LogError(core::string("A packet has been tampered with in transit.")); break;
        case kPeerMessagePong: HandlePong(); break;
        case kPeerMessageNatTargetNotConnected:
        case kPeerMessageNatTargetConnectionLost:
        case kPeerMessageNatPunchthroughFailed:
        case kPeerMessageNatPunchthroughSucceeded: ReadNatResult(id); break;
        case kNetworkMessageStateUpdate:
        case kNetworkMessageInitialState: ReceiveState(m_Packet->address); break;
        case kNetworkMessageClientInit: ReadClientInit(); break;
        case kNetworkMessageRequestClientInit: RegisterClient(); break;
        case kNetworkMessageRemoveRPCs: ReadRemoveRPCs(); break;
        case kNetworkMessageRelayedFromClient: HandleRelayedMessage(); break;
        case kNetworkMessageProxyInit: ReadProxyReply(); break;
        default: LogError(Format("Unhandled message %d from %s", static_cast<int>(id), sender.c_str())); break;
    }
}

bool NetworkManager::SendToPeer(const BitStream& stream, const SystemAddress& address)
{
    return m_Peer.Send(stream, kPeerReliableOrdered, kChannel, address, false);
}

// The same packet means different things depending on who accepted, so the helpers are sorted out
// first: the facilitator, then the proxy for a server, then the proxy for a client. Only a direct
// connection to the game server reaches the end.
void NetworkManager::HandleConnectionAccepted()
{
    if (m_Packet->address == m_FacilitatorAddress)
        m_FacilitatorConnected = true;
    if (m_Packet->address == m_FacilitatorAddress && m_NatAttached && m_PeerType != kNetworkServer)
    {
        StartNatPunchthrough();
        return;
    }
    if (m_Packet->address == m_FacilitatorAddress && m_PeerType == kNetworkServer)
    {
        LogInfo(Format("Connected to facilitator at %s\n", SenderText().c_str()));
        return;
    }
    if (m_PeerType == kNetworkServer && m_Packet->address == m_ProxyAddress)
    {
        SendProxyServerInit();
        return;
    }
    if (m_UseProxy)
    {
        SendProxyClientInit();
        return;
    }
    m_ServerAddress = m_Packet->address;
    // The server registers nobody on the connection alone. This request makes it assign the player
    // ID and send the view-ID batches.
    if (!SendToPeer(MessageWithVersion(kNetworkMessageRequestClientInit), m_ServerAddress))
        LogError(core::string("Failed to send client init to server."));
    LogInfo(Format("Connected to %s\n", SenderText().c_str()));
}

void NetworkManager::RegisterClient(bool proxied)
{
    if (m_PeerType != kNetworkServer)
    {
        LogError(Format("Unhandled message %d from %s", static_cast<int>(kNetworkMessageRequestClientInit), SenderText().c_str()));
        return;
    }
    // A player registers once.
    if (GetPlayerRecord(m_Packet->address) != nullptr)
        return;
    BitStream request(m_Packet->data.data(), m_Packet->data.size());
    uint8_t id = 0;
    int32_t version = 0;
    request.Read(id);
    request.Read(version);
    LogFull(Format("Network protocol version %d connected", version));

    NetworkPlayerRecord record;
    // IDs only grow while the server runs, whereas slots are reused. If players 1 and 2 hold slots
    // 0 and 1 and player 1 leaves, the next client is player 3 in slot 0.
    record.playerID = ++m_HighestPlayerID;
    record.slotIndex = AllocatePlayerSlot();
    record.address = m_Packet->address;
    record.relayed = proxied;
    record.guidText = m_Packet->guid.ToString();
    if (proxied)
        LogInfo(Format("Registering new proxied client %s", record.address.ToString().c_str()));
    m_Players.push_back(record);

    const int32_t batchSize = m_ViewIDAllocator.GetBatchSize();
    // Rounds up to whole batches: a minimum of 100 with batches of 50 gives 99 / 50 + 1 = 2, and
    // 101 gives 100 / 50 + 1 = 3.
    const int32_t batchCount = (m_MinimumAllocatableViewIDs - 1) / batchSize + 1;
    BitStream init;
    // ReadClientInit reads these fields in exactly this order, so a change here needs the same
    // change there.
    init.Write(uint8_t(kNetworkMessageClientInit));
    init.Write(kProtocolVersion);
    init.Write(m_PlayerID);
    init.Write(record.playerID);
    init.Write(batchSize);
    init.Write(batchCount);
    for (int32_t i = 0; i < batchCount; ++i)
        init.Write(m_ViewIDAllocator.AllocateBatch(record.playerID));
    LogFull(Format("Allocated %d batches of size %d for player %d", batchCount, batchSize, record.playerID));
    if (SendToPlayer(init, record, kPeerReliableOrdered))
        LogInfo(Format("Sent initalization to player %d", record.playerID));
    else
        LogError(core::string("Failed to send initialization message to new client"));
    // The buffered calls follow the initialisation, because the client needs its own ID before it
    // can act as a player. Scripts are told last, when the record is complete.
    SendBufferedRPCs(record);
    BroadcastNetworkMessage(EngineMessages::OnPlayerConnected, record.playerID);
}

void NetworkManager::ReadClientInit()
{
    BitStream init(m_Packet->data.data(), m_Packet->data.size());
    uint8_t id = 0;
    int32_t version = 0, serverID = 0, ownID = 0, batchSize = 0, batchCount = 0;
    init.Read(id);
    const bool read = init.Read(version) && init.Read(serverID) && init.Read(ownID) && init.Read(batchSize) && init.Read(batchCount);
    // The server is trusted with nothing the bytes do not hold; a proxied
    // client hears it through the proxy.
    const SystemAddress expected = m_UseProxy ? m_ProxyAddress : m_ServerAddress;
    // All checks come before any state changes, so a refused message leaves the session as it was.
    // Each batch is an int32, so 64 unread bits allow at most 2 batches; the sign test must
    // precede the unsigned cast, which would turn −1 into a huge count.
    if (!read || m_Packet->address != expected || batchSize <= 0 || batchCount < 0
        || static_cast<uint32_t>(batchCount) > init.GetNumberOfUnreadBits() / 32)
    {
        LogError(Format("Received a malformed client initialisation from %s.", SenderText().c_str()));
        return;
    }
    m_ViewIDAllocator.Initialize(batchSize, m_MinimumAllocatableViewIDs, serverID, ownID);
    for (int32_t i = 0; i < batchCount; ++i)
    {
        int32_t batch = 0;
        init.Read(batch);
        // A batch the allocator refuses is logged and skipped; the others are still fed.
        if (!m_ViewIDAllocator.FeedBatch(batch))
            LogError(Format("Received the unusable view ID batch %d from %s.", batch, SenderText().c_str()));
    }
    NetworkPlayerRecord server;
    server.playerID = serverID;
    server.address = m_Packet->address;
    // A client's list holds just the server. Through a proxy that record carries the proxy's
    // address, since it is the one the packets come from.
    m_Players.clear();
    m_Players.push_back(server);
    m_PlayerID = ownID;
    // This is where the program becomes a client. The message to scripts comes after it, so they
    // find the role, the ID and the server in place.
    m_PeerType = kNetworkClient;
    m_ServerAddress = expected;
    m_EnabledGroups = 0xFFFFFFFFu;
    BroadcastToActiveGameObjects(EngineMessages::OnConnectedToServer, MessageData{});
    LogString(Format("Set player ID to %d\n", m_PlayerID).c_str());
}

void NetworkManager::HandleDisconnection(uint8_t id)
{
    // Losing the facilitator or the tester does not end the game session, so those cases are taken
    // out first.
    if (HandleHelperDisconnection())
        return;
    if (IsFromProxy())
    {
        LogFull(Format("Lost connection to proxy server at %s", SenderText().c_str()));
        if (m_PeerType == kNetworkClient)
            BroadcastNetworkMessage(EngineMessages::OnDisconnectedFromServer, id);
        return;
    }
    if (m_PeerType == kNetworkServer)
    {
        LogInfo(Format("A client has disconnected from this server. Player ID %d, IP %s", GetPlayerIDFromAddress(m_Packet->address),
            SenderText().c_str()));
        RemovePlayer(m_Packet->address);
        return;
    }
    LogString("The server has disconnected from the client. Most likely the server has shut down.");
    // As in Disconnect, scripts hear of it while the role and the player list are still there.
    BroadcastNetworkMessage(EngineMessages::OnDisconnectedFromServer, id);
    m_PeerType = kNetworkDisconnected;
    m_Players.clear();
}

int32_t NetworkManager::GetPlayerIDFromAddress(const SystemAddress& address) const
{
    for (const NetworkPlayerRecord& record : m_Players)
        if (record.address == address)
            return record.playerID;
    // −1 is no player's ID: the server has 0 and clients count up from 1.
    return -1;
}

// The pointer leads into the m_Players vector, so adding or erasing a player can invalidate it.
// Use it at once and do not store it.
NetworkPlayerRecord* NetworkManager::GetPlayerRecord(const SystemAddress& address)
{
    for (NetworkPlayerRecord& record : m_Players)
        if (record.address == address)
            return &record;
    return nullptr;
}

bool NetworkManager::IsSendGroupEnabled(const SystemAddress& address, int32_t group) const
{
    // The range is tested before the shift, because shifting a 32-bit value by 32 or more is
    // undefined. Group 5 tests the bit 1 << 5 = 32; a group outside 0 to 31 counts as disabled.
    for (const NetworkPlayerRecord& record : m_Players)
        if (record.address == address)
            return group >= 0 && group < 32 && (record.sendGroups & (1u << group)) != 0;
    LogInfo(Format("NetworkPlayer instance not found for address %s, probably not connected", address.ToString().c_str()));
    return false;
}

int32_t NetworkManager::AllocatePlayerSlot()
{
    // With slots {used, free, used} this takes 1; with {used, used} it appends slot 2. Taking the
    // lowest keeps the per-slot bits in the views few.
    size_t slot = 0;
    while (slot < m_PlayerSlots.size() && m_PlayerSlots[slot])
        ++slot;
    if (slot == m_PlayerSlots.size())
        m_PlayerSlots.push_back(true);
    else
        m_PlayerSlots[slot] = true;
    // The new player has had no view's initial state and sees every view.
    for (NetworkView* view : m_AllViews)
    {
        // A reused slot may still carry the bits of the player who had it before, which would make
        // the view skip the initial state.
        view->ClearInitialStateSent(slot);
        view->SetInScope(slot);
    }
    return static_cast<int32_t>(slot);
}

void NetworkManager::RemovePlayer(const SystemAddress& address)
{
    NetworkPlayerRecord* record = GetPlayerRecord(address);
    if (record == nullptr)
    {
        LogError(core::string("A client which was not in the connected player list disconnected. ???"));
        return;
    }
    record->disconnected = true;
    // Copied now because the broadcast below runs scripts that may change m_Players, after which
    // the record pointer cannot be relied on.
    const int32_t playerID = record->playerID;
    const size_t slot = static_cast<size_t>(record->slotIndex);
    // The receivers still find the record, marked.
    BroadcastNetworkMessage(EngineMessages::OnPlayerDisconnected, playerID);
    // The bound is checked because a script may have called Disconnect during the broadcast, which
    // empties m_PlayerSlots.
    if (slot < m_PlayerSlots.size())
        m_PlayerSlots[slot] = false;
    // The record is looked up afresh for the same reason, and the mark makes sure that only the
    // departed player's record is erased. Erasing invalidates the iterator, hence the immediate
    // return.
    for (auto it = m_Players.begin(); it != m_Players.end(); ++it)
        if (it->address == address && it->disconnected)
        {
            m_Players.erase(it);
            return;
        }
}

void BroadcastNetworkMessage(const MessageIdentifier& message, int32_t value)
{
    MessageData data{};
    // The type comes from the message's own declaration, while the value is stored as an int, so
    // this suits only messages whose parameter is an int.
    data.type = message.parameterType;
    data.value.intValue = value;
    BroadcastToActiveGameObjects(message, data);
}

// The cast is unchecked: it relies on this slot holding nothing but a NetworkManager.
NetworkManager* GetNetworkManagerPtr() { return static_cast<NetworkManager*>(GetGlobalManager(kNetworkManagerSlot)); }

void RegisterNetworkManagerClass()
{
    SetClassFactory(TypeRecords::NetworkManager, &ObjectFactoryOf<NetworkManager>, sizeof(NetworkManager));
}
