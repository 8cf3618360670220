#pragma once
// How reachable this machine is, asked of a connection tester server over
// a peer of the tester's own: either the NAT type (phase 1, through the
// NAT type detection client) or whether the tester can connect back to
// the network manager's port (phase 2: 253 and the port; the tester's
// connect arrives at the manager as 17). A test runs at most 60 s.
//
// Status: -2 failed or finished without a result, -1 not determined, 2
// connectable, 3 the tester's 254, and from the NAT type: none 2, full
// cone 7, address restricted 8, port restricted 5, symmetric 6.
#include <cstdint>
#include "Runtime/Network/Peer/NatTypeDetectionClient.h"
#include "Runtime/Network/Peer/PeerInterface.h"

class NetworkManager;

class ConnectionTester
{
public:
    static constexpr int32_t kFailed = -2;
    static constexpr int32_t kUndetermined = -1;
    static constexpr int32_t kConnectable = 2;
    static constexpr int32_t kTesterResult = 3;
    static constexpr int32_t kNatTypePhase = 1;
    static constexpr int32_t kExternalAddressPhase = 2;
    static constexpr int64_t kTimeoutSeconds = 60;
    // The tester's own messages.
    static constexpr uint8_t kTestRequest = 253;
    static constexpr uint8_t kTestResult = 254;

    ConnectionTester(NetworkManager& manager, const SystemAddress& tester);
    ~ConnectionTester();
    ConnectionTester(const ConnectionTester&) = delete;
    ConnectionTester& operator=(const ConnectionTester&) = delete;

    // The peer started and connected to the tester; the request follows
    // the connection. False, with the status failed, when it cannot be.
    bool Start(int32_t phase);
    // The test's packets taken and the status returned.
    int32_t Update();
    void RequestTest();
    // The tester connected back: connectable, and the test ends.
    void ReachedBack();
    const SystemAddress& GetAddress() const { return m_Address; }
    int32_t GetStatus() const { return m_Status; }
    bool IsTesting() const { return m_Phase > 0; }

private:
    void HandlePacket(const PeerPacket& packet);
    void Finish(int32_t status);

    NetworkManager& m_Manager;
    PeerInterface m_Peer;
    NatTypeDetectionClient m_Detection;
    SystemAddress m_Address;
    int32_t m_Status = kUndetermined;
    int32_t m_Phase = 0;
    int64_t m_StartTime = 0;
};
