/*
 * Queues a one-byte request to the tester; OnReceive keeps nothing, so the answer goes on to the
 * game.
 */
#include "Runtime/Network/Peer/NatTypeDetectionClient.h"

#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/Peer/PeerInterface.h"

bool NatTypeDetectionClient::DetectNATType(PeerInterface& peer, const SystemAddress& tester)
{
    BitStream request;
    request.Write(uint8_t(kPeerMessageNatTypeDetectionRequest));
    return peer.Send(request, kPeerReliableOrdered, 0, tester, false);
}
