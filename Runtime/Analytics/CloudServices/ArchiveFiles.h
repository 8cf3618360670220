#pragma once
// The files of the event archive. Session headers carry the user's id, so
// files are the owner's only (0600, folders 0700); each is kept out of the
// device's backups, and a write replaces the file whole (a temporary beside
// it, synced, renamed over it), so a kill leaves the old or the new content.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

namespace TarvoEngine
{
namespace CloudWebService
{
// The file flags (mask and values) that keep a file out of the device's
// backups.
const uint32_t kNoBackupFileFlags = 10;

// The most bytes a header or group file may hold to be read.
const size_t kMaxArchiveTextFileSize = 1024 * 1024;

// One folder in an existing parent; true when it is, or becomes, a folder.
bool CreateArchiveFolder(const core::string& path);
bool WriteArchiveFile(const core::string& path, const char* data, size_t size);
// The whole file; false when it cannot be opened or read, or is longer than
// kMaxArchiveTextFileSize.
bool ReadArchiveTextFile(const core::string& path, core::string& out);
} // namespace CloudWebService
} // namespace TarvoEngine
