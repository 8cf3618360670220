#pragma once
// What the peer layer hands the game: packets whose first byte is a message
// identifier, the layer's own reports among them, and how a send is to be
// delivered.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Network/Peer/SystemAddress.h"

enum PeerMessageID : uint8_t
{
    kPeerMessageRPC = 11,
    // At the client once the server took it.
    kPeerMessageConnectionAccepted = 14,
    // No answer after the attempts, or no room to try.
    kPeerMessageConnectionAttemptFailed = 15,
    kPeerMessageAlreadyConnected = 16,
    // At the server once a client passed the handshake.
    kPeerMessageNewIncomingConnection = 17,
    kPeerMessageNoFreeIncomingConnections = 18,
    kPeerMessageDisconnectionNotification = 19,
    kPeerMessageConnectionLost = 20,
    kPeerMessageConnectionBanned = 22,
    kPeerMessageInvalidPassword = 23,
    // A handshake message that does not parse.
    kPeerMessageModifiedPacket = 26,
    kPeerMessageTimestamp = 27,
    kPeerMessagePong = 28
};

enum PeerReliability : int32_t
{
    kPeerUnreliableSequenced = 1,
    kPeerReliable = 2,
    kPeerReliableOrdered = 3
};

struct PeerPacket
{
    SystemAddress address;
    PeerGUID guid;
    dynamic_array<uint8_t> data{ kMemNetwork };
};
