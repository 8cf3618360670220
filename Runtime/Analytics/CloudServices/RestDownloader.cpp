/*
 * Body bytes collect in a ".part" file beside the target, and the target is replaced only when the
 * request completes. SetFilePath has to succeed first; OnData then opens the temporary on its
 * first call, and either OnCompleted renames it over the target or OnFailed throws it away. Both
 * endings pass through Finish, which records the result and notifies the listener.
 */
#include "Runtime/Analytics/CloudServices/RestDownloader.h"

#include "Runtime/Analytics/CloudServices/ArchiveFiles.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileUtilities.h"

namespace TarvoEngine
{
namespace CloudWebService
{
namespace
{
core::string TemporaryPathOf(const core::string& path)
{
    return path + ".part";
}
} // namespace

void RestDownloader::OnCompleted() { Finish(false); }
void RestDownloader::OnFailed() { Finish(true); }

void RestDownloader::Finish(bool failure)
{
    // Both flags are set before the callback, so a listener that asks IsDone or IsFailed already
    // gets the final result.
    done = true;
    failed = failure;
    if (listener != nullptr)
        listener->OnRestDownloaderDone(this);
}

RestFileDownloader::~RestFileDownloader()
{
    Discard();
}

void RestFileDownloader::Discard()
{
    if (!fileOpen)
        return;
    file.Close();
    fileOpen = false;
    DeletePathIfExists(TemporaryPathOf(path), false);
}

bool RestFileDownloader::SetFilePath(const core::string& newPath)
{
    // The temporary's name is derived from path, so an open one must be discarded before path
    // changes; afterwards Discard would delete under the wrong name.
    if (pathReady)
        Discard();
    pathReady = false;
    openFailed = false;
    bytesWritten = 0;
    path = newPath;
    const core::string parent = DeleteLastPathNameComponent(path);
    if ((!parent.empty() && !CreateDirectoryRecursive(parent)) || !CreateFileIfMissing(path))
        return false;
    pathReady = true;
    return true;
}

size_t RestFileDownloader::OnData(const void* data, size_t length)
{
    if (openFailed || !pathReady)
        return 0;
    if (!fileOpen)
    {
        const core::string temporary = TemporaryPathOf(path);
        entry.SetPath(MakeAbsolutePath(temporary).c_str());
        if (!file.Open(entry, kFileModeWrite))
        {
            file.Close();
            openFailed = true;
            return 0;
        }
        SetFileFlags(temporary, kNoBackupFileFlags, kNoBackupFileFlags);
        fileOpen = true;
    }
    uint64_t written = 0;
    if (length != 0 && !file.Write(length, data, written))
        written = 0;
    bytesWritten += written;
    return static_cast<size_t>(written);
}

void RestFileDownloader::OnCompleted()
{
    // Without any OnData call no temporary exists: the request still completes and the target
    // keeps what it held.
    bool placed = true;
    if (fileOpen)
    {
        const bool closed = file.Close();
        fileOpen = false;
        FileSystemEntry target(MakeAbsolutePath(path).c_str());
        // The rename is tried only after a good close, since a failed close can mean that buffered
        // bytes never reached the disk.
        placed = closed && entry.IsBound() && target.IsBound() && entry.handler->Rename(entry, target);
        if (!placed)
            DeletePathIfExists(TemporaryPathOf(path), false);
    }
    // A body that could not be put in place is no delivered file.
    if (placed)
        RestDownloader::OnCompleted();
    else
        RestDownloader::OnFailed();
}

void RestFileDownloader::OnFailed()
{
    Discard();
    RestDownloader::OnFailed();
}
} // namespace CloudWebService
} // namespace TarvoEngine
