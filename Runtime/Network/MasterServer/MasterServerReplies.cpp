// What the master server sends, on either peer: the connection's events,
// the host list of a query (the table's columns 4 to 12; 0 to 3 are the
// master server's own), the registered row's identifier, a redirection of
// host updates, queries and the facilitator, and a text.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Network/MasterServer/MasterServerInterface.h"
#include "Runtime/Objects/Messages/EngineMessages.h"

namespace
{
// The indices run from 4 to 12, which makes kHostColumnCount 13, the smallest column count
// ReadHostList accepts. Inserting or reordering an entry shifts the ones after it and so changes
// which cells are read.
enum HostColumn : size_t
{
    kColumnNat = 4,
    kColumnGameName,
    kColumnConnectedPlayers,
    kColumnPlayerLimit,
    kColumnPasswordProtected,
    kColumnIP,
    kColumnPort,
    kColumnGUID,
    kColumnComment,
    kHostColumnCount
};

const uint32_t kRedirectShutdownMs = 200;

// Returns null alike for a row that is too short, a cell that is not present and a column of
// another type, so callers need one test. The column must be below table.columns.size(), which is
// not checked here; ReadHostList makes sure of it before its first call. The pointer leads into
// the row and lasts no longer than the table.
const DatabaseCell* CellOf(const DatabaseTable& table, const DatabaseRow& row, size_t column, DatabaseCellType type)
{
    if (column >= row.cells.size() || !row.cells[column].present || table.columns[column].type != type)
        return nullptr;
    return &row.cells[column];
}

// Gives 0 for a missing cell and for a number outside the open int32 range: 3000000000 becomes 0,
// while 27015.9 is cut to 27015. The test is written as a negated "inside the range", so a NaN,
// which fails both comparisons, also ends as 0 instead of reaching the cast.
int32_t NumberOf(const DatabaseTable& table, const DatabaseRow& row, size_t column)
{
    const DatabaseCell* cell = CellOf(table, row, column, kDatabaseNumber);
    // Out-of-range numbers from the wire are clamped, not undefined.
    if (cell == nullptr || !(cell->number > -2147483648.0 && cell->number < 2147483647.0))
        return 0;
    return int32_t(cell->number);
}
} // namespace

// Dispatches on the packet's first byte. Two connections lead here, and the peer argument tells
// them apart: m_Peer carries host list queries, another peer carries the host's registration.
void MasterServerInterface::HandlePacket(const PeerPacket& packet, PeerInterface& peer)
{
    // An empty packet has no first byte to take as the identifier.
    if (packet.data.empty())
        return;
    // Compared by address, since it is the peer object itself that decides which connected flag an
    // event changes.
    const bool own = &peer == &m_Peer;
    const uint8_t id = packet.data[0];
    const core::string sender = packet.address.ToString();
    NetworkManager* network = GetNetworkManagerPtr();
    switch (id)
    {
        case kPeerMessageConnectionAccepted:
            (own ? m_QueryConnected : m_RegistrationConnected) = true;
            LogInfo(Format("Connected to master server at %s", sender.c_str()));
            if (m_RegistrationPending)
            {
                // Lowered before the call, so that a pending mark set again during RegisterHost is
                // not wiped out afterwards.
                m_RegistrationPending = false;
                // Temporaries are passed so the arguments stay intact even if the call assigns to
                // these members.
                RegisterHost(core::string(m_GameType), core::string(m_GameName), core::string(m_Comment));
            }
            if (m_QueryPending)
            {
                m_QueryPending = false;
                QueryHostList(core::string(m_GameType));
            }
            break;
        case kPeerMessageConnectionAttemptFailed:
            ErrorString(Format("Failed to connect to master server at %s", sender.c_str()).c_str());
            BroadcastNetworkMessage(EngineMessages::OnFailedToConnectToMasterServer, id);
            m_RegistrationPending = false;
            m_Registered = false;
            break;
        case kPeerMessageAlreadyConnected:
            ErrorString("Already connected to the master server, the server probably hasn't cleaned up because of an abrupt disconnection.");
            BroadcastNetworkMessage(EngineMessages::OnFailedToConnectToMasterServer, id);
            m_QueryPending = false;
            break;
        case kPeerMessageDisconnectionNotification:
            (own ? m_QueryConnected : m_RegistrationConnected) = false;
            LogInfo(core::string("Disconnected from master server"));
            BroadcastNetworkMessage(EngineMessages::OnDisconnectedFromMasterServer, id);
            m_QueryPending = false;
            break;
        case kPeerMessageConnectionLost:
            (own ? m_QueryConnected : m_RegistrationConnected) = false;
            // Without a manager, or when it is not a server, the loss is reported to scripts
            // instead of being answered with a new host update.
            if (network != nullptr && network->GetPeerType() == kNetworkServer)
            {
                LogInfo(core::string("Lost connection to master server, reconnecting and resending host info"));
                // Both marks are dropped first, so SendHostUpdate runs with the host counted as
                // neither pending nor registered.
                m_RegistrationPending = false;
                m_Registered = false;
                SendHostUpdate();
            }
            else
            {
                ErrorString("Connection with master server lost");
                BroadcastNetworkMessage(EngineMessages::OnDisconnectedFromMasterServer, id);
                m_QueryPending = false;
            }
            break;
        case kPeerMessageConnectionBanned:
            ErrorString("Temporarily banned from the master server");
            BroadcastNetworkMessage(EngineMessages::OnFailedToConnectToMasterServer, id);
            break;
        case kQueryReply:
            // The list is filled before the event goes out, so a handler that looks at it finds
            // this reply's hosts. After a malformed table the event still follows, with an empty
            // list.
            ReadHostList(packet);
            BroadcastNetworkMessage(EngineMessages::OnMasterServerEvent, kHostListReceived);
            break;
        case kTableNotFound: ErrorString("Unkown game type"); break;
        case kIncorrectPassword: ErrorString("Incorrect master server password"); break;
        case kHostIdentifier:
        {
            // The stream starts at the packet's first byte, so the identifier byte has to be read
            // past before the payload.
            BitStream message(packet.data.data(), packet.data.size());
            uint8_t skipped = 0;
            uint32_t identifier = 0;
            message.Read(skipped);
            if (!message.Read(identifier))
            {
                // Leaving here keeps the previous m_HostIdentifier and raises no success event.
                ErrorString(Format("Received a malformed host identifier from the master server at %s.", sender.c_str()).c_str());
                break;
            }
            LogInfo(Format("Received identifier %u from master server", identifier));
            BroadcastNetworkMessage(EngineMessages::OnMasterServerEvent, kRegistrationSucceeded);
            m_HostIdentifier = int32_t(identifier);
            break;
        }
        case kRedirect: ReadRedirect(packet); break;
        case kTextMessage:
        {
            BitStream message(packet.data.data(), packet.data.size());
            uint8_t skipped = 0;
            // The count is signed, so the check below rejects negatives before casting to
            // unsigned. With 5 bytes left after the count, 5 is accepted and 6 drops the message
            // without a log line.
            int32_t length = 0;
            message.Read(skipped);
            // The length is checked against the bytes there are.
            if (!message.Read(length) || length < 1 || uint32_t(length) > message.GetNumberOfUnreadBits() / 8)
                break;
            dynamic_array<char> bytes(kMemNetwork);
            bytes.resize_uninitialized(size_t(length));
            message.ReadBytes(bytes.data(), bytes.size());
            // Built from pointer and size, because the received bytes need not end in a zero.
            const core::string text(bytes.data(), bytes.size());
            LogString(Format("Message from master server: %s", text.c_str()).c_str());
            break;
        }
        default: ErrorString(Format("Unknown message from master server (%s) %d", sender.c_str(), int(id)).c_str()); break;
    }
}

// Replaces m_HostList with the rows of one reply. A bad table ends the whole read, while a bad row
// is logged and skipped, so the other hosts survive.
void MasterServerInterface::ReadHostList(const PeerPacket& packet)
{
    LogInfo(core::string("Incoming host list query response from master server."));
    BitStream reply(packet.data.data(), packet.data.size());
    uint8_t skipped = 0;
    reply.Read(skipped);
    DatabaseTable table;
    // Cleared before parsing, so a refused reply leaves no hosts from an earlier query behind.
    m_HostList.clear();
    // The column count is the guard CellOf relies on when it indexes table.columns.
    if (!ReadDatabaseTable(reply, table) || table.columns.size() < kHostColumnCount)
    {
        ErrorString("Received malformed data in the host list from the master server\n");
        return;
    }
    for (const DatabaseRow& row : table.rows)
    {
        const DatabaseCell* name = CellOf(table, row, kColumnGameName, kDatabaseText);
        const DatabaseCell* addresses = CellOf(table, row, kColumnIP, kDatabaseRaw);
        const DatabaseCell* comment = CellOf(table, row, kColumnComment, kDatabaseText);
        // A port that is absent, of the wrong type or out of range comes back as 0 and is caught
        // by the same test as a real 0.
        const int32_t port = NumberOf(table, row, kColumnPort);
        if (name == nullptr || addresses == nullptr || port == 0 || comment == nullptr)
        {
            ErrorString("Received malformed data in the host list from the master server\n");
            continue;
        }
        HostRecord host;
        host.useNat = NumberOf(table, row, kColumnNat);
        // Taken from this interface's current game type, not from the reply's cells.
        host.gameType = m_GameType;
        host.gameName = name->text;
        host.connectedPlayers = NumberOf(table, row, kColumnConnectedPlayers);
        host.playerLimit = NumberOf(table, row, kColumnPlayerLimit);
        host.passwordProtected = NumberOf(table, row, kColumnPasswordProtected) != 0;
        // The addresses lie in slots of kAddressSlotBytes each, and the list ends at the first
        // slot that begins with a zero byte or at the end of the data. The size must be a whole
        // number of slots, or the last one would be read past its end. On a bad size the host is
        // still listed, with no address.
        if (addresses->raw.size() % kAddressSlotBytes != 0)
            ErrorString(Format("Malformed data inside IP information packet. Size was %u", unsigned(addresses->raw.size())).c_str());
        else
            for (size_t at = 0; at < addresses->raw.size() && addresses->raw[at] != 0; at += kAddressSlotBytes)
            {
                const char* slot = reinterpret_cast<const char*>(addresses->raw.data() + at);
                size_t length = 0;
                // A text that fills its slot has no terminating zero, so the slot size bounds the
                // search.
                while (length < kAddressSlotBytes && slot[length] != 0)
                    ++length;
                host.IP.emplace_back(slot, length);
            }
        host.port = port;
        // The GUID is optional: a row without it is kept and the field stays as HostRecord sets it
        // up.
        if (const DatabaseCell* guid = CellOf(table, row, kColumnGUID, kDatabaseText))
            host.guid = guid->text;
        host.comment = comment->text;
        m_HostList.push_back(host);
    }
}

// Moves this interface to another master server and facilitator, then resumes what it was doing: a
// server sends its host update again, another peer repeats its query.
void MasterServerInterface::ReadRedirect(const PeerPacket& packet)
{
    BitStream message(packet.data.data(), packet.data.size());
    uint8_t skipped = 0;
    SystemAddress masterServer, facilitator;
    message.Read(skipped);
    NetworkManager* network = GetNetworkManagerPtr();
    // Both addresses are read before anything is changed, so a short packet leaves the current
    // master server and facilitator in place. A missing manager ends in the same error.
    if (!message.Read(masterServer) || !message.Read(facilitator) || network == nullptr)
    {
        ErrorString(Format("Received a malformed redirection from the master server at %s.", packet.address.ToString().c_str()).c_str());
        return;
    }
    network->ChangeFacilitator(facilitator);
    // Copied before m_Address is overwritten, because the server branch still has to close the
    // connection to the old address.
    const SystemAddress previous = m_Address;
    network->SetPreviousMasterServerAddress(previous);
    m_Address = masterServer;
    m_RegistrationPending = false;
    m_Registered = false;
    if (network->GetPeerType() == kNetworkServer)
    {
        // The host's registration runs over the network manager's peer, so just this one
        // connection is closed and the peer itself is not shut down.
        network->GetPeer().CloseConnection(previous, true);
        m_RegistrationConnected = false;
        LogInfo(Format("Redirecting master server host updates to %s", masterServer.ToString().c_str()));
        LogInfo(Format("Changing facilitator location to %s", facilitator.ToString().c_str()));
        SendHostUpdate();
        return;
    }
    LogInfo(Format("Redirecting master server host list queries to %s", masterServer.ToString().c_str()));
    LogInfo(Format("Changing facilitator location to %s", facilitator.ToString().c_str()));
    // The query peer is shut down as a whole, unlike the server's peer above.
    m_Peer.Shutdown(kRedirectShutdownMs);
    m_QueryConnected = false;
    // Detached only if attached, and the flag is then lowered so that it matches the peer's state
    // when the query starts over.
    if (m_QueryClientAttached)
        m_Peer.DetachPlugin(m_QueryClient);
    m_QueryClientAttached = false;
    QueryHostList(core::string(m_GameType));
}
