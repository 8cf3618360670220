#pragma once
// The one virtual file system: picks the handler for a path, keeps the
// mounted handlers, the local and memory handlers, and the engine's current
// directory (a plain string, never handed to the operating system).
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/ReadWriteLock.h"
#include "Runtime/Files/FileSystemHandler.h"

class ArchiveFileSystem;
class HandlerChain;
class LocalFileSystemHandler;

class FileSystem
{
public:
    FileSystem();
    ~FileSystem();
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // Mounted handlers, newest first, then the default handler. Never null.
    FileSystemHandler* FindHandler(const char* path);
    // False for null, for a handler already mounted, for one not mounted.
    bool Mount(FileSystemHandler* handler);
    bool Unmount(FileSystemHandler* handler);

    // The memory handler (root "mem:") is mounted while its use count is
    // above zero.
    FileSystemHandler* AcquireMemoryFileSystem();
    void ReleaseMemoryFileSystem();
    FileSystemHandler* GetMemoryFileSystem() { return m_MemoryHandler; }

    // A path some mounted handler calls absolute is returned unchanged;
    // otherwise the local handler makes it absolute ("~", current directory).
    core::string ToAbsolute(const char* path);
    bool IsAbsolute(const char* path);

    bool Delete(const char* path, bool recursive);
    bool Enumerate(const char* path, FileEntryInfoArray& items, bool recursive, uint32_t filter);

    LocalFileSystemHandler* GetLocalFileSystem() { return m_LocalHandler; }
    FileSystemHandler* GetDefaultHandler();
    // The player data archive: the first successful call puts an archive
    // handler for dataFolder in front of the local handler (a chain that
    // becomes the default handler for good); every call mounts the archive
    // file. False, with a console line, when the archive is missing or
    // cannot be mounted: paths then fall through to the local files.
    bool MountDataArchive(const char* dataFolder, const char* archivePath);
    ArchiveFileSystem* GetArchiveFileSystem() { return m_ArchiveHandler; }
    core::string GetLastErrorText();
    bool GetAvailableDiskSpace(const char* path, uint64_t& bytes);

    // The engine's current directory. A value longer than
    // kMaxFileSystemPathLength is refused with an error and changes nothing;
    // the result is the value before the call.
    static core::string SetCurrentDirectory(const char* path);
    static core::string GetCurrentDirectory();

private:
    FileSystemHandler* m_DefaultHandler;
    LocalFileSystemHandler* m_LocalHandler;
    FileSystemHandler* m_MemoryHandler;
    ArchiveFileSystem* m_ArchiveHandler;
    HandlerChain* m_Chain;
    dynamic_array<FileSystemHandler*> m_Mounted;
    ReadWriteLock m_Lock;
    Mutex m_MemoryMutex;
    int32_t m_MemoryUseCount;
};

// Creates the global file system (label File) with the local handler as
// default and the memory handler unmounted. Once per process, before any file
// is used; CleanupFileSystem destroys it at process end.
void InitializeFileSystem();
void CleanupFileSystem();
// Null outside that span.
FileSystem* GetFileSystem();
