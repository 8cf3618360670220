#include "Runtime/Files/FileUtilities.h"
#include <cstring>
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem.h"

namespace
{
FileSystemEntry AbsoluteEntry(const core::string& path)
{
    return FileSystemEntry(GetFileSystem()->ToAbsolute(path.c_str()).c_str());
}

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

bool DirectoryExists(const core::string& path)
{
    FileSystemEntry entry = AbsoluteEntry(path);
    return entry.IsExistingDirectory();
}

bool FileExists(const core::string& path)
{
    FileSystemEntry entry = AbsoluteEntry(path);
    return entry.Exists() && !entry.IsDirectory();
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
    if (DirectoryExists(parent))
        return !FileExists(path) && CreateDirectory(path);
    if (parent.empty())
        return true;
    return CreateDirectoryRecursive(parent) && CreateDirectoryRecursive(path);
}

bool GetFolderContents(const core::string& path, bool recursive, PathSet& contents, FolderContentsPathMode mode, const core::string& basePath)
{
    FileSystem& fileSystem = *GetFileSystem();
    FileEntryInfoArray items(kMemTempAlloc);
    const bool listed = fileSystem.Enumerate(fileSystem.ToAbsolute(path.c_str()).c_str(), items, recursive, kEnumerateKeepAll);
    const core::string base = mode == kPathRelativeToCurrentDirectory ? FileSystem::GetCurrentDirectory()
        : mode == kPathRelativeToBase ? basePath : core::string();
    for (const FileEntryInfo& item : items)
        contents.insert(core::string(WithoutBase(item.path, base)));
    return listed;
}
