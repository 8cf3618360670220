// The relay proxy, for a server no client can reach: the server registers
// with the proxy and is granted a relay port; a client connects to the
// proxy instead and names the server in its initialisation request. The
// server's messages for a relayed client go to the proxy behind the relay
// header (134, the client's address), and the proxy hands the server what
// a client sent behind the same header with 135. Only the configured proxy
// is believed, and only while the proxy is in use.
#include "Runtime/Network/Manager/NetworkManager.h"

#include <cstring>
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/Messages/EngineMessages.h"

namespace
{
const uint8_t kProxyChannel = 0;
// The relay header: the id, the inverted IPv4 address and the port.
const size_t kRelayHeaderBytes = 7;
// A relayed message that starts with a timestamp has its id after it.
const size_t kRelayedTimestampedId = kRelayHeaderBytes + 9;
const int32_t kProxyRequestVersion = 1;
// OnServerInitialized when the proxy granted a relay port, or had none.
const int32_t kRelayGranted = -2;
const int32_t kRelayRefused = -1;
} // namespace

// The record of a relayed player holds the client's own address, so that address travels in the
// header while the packet itself goes to the proxy. For such a player, true means only that the
// packet left for the proxy.
bool NetworkManager::SendToPlayer(const BitStream& stream, const NetworkPlayerRecord& player, PeerReliability reliability)
{
    if (!player.relayed)
        return m_Peer.Send(stream, reliability, kProxyChannel, player.address, false);
    BitStream relayed;
    relayed.Write(uint8_t(kNetworkMessageRelayToClient));
    relayed.Write(player.address);
    // The payload starts right behind the id and the address, at byte 7, where
    // HandleRelayedMessage also expects it in the other direction.
    relayed.Write(stream);
    return m_Peer.Send(relayed, reliability, kProxyChannel, m_ProxyAddress, false);
}

// The null test allows a call while no packet is being handled; the answer is then false.
bool NetworkManager::IsFromProxy() const { return m_UseProxy && m_Packet != nullptr && m_Packet->address == m_ProxyAddress; }

bool NetworkManager::ResolveProxyAddress()
{
    // A nonzero IP means the host was resolved before, so the host name is parsed only until it
    // first succeeds.
    if (m_ProxyAddress.ip != 0)
        return true;
    SystemAddress resolved;
    if (m_DefaultProxyHost.empty() || !ParseSystemAddress(m_DefaultProxyHost.c_str(), resolved))
    {
        LogError(core::string("Cannot resolve proxy address, make sure you are connected to the internet before connecting to a server."));
        return false;
    }
    // Only the IP is taken over. The port stays the one m_ProxyAddress already holds, whatever the
    // parser put into resolved.port.
    m_ProxyAddress.ip = resolved.ip;
    return true;
}

// True means that the connect request went out, not that the proxy has accepted it. The
// initialisation requests below are separate messages to the proxy.
bool NetworkManager::ConnectToProxy()
{
    if (!ResolveProxyAddress())
        return false;
    if (!m_Peer.Connect(m_ProxyAddress.IPText().c_str(), m_ProxyAddress.port, m_ProxyPassword))
    {
        LogError(Format("Failed to connect to proxy server at %s\n", m_ProxyAddress.ToString().c_str()));
        return false;
    }
    LogInfo(Format("Sent connect request to proxy at %s\n", m_ProxyAddress.ToString().c_str()));
    return true;
}

int32_t NetworkManager::ConnectToServer(const char* ip, uint16_t port, const core::string& password)
{
    // Done before either path is chosen; SendProxyClientInit relies on it when it writes false for
    // NAT punchthrough.
    DetachNatPunchthrough();
    if (m_UseProxy)
    {
        SystemAddress server;
        // The proxy is told the server's address in binary form, so the text has to parse here.
        // The direct path hands the text to the peer as it is.
        if (!ParseSystemAddress(ip, server))
        {
            LogError(Format("Cannot reach the server at '%s' through the proxy: it is not an IPv4 address.", ip));
            return kNetworkIncorrectParameters;
        }
        if (!ConnectToProxy())
            return kNetworkCreateSocketOrThreadFailure;
        // The port argument wins over any port the parser may have set.
        server.port = port;
        // Stored only once the request to the proxy is out, so a failed attempt leaves the former
        // server address in place. SendProxyClientInit later names this address to the proxy.
        m_ServerAddress = server;
        if (!password.empty())
            m_ConnectPassword = password;
    }
    else
    {
        if (!m_Peer.Connect(ip, port, password))
        {
            LogError(core::string("Failed to connect. This is caused by an incorrect parameters, internal error or too many existing connections."));
            return kNetworkIncorrectParameters;
        }
        m_ConnectPassword = password;
    }
    LogInfo(core::string("Running as client. No player ID set yet."));
    return 0;
}

// Sends the id and the request version; the proxy's answer with the relay port is taken by
// ReadProxyReply.
void NetworkManager::SendProxyServerInit()
{
    if (!m_UseProxy)
    {
        LogError(core::string("Connected to proxy server but proxy support not enabled."));
        return;
    }
    BitStream init;
    init.Write(uint8_t(kNetworkMessageProxyInit));
    init.Write(kProxyRequestVersion);
    LogInfo(Format("Sending init req. to proxy server at %s", SenderText().c_str()));
    if (!SendToPeer(init, m_ProxyAddress))
        LogError(core::string("Failed to send server init to proxy server."));
}

// The order of the writes is the message format: id, version, server address, password flag, the
// password if there is one, punchthrough flag, version again. With an empty password the flag is
// false and neither length nor bytes follow, so the punchthrough flag comes straight after it.
void NetworkManager::SendProxyClientInit()
{
    BitStream init;
    init.Write(uint8_t(kNetworkMessageProxyClientInit));
    init.Write(kProxyRequestVersion);
    init.Write(m_ServerAddress);
    init.Write(!m_ConnectPassword.empty());
    if (!m_ConnectPassword.empty())
    {
        init.Write(uint64_t(m_ConnectPassword.size()));
        init.WriteBytes(m_ConnectPassword.c_str(), m_ConnectPassword.size());
    }
    // NAT punchthrough is not attached.
    init.Write(false);
    init.Write(kProxyRequestVersion);
    LogInfo(Format("Sending init req. to %s, relayed through proxy", m_ServerAddress.ToString().c_str()));
    if (!SendToPeer(init, m_ProxyAddress))
        LogError(core::string("Failed to send client init to server."));
}

void NetworkManager::ReadProxyReply()
{
    BitStream reply(m_Packet->data.data(), m_Packet->data.size());
    uint8_t id = 0;
    uint32_t version = 0;
    uint16_t port = 0;
    reply.Read(id);
    // The tests run from left to right, so nothing beyond the id is read unless this is a server
    // and the packet came from the proxy. The version must be read before the port, and a reply
    // too short for either is refused.
    if (m_PeerType != kNetworkServer || !IsFromProxy() || !reply.Read(version) || !reply.Read(port))
    {
        LogError(Format("Refused a relay service reply from %s.", SenderText().c_str()));
        return;
    }
    LogFull(Format("Proxy version %d", int32_t(version)));
    if (port == 0)
    {
        LogFull(core::string("Failed to initialize relay service from proxy server. No available ports reported."));
        // Port 0 is a valid answer that means no relay port. The message is still broadcast, so
        // that listeners hear of both outcomes and tell them apart by the argument; m_RelayPort is
        // left as it was.
        BroadcastNetworkMessage(EngineMessages::OnServerInitialized, kRelayRefused);
        return;
    }
    m_RelayPort = port;
    LogFull(Format("Successfully initialized relay service from proxy server. Using port %u.", unsigned(port)));
    BroadcastNetworkMessage(EngineMessages::OnServerInitialized, kRelayGranted);
}

// Unwraps the message into a local packet that carries the client's address, and points m_Packet
// at it while the message is handled. Code that reads m_Packet, such as ReceiveState, then sees
// the client as the sender and no relay header.
void NetworkManager::HandleRelayedMessage()
{
    const dynamic_array<uint8_t>& bytes = m_Packet->data;
    BitStream header(bytes.data(), bytes.size());
    uint8_t id = 0;
    SystemAddress origin;
    header.Read(id);
    // The size test comes first because byte 7 exists only in a message of at least 8 bytes.
    const bool timestamped = bytes.size() > kRelayHeaderBytes && bytes[kRelayHeaderBytes] == kPeerMessageTimestamp;
    // The message must be long enough to hold the inner id. Without a timestamp the id is at byte
    // 7, so 8 bytes are needed; with one it is at 7 + 9 = 16, so 17 are needed and a 16-byte
    // message is refused.
    if (m_PeerType != kNetworkServer || !IsFromProxy() || !header.Read(origin) || bytes.size() <= (timestamped ? kRelayedTimestampedId : kRelayHeaderBytes))
    {
        LogError(Format("Refused a relayed message from %s.", SenderText().c_str()));
        return;
    }
    const uint8_t inner = bytes[timestamped ? kRelayedTimestampedId : kRelayHeaderBytes];
    // The relayed message is handled as the client's own packet.
    PeerPacket relayed;
    relayed.address = origin;
    relayed.guid = m_Packet->guid;
    relayed.data.resize_uninitialized(bytes.size() - kRelayHeaderBytes);
    std::memcpy(relayed.data.data(), bytes.data() + kRelayHeaderBytes, relayed.data.size());
    // The local packet dies with this call, so m_Packet has to be put back after the switch. A
    // case that returned instead of breaking would leave it dangling.
    PeerPacket* const proxyPacket = m_Packet;
    m_Packet = &relayed;
    switch (inner)
    {
        case kPeerMessageRPC:
        {
            core::string error;
            if (!m_Peer.HandleRPC(relayed, error))
                LogError(Format("Error receiving proxy RPC: %s", error.c_str()));
            break;
        }
        case kPeerMessageDisconnectionNotification:
            // The player ID is looked up for the log before RemovePlayer takes the record away.
            LogInfo(Format("A proxied client has disconnected from this server. Player ID %d, IP %s", GetPlayerIDFromAddress(origin),
                origin.ToString().c_str()));
            RemovePlayer(origin);
            break;
        case kNetworkMessageStateUpdate:
        case kNetworkMessageInitialState:
            LogFull(Format("State update from client %s, through proxy", origin.ToString().c_str()));
            ReceiveState(origin);
            break;
        case kNetworkMessageRequestClientInit:
        {
            BitStream request(relayed.data.data(), relayed.data.size());
            uint8_t requestID = 0;
            uint32_t version = 0;
            request.Read(requestID);
            request.Read(version);
            LogFull(Format("Proxy version %d", int32_t(version)));
            RegisterClient(true);
            break;
        }
        default: LogError(Format("Unhandled relayed message %d from %s", int(inner), origin.ToString().c_str())); break;
    }
    m_Packet = proxyPacket;
}
