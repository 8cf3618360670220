#pragma once
// A peer's IPv4 address and port, and a peer's 64-bit identity. The
// unassigned address has every IP bit set and port 65535; the unassigned
// GUID has every bit set.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

struct SystemAddress
{
    // In host order: 127.0.0.1 is 0x7F000001.
    uint32_t ip = 0xFFFFFFFFu;
    uint16_t port = 0xFFFF;

    bool IsUnassigned() const { return ip == 0xFFFFFFFFu && port == 0xFFFF; }
    bool operator==(const SystemAddress& other) const { return ip == other.ip && port == other.port; }
    bool operator!=(const SystemAddress& other) const { return !(*this == other); }
    // "a.b.c.d:port"; "UNASSIGNED_SYSTEM_ADDRESS" when unassigned.
    core::string ToString() const;
    // "a.b.c.d", as a connect takes it.
    core::string IPText() const;
};

// "a.b.c.d:port" or "a.b.c.d" (port 0); false for anything else.
bool ParseSystemAddress(const char* text, SystemAddress& out);

struct PeerGUID
{
    uint64_t g = ~0ull;

    bool IsUnassigned() const { return g == ~0ull; }
    bool operator==(const PeerGUID& other) const { return g == other.g; }
    bool operator!=(const PeerGUID& other) const { return g != other.g; }
    // The decimal digits of the 64 bits.
    core::string ToString() const;
};

// Decimal digits only, within 64 bits; false otherwise.
bool ParsePeerGUID(const char* text, PeerGUID& out);
