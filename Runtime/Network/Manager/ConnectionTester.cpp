/*
 * Runs one reachability test at a time over its own peer and turns the outcome into a status
 * number. Start opens the connection, the accepted connection triggers RequestTest, and Update
 * must be called repeatedly to receive packets and watch the time limit. Each outcome goes through
 * Finish, which stores the status, sets the phase to 0 and shuts the peer down.
 */
#include "Runtime/Network/Manager/ConnectionTester.h"

#include <iterator>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Network/NetworkClock.h"

namespace
{
// The status of each NAT type the tester reports, by type.
const int32_t kStatusOfNatType[] = { 2, 7, 8, 5, 6 };
// How long Finish lets the peer take to shut down; the destructor passes 0 instead.
const uint32_t kShutdownWaitMs = 200;
} // namespace

ConnectionTester::ConnectionTester(NetworkManager& manager, const SystemAddress& tester) : m_Manager(manager), m_Address(tester)
{
    m_Peer.AttachPlugin(m_Detection);
}

ConnectionTester::~ConnectionTester()
{
    // The plugin is detached first, while both the peer and the detection client still exist.
    m_Peer.DetachPlugin(m_Detection);
    m_Peer.Shutdown(0);
}

bool ConnectionTester::Start(int32_t phase)
{
    // A peer still active from an earlier test is used again; otherwise it is started for a single
    // connection.
    if (!m_Peer.IsActive() && !m_Peer.Startup(1, 0))
    {
        m_Status = kFailed;
        return false;
    }
    // Phase and start time are set before connecting, since RequestTest picks its request by the
    // phase and Update measures from the start time.
    m_Phase = phase;
    m_StartTime = GetNetworkSeconds();
    if (!m_Peer.Connect(m_Address.IPText().c_str(), m_Address.port, core::string()))
    {
        m_Manager.LogError(Format("Failed to connect to connection tester at %s", m_Address.ToString().c_str()));
        Finish(kFailed);
        return false;
    }
    return true;
}

void ConnectionTester::Finish(int32_t status)
{
    m_Status = status;
    m_Phase = 0;
    m_Peer.Shutdown(kShutdownWaitMs);
}

void ConnectionTester::ReachedBack() { Finish(kConnectable); }

int32_t ConnectionTester::Update()
{
    // Checked before any packet is read, so a result that arrives after the limit is not used.
    // Exactly 60 seconds still counts as in time.
    if (m_Phase > 0 && GetNetworkSeconds() - m_StartTime > kTimeoutSeconds)
    {
        LogString("Timeout during connection test");
        // The status stays failed in the updates after.
        Finish(kFailed);
        return m_Status;
    }
    if (!m_Peer.IsActive() || m_Phase <= 0)
        return m_Status;
    while (PeerPacket* packet = m_Peer.Receive())
    {
        HandlePacket(*packet);
        PeerInterface::DeallocatePacket(packet);
        // HandlePacket may have called Finish, which shuts the peer down; nothing more is read
        // from it then.
        if (!m_Peer.IsActive())
            break;
    }
    return m_Status;
}

void ConnectionTester::RequestTest()
{
    if (m_Phase == kNatTypePhase)
    {
        m_Manager.LogInfo(core::string("Starting NAT connection test."));
        m_Detection.DetectNATType(m_Peer, m_Address);
        return;
    }
    BitStream request;
    request.Write(kTestRequest);
    // The port is that of the manager's peer, not of the tester's own, because the manager's is
    // the one to be reached.
    const uint32_t port = m_Manager.GetPeer().GetInternalID().port;
    request.Write(port);
    m_Peer.Send(request, kPeerReliable, 0, m_Address, false);
    m_Manager.LogInfo(Format("Connection Tester requesting test on external IP and port %d", int32_t(port)));
}

void ConnectionTester::HandlePacket(const PeerPacket& packet)
{
    if (packet.data.empty())
        return;
    const uint8_t id = packet.data[0];
    const core::string from = m_Address.ToString();
    switch (id)
    {
        case kPeerMessageConnectionAccepted: RequestTest(); break;
        case kPeerMessageAlreadyConnected:
            m_Manager.LogInfo(core::string("Already connected to connection tester, attempting to trigger new test."));
            RequestTest();
            break;
        case kPeerMessageConnectionAttemptFailed:
            m_Manager.LogInfo(Format("Failed to connect to connection tester at %s", from.c_str()));
            Finish(kFailed);
            break;
        case kPeerMessageNoFreeIncomingConnections:
            m_Manager.LogError(core::string("The connection tester is not accepting new connections, test finished."));
            Finish(kFailed);
            break;
        case kPeerMessageDisconnectionNotification:
            m_Manager.LogInfo(core::string("Disconnected from connection tester."));
            Finish(kFailed);
            break;
        case kPeerMessageConnectionLost:
            m_Manager.LogError(core::string("Lost connection to connection tester."));
            Finish(kFailed);
            break;
        case kPeerMessageConnectionBanned:
            m_Manager.LogInfo(core::string("The connection tester has banned this connection."));
            Finish(kFailed);
            break;
        case kPeerMessageNatTypeDetectionResult:
        {
            // The type is the second byte. A packet of one byte gives -1 and fails the range
            // check, while type 3 gives status 5 from the table.
            const int32_t type = packet.data.size() > 1 ? packet.data[1] : -1;
            if (type >= 0 && type < int32_t(std::size(kStatusOfNatType)))
                Finish(kStatusOfNatType[type]);
            else
            {
                m_Manager.LogError(core::string("Connection Tester returned invalid NAT type."));
                Finish(kFailed);
            }
            break;
        }
        // The tester's own result message ends the test with status 3, whatever the phase.
        case kTestResult: Finish(kTesterResult); break;
        default: m_Manager.LogInfo(Format("Received invalid message type %d from connection tester at %s", int(id), from.c_str())); break;
    }
}
