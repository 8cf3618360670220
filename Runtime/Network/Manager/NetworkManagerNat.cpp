// Reaching a server behind address translation: its internal addresses
// pinged (the first pong is connected to, within a wait), NAT punchthrough
// through a facilitator (its outcomes 69, 71, 73 and 74), the facilitator
// moved by the master server; and the connection test of how reachable
// this machine is.
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Network/NetworkClock.h"

namespace
{
const char kConnectFailed[] = "Failed to connect. This is caused by an incorrect parameters, internal error or too many existing connections.";
} // namespace

// The flag pairs each attach with one detach, so both methods can be called repeatedly without
// doubling the plugin.
void NetworkManager::AttachNatPunchthrough()
{
    if (m_NatAttached)
        return;
    m_Peer.AttachPlugin(m_NatPunchthrough);
    m_NatAttached = true;
}

void NetworkManager::DetachNatPunchthrough()
{
    if (!m_NatAttached)
        return;
    m_Peer.DetachPlugin(m_NatPunchthrough);
    m_NatAttached = false;
}

// An ip of 0 counts as no address, and the short circuit then keeps Connect from being tried. An
// empty password is passed.
bool NetworkManager::ConnectToFacilitator()
{
    if (m_FacilitatorAddress.ip == 0 || !m_Peer.Connect(m_FacilitatorAddress.IPText().c_str(), m_FacilitatorAddress.port, core::string()))
    {
        LogError(Format("Failed to connect to NAT facilitator at %s\n", m_FacilitatorAddress.ToString().c_str()));
        return false;
    }
    return true;
}

// Only begins the attempt. Target and password are stored because they are needed later:
// StartNatPunchthrough asks for the target, and ReadNatResult connects with the password. If the
// facilitator can't be tried, the plugin is detached and the peer shut down again.
int32_t NetworkManager::ConnectByNatPunchthrough(const PeerGUID& target, const core::string& password)
{
    Disconnect(0, false);
    // The facilitator and the server.
    if (!m_Peer.Startup(2, 0))
    {
        LogError(core::string("Failed to initialize network interface. Is the listen port already in use?"));
        return kNetworkConnectFailed;
    }
    AttachNatPunchthrough();
    m_NatTarget = target;
    m_ConnectPassword = password;
    if (!ConnectToFacilitator())
    {
        DetachNatPunchthrough();
        m_Peer.Shutdown(0);
        return kNetworkIncorrectParameters;
    }
    // Zero means that the facilitator connection was requested, not that the server has been
    // reached.
    return 0;
}

// Needs m_NatTarget from ConnectByNatPunchthrough and a current packet from the facilitator, whose
// address the log shows.
void NetworkManager::StartNatPunchthrough()
{
    LogInfo(Format("Connected to facilitator at %s\n", SenderText().c_str()));
    LogInfo(Format("Doing NAT punch through to %s using %s\n", m_NatTarget.ToString().c_str(), m_FacilitatorAddress.ToString().c_str()));
    if (!m_NatPunchthrough.OpenNAT(m_Peer, m_NatTarget, m_FacilitatorAddress))
        LogError(Format("Failed to ask NAT facilitator %s for %s\n", m_FacilitatorAddress.ToString().c_str(), m_NatTarget.ToString().c_str()));
}

void NetworkManager::ReadNatResult(uint8_t id)
{
    BitStream result(m_Packet->data.data(), m_Packet->data.size());
    uint8_t skipped = 0;
    // The first byte is the message ID, already passed in as id; skipping it puts the reader at
    // the payload.
    result.Read(skipped);
    switch (id)
    {
        case kPeerMessageNatTargetNotConnected:
        case kPeerMessageNatTargetConnectionLost:
        {
            PeerGUID target;
            result.Read(target.g);
            FailedToConnect(id == kPeerMessageNatTargetNotConnected
                    ? Format("NAT target %s not connected to NAT facilitator %s\n", target.ToString().c_str(), SenderText().c_str())
                    : Format("Connection to target %s lost\n", target.ToString().c_str()),
                id);
            break;
        }
        case kPeerMessageNatPunchthroughFailed:
        {
            bool initiated = false;
            // A flag that can't be read counts as not initiated. Only the initiating side reports
            // a failed connection; the receiving side just logs it.
            if (result.Read(initiated) && initiated)
                FailedToConnect(Format("Initiating NAT punchthrough attempt to target %s failed\n", m_NatTarget.ToString().c_str()), id);
            else
                LogError(Format("Receiving NAT punchthrough attempt from target %s failed\n", m_NatTarget.ToString().c_str()));
            break;
        }
        case kPeerMessageNatPunchthroughSucceeded:
            // The byte after the ID is non-zero on the side that has to connect. The size test
            // comes first, so a message of one byte falls to the accepting branch instead of being
            // read past its end.
            if (m_Packet->data.size() > 1 && m_Packet->data[1] != 0)
            {
                LogInfo(Format("Successfully performed NAT punchthrough to %s\n", SenderText().c_str()));
                // The packet's address is the one the punchthrough opened, so it becomes the
                // server's. ReceiveDestroy later compares senders with it on a client.
                m_ServerAddress = m_Packet->address;
                if (!m_Peer.Connect(m_ServerAddress.IPText().c_str(), m_ServerAddress.port, m_ConnectPassword))
                    LogError(core::string(kConnectFailed));
            }
            else
                LogInfo(Format("Successfully accepted NAT punchthrough connection from %s\n", SenderText().c_str()));
            break;
        default: break;
    }
}

void NetworkManager::ChangeFacilitator(const SystemAddress& address)
{
    // Read before the flag is cleared below: a new connection is made only if the old one was up.
    // Otherwise just the address changes.
    const bool wasConnected = m_FacilitatorConnected;
    m_Peer.CloseConnection(m_FacilitatorAddress, true);
    m_FacilitatorConnected = false;
    // Kept so that HandleHelperDisconnection can recognise the old facilitator's disconnection on
    // a server and not take it for a player's.
    m_PreviousFacilitatorAddress = m_FacilitatorAddress;
    m_FacilitatorAddress = address;
    if (wasConnected && !m_Peer.Connect(address.IPText().c_str(), address.port, core::string()))
        LogError(core::string("Internal problem connecting to new facilitator address"));
}

// Opens the wait that either the first pong, in HandlePong, or the timeout, in UpdateNatAndTester,
// ends.
void NetworkManager::WaitForNatTarget(const core::string& password)
{
    m_WaitingForNatTarget = true;
    m_NatWaitStart = GetNetworkSeconds();
    m_ConnectPassword = password;
}

void NetworkManager::HandlePong()
{
    LogInfo(Format("Received pong from %s", SenderText().c_str()));
    if (!m_WaitingForNatTarget)
        return;
    // Cleared before connecting, so that pongs from the server's other addresses are only logged
    // and start no second connection.
    m_WaitingForNatTarget = false;
    // Address and password are copied, so the arguments stay intact even if connecting replaces
    // the packet or the stored password.
    const SystemAddress answered = m_Packet->address;
    const core::string password = m_ConnectPassword;
    ConnectToServer(answered.IPText().c_str(), answered.port, password);
}

// Can be polled: while a test runs, it returns the latest status and ignores natTypeTest. Once the
// test is over, the next call starts a new one.
int32_t NetworkManager::TestConnection(bool natTypeTest)
{
    if (m_ConnectionTester != nullptr && m_ConnectionTester->IsTesting())
        return m_TesterStatus;
    if (m_TesterAddress.ip == 0)
    {
        LogError(core::string("The connection tester's address is not set."));
        m_TesterStatus = ConnectionTester::kFailed;
        return m_TesterStatus;
    }
    // Assigning the new tester destroys the finished one.
    m_ConnectionTester = std::make_unique<ConnectionTester>(*this, m_TesterAddress);
    m_ConnectionTester->Start(natTypeTest ? ConnectionTester::kNatTypePhase : ConnectionTester::kExternalAddressPhase);
    m_TesterStatus = m_ConnectionTester->GetStatus();
    return m_TesterStatus;
}

void NetworkManager::UpdateNatAndTester()
{
    if (m_WaitingForNatTarget && GetNetworkSeconds() - m_NatWaitStart >= kNatTargetWaitSeconds)
    {
        // Cleared first, so each wait reports its failure once.
        m_WaitingForNatTarget = false;
        FailedToConnect(core::string("Unable to connect internally to NAT target(s), no response."), kNetworkConnectFailed);
    }
    if (m_ConnectionTester != nullptr)
        m_TesterStatus = m_ConnectionTester->Update();
}

// True means the lost connection was a helper's and needs no more handling; false leaves it to the
// caller as an ordinary disconnection.
bool NetworkManager::HandleHelperDisconnection()
{
    const SystemAddress& from = m_Packet->address;
    // The previous addresses count on a server only, where a replaced helper's leaving is
    // expected.
    if (from == m_TesterAddress || (m_PeerType == kNetworkServer && (from == m_PreviousFacilitatorAddress || from == m_PreviousMasterServerAddress)))
        return true;
    if (from != m_FacilitatorAddress)
        return false;
    m_FacilitatorConnected = false;
    // Off a server, losing the facilitator is handed back to the caller, with the flag already
    // cleared. A server tries to reconnect and returns true even if that fails, since the loss
    // concerns no player.
    if (m_PeerType != kNetworkServer)
        return false;
    if (m_Peer.Connect(from.IPText().c_str(), from.port, core::string()))
        LogInfo(core::string("Connection lost to NAT facilitator, reconnecting.\n"));
    else
        LogError(Format("Failed to reconnect to NAT facilitator at %s\n", SenderText().c_str()));
    return true;
}
