#pragma once
// What attaches to a peer (the NAT and master-server clients of the game
// networking): it sees every received packet on the game's thread before
// the game does and may keep it, or rewrite it for the game.
struct PeerPacket;
class PeerInterface;

class PeerPlugin
{
public:
    virtual ~PeerPlugin() = default;
    // True when the packet was the plug-in's: the game never sees it, and
    // the peer frees it. A packet passed on may have been rewritten.
    virtual bool OnReceive(PeerInterface& peer, PeerPacket& packet) = 0;
};
