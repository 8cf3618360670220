/*
 * Keeps one random identifier per folder in a small text file. LoadOrCreateDeviceIdentifier
 * returns the stored text if it has the right form, and otherwise makes, stores and returns a new
 * one. GetVendorIdentifier does this once for the Library folder and GetDeviceUniqueIdentifier
 * passes on its answer.
 */
#include "Platform/Host/DeviceIdentifiers.h"

#include <cerrno>
#include <cstring>
#include "Platform/Host/HostFiles.h"
#include "Platform/Host/UserFolders.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/RandomUUID.h"

namespace
{
// The 36 characters UUIDToText writes.
bool IsUUIDText(const core::string& text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // Lower-case hex digits are refused, so a file edited to lower case counts as holding no
        // identifier.
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}
}

core::string LoadOrCreateDeviceIdentifier(const char* folder)
{
    const core::string path = JoinPath(core::string(folder != nullptr ? folder : ""), kDeviceIdentifierFileName);
    core::string stored(kMemString);
    // An unreadable file is passed over without a message, since that is the normal first run;
    // only wrong contents are logged.
    if (ReadWholeFile(path.c_str(), stored))
    {
        if (IsUUIDText(stored))
            return stored;
        ErrorString((core::string("Device identifier file holds no identifier and is replaced: ") + path).c_str());
    }
    uint32_t words[4];
    if (!MakeRandomUUID(words))
    {
        ErrorString("Device identifier could not be made: no random bytes");
        return core::string();
    }
    const core::string identifier = UUIDToText(words);
    // The conditions run in order, so nothing is written unless the folder exists or could be
    // made. A failure only logs, and the identifier is still returned.
    if (folder == nullptr || *folder == '\0' || !CreateFolderRecursive(folder) ||
        !WriteFileAtomically(path.c_str(), identifier.c_str(), identifier.size()))
        ErrorString((core::string("Device identifier could not be kept in ") + path + ": " + strerror(errno)).c_str());
    return identifier;
}

const char* GetVendorIdentifier()
{
    // The static string keeps the returned pointer valid, and a later change to the file is not
    // seen by this process.
    static const core::string s_Identifier = LoadOrCreateDeviceIdentifier(GetLibraryPath());
    return s_Identifier.c_str();
}

const char* GetDeviceUniqueIdentifier()
{
    return GetVendorIdentifier();
}
