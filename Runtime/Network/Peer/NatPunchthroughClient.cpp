/*
 * Asks a facilitator for a punchthrough and turns its connect-at message into the success message
 * the game receives, pinging the other side on the way.
 */
#include "Runtime/Network/Peer/NatPunchthroughClient.h"

#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/Peer/PeerInterface.h"

bool NatPunchthroughClient::OpenNAT(PeerInterface& peer, const PeerGUID& target, const SystemAddress& facilitator)
{
    BitStream request;
    request.Write(uint8_t(kPeerMessageNatOpenRequest));
    request.Write(target.g);
    return peer.Send(request, kPeerReliableOrdered, 0, facilitator, false);
}

bool NatPunchthroughClient::OnReceive(PeerInterface& peer, PeerPacket& packet)
{
    if (packet.data.empty() || packet.data[0] != kPeerMessageNatConnectAt)
        return false;
    BitStream message(packet.data.data(), packet.data.size());
    uint8_t id = 0;
    SystemAddress other;
    bool asked = false;
    message.Read(id);
    // True makes Receive free the packet, so the game does not see it.
    if (!message.Read(other) || !message.Read(asked))
        return true;
    // The punch: whether it is answered does not matter.
    peer.Ping(other.IPText().c_str(), other.port);
    // The game connects to the other side, so its address replaces the facilitator's; the message
    // carries no GUID for it.
    packet.address = other;
    packet.guid = PeerGUID();
    packet.data.resize_uninitialized(2);
    packet.data[0] = kPeerMessageNatPunchthroughSucceeded;
    packet.data[1] = asked ? 1 : 0;
    return false;
}
