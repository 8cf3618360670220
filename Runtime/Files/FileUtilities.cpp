/*
 * Answers path questions and carries out folder operations by binding a path to a file-system
 * entry and letting the entry do the work. Nearly every function first resolves the path against
 * the engine's current directory, which the file system holds; nothing else is kept between calls.
 * The creating functions build on the queries: an existing path is answered from its kind, and
 * only a missing one is made.
 */
#include "Runtime/Files/FileUtilities.h"
#include <cstring>
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"

namespace
{
FileSystemEntry AbsoluteEntry(const core::string& path)
{
    return FileSystemEntry(GetFileSystem()->ToAbsolute(path.c_str()).c_str());
}

// Returns a pointer into path, so the result is valid only as long as the caller's string.
const char* WithoutBase(const char* path, const core::string& base)
{
    if (base.empty() || strncmp(path, base.c_str(), base.size()) != 0)
        return path;
    const char* rest = path + base.size();
    while (*rest == '/')
        ++rest;
    return rest;
}
}

core::string MakeAbsolutePath(const core::string& path)
{
    return GetFileSystem()->ToAbsolute(path.c_str());
}

bool IsAbsoluteFilePath(const core::string& path)
{
    return GetFileSystem()->IsAbsolute(path.c_str());
}

bool DirectoryExists(const core::string& path)
{
    FileSystemEntry entry = AbsoluteEntry(path);
    return entry.IsExistingDirectory();
}

bool FileExists(const core::string& path)
{
    FileSystemEntry entry = AbsoluteEntry(path);
    // A missing path is not a directory either, so existence has to be asked as well.
    return entry.Exists() && !entry.IsDirectory();
}

bool PathExists(const core::string& path)
{
    // An empty path would resolve to the current directory and could answer true.
    if (path.empty())
        return false;
    FileSystemEntry entry = AbsoluteEntry(path);
    return entry.Exists();
}

int64_t GetFileLength(const core::string& path)
{
    FileSystemEntry entry = AbsoluteEntry(path);
    // A missing file that still binds reports the handler's size, so -1 marks only a path that
    // could not be bound.
    return entry.IsBound() ? static_cast<int64_t>(entry.Size()) : -1;
}

bool SetFileFlags(const core::string& path, uint32_t mask, uint32_t values)
{
    FileSystemEntry entry = AbsoluteEntry(path);
    return entry.SetFlags(mask, values);
}

bool IsFileInUse(const core::string& path)
{
    FileSystemEntry entry(path.c_str());
    return entry.IsLocked();
}

bool CreateDirectory(const core::string& path)
{
    FileSystem& fileSystem = *GetFileSystem();
    const core::string absolute = fileSystem.ToAbsolute(path.c_str());
    FileSystemEntry entry(absolute.c_str());
    if (entry.Exists())
        return entry.IsDirectory();
    if (entry.MakeDirectory())
        return true;
    PrintToConsole("CreateDirectory '%s' failed: %s (current dir: %s)\n", absolute.c_str(),
        fileSystem.GetLastErrorText().c_str(), FileSystem::GetCurrentDirectory().c_str());
    return false;
}

bool CreateDirectoryRecursive(const core::string& path)
{
    if (path.empty())
        return CreateDirectory(GetFileSystem()->ToAbsolute(""));
    if (DirectoryExists(path))
        return true;
    const core::string parent = DeleteLastPathNameComponent(path);
    // With the parent in place a single level is left to make.
    if (DirectoryExists(parent))
        return !FileExists(path) && CreateDirectory(path);
    // A single relative name whose base (the current directory) is missing:
    // answering true would claim a directory that was never made.
    if (parent.empty())
        return CreateDirectory(path);
    // The second call repeats the same path, now with its parent present, and ends in the branch
    // above. For "a/b/c" with only "a" there, "a/b" is made first, then "c". When the parent
    // fails, && stops the retry, so the recursion ends.
    return CreateDirectoryRecursive(parent) && CreateDirectoryRecursive(path);
}

bool CreateDirectoryAt(const char* path, bool recursive)
{
    FileSystemEntry entry = AbsoluteEntry(path);
    if (entry.Exists())
        return entry.IsDirectory();
    return recursive ? CreateDirectoryRecursive(path) : entry.MakeDirectory();
}

bool CreateFileIfMissing(const core::string& path)
{
    FileSystemEntry entry = AbsoluteEntry(path);
    if (entry.Exists())
        return !entry.IsDirectory();
    FileAccessor file;
    const bool created = file.Open(entry, kFileModeWrite);
    // Close comes first so that it runs even after a failed open, and a failed close also answers
    // false.
    return file.Close() && created;
}

bool DeleteFileOrDirectory(const core::string& path)
{
    return GetFileSystem()->Delete(MakeAbsolutePath(path).c_str(), true);
}

bool DeletePathIfExists(const core::string& path, bool recursive)
{
    FileSystemEntry entry = AbsoluteEntry(path);
    return entry.Exists() && entry.Delete(recursive);
}

core::string SetCurrentDirectory(const core::string& path)
{
    return FileSystem::SetCurrentDirectory(path.c_str());
}

bool GetFolderContents(const core::string& path, bool recursive, PathSet& contents, FolderContentsPathMode mode, const core::string& basePath)
{
    FileSystem& fileSystem = *GetFileSystem();
    FileEntryInfoArray items(kMemTempAlloc);
    // The result is held back rather than returned at once, so items gathered before a failure
    // still reach contents.
    const bool listed = fileSystem.Enumerate(fileSystem.ToAbsolute(path.c_str()).c_str(), items, recursive, kEnumerateKeepAll);
    // Absolute mode gets an empty base, which WithoutBase treats as nothing to strip.
    const core::string base = mode == kPathRelativeToCurrentDirectory ? FileSystem::GetCurrentDirectory()
        : mode == kPathRelativeToBase ? basePath : core::string();
    for (const FileEntryInfo& item : items)
        contents.insert(core::string(WithoutBase(item.path, base)));
    return listed;
}

bool GetFolderContentsAtPath(const core::string& path, PathSet& contents, FolderContentsPathMode mode, const core::string& basePath)
{
    return GetFolderContents(path, false, contents, mode, basePath);
}
