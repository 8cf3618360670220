/*
 * Stream operations work through the C stream held in the entry's file field, while operations on
 * names and trees go by the entry's path and need no open stream. Lock joins the two: it opens an
 * entry that is not open yet, and unlocking closes it again. The folder queries are virtual and
 * build on one another, managed path from data path, data path from contents path, contents path
 * from application path, so a subclass that overrides an early one moves all that follow.
 */
#pragma once
// The local handler over POSIX stream, stat and directory calls. Paths are
// used as given (only Rename makes them absolute). An opened entry holds a C
// stream in its file field. Its only state, the home directory, is looked up
// on first use; any thread may use it with entries of its own.
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Files/Local/LocalFileSystemHandler.h"

class LocalFileSystemPosix : public LocalFileSystemHandler
{
public:
    bool Open(FileSystemEntry& entry, FileOpenMode mode, uint32_t flags) override;
    bool ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& actual) override;
    bool Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t& actual) override;
    bool WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t& actual) override;
    bool Write(FileSystemEntry& entry, uint64_t size, const void* data, uint64_t& actual) override;
    bool Close(FileSystemEntry& entry) override;
    bool Seek(FileSystemEntry& entry, int64_t offset, FileSeekOrigin origin) override;
    uint64_t GetPosition(FileSystemEntry& entry) override;
    bool SetLength(FileSystemEntry& entry, uint64_t length) override;
    uint64_t Size(FileSystemEntry& entry) override;

    // Claims each path without looking at it, null included.
    bool Handles(const char*) override { return true; }
    core::string ToAbsolute(const char* path) override;
    // A path starting with "~" is not absolute here; ToAbsolute expands it after this check has
    // failed.
    bool IsAbsolute(const char* path) override { return path != nullptr && path[0] == '/'; }
    void AttachEntry(FileSystemEntry& entry) override;
    void DetachEntry(FileSystemEntry&) override {}
    const char* Name() const override { return "Local"; }

    bool GetParent(const char* path, core::string& parent) override;
    const char* LastPathComponent(const char* path) override;
    bool IsDirectory(FileSystemEntry& entry) override;
    bool HasFlagBit2(FileSystemEntry&) override { return false; }
    bool IsSymLink(FileSystemEntry& entry) override;
    FileDateTime GetLastModified(FileSystemEntry& entry) override;
    bool IsLocked(FileSystemEntry& entry) override;
    // Reports success with nothing done; LocalFileSystemiPhone overrides it to act on the backup
    // bits.
    bool SetFlags(FileSystemEntry&, uint32_t, uint32_t) override { return true; }
    bool CreateFile(FileSystemEntry& entry) override;
    bool MakeDirectory(FileSystemEntry& entry) override;
    bool Delete(FileSystemEntry& entry, bool recursive) override;
    bool Canonicalize(FileSystemEntry& entry, FileSystemEntry& result) override;
    // Never waits: a lock held elsewhere gives false at once, and the entry is then left closed,
    // even if the caller had opened it.
    bool Lock(FileSystemEntry& entry, FileLockType type) override;
    bool CopyFile(FileSystemEntry& from, FileSystemEntry& to) override;
    bool Rename(FileSystemEntry& from, FileSystemEntry& to) override;
    bool ExistsForMode(FileSystemEntry& entry, uint32_t mode) override;
    // The cookie is ignored. On false, items may still hold what was listed before or around the
    // failure.
    bool Enumerate(FileSystemEntry& entry, FileEntryInfoArray& items, bool recursive, void* cookie, uint32_t filter) override;
    bool Touch(FileSystemEntry& entry) override;
    bool Exists(FileSystemEntry& entry) override;

    core::string GetApplicationPath() override;
    core::string GetApplicationContentsPath() override;
    core::string GetManagedPath() override;
    core::string GetDataPath() override;
    core::string GetCachesPath() override;
    core::string GetUserLibraryPath() override;
    core::string GetUserConfigPath() override;
    core::string GetLastErrorText() override { return core::string(); }
    bool GetAvailableDiskSpace(const char* path, uint64_t& bytes) override;

private:
    core::string GetHomeDirectory();

    // Guards m_HomeDirectory, both while it is filled and while it is copied out.
    Mutex m_HomeMutex;
    // Empty means not found yet, so a failed lookup is tried again on the next call.
    core::string m_HomeDirectory;
};
