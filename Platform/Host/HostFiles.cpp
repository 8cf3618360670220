/*
 * Creates folders and reads and replaces whole files with plain POSIX calls. Replacing a file
 * depends on a strict order: write, sync, close, rename, then sync the folder. Reads and writes
 * that a signal interrupts are retried.
 */
#include "Platform/Host/HostFiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "Runtime/Core/Utilities/PathNameUtility.h"

bool CreateFolderRecursive(const char* path)
{
    struct stat status;
    if (stat(path, &status) == 0)
        return S_ISDIR(status.st_mode);
    const core::string parent = DeleteLastPathNameComponent(core::string(path));
    // An empty parent, or one equal to the path itself, ends the recursion; otherwise the
    // ancestors are made first, outermost before innermost.
    if (!parent.empty() && !(parent == path) && !CreateFolderRecursive(parent.c_str()))
        return false;
    // If another process makes the folder between the stat and this call, EEXIST still counts as
    // success.
    return mkdir(path, 0755) == 0 || errno == EEXIST;
}

static bool WriteAll(int fd, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        // write may take fewer bytes than asked: 10 bytes with 4 taken leaves 6 to send from
        // offset 4.
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

static bool SyncFolder(const char* folder)
{
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

bool WriteFileAtomically(const char* path, const void* data, size_t size, unsigned permissions)
{
    const core::string temporary = core::string(path) + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(permissions));
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, data, size) && fsync(fd) == 0;
    // close comes first so the descriptor is released even after a failed write, and the rename
    // runs only when the data was written, synced and closed without error.
    if (close(fd) != 0 || !written || rename(temporary.c_str(), path) != 0)
    {
        unlink(temporary.c_str());
        return false;
    }
    core::string folder = DeleteLastPathNameComponent(core::string(path));
    return SyncFolder(folder.empty() ? "." : folder.c_str());
}

bool ReadWholeFile(const char* path, core::string& contents)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    contents.clear();
    char buffer[16384];
    for (;;)
    {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            // close may overwrite errno, which the caller reads to learn why the read failed.
            const int error = errno;
            close(fd);
            errno = error;
            return false;
        }
        if (got == 0)
            break;
        contents.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return true;
}
