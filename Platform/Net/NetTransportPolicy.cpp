/*
 * Holds the process's transport policy, copied in and out under a mutex, and recognises host texts
 * that mean this machine.
 */
#include "Platform/Net/NetTransportPolicy.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include "Platform/Net/NetURL.h"

namespace
{
std::mutex g_PolicyMutex;

NetTransportPolicy& PolicyStorage()
{
    // The environment is read once, at the first get or set; any value other than exactly "1"
    // leaves loopbackOnly off.
    static NetTransportPolicy policy = [] {
        NetTransportPolicy initial;
        const char* value = std::getenv("TARVO_NET_LOOPBACK_ONLY");
        initial.loopbackOnly = value != nullptr && std::strcmp(value, "1") == 0;
        return initial;
    }();
    return policy;
}
} // namespace

NetTransportPolicy GetNetTransportPolicy()
{
    std::lock_guard<std::mutex> lock(g_PolicyMutex);
    return PolicyStorage();
}

void SetNetTransportPolicy(const NetTransportPolicy& policy)
{
    std::lock_guard<std::mutex> lock(g_PolicyMutex);
    PolicyStorage() = policy;
}

bool IsLoopbackHostLiteral(const std::string& host)
{
    if (EqualsIgnoringASCIICase(host, "localhost"))
        return true;
    in_addr v4;
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6;
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1)
        return std::memcmp(&v6, &in6addr_loopback, sizeof(v6)) == 0;
    return false;
}
