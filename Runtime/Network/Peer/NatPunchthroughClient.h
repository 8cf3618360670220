#pragma once
// NAT punchthrough on a peer: the side that wants to reach a target asks a
// facilitator both are connected to (68, the target's GUID). The
// facilitator answers the asking side with 69 or 71 (the target's GUID)
// when the target is not there or went, or tells both sides where the
// other is (72: the other's address as the facilitator sees it, a bit set
// on the side that asked). The client then sends an unconnected ping to
// that address, which opens this side's translation for the other's
// connect, and hands the game 74 from the other's address, byte 1 not 0 on
// the side that asked. A 73 from the facilitator (a bit set on the side
// that asked) reports a failed attempt.
#include "Runtime/Network/Peer/PeerPlugin.h"
#include "Runtime/Network/Peer/SystemAddress.h"

class NatPunchthroughClient : public PeerPlugin
{
public:
    // False when the request cannot be sent.
    bool OpenNAT(PeerInterface& peer, const PeerGUID& target, const SystemAddress& facilitator);
    // A 72 becomes the game's 74; a 72 that does not parse is kept.
    bool OnReceive(PeerInterface& peer, PeerPacket& packet) override;
};
