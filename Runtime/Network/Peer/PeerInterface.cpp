/*
 * Runs an ENet host on a service thread and gives the game a queue at each end of it. Connect,
 * Send, Ping and CloseConnection only queue a Command; Service runs the commands, pumps ENet and
 * queues packets and reports, which Receive passes through the plug-ins and returns. Between
 * Startup and the end of the thread, ENet peers and their Connection data are touched on the
 * service thread alone, while the two queues and the incoming password each have a mutex. A
 * connection carries game messages only after a handshake on channel 0: the server sends a nonce,
 * the client answers with an HMAC keyed by the password and its GUID, and the server accepts with
 * its own GUID.
 */
#include "Runtime/Network/Peer/PeerInterface.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <enet/enet.h>
#include <mutex>
#include <sys/random.h>
#include "Platform/Digest/Digest.h"
#include "Platform/Net/NetTransportPolicy.h"
#include "Runtime/Core/Memory/Memory.h"

namespace
{
// The handshake's messages, on channel 0; the game's channels follow it.
enum ControlMessage : uint8_t
{
    kControlNonce = 1,
    kControlAnswer = 2,
    kControlAccepted = 3,
    // A connection's clock: the sender's time, answered with it and the
    // answerer's time.
    kControlPing = 4,
    kControlPong = 5
};
// The least time between two clock pings on one connection.
const uint32_t kOccasionalPingMs = 5000;
// An unconnected ping or its answer: the mark, the kind and the time the
// ping was sent.
const uint8_t kUnconnectedMark[4] = { 'T', 'N', 'P', 'P' };
const uint8_t kUnconnectedPing = 1;
const uint8_t kUnconnectedPong = 2;
// 4 bytes of mark, 1 of kind and 8 of time: 13 in all. Intercept takes no other length.
const size_t kUnconnectedSize = sizeof(kUnconnectedMark) + 1 + 8;
const size_t kTimestampSize = 8;
// ENet's intercept callback gets only the host, so the service thread notes here which peer it
// works for.
thread_local PeerInterface* t_ServicedPeer = nullptr;
const size_t kNonceSize = 16;
const size_t kGuidSize = 8;
// The disconnect data of a close that tells the other side.
const uint32_t kGracefulClose = 1;
const uint32_t kServiceWaitMs = 5;
const uint32_t kLocalhost = 0x7F000001u;

// ENet keeps the host in network byte order but the port in the machine's own, so only the host is
// swapped.
SystemAddress AddressOf(const ENetAddress& address) { return SystemAddress{ ntohl(address.host), address.port }; }

// The highest byte goes first whatever the machine's byte order, so both ends read the same GUID.
void WriteGuid(uint8_t* bytes, PeerGUID guid)
{
    for (size_t i = 0; i < kGuidSize; ++i)
        bytes[i] = static_cast<uint8_t>(guid.g >> (8 * (kGuidSize - 1 - i)));
}

void WriteTime(uint8_t* bytes, uint64_t time)
{
    for (size_t i = 0; i < kTimestampSize; ++i)
        bytes[i] = static_cast<uint8_t>(time >> (8 * (kTimestampSize - 1 - i)));
}

uint64_t ReadTime(const uint8_t* bytes)
{
    uint64_t time = 0;
    for (size_t i = 0; i < kTimestampSize; ++i)
        time = (time << 8) | bytes[i];
    return time;
}

// A GUID is laid out as a time is, 8 bytes with the highest first, so ReadTime serves for both.
PeerGUID ReadGuid(const uint8_t* bytes)
{
    PeerGUID guid;
    guid.g = ReadTime(bytes);
    return guid;
}

// Goes straight to the host's socket, past ENet's peers: nothing is resent or acknowledged, and a
// failed send goes unnoticed. The cast is needed because an ENetBuffer's data is not const;
// sending only reads it.
void SendDatagram(ENetHost& host, const ENetAddress& address, const uint8_t* bytes, size_t length)
{
    ENetBuffer buffer;
    buffer.data = const_cast<uint8_t*>(bytes);
    buffer.dataLength = length;
    enet_socket_send(host.socket, &address, &buffer, 1);
}

void RandomBytes(void* out, size_t length)
{
    uint8_t* bytes = static_cast<uint8_t*>(out);
    size_t filled = 0;
    while (filled < length)
    {
        // The call may give fewer bytes than asked or be interrupted by a signal, so only a
        // positive result moves the fill forward.
        const ssize_t got = getrandom(bytes + filled, length - filled, 0);
        if (got > 0)
            filled += static_cast<size_t>(got);
    }
}

void AssignBytes(dynamic_array<uint8_t>& array, const void* bytes, size_t length)
{
    array.resize_uninitialized(length);
    // An empty source may come with a null pointer, which memcpy must not be given even for 0
    // bytes.
    if (length != 0)
        std::memcpy(array.data(), bytes, length);
}

// Whether a connection is still being opened or closed: a close is sent
// only while the host is serviced.
bool HasOpenPeers(const ENetHost& host)
{
    // A zombie has already lost its connection and only waits for its event to be collected, so it
    // counts as closed.
    for (size_t i = 0; i < host.peerCount; ++i)
        if (host.peers[i].state != ENET_PEER_STATE_DISCONNECTED && host.peers[i].state != ENET_PEER_STATE_ZOMBIE)
            return true;
    return false;
}

// Both ends compute this, the client to answer and the server to check, so the password itself is
// not sent. The mac must have room for kHMACSHA256Size bytes.
void Answer(const core::string& password, const uint8_t* nonce, uint8_t* mac)
{
    ComputeHMACSHA256(password.data(), password.size(), nonce, kNonceSize, mac);
}
} // namespace

// One request from a caller to the service thread. The kind decides which fields count: a connect
// uses the password, a close uses notify, and a send uses the bytes, reliability, channel and
// broadcast. The address is set for each kind.
struct PeerInterface::Command
{
    enum Kind
    {
        kConnect,
        kSend,
        kClose,
        kPing
    } kind;
    SystemAddress address;
    core::string password;
    dynamic_array<uint8_t> bytes{ kMemNetwork };
    PeerReliability reliability = kPeerReliableOrdered;
    uint8_t channel = 0;
    bool broadcast = false;
    bool notify = false;
};

// Kept in the ENet peer's data from its connect to its disconnect.
struct PeerInterface::Connection
{
    bool outgoing = false;
    // Set once the handshake is done. Sends, clock pings and FindConnected pass over a connection
    // without it.
    bool established = false;
    // The handshake refused it, or this side closed it: its end reports
    // nothing more.
    bool silent = false;
    // Filled on the accepting side only, and kept until the client's answer is checked against it.
    uint8_t nonce[kNonceSize] = {};
    PeerGUID guid;
    // Filled on the connecting side only, for the answer to the server's nonce.
    core::string password;
    // The other side's clock less this one's, once a ping measured it.
    int64_t clockOffset = 0;
    // 0 until the first clock ping, which therefore goes out as soon as the connection is
    // established.
    uint64_t lastPingMs = 0;
};

PeerInterface::PeerInterface()
{
    RandomBytes(&m_Guid.g, sizeof(m_Guid.g));
    if (m_Guid.IsUnassigned())
        m_Guid.g = 0;
}

// With a wait of 0 the last service rounds are skipped, so a game that wants the other sides told
// calls Shutdown with a wait first.
PeerInterface::~PeerInterface() { Shutdown(0); }

bool PeerInterface::Startup(uint16_t maxConnections, uint16_t port)
{
    if (IsActive())
        return false;
    static std::once_flag s_Initialised;
    // ENet is set up once for the process, however many peers are started.
    std::call_once(s_Initialised, [] { enet_initialize(); });
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = port;
    // One slot more than the limit, so that a full server can still answer.
    m_Host = enet_host_create(&address, static_cast<size_t>(maxConnections) + 1, kMaxChannels + 1, 0, 0);
    if (m_Host == nullptr)
        return false;
    m_MaxConnections = maxConnections;
    // The port is read back from the host, as a port of 0 lets the system choose one.
    m_Internal = SystemAddress{ kLocalhost, m_Host->address.port };
    m_Thread.SetName("TarvoNetPeer");
    // The thread uses m_Host at once, so it starts after the host and the limit are set.
    m_Thread.Run(&ServiceThread, this);
    return true;
}

// Ends the thread, then frees what it left behind. Packets the game has not yet received are
// dropped too, so it should collect those it wants first.
void PeerInterface::Shutdown(uint32_t waitMs)
{
    if (!IsActive())
        return;
    m_ShutdownWaitMs.store(waitMs, std::memory_order_relaxed);
    // Service works on m_Host until it returns, so the host can be destroyed only after this wait.
    // The wait time is stored first because Service reads it on its way out.
    m_Thread.WaitForExit(true);
    enet_host_destroy(m_Host);
    m_Host = nullptr;
    // Service frees the remaining connections without lowering the count for each, so it is reset
    // here.
    m_ConnectionCount.store(0, std::memory_order_relaxed);
    {
        ScopedMutexLock lock(m_CommandMutex);
        // Commands queued after the thread's last RunCommands were not run and are freed here.
        for (Command* command : m_Commands)
            DeleteWithLabel(command, kMemNetwork);
        m_Commands.clear();
    }
    ScopedMutexLock lock(m_ReceivedMutex);
    // Entries before the head were already handed out and belong to whoever received them.
    for (size_t i = m_ReceivedHead; i < m_Received.size(); ++i)
        DeallocatePacket(m_Received[i]);
    m_Received.clear();
    m_ReceivedHead = 0;
}

// Takes "localhost" or an address in text; the port comes from the argument in both cases. The
// address may have been changed even when the result is false.
bool PeerInterface::ResolveHost(const char* host, uint16_t port, SystemAddress& address) const
{
    const bool localhost = std::strcmp(host, "localhost") == 0;
    if (!IsActive() || (!localhost && !ParseSystemAddress(host, address)))
        return false;
    if (localhost)
        address.ip = kLocalhost;
    address.port = port;
    return !GetNetTransportPolicy().loopbackOnly || (address.ip >> 24) == 127;
}

// True means the ping was queued. An answer comes later as a kPeerMessagePong packet; no answer
// gives no report.
bool PeerInterface::Ping(const char* host, uint16_t port)
{
    SystemAddress address;
    if (!ResolveHost(host, port, address))
        return false;
    Command* command = NewWithLabel<Command>(kMemNetwork);
    command->kind = Command::kPing;
    command->address = address;
    Queue(command);
    return true;
}

// True means only that the attempt was queued. Its outcome arrives through Receive, as an
// acceptance, a refusal, a failed attempt or a notice that the address is already connected.
bool PeerInterface::Connect(const char* host, uint16_t port, const core::string& password)
{
    SystemAddress address;
    if (!ResolveHost(host, port, address))
        return false;
    Command* command = NewWithLabel<Command>(kMemNetwork);
    command->kind = Command::kConnect;
    command->address = address;
    command->password = password;
    Queue(command);
    return true;
}

void PeerInterface::CloseConnection(const SystemAddress& address, bool notify)
{
    if (!IsActive())
        return;
    Command* command = NewWithLabel<Command>(kMemNetwork);
    command->kind = Command::kClose;
    command->address = address;
    command->notify = notify;
    Queue(command);
}

// Copies the stream, so the caller may reuse it at once. With broadcast set the address is the one
// connection left out, otherwise the only one sent to. An address that matches no connection gives
// no error, since the match is made later on the service thread.
bool PeerInterface::Send(const BitStream& stream, PeerReliability reliability, uint8_t channel, const SystemAddress& address, bool broadcast)
{
    // The game's channels move up by one past the handshake's, so the highest allowed,
    // kMaxChannels - 1, becomes ENet channel kMaxChannels, the last of the kMaxChannels + 1 the
    // host opens.
    if (!IsActive() || stream.GetNumberOfBytesUsed() > kMaxPacketSize || channel >= kMaxChannels)
        return false;
    Command* command = NewWithLabel<Command>(kMemNetwork);
    command->kind = Command::kSend;
    command->address = address;
    command->reliability = reliability;
    command->channel = channel;
    command->broadcast = broadcast;
    AssignBytes(command->bytes, stream.GetData(), stream.GetNumberOfBytesUsed());
    Queue(command);
    return true;
}

bool PeerInterface::RPC(const char* name, const BitStream& arguments, PeerReliability reliability, uint8_t channel, const SystemAddress& address,
    bool broadcast, const uint64_t* timestamp)
{
    BitStream call;
    WriteRPC(call, name, arguments, timestamp);
    return Send(call, reliability, channel, address, broadcast);
}

void PeerInterface::WriteRPC(BitStream& call, const char* name, const BitStream& arguments, const uint64_t* timestamp)
{
    // The time has to stand right after the first byte, where RewriteTimestamp looks for it on the
    // receiving side.
    if (timestamp != nullptr)
    {
        call.Write(uint8_t(kPeerMessageTimestamp));
        call.Write(*timestamp);
    }
    call.Write(uint8_t(kPeerMessageRPC));
    call.WriteString(core::string(name));
    // A packet arrives in whole bytes, so the exact number of argument bits is sent ahead of them:
    // 13 bits would otherwise be read back with their padding.
    call.Write(arguments.GetNumberOfBitsUsed());
    call.Write(arguments);
}

void PeerInterface::RegisterRPC(const char* name, RPCFunction function, void* userData)
{
    // A name has one entry: registering it again replaces the function and its data.
    for (RegisteredRPC& registered : m_RPCs)
        if (registered.name == name)
        {
            registered.function = function;
            registered.userData = userData;
            return;
        }
    m_RPCs.push_back(RegisteredRPC{ core::string(name), function, userData });
}

// Runs the registered function on the calling thread, before returning. The error is set only when
// the result is false.
bool PeerInterface::HandleRPC(const PeerPacket& packet, core::string& error) const
{
    BitStream call(packet.data.data(), packet.data.size());
    RPCParameters parameters;
    uint8_t id = 0;
    call.Read(id);
    if (id == kPeerMessageTimestamp)
    {
        // Deliver has already moved this time to this side's clock, so the function can compare it
        // with GetTime.
        call.Read(parameters.remoteTimestamp);
        call.Read(id);
    }
    core::string name;
    uint32_t bitCount = 0;
    BitStream arguments;
    if (id != kPeerMessageRPC || !call.ReadString(name) || !call.Read(bitCount) || !call.Read(arguments, bitCount))
    {
        error = core::string("A remote procedure call that does not parse arrived from ") + packet.address.ToString() + ".";
        return false;
    }
    for (const RegisteredRPC& registered : m_RPCs)
        if (registered.name == name)
        {
            // Points into the local stream, so the function must copy whatever it wants to keep
            // after it returns.
            parameters.input = arguments.GetData();
            parameters.numberOfBitsOfData = bitCount;
            parameters.sender = packet.address;
            parameters.functionName = registered.name.c_str();
            parameters.userData = registered.userData;
            registered.function(parameters);
            return true;
        }
    error = core::string("The remote procedure call '") + name + "' from " + packet.address.ToString() + " is not registered.";
    return false;
}

// Milliseconds on a clock that does not go back, with a start of its own on each machine. Times
// from two machines compare only after the clock offset is applied.
uint64_t PeerInterface::GetTime()
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// The caller owns the packet returned and frees it with DeallocatePacket. Null means the queue is
// empty, as packets kept by plug-ins are freed here and the next one is tried.
PeerPacket* PeerInterface::Receive()
{
    while (PeerPacket* packet = TakeReceived())
    {
        bool kept = false;
        // Plug-ins are asked in the order they were attached, and the first to keep the packet
        // ends the round. One that returns false may have rewritten it, and the next then sees the
        // new contents.
        for (size_t i = 0; i < m_Plugins.size() && !kept; ++i)
            kept = m_Plugins[i]->OnReceive(*this, *packet);
        if (!kept)
            return packet;
        DeallocatePacket(packet);
    }
    return nullptr;
}

// Keeps only a pointer, so a plug-in has to be detached before it is destroyed. Attaching it twice
// changes nothing. The list has no lock, so it belongs to the thread that calls Receive.
void PeerInterface::AttachPlugin(PeerPlugin& plugin)
{
    if (std::find(m_Plugins.begin(), m_Plugins.end(), &plugin) == m_Plugins.end())
        m_Plugins.push_back(&plugin);
}

void PeerInterface::DetachPlugin(PeerPlugin& plugin)
{
    auto it = std::find(m_Plugins.begin(), m_Plugins.end(), &plugin);
    if (it != m_Plugins.end())
        m_Plugins.erase(it);
}

PeerPacket* PeerInterface::TakeReceived()
{
    ScopedMutexLock lock(m_ReceivedMutex);
    if (m_ReceivedHead == m_Received.size())
        return nullptr;
    // Moving the head avoids shifting the array for each packet. With three queued it goes 1, 2,
    // 3, and at 3 the array is cleared and the head returns to 0.
    PeerPacket* packet = m_Received[m_ReceivedHead++];
    if (m_ReceivedHead == m_Received.size())
    {
        m_Received.clear();
        m_ReceivedHead = 0;
    }
    return packet;
}

void PeerInterface::DeallocatePacket(PeerPacket* packet) { DeleteWithLabel(packet, kMemNetwork); }

// The service thread reads the password when an answer comes in, hence the lock. A new password
// applies to answers checked from then on; established connections stay.
void PeerInterface::SetIncomingPassword(const core::string& password)
{
    ScopedMutexLock lock(m_PasswordMutex);
    m_IncomingPassword = password;
}

bool PeerInterface::HasIncomingPassword()
{
    ScopedMutexLock lock(m_PasswordMutex);
    return !m_IncomingPassword.empty();
}

// Takes over the command: RunCommands frees it after running it, or Shutdown if the thread has
// ended.
void PeerInterface::Queue(Command* command)
{
    ScopedMutexLock lock(m_CommandMutex);
    m_Commands.push_back(command);
}

void* PeerInterface::ServiceThread(void* self)
{
    static_cast<PeerInterface*>(self)->Service();
    return nullptr;
}

// ENet calls this for each datagram before parsing it. 0 leaves the datagram to ENet; 1 says it
// was dealt with here, which also holds for a marked one of an unknown kind.
int PeerInterface::Intercept(ENetHost* host, ENetEvent*)
{
    const uint8_t* bytes = host->receivedData;
    if (host->receivedDataLength != kUnconnectedSize || std::memcmp(bytes, kUnconnectedMark, sizeof(kUnconnectedMark)) != 0)
        return 0;
    const uint8_t kind = bytes[sizeof(kUnconnectedMark)];
    if (kind == kUnconnectedPing)
    {
        uint8_t pong[kUnconnectedSize];
        // The pinger's time goes back unchanged, so it can measure the round trip on its own
        // clock.
        std::memcpy(pong, bytes, kUnconnectedSize);
        pong[sizeof(kUnconnectedMark)] = kUnconnectedPong;
        SendDatagram(*host, host->receivedAddress, pong, sizeof(pong));
    }
    else if (kind == kUnconnectedPong && t_ServicedPeer != nullptr)
    {
        PeerPacket* packet = NewWithLabel<PeerPacket>(kMemNetwork);
        packet->address = AddressOf(host->receivedAddress);
        packet->guid = PeerGUID();
        packet->data.push_back(kPeerMessagePong);
        // The time follows the mark and the kind, at bytes 5 to 12, so the game gets the message
        // byte and 8 bytes of time.
        for (size_t i = sizeof(kUnconnectedMark) + 1; i < kUnconnectedSize; ++i)
            packet->data.push_back(bytes[i]);
        ScopedMutexLock lock(t_ServicedPeer->m_ReceivedMutex);
        t_ServicedPeer->m_Received.push_back(packet);
    }
    return 1;
}

void PeerInterface::PingConnections()
{
    // With occasional pings off no offset is measured by this side, and an offset not yet measured
    // stays 0.
    if (!m_OccasionalPing.load(std::memory_order_relaxed))
        return;
    const uint64_t now = GetTime();
    for (size_t i = 0; i < m_Host->peerCount; ++i)
    {
        Connection* connection = static_cast<Connection*>(m_Host->peers[i].data);
        if (connection == nullptr || !connection->established || (connection->lastPingMs != 0 && now - connection->lastPingMs < kOccasionalPingMs))
            continue;
        connection->lastPingMs = now;
        uint8_t ping[1 + kTimestampSize] = { kControlPing };
        WriteTime(ping + 1, now);
        SendControl(&m_Host->peers[i], ping, sizeof(ping));
    }
}

// The service thread's whole life: it alternates commands, clock pings and ENet events until a
// quit is requested, then closes the connections and frees their data.
void PeerInterface::Service()
{
    ENetEvent event;
    t_ServicedPeer = this;
    m_Host->intercept = &Intercept;
    while (!m_Thread.IsQuitRequested())
    {
        RunCommands();
        PingConnections();
        // The wait is short because a queued command is not noticed during it: one may sit for
        // about 5 ms. Nothing to do and an error both go back to the top.
        if (enet_host_service(m_Host, &event, kServiceWaitMs) <= 0)
            continue;
        do
        {
            switch (event.type)
            {
                case ENET_EVENT_TYPE_CONNECT: HandleConnect(event.peer, event.data); break;
                case ENET_EVENT_TYPE_DISCONNECT: HandleDisconnect(event.peer, event.data); break;
                case ENET_EVENT_TYPE_RECEIVE:
                    // Channel 0 carries only the handshake and the clock; the rest is the game's.
                    if (event.channelID == 0)
                        HandleControl(event.peer, event.packet->data, event.packet->dataLength);
                    else
                        Deliver(event.peer, event.packet->data, event.packet->dataLength);
                    // Both handlers copy what they keep, so the packet can go once they return.
                    enet_packet_destroy(event.packet);
                    break;
                case ENET_EVENT_TYPE_NONE: break;
            }
        } while (enet_host_check_events(m_Host, &event) > 0);
    }
    // What was sent before the shutdown goes out first, then the other
    // sides are told, for as long as the wait allows.
    RunCommands();
    for (size_t i = 0; i < m_Host->peerCount; ++i)
        if (m_Host->peers[i].state == ENET_PEER_STATE_CONNECTED)
            enet_peer_disconnect_later(&m_Host->peers[i], kGracefulClose);
    const uint32_t wait = m_ShutdownWaitMs.load(std::memory_order_relaxed);
    // Each round counts as a full 5 ms even if it returns early, so a wait of 12 allows three
    // rounds at most. Messages that arrive now are dropped.
    for (uint32_t waited = 0; waited < wait && HasOpenPeers(*m_Host); waited += kServiceWaitMs)
        if (enet_host_service(m_Host, &event, kServiceWaitMs) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(event.packet);
    for (size_t i = 0; i < m_Host->peerCount; ++i)
    {
        DeleteWithLabel(static_cast<Connection*>(m_Host->peers[i].data), kMemNetwork);
        m_Host->peers[i].data = nullptr;
        // A reset raises no disconnect event, so HandleDisconnect will not run for these peers and
        // their data is freed just before.
        enet_peer_reset(&m_Host->peers[i]);
    }
}

void PeerInterface::RunCommands()
{
    // The commands are taken out under the lock and run without it, so callers are not held up by
    // ENet's work. Their order is kept, and those queued meanwhile wait for the next round.
    dynamic_array<Command*> commands(kMemNetwork);
    {
        ScopedMutexLock lock(m_CommandMutex);
        for (Command* command : m_Commands)
            commands.push_back(command);
        m_Commands.clear();
    }
    for (Command* command : commands)
    {
        RunCommand(*command);
        DeleteWithLabel(command, kMemNetwork);
    }
}

void PeerInterface::RunCommand(Command& command)
{
    if (command.kind == Command::kConnect)
    {
        if (FindConnected(command.address) != nullptr)
        {
            DeliverReport(command.address, PeerGUID(), kPeerMessageAlreadyConnected);
            return;
        }
        ENetAddress address;
        address.host = htonl(command.address.ip);
        address.port = command.address.port;
        // Null when every slot of the host is taken. The protocol number reaches the other side as
        // the data of its connect event.
        ENetPeer* peer = enet_host_connect(m_Host, &address, kMaxChannels + 1, kProtocolNumber);
        if (peer == nullptr)
        {
            DeliverReport(command.address, PeerGUID(), kPeerMessageConnectionAttemptFailed);
            return;
        }
        Connection* connection = NewWithLabel<Connection>(kMemNetwork);
        connection->outgoing = true;
        connection->password = command.password;
        // Set before the host is serviced again, so that HandleConnect finds it and knows this
        // side opened the connection.
        peer->data = connection;
        const uint32_t timeout = m_TimeoutMs.load(std::memory_order_relaxed);
        // With the minimum and maximum equal, a reliable message left unacknowledged for that long
        // ends the connection, whatever the measured round trip.
        enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, timeout, timeout);
        return;
    }
    if (command.kind == Command::kPing)
    {
        uint8_t ping[kUnconnectedSize];
        std::memcpy(ping, kUnconnectedMark, sizeof(kUnconnectedMark));
        ping[sizeof(kUnconnectedMark)] = kUnconnectedPing;
        WriteTime(ping + sizeof(kUnconnectedMark) + 1, GetTime());
        ENetAddress address;
        address.host = htonl(command.address.ip);
        address.port = command.address.port;
        SendDatagram(*m_Host, address, ping, sizeof(ping));
        return;
    }
    if (command.kind == Command::kClose)
    {
        ENetPeer* peer = FindConnected(command.address);
        if (peer == nullptr)
            return;
        Connection* connection = static_cast<Connection*>(peer->data);
        if (command.notify)
        {
            // The Connection stays until ENet's disconnect event, where HandleDisconnect frees it
            // and lowers the count without a report.
            connection->silent = true;
            enet_peer_disconnect(peer, kGracefulClose);
            return;
        }
        // The reset raises no event, so the count and the Connection are dealt with by hand, while
        // the peer still has its data.
        HandleDisconnect(peer, 0);
        enet_peer_reset(peer);
        return;
    }
    // Only kPeerUnreliableSequenced goes out without resending; ENet still drops those that arrive
    // late. Each other reliability is sent reliable and in order on its channel.
    const enet_uint32 flags = command.reliability == kPeerUnreliableSequenced ? 0 : ENET_PACKET_FLAG_RELIABLE;
    for (size_t i = 0; i < m_Host->peerCount; ++i)
    {
        ENetPeer& peer = m_Host->peers[i];
        const Connection* connection = static_cast<const Connection*>(peer.data);
        if (connection == nullptr || !connection->established || peer.state != ENET_PEER_STATE_CONNECTED)
            continue;
        // One test for both modes. Without broadcast a peer whose address differs is skipped
        // (false == false); with it the peer whose address matches is (true == true).
        if ((AddressOf(peer.address) == command.address) == command.broadcast)
            continue;
        ENetPacket* packet = enet_packet_create(command.bytes.data(), command.bytes.size(), flags);
        // ENet owns the packet once the send succeeds; after a failure it is still ours to free.
        // Each peer gets a packet of its own.
        if (enet_peer_send(&peer, static_cast<enet_uint8>(command.channel + 1), packet) != 0)
            enet_packet_destroy(packet);
    }
}

// Finds only connections past their handshake, so a close does not reach one still being opened.
ENetPeer* PeerInterface::FindConnected(const SystemAddress& address) const
{
    for (size_t i = 0; i < m_Host->peerCount; ++i)
    {
        ENetPeer& peer = m_Host->peers[i];
        const Connection* connection = static_cast<const Connection*>(peer.data);
        if (connection != nullptr && connection->established && AddressOf(peer.address) == address)
            return &peer;
    }
    return nullptr;
}

void PeerInterface::HandleConnect(ENetPeer* peer, uint32_t data)
{
    // ENet raises the event on both sides, but only the accepting side gets the protocol number
    // with it, so the connecting side has to leave before that check.
    Connection* connection = static_cast<Connection*>(peer->data);
    if (connection != nullptr && connection->outgoing)
        return; // the server's nonce comes next
    if (data != kProtocolNumber)
    {
        // Another program: not ours to answer.
        DeliverReport(AddressOf(peer->address), PeerGUID(), kPeerMessageModifiedPacket);
        // No disconnect event follows this call, and no Connection was made for the peer, so
        // nothing is left to free.
        enet_peer_disconnect_now(peer, 0);
        return;
    }
    connection = NewWithLabel<Connection>(kMemNetwork);
    peer->data = connection;
    const uint32_t timeout = m_TimeoutMs.load(std::memory_order_relaxed);
    enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, timeout, timeout);
    // Counts the other incoming connections, with those still in their handshake but without those
    // being refused. With a limit of 2, one other lets this peer go on and two refuse it.
    int32_t incoming = 0;
    for (size_t i = 0; i < m_Host->peerCount; ++i)
    {
        const Connection* other = static_cast<const Connection*>(m_Host->peers[i].data);
        if (&m_Host->peers[i] != peer && other != nullptr && !other->outgoing && !other->silent)
            ++incoming;
    }
    if (incoming >= m_MaxConnections)
    {
        Refuse(peer, kPeerMessageNoFreeIncomingConnections);
        return;
    }
    // A new nonce for each connection means that an answer given on one does not fit another.
    RandomBytes(connection->nonce, kNonceSize);
    uint8_t message[1 + kNonceSize] = { kControlNonce };
    std::memcpy(message + 1, connection->nonce, kNonceSize);
    SendControl(peer, message, sizeof(message));
}

// Handles clock messages on an established connection and otherwise moves the handshake one step.
// Each message must have its exact length; one that fits no step is reported and closes the
// connection.
void PeerInterface::HandleControl(ENetPeer* peer, const uint8_t* bytes, size_t length)
{
    Connection* connection = static_cast<Connection*>(peer->data);
    if (connection == nullptr || connection->silent)
        return;
    // An empty message gets 0, which is below the first ControlMessage.
    const uint8_t id = length > 0 ? bytes[0] : 0;
    if (connection->established && id == kControlPing && length == 1 + kTimestampSize)
    {
        uint8_t pong[1 + 2 * kTimestampSize] = { kControlPong };
        // The answer holds the sender's time at bytes 1 to 8 and this side's at bytes 9 to 16.
        std::memcpy(pong + 1, bytes + 1, kTimestampSize);
        WriteTime(pong + 1 + kTimestampSize, GetTime());
        SendControl(peer, pong, sizeof(pong));
        return;
    }
    if (connection->established && id == kControlPong && length == 1 + 2 * kTimestampSize)
    {
        const int64_t now = static_cast<int64_t>(GetTime());
        const int64_t sent = static_cast<int64_t>(ReadTime(bytes + 1));
        const int64_t remote = static_cast<int64_t>(ReadTime(bytes + 1 + kTimestampSize));
        // Takes the answer to have been written halfway through the round trip. Sent at 1000, back
        // at 1040 with a remote time of 5020: 5020 + 20 - 1040 = 4000, so the other clock is 4000
        // ms ahead. The values are signed because it may also be behind.
        connection->clockOffset = remote + (now - sent) / 2 - now;
        return;
    }
    if (connection->outgoing && !connection->established)
    {
        if (id == kControlNonce && length == 1 + kNonceSize)
        {
            uint8_t answer[1 + kHMACSHA256Size + kGuidSize] = { kControlAnswer };
            Answer(connection->password, bytes + 1, answer + 1);
            WriteGuid(answer + 1 + kHMACSHA256Size, m_Guid);
            SendControl(peer, answer, sizeof(answer));
            return;
        }
        if (id == kControlAccepted && length == 1 + kGuidSize)
        {
            connection->established = true;
            connection->guid = ReadGuid(bytes + 1);
            m_ConnectionCount.fetch_add(1, std::memory_order_relaxed);
            DeliverReport(AddressOf(peer->address), connection->guid, kPeerMessageConnectionAccepted);
            return;
        }
        if (length == 1 && (id == kPeerMessageNoFreeIncomingConnections || id == kPeerMessageInvalidPassword || id == kPeerMessageConnectionBanned))
        {
            // The server closes the connection next. Without this mark that close would be
            // reported as a failed attempt on top of the refusal.
            connection->silent = true;
            DeliverReport(AddressOf(peer->address), PeerGUID(), id);
            return;
        }
    }
    else if (!connection->outgoing && !connection->established && id == kControlAnswer && length == 1 + kHMACSHA256Size + kGuidSize)
    {
        core::string password;
        {
            // Copied so that the lock is not held while the HMAC is computed.
            ScopedMutexLock lock(m_PasswordMutex);
            password = m_IncomingPassword;
        }
        uint8_t expected[kHMACSHA256Size];
        Answer(password, connection->nonce, expected);
        // The comparison takes the same time wherever the bytes differ, so its length does not
        // tell how much of an answer was right.
        if (!ConstantTimeEquals(expected, bytes + 1, kHMACSHA256Size))
        {
            Refuse(peer, kPeerMessageInvalidPassword);
            return;
        }
        connection->established = true;
        connection->guid = ReadGuid(bytes + 1 + kHMACSHA256Size);
        m_ConnectionCount.fetch_add(1, std::memory_order_relaxed);
        uint8_t accepted[1 + kGuidSize] = { kControlAccepted };
        WriteGuid(accepted + 1, m_Guid);
        SendControl(peer, accepted, sizeof(accepted));
        DeliverReport(AddressOf(peer->address), connection->guid, kPeerMessageNewIncomingConnection);
        return;
    }
    // Anything else breaks the handshake.
    DeliverReport(AddressOf(peer->address), connection->guid, kPeerMessageModifiedPacket);
    // Set after the report, so that the close that follows adds no second one. For an established
    // connection the count goes down in HandleDisconnect.
    connection->silent = true;
    enet_peer_disconnect_later(peer, 0);
}

// Ends a connection's bookkeeping. An established one is reported as closed by the other side or
// as lost, and an outgoing one still in its handshake as a failed attempt. An incoming one that
// never finished goes without a report, as the game was not told of it.
void PeerInterface::HandleDisconnect(ENetPeer* peer, uint32_t data)
{
    Connection* connection = static_cast<Connection*>(peer->data);
    if (connection == nullptr)
        return;
    // Done for silent connections too: they were counted when established.
    if (connection->established)
        m_ConnectionCount.fetch_sub(1, std::memory_order_relaxed);
    if (!connection->silent)
    {
        if (connection->established)
            DeliverReport(AddressOf(peer->address), connection->guid,
                data == kGracefulClose ? kPeerMessageDisconnectionNotification : kPeerMessageConnectionLost);
        else if (connection->outgoing)
            DeliverReport(AddressOf(peer->address), PeerGUID(), kPeerMessageConnectionAttemptFailed);
    }
    DeleteWithLabel(connection, kMemNetwork);
    // ENet reuses the slot but leaves this pointer alone, so an old value would pass for the next
    // connection's data.
    peer->data = nullptr;
}

void PeerInterface::Deliver(ENetPeer* peer, const void* bytes, size_t length)
{
    const Connection* connection = static_cast<const Connection*>(peer->data);
    // Game messages count only on a connection past its handshake.
    if (connection == nullptr || !connection->established || length == 0)
        return;
    PeerPacket* packet = NewWithLabel<PeerPacket>(kMemNetwork);
    packet->address = AddressOf(peer->address);
    packet->guid = connection->guid;
    AssignBytes(packet->data, bytes, length);
    // Done here because the offset belongs to the Connection, which the game's thread does not
    // touch. Only the copy is changed.
    RewriteTimestamp(*connection, packet->data.data(), length);
    ScopedMutexLock lock(m_ReceivedMutex);
    m_Received.push_back(packet);
}

void PeerInterface::RewriteTimestamp(const Connection& connection, uint8_t* bytes, size_t length) const
{
    // The message byte and 8 bytes of time make 9 at least; anything shorter or without the
    // timestamp byte stays as it came.
    if (length < 1 + kTimestampSize || bytes[0] != kPeerMessageTimestamp)
        return;
    // A stamp of 5100 with an offset of 4000 becomes 1100 here. A negative offset works as well,
    // since unsigned subtraction wraps round: taking away -4000 adds 4000.
    WriteTime(bytes + 1, ReadTime(bytes + 1) - static_cast<uint64_t>(connection.clockOffset));
}

// Reports share the queue with the game's messages, so the game sees them in the order they
// happened. Each is a packet of one byte, the message's ID.
void PeerInterface::DeliverReport(const SystemAddress& address, PeerGUID guid, uint8_t id)
{
    PeerPacket* packet = NewWithLabel<PeerPacket>(kMemNetwork);
    packet->address = address;
    packet->guid = guid;
    packet->data.push_back(id);
    ScopedMutexLock lock(m_ReceivedMutex);
    m_Received.push_back(packet);
}

void PeerInterface::SendControl(ENetPeer* peer, const void* bytes, size_t length)
{
    // Without a no-allocate flag ENet copies the bytes, so callers can pass arrays from their
    // stack.
    ENetPacket* packet = enet_packet_create(bytes, length, ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(peer, 0, packet) != 0)
        enet_packet_destroy(packet);
}

// The peer must already have its Connection. Marking it silent keeps its end from being reported
// and takes it out of the incoming count.
void PeerInterface::Refuse(ENetPeer* peer, uint8_t id)
{
    static_cast<Connection*>(peer->data)->silent = true;
    SendControl(peer, &id, 1);
    // The later form sends what is queued before closing, so the refusal's reason goes out first.
    enet_peer_disconnect_later(peer, 0);
}
