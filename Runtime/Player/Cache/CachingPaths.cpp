/*
 * Builds the cache's paths and creates, moves and cleans folders below them. Every path starts
 * from the Library folder, and an empty string stands for failure all the way up, so callers test
 * for empty before using a result. Only creation takes the mutex; moving and cleaning do not.
 */
#include "Runtime/Player/Cache/CachingPaths.h"
#include "Platform/Host/UserFolders.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/TemporaryCacheDirectory.h"

namespace
{
// Folder creation under the root is serialised across threads.
Mutex& CreationMutex()
{
    static Mutex mutex;
    return mutex;
}
}

core::string GetCachingRootPath()
{
    const char* library = GetLibraryPath();
    if (library == nullptr || library[0] == '\0')
        return core::string();
    return JoinPath(library, "TarvoCache");
}

core::string GetCachingPath(const core::string& relativePath, bool create)
{
    const core::string root = GetCachingRootPath();
    if (root.empty())
        return root;
    const core::string path = relativePath.empty() ? root : JoinPath(root, relativePath);
    if (create)
    {
        // The existence check and the creation stay under one lock, so two threads asking for the
        // same folder cannot both find it missing and then both create it.
        ScopedMutexLock lock(CreationMutex());
        if (!DirectoryExists(path) && !CreateDirectoryRecursive(path))
            return core::string();
    }
    // Without create the folder may not exist, which is why the clean-up below checks for it
    // separately.
    return path;
}

core::string CreateCachingTempFolder()
{
    const core::string temp = GetCachingPath("Temp", true);
    if (temp.empty())
    {
        ErrorString("Failed to get Caching Temp directory!");
        return temp;
    }
    return CreateTemporaryCacheDirectory(temp + "/", 100);
}

bool MoveCacheFolder(const core::string& source, const core::string& destination)
{
    if (PathExists(destination))
    {
        ErrorString(Format("Unable to move cache folder '%s' to '%s': destination exists", source.c_str(), destination.c_str()).c_str());
        return false;
    }
    FileSystemEntry from(MakeAbsolutePath(source).c_str());
    FileSystemEntry to(MakeAbsolutePath(destination).c_str());
    if (!FileSystemEntry::Move(from, to, FileSystemEntry::kMoveKeepBackup))
    {
        // Reports the source's error code, or the destination's when the source has none.
        ErrorString(Format("Unable to move cache folder '%s' to '%s': error code - %d", source.c_str(), destination.c_str(), from.error != 0 ? from.error : to.error).c_str());
        return false;
    }
    SetFileFlags(destination, 1, 0);
    return true;
}

void CleanCachingTempFolder()
{
    const core::string temp = GetCachingPath("Temp", false);
    if (temp.empty() || !DirectoryExists(temp))
        return;
    PathSet folders;
    GetFolderContentsAtPath(temp, folders, kPathAbsolute);
    for (const core::string& folder : folders)
    {
        const core::string lock = JoinPath(folder, "__lock");
        // Both conditions are needed to keep a folder: one without a lock file is deleted without
        // asking whether it is in use.
        if (FileExists(lock) && IsFileInUse(folder))
            continue;
        DeleteFileOrDirectory(folder);
    }
}
