// The ping thread's work: one echo request over an unprivileged datagram
// ICMP socket (the system fills the identifier, and for ICMPv6 the
// checksum), a one-second wait for any answer.
#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Network/Ping/PingTime.h"

namespace
{
// An 8-byte ICMP header and 56 bytes of filler.
const size_t kEchoSize = 64;
const int kReceiveBufferBytes = 61440;

// Storage large enough for either address family, with the length that connect needs for the one
// in use. It starts zeroed, so the port stays 0.
struct PingTarget
{
    sockaddr_storage address{};
    socklen_t length = 0;
    bool v6 = false;
};

// Only addresses in text form; false, after the error, otherwise.
bool ParseTarget(const core::string& ip, PingTarget& target)
{
    // Both pointers view the same storage; the family is set only once a parse has succeeded.
    sockaddr_in* v4 = reinterpret_cast<sockaddr_in*>(&target.address);
    sockaddr_in6* v6 = reinterpret_cast<sockaddr_in6*>(&target.address);
    if (inet_pton(AF_INET, ip.c_str(), &v4->sin_addr) == 1)
    {
        v4->sin_family = AF_INET;
        target.length = sizeof(sockaddr_in);
        return true;
    }
    if (inet_pton(AF_INET6, ip.c_str(), &v6->sin6_addr) != 1)
    {
        ErrorString("Incorrectly formatted IP address.");
        return false;
    }
    const uint8_t* bytes = v6->sin6_addr.s6_addr;
    static const uint8_t kMappedPrefix[12] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF };
    if (memcmp(bytes, kMappedPrefix, sizeof(kMappedPrefix)) == 0)
    {
        ErrorString("Ping address is IPv4 mapped to IPv6, but we do not handle mapped addresses.");
        return false;
    }
    v6->sin6_family = AF_INET6;
    target.length = sizeof(sockaddr_in6);
    target.v6 = true;
    return true;
}

int64_t NowMs()
{
    // The steady clock never goes backwards, so setting the system time during a ping can't
    // distort the result.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The echo's time, or -1 after a receive error; false when nothing is to
// be stored.
bool Echo(int socketHandle, const PingTarget& target, int32_t& time)
{
    uint8_t request[kEchoSize];
    memset(request, 'X', sizeof(request));
    // The echo request type: 128 in ICMPv6, 8 in ICMP.
    request[0] = target.v6 ? 128 : 8;
    // Clears the code, checksum, identifier and sequence number. The checksum below is taken over
    // the whole request and relies on its own field being zero.
    memset(request + 1, 0, 7);
    if (!target.v6)
    {
        const uint16_t checksum = InternetChecksum(request, sizeof(request));
        request[2] = uint8_t(checksum >> 8);
        request[3] = uint8_t(checksum);
    }
    const int64_t start = NowMs();
    if (send(socketHandle, request, sizeof(request), 0) != ssize_t(sizeof(request)))
    {
        ErrorString("Ping: Error sending ICMP packet");
        return false;
    }
    uint8_t reply[kEchoSize];
    const ssize_t received = recv(socketHandle, reply, sizeof(reply), 0);
    if (received < 0)
    {
        ErrorString("Ping: Error receiving ICMP packet response. Possibly a timeout.");
        // Returning true with -1 marks the ping as done without an answer; a failed send returns
        // false and leaves it not done.
        time = -1;
        return true;
    }
    if (received == 0)
    {
        LogString("Ping: Nothing to receive");
        return false;
    }
    // Counted from just before the send; an answer in under a millisecond can give 0.
    time = int32_t(NowMs() - start);
    return true;
}

void Ping(PingTime& ping)
{
    // Comes before any check, so each early return leaves the record at -1 and not done, whatever
    // an earlier run stored.
    ping.Begin();
    const core::string ip = ping.GetIP();
    if (ip.empty())
    {
        ErrorString("No IP present in PingTime structure.");
        return;
    }
    PingTarget target;
    if (!ParseTarget(ip, target))
        return;
    const int socketHandle = socket(target.v6 ? AF_INET6 : AF_INET, SOCK_DGRAM, target.v6 ? int(IPPROTO_ICMPV6) : int(IPPROTO_ICMP));
    if (socketHandle < 0)
    {
        ErrorString("Cannot open socket");
        return;
    }
    const timeval timeout{ 1, 0 };
    int32_t time = -1;
    bool store = false;
    // The first step that fails logs its error and skips the rest, but still reaches the close
    // below. The timeout has to be set before Echo, whose recv would otherwise block without
    // limit.
    if (setsockopt(socketHandle, SOL_SOCKET, SO_RCVBUF, &kReceiveBufferBytes, sizeof(kReceiveBufferBytes)) != 0
        || setsockopt(socketHandle, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0)
        ErrorString("Ping: Error setting socket options");
    else if (connect(socketHandle, reinterpret_cast<const sockaddr*>(&target.address), target.length) != 0)
        ErrorString("Ping: Error during connect");
    else
        store = Echo(socketHandle, target, time);
    if (close(socketHandle) != 0)
        ErrorString("Ping: Error closing socket");
    if (store)
        ping.Store(time);
}
} // namespace

uint16_t InternetChecksum(const uint8_t* data, size_t size)
{
    uint32_t sum = 0;
    // Written as i + 1 < size so that size 0 doesn't wrap; empty data gives 0xFFFF.
    for (size_t i = 0; i + 1 < size; i += 2)
        sum += uint32_t(data[i]) << 8 | data[i + 1];
    if (size % 2 != 0)
        sum += uint32_t(data[size - 1]) << 8;
    // One fold can carry again: 0x1FFFF becomes 0x10000, and only the second pass gives 1.
    while ((sum >> 16) != 0)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return uint16_t(~sum);
}

void* PingWorker(void* pingTime)
{
    PingTime* ping = static_cast<PingTime*>(pingTime);
    Ping(*ping);
    // Last use of the record: this may free it.
    ping->Release();
    return nullptr;
}
