#pragma once
// Path queries, directory creation, deletion and listing through the engine
// file system. Every path is first made absolute with FileSystem::ToAbsolute
// unless stated otherwise; a path the file system cannot bind answers false
// (or -1 for a size).
#include <cstdint>
#include <set>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"

typedef std::set<core::string, std::less<core::string>, stl_allocator<core::string, kMemSTL> > PathSet;

// FileSystem::ToAbsolute of the path.
core::string MakeAbsolutePath(const core::string& path);
// A mounted handler, or else the local handler, calls the path absolute.
bool IsAbsoluteFilePath(const core::string& path);
// The path exists and is a directory.
bool DirectoryExists(const core::string& path);
// The path exists and is not a directory.
bool FileExists(const core::string& path);
// False for an empty path, else whether it exists.
bool PathExists(const core::string& path);
// The size the handler reports.
int64_t GetFileLength(const core::string& path);
// The handler's SetFlags: flags := values | (flags & ~mask).
bool SetFileFlags(const core::string& path, uint32_t mask, uint32_t values);
// The file is locked by another party, or the directory holds such a file.
// The path is used as given, not made absolute.
bool IsFileInUse(const core::string& path);

// Creates one directory. An existing path answers whether it is a directory.
// A failure prints "CreateDirectory '%s' failed: %s (current dir: %s)\n".
bool CreateDirectory(const core::string& path);
// Creates the directory and every missing parent; false when a plain file is
// in the way.
bool CreateDirectoryRecursive(const core::string& path);
// An existing path answers whether it is a directory; otherwise creates it,
// with its parents when recursive (else one directory, without a message).
bool CreateDirectoryAt(const char* path, bool recursive);
// An existing path answers whether it is not a directory; otherwise creates
// an empty file.
bool CreateFileIfMissing(const core::string& path);

// Deletes a file, or a directory with everything in it.
bool DeleteFileOrDirectory(const core::string& path);
// Deletes an existing path (a directory's content only when recursive);
// false when the path does not exist.
bool DeletePathIfExists(const core::string& path, bool recursive);

// Sets the engine's current directory and returns the previous one. The
// value is stored as given (not made absolute), so the empty string clears
// it.
core::string SetCurrentDirectory(const core::string& path);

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
// GetFolderContents without recursion.
bool GetFolderContentsAtPath(const core::string& path, PathSet& contents, FolderContentsPathMode mode, const core::string& basePath = core::string());
