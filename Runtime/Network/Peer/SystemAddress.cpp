/*
 * Turns addresses and peer identities into text and back, working on digits alone with no name
 * lookup. Both parsers share one bounded number reader, require the text to end where the number
 * does, and write their output only once the whole text has passed.
 */
#include "Runtime/Network/Peer/SystemAddress.h"

#include <cinttypes>
#include <cstdio>

namespace
{
// Reads a decimal number up to the limit; false without a digit or past it.
bool ReadNumber(const char*& text, uint64_t limit, uint64_t& value)
{
    if (*text < '0' || *text > '9')
        return false;
    value = 0;
    while (*text >= '0' && *text <= '9')
    {
        const uint64_t digit = static_cast<uint64_t>(*text - '0');
        // Tests before multiplying, so nothing overflows even at the 64-bit limit. With limit 255
        // and value 25, a next digit 5 passes (25 > 25 is false) and 6 fails (25 > 24).
        if (value > (limit - digit) / 10)
            return false;
        value = value * 10 + digit;
        ++text;
    }
    return true;
}
} // namespace

core::string SystemAddress::ToString() const
{
    if (IsUnassigned())
        return core::string("UNASSIGNED_SYSTEM_ADDRESS");
    char text[32];
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u:%u", ip >> 24, (ip >> 16) & 0xFF, (ip >> 8) & 0xFF, ip & 0xFF, static_cast<unsigned>(port));
    return core::string(text);
}

core::string SystemAddress::IPText() const
{
    char text[16];
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", ip >> 24, (ip >> 16) & 0xFF, (ip >> 8) & 0xFF, ip & 0xFF);
    return core::string(text);
}

bool ParseSystemAddress(const char* text, SystemAddress& out)
{
    uint32_t ip = 0;
    for (int part = 0; part < 4; ++part)
    {
        uint64_t value = 0;
        if ((part > 0 && *text++ != '.') || !ReadNumber(text, 255, value))
            return false;
        ip = (ip << 8) | static_cast<uint32_t>(value);
    }
    uint64_t port = 0;
    if (*text == ':' && !ReadNumber(++text, 65535, port))
        return false;
    if (*text != '\0')
        return false;
    out.ip = ip;
    out.port = static_cast<uint16_t>(port);
    return true;
}

core::string PeerGUID::ToString() const
{
    char text[24];
    std::snprintf(text, sizeof(text), "%" PRIu64, g);
    return core::string(text);
}

bool ParsePeerGUID(const char* text, PeerGUID& out)
{
    uint64_t value = 0;
    if (!ReadNumber(text, UINT64_MAX, value) || *text != '\0')
        return false;
    out.g = value;
    return true;
}
