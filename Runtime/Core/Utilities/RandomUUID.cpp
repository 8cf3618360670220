/*
 * Makes version 4 UUIDs from kernel random bytes and writes them as text, with all-or-nothing
 * generation: a short read yields no UUID.
 */
#include "Runtime/Core/Utilities/RandomUUID.h"

#include <cerrno>
#include <cstring>
#include <sys/random.h>

bool MakeRandomUUID(uint32_t words[4])
{
    unsigned char bytes[16];
    ssize_t got;
    do
        got = getrandom(bytes, sizeof(bytes), 0);
    while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof(bytes)))
        return false;
    // Only the high bits change: 0xAB becomes 0x4B here, and 0xFF becomes 0xBF in byte 8.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    memcpy(words, bytes, sizeof(bytes));
    return true;
}

GUID GenerateGUID()
{
    GUID guid;
    if (!MakeRandomUUID(guid.data))
        guid = GUID();
    return guid;
}

core::string UUIDToText(const uint32_t words[4])
{
    static const char kDigits[] = "0123456789ABCDEF";
    unsigned char bytes[16];
    memcpy(bytes, words, sizeof(bytes));
    char text[36];
    size_t length = 0;
    for (size_t i = 0; i < sizeof(bytes); ++i)
    {
        // Sixteen bytes give 32 digits and four dashes, which fill text exactly; there is no
        // terminator, so the length is passed along.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text[length++] = '-';
        text[length++] = kDigits[bytes[i] >> 4];
        text[length++] = kDigits[bytes[i] & 0xF];
    }
    return core::string(text, length, kMemString);
}
