/*
 * Computes the four folders from environment variables and the executable's path. The rule itself
 * takes its input as a struct and reads no global state; a wrapper gathers the real environment
 * once and keeps the result, so a variable changed after the first query has no effect. A missing
 * folder is an empty string inside and becomes null at the getters.
 */
#include "Platform/Host/UserFolders.h"
#include <climits>
#include <cstdlib>
#include <unistd.h>
#include "Runtime/Core/Utilities/PathNameUtility.h"

namespace
{
// An empty variable counts as unset.
bool IsSet(const char* value)
{
    return value != nullptr && value[0] != '\0';
}

// A base folder from its XDG variable, else HOME joined with the fallback.
core::string XdgFolder(const char* xdgValue, const char* home, const char* homeFallback)
{
    if (IsSet(xdgValue))
        return JoinPath(xdgValue, "tarvo3d");
    if (IsSet(home))
        return JoinPath(JoinPath(home, homeFallback), "tarvo3d");
    return core::string();
}

core::string GetExecutableFolder()
{
    char buffer[PATH_MAX];
    // readlink adds no terminating nul, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return core::string();
    return DeleteLastPathNameComponent(core::string(buffer, static_cast<size_t>(length)));
}

const UserFolders& GetUserFolders()
{
    static const UserFolders folders = [] {
        // Held in a local so that the c_str() in environment stays valid until the folders are
        // computed.
        const core::string executableFolder = GetExecutableFolder();
        const UserFolderEnvironment environment = {
            getenv(kUserFoldersOverrideVariable), getenv("HOME"), getenv("XDG_DATA_HOME"),
            getenv("XDG_CACHE_HOME"), executableFolder.c_str()
        };
        return ComputeUserFolders(environment);
    }();
    return folders;
}

// The pointer leads into the string passed in, so that string must outlive it; the getters pass
// members of the static folders.
const char* OrNull(const core::string& folder)
{
    return folder.empty() ? nullptr : folder.c_str();
}
}

UserFolders ComputeUserFolders(const UserFolderEnvironment& environment)
{
    UserFolders folders;
    if (IsSet(environment.overrideRoot))
    {
        const core::string root(environment.overrideRoot);
        folders.bundle = JoinPath(root, "Bundle");
        folders.documents = JoinPath(root, "Documents");
        folders.library = JoinPath(root, "Library");
        folders.caches = JoinPath(folders.library, "Caches");
        return folders;
    }
    if (IsSet(environment.executableFolder))
        folders.bundle = environment.executableFolder;
    // Data and caches are resolved apart: with HOME unset and only XDG_CACHE_HOME given, caches is
    // set while documents and library stay empty.
    const core::string data = XdgFolder(environment.xdgDataHome, environment.home, ".local/share");
    if (!data.empty())
    {
        folders.documents = JoinPath(data, "Documents");
        folders.library = JoinPath(data, "Library");
    }
    folders.caches = XdgFolder(environment.xdgCacheHome, environment.home, ".cache");
    return folders;
}

const char* GetBundlePath() { return OrNull(GetUserFolders().bundle); }
const char* GetDocumentsPath() { return OrNull(GetUserFolders().documents); }
const char* GetLibraryPath() { return OrNull(GetUserFolders().library); }
const char* GetCachesPath() { return OrNull(GetUserFolders().caches); }
