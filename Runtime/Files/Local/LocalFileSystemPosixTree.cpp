// The local handler's operations over directory trees and advisory locks.
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/Local/LocalFileSystemPosix.h"
#include "Runtime/Files/Local/LocalOpenStream.h"
#include "Runtime/Files/Local/StreamCopy.h"

namespace
{
int DescriptorOf(const FileSystemEntry& entry)
{
    return fileno(OpenStreamOf(entry)->stream);
}

// Fills the item for base + name; false when the path does not fit.
bool DescribeItem(const char* base, size_t baseLength, const char* name, FileEntryInfo& item)
{
    const size_t nameLength = strlen(name);
    if (baseLength + nameLength > kMaxFileSystemPathLength)
        return false;
    memcpy(item.path, base, baseLength);
    memcpy(item.path + baseLength, name, nameLength + 1);
    struct stat info;
    const bool found = stat(item.path, &info) == 0;
    item.isDirectory = found && S_ISDIR(info.st_mode);
    item.modified = found ? FileDateTime(static_cast<int64_t>(info.st_mtime)) : FileDateTime();
    struct stat linkInfo;
    item.isSymbolicLink = lstat(item.path, &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode);
    item.isHidden = name[0] == '.';
    return true;
}

bool EnumerateFolder(const char* path, FileEntryInfoArray& items, bool recursive, uint32_t filter)
{
    DIR* directory = opendir(path);
    if (directory == nullptr)
        return false;
    char base[kFileSystemPathBufferSize];
    size_t baseLength = strlen(path);
    memcpy(base, path, baseLength);
    if (baseLength == 0 || base[baseLength - 1] != '/')
        base[baseLength++] = '/';

    bool complete = true;
    FileEntryInfo item;
    while (const dirent* found = readdir(directory))
    {
        if (strcmp(found->d_name, ".") == 0 || strcmp(found->d_name, "..") == 0)
            continue;
        // An item whose path does not fit is left out rather than cut to the
        // name of another item; the listing then reports itself incomplete.
        if (!DescribeItem(base, baseLength, found->d_name, item))
        {
            complete = false;
            continue;
        }
        if (IsDroppedByEnumerationFilter(item, filter))
            continue;
        items.push_back(item);
        // Links are listed, never descended into: a link loop must end.
        if (recursive && item.isDirectory && !item.isSymbolicLink && !EnumerateFolder(item.path, items, true, filter))
        {
            closedir(directory);
            return false;
        }
    }
    closedir(directory);
    return complete;
}
}

bool LocalFileSystemPosix::Enumerate(FileSystemEntry& entry, FileEntryInfoArray& items, bool recursive, void*, uint32_t filter)
{
    return EnumerateFolder(entry.path, items, recursive, filter);
}

bool LocalFileSystemPosix::Delete(FileSystemEntry& entry, bool recursive)
{
    struct stat info;
    if (stat(entry.path, &info) == 0 && S_ISDIR(info.st_mode))
    {
        if (IsSymLink(entry))
            return unlink(entry.path) == 0;
        if (recursive)
        {
            FileEntryInfoArray items(kMemTempAlloc);
            Enumerate(entry, items, false, nullptr, kEnumerateKeepAll);
            for (const FileEntryInfo& item : items)
            {
                FileSystemEntry itemEntry(item.path);
                if (itemEntry.IsBound())
                    itemEntry.handler->Delete(itemEntry, true);
            }
        }
        // Fails, deleting nothing more, while anything is left inside.
        return rmdir(entry.path) == 0;
    }
    return unlink(entry.path) == 0;
}

bool LocalFileSystemPosix::IsLocked(FileSystemEntry& entry)
{
    if (IsDirectory(entry))
    {
        if (IsSymLink(entry))
            return false;
        // Items keep the listed folder's own path, so each is asked about
        // the very file that was listed.
        FileEntryInfoArray items(kMemTempAlloc);
        if (!Enumerate(entry, items, false, nullptr, kEnumerateKeepAll))
            return true; // what cannot be listed cannot be shown free
        for (const FileEntryInfo& item : items)
        {
            FileSystemEntry itemEntry(item.path);
            if (itemEntry.IsLocked())
                return true;
        }
        return false;
    }
    if (!Exists(entry))
        return false;
    FileAccessor probe;
    if (!probe.Open(entry, kFileModeRead))
        return true;
    const int descriptor = DescriptorOf(probe.GetEntry());
    const bool locked = flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    if (!locked)
        flock(descriptor, LOCK_UN);
    probe.Close();
    return locked;
}

bool LocalFileSystemPosix::Lock(FileSystemEntry& entry, FileLockType type)
{
    if (type == kFileLockUnlock)
    {
        if (entry.file == nullptr || flock(DescriptorOf(entry), LOCK_UN) != 0)
            return false;
        return Close(entry);
    }
    if (type != kFileLockShared && type != kFileLockExclusive)
        return false;
    // A missing lock file is created.
    if (entry.file == nullptr && !Open(entry, kFileModeReadWrite, 1))
        return false;
    if (flock(DescriptorOf(entry), (type == kFileLockShared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0)
        return true;
    Close(entry);
    return false;
}

bool LocalFileSystemPosix::CopyFile(FileSystemEntry& from, FileSystemEntry& to)
{
    FileAccessor source;
    FileAccessor destination;
    if (!source.Open(from, kFileModeRead) || !destination.Open(to, kFileModeWrite))
        return false;
    return CopyOpenedFile(source, destination);
}
