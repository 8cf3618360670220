// The local handler's absolute paths and folder queries.
#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/Local/LocalFileSystemPosix.h"

core::string LocalFileSystemPosix::GetHomeDirectory()
{
    // Held until the return value has been copied from the member, so no caller reads the string
    // while another thread fills it.
    ScopedMutexLock lock(m_HomeMutex);
    if (m_HomeDirectory.empty())
    {
        const char* home = getenv("HOME");
        if (home == nullptr)
        {
            // The result lives in storage that a later getpwuid call may overwrite, so the folder
            // is copied into the member below and no pointer is kept.
            const passwd* user = getpwuid(getuid());
            home = user != nullptr ? user->pw_dir : nullptr;
        }
        if (home != nullptr)
            m_HomeDirectory = home;
    }
    return m_HomeDirectory;
}

core::string LocalFileSystemPosix::ToAbsolute(const char* path)
{
    if (IsAbsolute(path))
        return core::string(path);
    // "~" and "~name" alike: the home directory, then the rest as written.
    if (path != nullptr && path[0] == '~')
        return GetHomeDirectory() + (path + 1);
    // A null path is joined as an empty name.
    return JoinPath(FileSystem::GetCurrentDirectory(), path != nullptr ? path : "");
}

// Nothing sets the plain POSIX application path: it stays empty.
core::string LocalFileSystemPosix::GetApplicationPath()
{
    return core::string();
}

core::string LocalFileSystemPosix::GetApplicationContentsPath()
{
    // The virtual call lets a subclass that knows its application path get the folder around it
    // here.
    return DeleteLastPathNameComponent(GetApplicationPath());
}

core::string LocalFileSystemPosix::GetManagedPath()
{
    return JoinPath(GetDataPath(), "Managed");
}

core::string LocalFileSystemPosix::GetDataPath()
{
    return JoinPath(GetApplicationContentsPath(), "Data");
}

core::string LocalFileSystemPosix::GetCachesPath()
{
    // An empty library path is passed on as it is, so no "Caches" folder is made without a parent.
    const core::string library = GetUserLibraryPath();
    if (library.empty())
        return library;
    const core::string caches = JoinPath(library, "Caches");
    CreateDirectory(caches);
    return caches;
}

core::string LocalFileSystemPosix::GetUserLibraryPath()
{
    return GetUserConfigPath();
}

core::string LocalFileSystemPosix::GetUserConfigPath()
{
    // Read anew on each call and with no fallback to the password database, unlike
    // GetHomeDirectory.
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] == '\0')
        return core::string();
    const core::string folder = JoinPath(home, ".config/tarvo3d");
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    {
        PrintToConsole("Creating user config folder: %s\n", folder.c_str());
        // Makes the last level only: without ".config" it fails, and the path is returned all the
        // same. Mode 0700 keeps the folder to its owner.
        mkdir(folder.c_str(), 0700);
    }
    return folder;
}

bool LocalFileSystemPosix::GetAvailableDiskSpace(const char* path, uint64_t& bytes)
{
    struct statvfs info;
    if (statvfs(path, &info) != 0)
    {
        PrintToConsole("statvfs failed with errno=%d; path was %s\n", errno, path);
        return false;
    }
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize. Both are
    // widened before the product: 2000000 blocks of 4096 bytes are 8192000000, more than 32 bits
    // hold.
    bytes = static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
    return true;
}
