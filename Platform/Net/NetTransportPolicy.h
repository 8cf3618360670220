#pragma once
// What the URL loading layer may do, process-wide: whether it may reach
// loopback hosts only (checked on the URL's host before any name lookup, and
// again on every address a socket is opened to), how long it waits for a
// connection and for the next byte, and which certificates it trusts.
#include <cstdint>
#include <string>

struct NetTransportPolicy
{
    bool loopbackOnly = false;
    int64_t connectTimeoutMs = 30000; // a connection that takes longer fails as timed out
    int64_t stallLimitMs = 60000;     // a transfer with no byte for this long fails as timed out
    std::string trustStorePath;       // a PEM file of trusted CAs; empty: the system's store
};

// A copy of the policy in force. Starts from the defaults above, with
// loopbackOnly set when the environment has TARVO_NET_LOOPBACK_ONLY=1.
NetTransportPolicy GetNetTransportPolicy();
void SetNetTransportPolicy(const NetTransportPolicy& policy);

// A literal loopback host: an IPv4 address in 127.0.0.0/8, "::1", or
// "localhost" (which never goes to a resolver). Anything else is not,
// whatever a lookup would answer.
bool IsLoopbackHostLiteral(const std::string& host);
