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
    kPeerMessagePong = 28,
    // NAT punchthrough (NatPunchthroughClient.h): the request to the
    // facilitator, its answers and the outcomes the game sees.
    kPeerMessageNatOpenRequest = 68,
    kPeerMessageNatTargetNotConnected = 69,
    kPeerMessageNatTargetConnectionLost = 71,
    kPeerMessageNatConnectAt = 72,
    kPeerMessageNatPunchthroughFailed = 73,
    kPeerMessageNatPunchthroughSucceeded = 74,
    // NAT type detection (NatTypeDetectionClient.h): the request to the
    // connection tester and its result.
    kPeerMessageNatTypeDetectionRequest = 107,
    kPeerMessageNatTypeDetectionResult = 108
};

enum PeerReliability : int32_t
{
    kPeerUnreliableSequenced = 1,
    kPeerReliable = 2,
    kPeerReliableOrdered = 3
};

// What a remote procedure's handler gets: the call's argument bits, who
// sent it, when (the transport time of the receiver's clock, in
// milliseconds; 0 without a timestamp) and under what name.
struct RPCParameters
{
    const uint8_t* input = nullptr;
    uint32_t numberOfBitsOfData = 0;
    SystemAddress sender;
    uint64_t remoteTimestamp = 0;
    const char* functionName = "";
    // What the handler was registered with.
    void* userData = nullptr;
};
typedef void (*RPCFunction)(const RPCParameters& parameters);

struct PeerPacket
{
    SystemAddress address;
    PeerGUID guid;
    dynamic_array<uint8_t> data{ kMemNetwork };
};
