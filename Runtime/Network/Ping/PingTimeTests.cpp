// The ping worker's refusals, the checksum of its echo request, and pings
// run in order on the ping thread by the network manager's update.
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Network/Ping/PingTime.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Tests/Support/LogSink.h"

TEST(PingTime, TheChecksumIsTheInternetChecksum)
{
    // The sum of the words 0001 f203 f4f5 f6f7 folds to ddf2.
    const uint8_t words[] = { 0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7 };
    // The raw sum is 0x2DDF0; adding the carry 2 back gives 0xDDF2, whose complement is 0x220D.
    EXPECT_EQ(0x220D, InternetChecksum(words, sizeof(words)));
    // An odd last byte counts as the high half of a word.
    const uint8_t odd[] = { 0x00, 0x01, 0xF2 };
    // The cast cuts the complement, computed as an int, back to 16 bits: 0xF201 becomes 0x0DFE.
    EXPECT_EQ(uint16_t(~(0x0001 + 0xF200)), InternetChecksum(odd, sizeof(odd)));
    // A request with its checksum in place sums to zero.
    uint8_t request[64];
    for (uint8_t& byte : request)
        byte = 'X';
    request[0] = 8;
    // Bytes 2 and 3 hold the checksum and have to be zero while it is computed.
    for (int i = 1; i < 8; ++i)
        request[i] = 0;
    const uint16_t checksum = InternetChecksum(request, sizeof(request));
    request[2] = uint8_t(checksum >> 8);
    request[3] = uint8_t(checksum);
    // With the checksum in place the words add up to 0xFFFF, whose complement is 0.
    EXPECT_EQ(0, InternetChecksum(request, sizeof(request)));
}

TEST(PingTime, AddressesThatCannotBePingedLeaveNoResult)
{
    struct Case
    {
        const char* ip;
        const char* error;
    };
    const Case cases[] = {
        { "", "No IP present in PingTime structure." },
        { "10.0.0.300", "Incorrectly formatted IP address." },
        { "a.host.name", "Incorrectly formatted IP address." },
        { "::ffff:10.0.0.1", "Ping address is IPv4 mapped to IPv6, but we do not handle mapped addresses." },
    };
    for (const Case& c : cases)
    {
        PingTime* ping = PingTime::Create(c.ip);
        // The worker gives up one reference, so a second one keeps the record readable for the
        // checks below.
        ping->Retain();
        LogCapture log;
        // Called directly, the worker runs to its end on this thread, so the checks need no
        // waiting.
        PingWorker(ping);
        EXPECT_TRUE(log.ExpectMessage(c.error, kLogTypeError)) << c.ip;
        EXPECT_EQ(-1, ping->GetTime()) << c.ip;
        // A refused address differs from a timed-out ping here: both read -1, but only the timeout
        // is marked done.
        EXPECT_FALSE(ping->IsDone()) << c.ip;
        ping->Release();
    }
}

TEST(PingTime, TheManagerRunsQueuedPingsInOrderOnThePingThread)
{
    NetworkManager* manager = static_cast<NetworkManager*>(Object::Produce(NetworkManager::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    // Both addresses are refused before a socket is opened, so the test needs no ICMP permission,
    // and their different errors show the order in which they ran.
    PingTime* pings[2] = { PingTime::Create("a.host.name"), PingTime::Create("::ffff:10.0.0.1") };
    LogCapture log;
    for (PingTime* ping : pings)
        manager->QueuePing(*ping);
    // Bounds the wait, so a ping that never runs fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (log.GetMessages().size() < 2 && std::chrono::steady_clock::now() < deadline)
    {
        manager->NetworkUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const std::vector<CapturedLogMessage> messages = log.GetMessages();
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ("Incorrectly formatted IP address.", messages[0].message);
    EXPECT_FALSE(messages[0].isMainThread);
    EXPECT_EQ("Ping address is IPv4 mapped to IPv6, but we do not handle mapped addresses.", messages[1].message);
    log.Clear();
    DestroySingleObject(manager);
    for (PingTime* ping : pings)
        ping->Release();
}

TEST(PingTime, ALoopbackPingGivesATime)
{
    // Opens the same kind of socket as the worker does for IPv4, to learn whether this system
    // allows it at all.
    const int probe = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (probe < 0)
        GTEST_SKIP() << "this system refuses datagram ICMP sockets (net.ipv4.ping_group_range)";
    close(probe);
    NetworkManager* manager = static_cast<NetworkManager*>(Object::Produce(NetworkManager::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    PingTime* ping = PingTime::Create("127.0.0.1");
    manager->QueuePing(*ping);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ping->IsDone() && std::chrono::steady_clock::now() < deadline)
    {
        manager->NetworkUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(ping->IsDone());
    // A receive timeout also ends the loop as done, with -1; this check is what tells an answer
    // from a timeout. Zero is valid, since times are whole milliseconds.
    EXPECT_LE(0, ping->GetTime());
    // The worker waits one second at most for an answer.
    EXPECT_GT(1000, ping->GetTime());
    DestroySingleObject(manager);
    ping->Release();
}

TEST(PingTime, QueuedPingsAreReleasedWithTheManager)
{
    NetworkManager* manager = static_cast<NetworkManager*>(Object::Produce(NetworkManager::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    PingTime* ping = PingTime::Create("127.0.0.1");
    manager->QueuePing(*ping);
    // No update ran in between, so the ping is still queued when its manager goes away.
    DestroySingleObject(manager);
    // Only the caller's reference is left: the record is still readable.
    EXPECT_FALSE(ping->IsDone());
    ping->Release();
}
