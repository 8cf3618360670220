#pragma once
// Directory tests, creation and listing through the engine file system.
// Every path is first made absolute with FileSystem::ToAbsolute.
#include <set>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"

typedef std::set<core::string, std::less<core::string>, stl_allocator<core::string, kMemSTL> > PathSet;

// The path exists and is a directory.
bool DirectoryExists(const core::string& path);
// The path exists and is not a directory.
bool FileExists(const core::string& path);

// Creates one directory. An existing path answers whether it is a directory.
// A failure prints "CreateDirectory '%s' failed: %s (current dir: %s)\n".
bool CreateDirectory(const core::string& path);
// Creates the directory and every missing parent; false when a plain file is
// in the way.
bool CreateDirectoryRecursive(const core::string& path);

// How GetFolderContents writes the listed paths.
enum FolderContentsPathMode
{
    kPathRelativeToCurrentDirectory = 0,
    kPathRelativeToBase = 1,
    kPathAbsolute = 2
};

// Lists path (recursively when asked, no filter) into contents; a listed path
// that starts with the base (the current directory, or basePath) loses it and
// the "/" after it. False when the listing failed or was incomplete.
bool GetFolderContents(const core::string& path, bool recursive, PathSet& contents, FolderContentsPathMode mode, const core::string& basePath = core::string());
