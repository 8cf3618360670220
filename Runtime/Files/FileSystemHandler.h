#pragma once
// The virtual file system's handler interface. Every file the engine touches
// is a path bound to the handler that owns it (a FileSystemEntry); the
// handler answers the path operations and, once the entry is opened, its
// accessor serves the content. Handlers report failure by return value and
// leave a FileSystemError in the entry; they never log.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Strings/FileDateTime.h"

class FileAccessor;
class FileSystemHandler;
class FileAccessorHandler;

// Path buffers hold at most kMaxFileSystemPathLength characters and a NUL.
// A longer path is never cut: it binds to nothing (see FileSystemEntry), so
// an operation can never reach another, shorter path.
constexpr size_t kFileSystemPathBufferSize = 1040;
constexpr size_t kMaxFileSystemPathLength = kFileSystemPathBufferSize - 1;

enum FileSystemError : int32_t
{
    kFileErrorNone = 0,
    kFileErrorNotFound = 1,       // ENOENT
    kFileErrorAccessDenied = 9,   // EPERM, EACCES
    kFileErrorCrossDevice = 10,   // EXDEV; a move across handlers
    kFileErrorUnknown = 14,       // any other errno; an unusable open file; a path too long to bind
    kFileErrorNotSupported = 15   // the handler does not implement the operation
};

// Only 0-3 are valid.
enum FileOpenMode : int32_t
{
    kFileModeRead = 0,      // "rb"
    kFileModeWrite = 1,     // "wb": create or truncate
    kFileModeReadWrite = 2, // "r+b", created with "w+b" when missing
    kFileModeAppend = 3     // "ab", positioned at the end
};

// Any other value is taken as kSeekBegin by the local handler.
enum FileSeekOrigin : int32_t
{
    kSeekBegin = 1,
    kSeekCurrent = 2,
    kSeekEnd = 3
};

// SetFlags mask bits. Bits 0 and 3 exclude a file from device backup; bits 1
// and 2 are kept only by handlers that store flags.
enum FileFlags : uint32_t
{
    kFileFlagDontBackup = 1 << 0,
    kFileFlagBit1 = 1 << 1,
    kFileFlagBit2 = 1 << 2,
    kFileFlagDontBackupForced = 1 << 3,
    kFileFlagBackupBits = kFileFlagDontBackup | kFileFlagDontBackupForced
};

// Advisory lock types, as the advisory-lock call numbers them.
enum FileLockType : int32_t
{
    kFileLockShared = 1,
    kFileLockExclusive = 2,
    kFileLockUnlock = 8
};

// Enumerate filter: an item is dropped when any set rule matches.
enum EnumerationFilter : uint32_t
{
    kEnumerateKeepAll = 0,
    kEnumerateSkipHiddenFiles = 1 << 1,
    kEnumerateSkipHiddenDirectories = 1 << 2,
    kEnumerateSkipVisibleFiles = 1 << 3,
    kEnumerateSkipVisibleDirectories = 1 << 4,
    kEnumerateSkipVersionControl = 1 << 5, // ".*", "cvs" (any case), "*~"
    kEnumerateSkipTemporaryFiles = 1 << 6  // files ending ".tmp" (any case)
};

// One item of an enumeration.
struct FileEntryInfo
{
    char path[kFileSystemPathBufferSize]; // full path of the item
    FileDateTime modified;                // zero when the handler has none
    bool isDirectory;
    bool isSymbolicLink;
    bool isHidden;                        // set by the handler: local names beginning with "."
};

typedef dynamic_array<FileEntryInfo> FileEntryInfoArray; // kMemDynamicArray

// Whether filter drops the item. Bits 2-16 go by the item's kind and its
// isHidden flag; bits 32 and 64 test the item's last path component.
// Handlers call it for every item they list.
bool IsDroppedByEnumerationFilter(const FileEntryInfo& item, uint32_t filter);

// A path bound to the handler that answers for it. A value type built on the
// stack by every path utility: binding allocates nothing unless the handler
// does. Used by one thread at a time.
class FileSystemEntry
{
public:
    FileSystemEntry();
    explicit FileSystemEntry(const char* path);
    // The copy takes path, handler and accessor, never the open file, and is
    // attached again by its handler.
    FileSystemEntry(const FileSystemEntry& other);
    FileSystemEntry& operator=(const FileSystemEntry& other);
    ~FileSystemEntry();

    // Releases the current binding, stores the path with "\" turned into "/"
    // and binds it to the handler FileSystem::FindHandler picks for the path
    // as given. A path longer than kMaxFileSystemPathLength is not stored:
    // the entry stays unbound with error kFileErrorUnknown.
    void SetPath(const char* path);
    const char* Path() const { return path; }
    bool IsBound() const { return handler != nullptr; }

    // Each asks the entry's handler; false when unbound.
    bool Exists();
    bool IsDirectory();
    bool IsExistingDirectory();
    bool IsLocked();
    bool MakeDirectory();
    bool CreateFile();
    bool Delete(bool recursive);
    bool SetFlags(uint32_t mask, uint32_t values);
    // The accessor's size (not the handler's); 0 without one.
    uint64_t Size();
    // The handler's advisory lock. On success with an out accessor given,
    // the accessor takes over the entry and its open lock file.
    bool Lock(FileLockType type, FileAccessor* lockHolder = nullptr);

    // Work on any two bound entries, across handlers.
    // Copy flags: kCopyReplace deletes an existing destination first.
    // Move flags: kCopyReplace likewise; (flags & 3) == kMoveKeepBackup keeps
    // the existing destination as "<to>.bak" until the move succeeded.
    enum { kCopyReplace = 1, kMoveKeepBackup = 2 };
    static bool Copy(FileSystemEntry& from, FileSystemEntry& to, uint32_t flags);
    static bool Move(FileSystemEntry& from, FileSystemEntry& to, uint32_t flags);

    // Fields written by handlers.
    char path[kFileSystemPathBufferSize];
    FileSystemHandler* handler;   // answers path operations; null when unbound
    FileAccessorHandler* accessor; // serves the content once opened
    void* file;                   // the accessor's per-open object; null when nothing is open
    int32_t error;                // last FileSystemError

private:
    void Release();
    void CopyBindingFrom(const FileSystemEntry& other);
};

// The content operations on an opened entry. Sizes and positions are bytes;
// actual receives the bytes moved.
class FileAccessorHandler
{
public:
    FileAccessorHandler() = default;
    FileAccessorHandler(const FileAccessorHandler&) = delete;
    FileAccessorHandler& operator=(const FileAccessorHandler&) = delete;
    virtual ~FileAccessorHandler() {}

    // On success writes handler, accessor and file into the entry.
    virtual bool Open(FileSystemEntry& entry, FileOpenMode mode, uint32_t flags) = 0;
    virtual bool ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& actual) = 0;
    virtual bool Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t& actual) = 0;
    virtual bool WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t& actual) = 0;
    virtual bool Write(FileSystemEntry& entry, uint64_t size, const void* data, uint64_t& actual) = 0;
    // Clears file and error; an entry with nothing open is accepted.
    virtual bool Close(FileSystemEntry& entry) = 0;
    virtual bool Seek(FileSystemEntry& entry, int64_t offset, FileSeekOrigin origin) = 0;
    virtual uint64_t GetPosition(FileSystemEntry& entry) = 0;
    virtual bool SetLength(FileSystemEntry& entry, uint64_t length) = 0;
    virtual uint64_t Size(FileSystemEntry& entry) = 0;
};

// The path operations. Operations that are not pure virtual have a common
// default; the ones marked "not supported" set kFileErrorNotSupported.
// Handles and IsAbsolute run under the file system's read lock: they must not
// call back into the file system.
class FileSystemHandler : public FileAccessorHandler
{
public:
    virtual bool Handles(const char* path) = 0;
    virtual core::string ToAbsolute(const char* path) = 0;
    virtual bool IsAbsolute(const char* path) = 0;
    // Writes the handler and accessor fields: itself, or whom it redirects to.
    virtual void AttachEntry(FileSystemEntry& entry) = 0;
    virtual void DetachEntry(FileSystemEntry& entry) = 0;
    virtual const char* Name() const = 0;

    virtual bool GetParent(const char* path, core::string& parent);          // false
    virtual const char* LastPathComponent(const char* path);                  // null
    virtual bool IsDirectory(FileSystemEntry& entry) = 0;
    virtual bool HasFlagBit2(FileSystemEntry& entry);                         // not supported, false
    virtual bool IsSymLink(FileSystemEntry& entry);                           // not supported, false
    virtual FileDateTime GetLastModified(FileSystemEntry& entry);             // not supported, zero
    // The file, or anything inside the directory, is locked or cannot be opened.
    virtual bool IsLocked(FileSystemEntry& entry);                            // not supported, false
    // flags := values | (flags & ~mask)
    virtual bool SetFlags(FileSystemEntry& entry, uint32_t mask, uint32_t values); // false
    virtual bool CreateFile(FileSystemEntry& entry);                          // false
    virtual bool MakeDirectory(FileSystemEntry& entry) = 0;
    virtual bool Delete(FileSystemEntry& entry, bool recursive) = 0;
    virtual bool DeleteTree(FileSystemEntry& entry);                          // Delete(entry, true)
    virtual bool Canonicalize(FileSystemEntry& entry, FileSystemEntry& result); // not supported, false
    virtual bool Lock(FileSystemEntry& entry, FileLockType type);             // not supported, false
    // Both entries served by this handler.
    virtual bool CopyFile(FileSystemEntry& from, FileSystemEntry& to);        // not supported, false
    // Sets the error on from.
    virtual bool Rename(FileSystemEntry& from, FileSystemEntry& to);          // not supported, false
    virtual bool ExistsForMode(FileSystemEntry& entry, uint32_t mode);        // not supported, false
    // Appends the directory's items (and, when recursive, its
    // subdirectories') to items; the cookie is passed down unchanged.
    virtual bool Enumerate(FileSystemEntry& entry, FileEntryInfoArray& items, bool recursive, void* cookie, uint32_t filter) = 0;
    virtual bool Touch(FileSystemEntry& entry);                               // not supported, false
    virtual bool Exists(FileSystemEntry& entry) = 0;
};
