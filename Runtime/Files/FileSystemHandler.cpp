/*
 * Supplies the answers of a handler that does not override an optional operation, and the test
 * that decides whether a listed item is dropped. Most defaults go through NotSupported, which
 * records the reason in the entry; a few return a bare false or null and leave the entry's error
 * alone.
 */
#include "Runtime/Files/FileSystemHandler.h"
#include <cstring>
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
bool NotSupported(FileSystemEntry& entry)
{
    entry.error = kFileErrorNotSupported;
    return false;
}

const char* LastComponentOf(const char* path)
{
    const char* separator = strrchr(path, '/');
    return separator != nullptr ? separator + 1 : path;
}

bool IsVersionControlOrBackupName(const char* name)
{
    const size_t length = strlen(name);
    // An empty name, as from a path ending in a slash, must not reach name[length - 1], which
    // would read before the string; the length test guards that.
    return name[0] == '.' || StrICmp(name, "cvs") == 0 || (length != 0 && name[length - 1] == '~');
}
}

bool IsDroppedByEnumerationFilter(const FileEntryInfo& item, uint32_t filter)
{
    if (filter == kEnumerateKeepAll)
        return false;
    // Hidden-ness is the handler's word, set when it lists the item: the
    // local handler keeps its platform's leading-dot rule, archive and memory
    // entries are never hidden.
    const uint32_t ownRule = item.isDirectory
        ? (item.isHidden ? kEnumerateSkipHiddenDirectories : kEnumerateSkipVisibleDirectories)
        : (item.isHidden ? kEnumerateSkipHiddenFiles : kEnumerateSkipVisibleFiles);
    // Exactly one of the four kind rules applies to an item. A visible file is tested against 8,
    // so a filter of 2 lets it through to the name rules below.
    if ((filter & ownRule) != 0)
        return true;
    const char* name = LastComponentOf(item.path);
    if ((filter & kEnumerateSkipVersionControl) != 0 && IsVersionControlOrBackupName(name))
        return true;
    const size_t length = strlen(name);
    // A directory called "x.tmp" is kept; a file called "x.TMP" is dropped.
    return (filter & kEnumerateSkipTemporaryFiles) != 0 && !item.isDirectory
        && StrEndsWithCaseInsensitive(name, length, ".tmp", 4);
}

bool FileSystemHandler::GetParent(const char*, core::string&) { return false; }
const char* FileSystemHandler::LastPathComponent(const char*) { return nullptr; }
bool FileSystemHandler::HasFlagBit2(FileSystemEntry& entry) { return NotSupported(entry); }
bool FileSystemHandler::IsSymLink(FileSystemEntry& entry) { return NotSupported(entry); }

// The zero time alone does not tell a caller why; the entry's error does.
FileDateTime FileSystemHandler::GetLastModified(FileSystemEntry& entry)
{
    NotSupported(entry);
    return FileDateTime();
}

bool FileSystemHandler::IsLocked(FileSystemEntry& entry) { return NotSupported(entry); }
// The entry's error keeps whatever an earlier call left there, so callers can rely only on the
// result.
bool FileSystemHandler::SetFlags(FileSystemEntry&, uint32_t, uint32_t) { return false; }
bool FileSystemHandler::CreateFile(FileSystemEntry&) { return false; }

bool FileSystemHandler::DeleteTree(FileSystemEntry& entry)
{
    // The delete's own result: a failed recursive delete must not pass for done.
    return Delete(entry, true);
}

bool FileSystemHandler::Canonicalize(FileSystemEntry& entry, FileSystemEntry&) { return NotSupported(entry); }
bool FileSystemHandler::Lock(FileSystemEntry& entry, FileLockType) { return NotSupported(entry); }
bool FileSystemHandler::CopyFile(FileSystemEntry& from, FileSystemEntry&) { return NotSupported(from); }
bool FileSystemHandler::Rename(FileSystemEntry& from, FileSystemEntry&) { return NotSupported(from); }
bool FileSystemHandler::ExistsForMode(FileSystemEntry& entry, uint32_t) { return NotSupported(entry); }
bool FileSystemHandler::Touch(FileSystemEntry& entry) { return NotSupported(entry); }
