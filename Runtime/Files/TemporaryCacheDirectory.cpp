/*
 * Draws a new random name for each attempt, so a collision or a failed creation moves on to
 * another path; zero attempts return the empty string at once.
 */
#include "Runtime/Files/TemporaryCacheDirectory.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/GUIDToString.h"
#include "Runtime/Core/Utilities/RandomUUID.h"
#include "Runtime/Files/FileUtilities.h"

core::string CreateTemporaryCacheDirectory(const core::string& basePath, int attempts)
{
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        uint32_t uuid[4];
        // Without an identifier there is no path to try, so the attempt is used up.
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
