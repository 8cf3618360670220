#pragma once
// One ping's record, shared between the main thread and the ping worker:
// the address to ping as text, then the time in ms its echo took (-1 until
// a result exists, and after a receive error) and whether a result was
// stored. Reference counted; the last owner frees it.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Threads/Mutex.h"

class PingTime
{
public:
    // Count 1, owned by the caller.
    static PingTime* Create(const char* ip);
    void Retain();
    void Release();

    int32_t GetTime() const;
    bool IsDone() const;
    core::string GetIP() const;

    // The worker's side.
    void Begin();
    void Store(int32_t time);

    // Through Create and Release only.
    explicit PingTime(const char* ip) : m_IP(ip) {}

private:
    std::atomic<int32_t> m_Count{ 1 };
    mutable Mutex m_Lock;
    int32_t m_Time = -1;
    bool m_Done = false;
    core::string m_IP;
};

// The ping thread's entry for one PingTime: an ICMP (ICMPv6) echo to its
// address over a datagram socket, the result stored; gives up the
// reference it was handed in every case.
void* PingWorker(void* pingTime);
// The Internet checksum: the ones' complement of the ones' complement sum
// of the 16-bit words, in network byte order, an odd last byte padded.
uint16_t InternetChecksum(const uint8_t* data, size_t size);
