// Copying and moving between any two bound entries, possibly on different
// handlers. A move never leaves a backup behind silently: it is deleted,
// moved back, or its location is logged.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/Local/StreamCopy.h"

namespace
{
bool ServedAlike(const FileSystemEntry& a, const FileSystemEntry& b)
{
    // Only then can one handler rename or copy by itself. Two unbound entries are not alike,
    // although their null handlers are equal.
    return a.handler != nullptr && a.handler == b.handler && a.accessor == b.accessor;
}

bool DeleteRecursively(FileSystemEntry& entry)
{
    // An unbound entry counts as a failed delete, so the callers log it.
    return entry.handler != nullptr && entry.handler->Delete(entry, true);
}

// The entry of path + "." + extension.
void SetSiblingPath(FileSystemEntry& sibling, const FileSystemEntry& entry, const char* extension)
{
    sibling.SetPath(AddPathExtension(core::string(entry.Path(), kMemTempAlloc), extension).c_str());
}

void LogCleanupFailure(const FileSystemEntry& from, const FileSystemEntry& to)
{
    // EntryCopyMoveTests builds the same text in MoveText, so a change of wording here must be
    // made there too.
    ErrorString(FormatString("Unable to cleanup copied data after failed file move operation from '%s' to '%s'.", from.Path(), to.Path()).c_str());
}

void LogRollbackFailure(const FileSystemEntry& from, const FileSystemEntry& to, const char* backup)
{
    ErrorString(FormatString("Error while rolling data back after failed file move operation from '%s' to '%s'. Backup is located at '%s'", from.Path(), to.Path(), backup).c_str());
}

// Either a renameable failure (the handler cannot rename, or not across
// devices) or a real one.
bool IsRenameUnavailable(int32_t error)
{
    return error == kFileErrorNotSupported || error == kFileErrorCrossDevice;
}

// Copies one level and returns to FileSystemEntry::Copy for each item, which calls back here for
// subfolders. The first failure ends the copy and leaves what was copied so far; CopyingMove
// removes it.
bool CopyDirectory(FileSystemEntry& from, FileSystemEntry& to)
{
    // Copying through a link to a directory could follow a loop for ever.
    if (from.handler->IsSymLink(from))
    {
        from.error = kFileErrorNotSupported;
        return false;
    }
    FileEntryInfoArray items(kMemTempAlloc);
    if (!from.handler->Enumerate(from, items, false, nullptr, kEnumerateKeepAll))
        return false;
    // The result is not checked, because a handler may also return false for a folder that is
    // already there, as the local one does.
    to.handler->MakeDirectory(to);
    const core::string destination(to.Path(), kMemTempAlloc);
    for (const FileEntryInfo& item : items)
    {
        FileSystemEntry itemFrom(item.path);
        // Only the last component is carried over: copying /a to mem:/b takes /a/x to mem:/b/x.
        FileSystemEntry itemTo(JoinPath(destination, GetLastPathComponent(core::string(item.path, kMemTempAlloc))).c_str());
        if (!FileSystemEntry::Copy(itemFrom, itemTo, FileSystemEntry::kCopyReplace))
            return false;
    }
    return true;
}

// Copies first and deletes the source afterwards, so the source is still whole if the copy fails.
// The result is true only once the source, or its renamed form, is deleted.
bool CopyingMove(FileSystemEntry& from, FileSystemEntry& to, uint32_t flags)
{
    if (!FileSystemEntry::Copy(from, to, flags))
    {
        // This also runs when the copy failed before writing anything. The delete then finds
        // nothing and the cleanup message is logged all the same, which the tests expect.
        if (!DeleteRecursively(to))
            LogCleanupFailure(from, to);
        return false;
    }
    if (!from.handler->IsDirectory(from))
    {
        if (from.handler->Delete(from, false))
            return true;
        // The source file is still there, so the copy is the one to go.
        if (!to.handler->Delete(to, false))
            LogCleanupFailure(from, to);
        return false;
    }

    // A directory is first renamed aside, so that a failed delete leaves a
    // whole tree to copy back from the destination.
    FileSystemEntry renamed;
    SetSiblingPath(renamed, from, "tmp");
    // What gets deleted: the renamed tree, or the source itself when renaming is unavailable.
    FileSystemEntry* doomed = &from;
    if (ServedAlike(renamed, from))
    {
        if (from.handler->Rename(from, renamed))
            doomed = &renamed;
        else if (!IsRenameUnavailable(from.error))
        {
            // A real rename error leaves the source in place, so the move is given up and the copy
            // removed.
            if (!DeleteRecursively(to))
                LogCleanupFailure(from, to);
            return false;
        }
    }
    else
        from.error = kFileErrorCrossDevice;
    if (DeleteRecursively(*doomed))
        return true;
    // Callers read the error from their own entry, not from the local one that was deleted.
    from.error = doomed->error;
    FileSystemEntry source(from.Path());
    // If copying back fails as well, the destination holds the data, so the log names it as the
    // backup.
    if (!FileSystemEntry::Copy(to, source, 0))
        LogRollbackFailure(from, to, to.Path());
    return false;
}
}

bool FileSystemEntry::Copy(FileSystemEntry& from, FileSystemEntry& to, uint32_t flags)
{
    if (!from.IsBound() || !to.IsBound())
        return false;
    // The result is ignored, since often there is nothing to replace.
    if ((flags & kCopyReplace) != 0)
        to.handler->Delete(to, true);
    if (from.handler->IsDirectory(from))
        return CopyDirectory(from, to);
    // One handler can copy within itself; otherwise the bytes go through two open streams.
    if (ServedAlike(from, to))
        return from.handler->CopyFile(from, to);
    FileAccessor source;
    FileAccessor destination;
    if (!source.Open(from, kFileModeRead) || !destination.Open(to, kFileModeWrite))
        return false;
    return CopyOpenedFile(source, destination);
}

// Tries a plain rename first and copies only when renaming is unavailable. An existing destination
// can be set aside as a ".bak" sibling, which is deleted after success and renamed back after
// failure.
bool FileSystemEntry::Move(FileSystemEntry& from, FileSystemEntry& to, uint32_t flags)
{
    if (!from.IsBound() || !to.IsBound())
        return false;
    if (ServedAlike(from, to))
    {
        if (from.handler->Rename(from, to))
            return true;
        if (!IsRenameUnavailable(from.error))
            return false;
    }
    else
        from.error = kFileErrorCrossDevice;

    FileSystemEntry backup;
    const bool keepBackup = (flags & 3) == kMoveKeepBackup && to.Exists();
    if (keepBackup)
    {
        SetSiblingPath(backup, to, "bak");
        // The backup is made and undone by Rename, so it has to be on the destination's own
        // handler.
        if (!ServedAlike(backup, to))
        {
            to.error = kFileErrorCrossDevice;
            return false;
        }
        if (!to.handler->Rename(to, backup))
            return false;
        backup.SetFlags(kFileFlagDontBackup | kFileFlagBit1 | kFileFlagDontBackupForced, kFileFlagDontBackup | kFileFlagBit1);
    }

    if (CopyingMove(from, to, flags))
    {
        // The data has arrived by now, so a backup that stays behind is logged but does not fail
        // the move.
        if (keepBackup && !DeleteRecursively(backup))
            ErrorString(FormatString("Unable to delete backup after file move operation from '%s' to '%s'.", from.Path(), to.Path()).c_str());
        return true;
    }
    if (!keepBackup)
        return false;
    // The backup was made beside the destination on its own handler.
    if (backup.handler->Rename(backup, to))
        return false;
    LogRollbackFailure(from, to, backup.Path());
    return false;
}
