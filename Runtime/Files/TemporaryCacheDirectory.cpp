#include "Runtime/Files/TemporaryCacheDirectory.h"
#include <cerrno>
#include <cstring>
#include <sys/random.h>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/GUIDToString.h"
#include "Runtime/Files/FileUtilities.h"

namespace
{
// A random (version 4) UUID read as four words in memory order.
bool MakeRandomUUID(uint32_t words[4])
{
    unsigned char bytes[16];
    ssize_t got;
    do
        got = getrandom(bytes, sizeof(bytes), 0);
    while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof(bytes)))
        return false;
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    memcpy(words, bytes, sizeof(bytes));
    return true;
}
}

core::string CreateTemporaryCacheDirectory(const core::string& basePath, int attempts)
{
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        uint32_t uuid[4];
        if (!MakeRandomUUID(uuid))
            continue;
        const core::string path = basePath + GUIDToString(uuid);
        if (PathExists(path))
        {
            WarningString(FormatString("Temporary cache directory '%s' exists", path.c_str()).c_str());
            continue;
        }
        if (CreateDirectoryAt(path.c_str(), false))
            return path;
        WarningString(FormatString("Failed to create temporary cache directory '%s'", path.c_str()).c_str());
    }
    return core::string();
}
