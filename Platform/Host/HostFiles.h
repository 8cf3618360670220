#pragma once
// File routines the host layer needs below the engine's file system.
#include <cstddef>
#include "Runtime/Core/Strings/CoreString.h"

// Creates the folder and any missing parent; true when it exists afterwards.
bool CreateFolderRecursive(const char* path);
// Replaces the file at path with the bytes so that a crash at any moment
// leaves either the old or the new content: a temporary file beside it is
// written and synced, renamed over the path, then the folder is synced.
// False, with the old file untouched, when any step failed. A new file gets
// the permission bits given (before the process's mask).
bool WriteFileAtomically(const char* path, const void* data, size_t size, unsigned permissions = 0644);
// The whole file; false when it cannot be read (errno tells why).
bool ReadWholeFile(const char* path, core::string& contents);
