/*
 * Opens a local FileAccessor for each call, moves the data in one request and compares the byte
 * count with the size wanted.
 */
#include "Runtime/Files/FileContents.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileUtilities.h"

bool ReadTextFile(core::string& text, const core::string& path)
{
    // Cleared before path is used, so path must not be the same string as text.
    text.clear();
    const core::string absolute = MakeAbsolutePath(path);
    const int64_t size = GetFileLength(absolute);
    FileAccessor file;
    if (size < 0 || !file.OpenPath(absolute.c_str(), kFileModeRead))
        return false;
    text.resize(static_cast<size_t>(size));
    uint64_t read = 0;
    file.Read(static_cast<uint64_t>(size), text.data(), read);
    file.Close();
    // The count decides, not the result of Read: 5 bytes of an expected 8 fail, and an empty file
    // succeeds with 0.
    if (read == static_cast<uint64_t>(size))
        return true;
    text.clear();
    return false;
}

bool WriteBytesToFile(const void* data, uint64_t length, const core::string& path)
{
    FileAccessor file;
    if (!file.OpenPath(MakeAbsolutePath(path).c_str(), kFileModeWrite))
        return false;
    uint64_t written = 0;
    const bool wrote = file.Write(length, data, written) && written == length;
    // Close comes first in the expression so that it also runs after a failed write.
    return file.Close() && wrote;
}

bool ReadFromFile(const core::string& path, void* buffer, uint64_t position, uint64_t length)
{
    FileAccessor file;
    if (!file.OpenPath(MakeAbsolutePath(path).c_str(), kFileModeRead))
        return false;
    uint64_t read = 0;
    const bool complete = file.ReadAt(position, length, buffer, read) && read == length;
    file.Close();
    return complete;
}
