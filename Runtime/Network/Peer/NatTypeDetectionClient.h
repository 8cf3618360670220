#pragma once
// NAT type detection on a peer: a request (107) to a connection tester the
// peer is connected to, answered by 108 and the type byte (0 none, 1 full
// cone, 2 address restricted, 3 port restricted, 4 symmetric), which
// reaches the game as it is.
#include "Runtime/Network/Peer/PeerPlugin.h"
#include "Runtime/Network/Peer/SystemAddress.h"

class NatTypeDetectionClient : public PeerPlugin
{
public:
    // False when the request cannot be sent.
    bool DetectNATType(PeerInterface& peer, const SystemAddress& tester);
    bool OnReceive(PeerInterface&, PeerPacket&) override { return false; }
};
