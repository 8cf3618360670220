#pragma once
// One peer of the game networking over reliable UDP (ENet). A thread of its
// own ("TarvoNetPeer") services the transport; the game's thread queues
// connects, sends and closes, and takes received packets from a queue, so no
// engine code runs on the peer's thread.
//
// Every connection passes a handshake first: the connect carries the
// protocol number; the server sends a random nonce, the client answers with
// the HMAC-SHA256 of it under the password and its GUID, and the server
// compares in constant time. The password never travels. Only then do the
// two sides see 14 (client) and 17 (server); a refusal reaches the client as
// 23 (password) or 18 (full) before the connection closes. ENet's traffic is
// not encrypted.
#include <atomic>
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/Peer/PeerMessages.h"
#include "Runtime/Network/Peer/PeerPlugin.h"

struct _ENetHost;
struct _ENetPeer;

class PeerInterface
{
public:
    // The number every connect carries; a peer with another is dropped.
    static constexpr uint32_t kProtocolNumber = 0x54504E31;
    static constexpr uint32_t kMaxChannels = 32;
    static constexpr uint32_t kMaxPacketSize = 1024 * 1024;

    PeerInterface();
    ~PeerInterface();
    PeerInterface(const PeerInterface&) = delete;
    PeerInterface& operator=(const PeerInterface&) = delete;

    // Listens on the port (0: any, for a client) for at most the given
    // connections and starts the peer's thread; false when the port cannot
    // be had.
    bool Startup(uint16_t maxConnections, uint16_t port);
    // Closes every connection (telling the other sides when the wait allows,
    // after what was sent before) and stops the thread; received packets
    // still queued go.
    void Shutdown(uint32_t waitMs);
    bool IsActive() const { return m_Host != nullptr; }

    // A literal IPv4 address or "localhost"; false for anything else, or a
    // host the transport policy refuses. The outcome arrives as a packet:
    // 14, 15, 16, 18 or 23.
    bool Connect(const char* host, uint16_t port, const core::string& password);
    void CloseConnection(const SystemAddress& address, bool notify);
    // To the address, or with broadcast to every connection but it (none:
    // the unassigned address). False when the peer is not active or the
    // bytes pass the packet limit.
    bool Send(const BitStream& stream, PeerReliability reliability, uint8_t channel, const SystemAddress& address, bool broadcast);
    // The next received packet no attached plug-in kept, or null; the
    // caller frees it with DeallocatePacket.
    PeerPacket* Receive();
    // Plug-ins see packets in the order they were attached. Main thread
    // only, as is Receive; a plug-in is detached before it goes.
    void AttachPlugin(PeerPlugin& plugin);
    void DetachPlugin(PeerPlugin& plugin);
    static void DeallocatePacket(PeerPacket* packet);

    // A call by name, with the argument bits, to the address or with
    // broadcast to every connection but it; it carries the timestamp (the
    // transport time, GetTime) when one is given. False as Send.
    bool RPC(const char* name, const BitStream& arguments, PeerReliability reliability, uint8_t channel, const SystemAddress& address, bool broadcast,
        const uint64_t* timestamp);
    // The call's message (as RPC sends it) appended to the stream, for a
    // relay that wraps it in a header of its own.
    static void WriteRPC(BitStream& call, const char* name, const BitStream& arguments, const uint64_t* timestamp);
    // Names the handler of calls arriving as packets 11. Main thread only,
    // as is HandleRPC.
    void RegisterRPC(const char* name, RPCFunction function, void* userData);
    // Runs the handler a received call names; false, with the error, when
    // the packet does not parse or names no registered handler.
    bool HandleRPC(const PeerPacket& packet, core::string& error) const;
    // Milliseconds of this machine's steady clock; a received timestamp is
    // rewritten to it from the offset the pings measure.
    static uint64_t GetTime();
    // Every connection pinged each 5 s (and once accepted), which keeps the
    // clock offset measured.
    void SetOccasionalPing(bool on) { m_OccasionalPing.store(on, std::memory_order_relaxed); }
    // A ping to a peer that need not be connected; its answer arrives as a
    // packet 28 holding the 8-byte time the ping was sent. False as Connect.
    bool Ping(const char* host, uint16_t port);

    // Clients must answer the handshake with this password.
    void SetIncomingPassword(const core::string& password);
    bool HasIncomingPassword();
    // How long a connect attempt or a silent connection lasts (default
    // 5000 ms).
    void SetTimeout(uint32_t ms) { m_TimeoutMs.store(ms, std::memory_order_relaxed); }

    PeerGUID GetGuid() const { return m_Guid; }
    // 127.0.0.1 and the port listened on.
    SystemAddress GetInternalID() const { return m_Internal; }
    int32_t GetConnectionCount() const { return m_ConnectionCount.load(std::memory_order_relaxed); }

private:
    struct Command;
    struct Connection;

    static void* ServiceThread(void* self);
    void Service();
    void RunCommands();
    void RunCommand(Command& command);
    void HandleConnect(_ENetPeer* peer, uint32_t data);
    void HandleControl(_ENetPeer* peer, const uint8_t* bytes, size_t length);
    void HandleDisconnect(_ENetPeer* peer, uint32_t data);
    void Deliver(_ENetPeer* peer, const void* bytes, size_t length);
    void DeliverReport(const SystemAddress& address, PeerGUID guid, uint8_t id);
    void SendControl(_ENetPeer* peer, const void* bytes, size_t length);
    void Refuse(_ENetPeer* peer, uint8_t id);
    _ENetPeer* FindConnected(const SystemAddress& address) const;
    void Queue(Command* command);
    PeerPacket* TakeReceived();
    bool ResolveHost(const char* host, uint16_t port, SystemAddress& address) const;
    void PingConnections();
    void RewriteTimestamp(const Connection& connection, uint8_t* bytes, size_t length) const;
    static int Intercept(_ENetHost* host, struct _ENetEvent* event);

    struct RegisteredRPC
    {
        core::string name;
        RPCFunction function;
        void* userData;
    };

    _ENetHost* m_Host = nullptr;
    Thread m_Thread;
    PeerGUID m_Guid;
    SystemAddress m_Internal;
    uint16_t m_MaxConnections = 0;
    std::atomic<uint32_t> m_TimeoutMs{ 5000 };
    std::atomic<uint32_t> m_ShutdownWaitMs{ 0 };
    std::atomic<int32_t> m_ConnectionCount{ 0 };
    std::atomic<bool> m_OccasionalPing{ false };
    std::vector<RegisteredRPC, stl_allocator<RegisteredRPC, kMemNetwork>> m_RPCs;
    std::vector<PeerPlugin*, stl_allocator<PeerPlugin*, kMemNetwork>> m_Plugins;

    Mutex m_CommandMutex;
    dynamic_array<Command*> m_Commands{ kMemNetwork };
    Mutex m_ReceivedMutex;
    dynamic_array<PeerPacket*> m_Received{ kMemNetwork };
    size_t m_ReceivedHead = 0;
    Mutex m_PasswordMutex;
    core::string m_IncomingPassword;
};
