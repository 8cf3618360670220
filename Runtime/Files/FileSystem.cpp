/*
 * Chooses which handler serves a path and owns the built-in local, memory and archive handlers.
 * Mounted handlers are asked first, the newest before the older ones, and the default handler
 * takes what they leave. The default is the local handler until MountDataArchive replaces it with
 * a chain of local and archive handlers. m_Lock guards the mounted list and the default handler,
 * while the current directory has its own mutex. InitializeFileSystem must run before
 * GetFileSystem can return an object.
 */
#include "Runtime/Files/FileSystem.h"
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Files/Archive/ArchiveFileSystem.h"
#include "Runtime/Files/HandlerChain.h"
#include "Runtime/Files/Local/LocalFileSystemiPhone.h"
#include "Runtime/Files/Memory/MemoryFileSystem.h"

namespace
{
FileSystem* gFileSystem = nullptr;

// The engine's current directory: one process-wide buffer, set at start-up
// and shutdown and read by every relative ToAbsolute.
Mutex gCurrentDirectoryMutex;
char gCurrentDirectory[kFileSystemPathBufferSize] = "";
}

FileSystem::FileSystem()
    : m_DefaultHandler(nullptr)
    , m_LocalHandler(NewWithLabel<LocalFileSystemiPhone>(kMemFile))
    , m_MemoryHandler(NewWithLabel<MemoryFileSystem>(kMemFile, "mem:/"))
    , m_ArchiveHandler(nullptr)
    , m_Chain(nullptr)
    , m_Mounted(kMemFile)
    , m_MemoryUseCount(0)
{
    // Set in the body, when the local handler has surely been created.
    m_DefaultHandler = m_LocalHandler;
}

FileSystem::~FileSystem()
{
    DeleteWithLabel(m_MemoryHandler, kMemFile);
    // The archive's own entry is bound to the chain: the chain goes last.
    DeleteWithLabel(m_ArchiveHandler, kMemFile);
    // The chain was given the local handler too, so that one is deleted after it. Handlers mounted
    // by callers are not deleted here.
    DeleteWithLabel(m_Chain, kMemFile);
    DeleteWithLabel(m_LocalHandler, kMemFile);
}

FileSystemHandler* FileSystem::GetDefaultHandler()
{
    ScopedReadLock lock(m_Lock);
    return m_DefaultHandler;
}

bool FileSystem::MountDataArchive(const char* dataFolder, const char* archivePath)
{
    FileSystemEntry archive(archivePath);
    // Checked before anything is built, so a missing archive leaves the default handler as it was.
    if (!archive.Exists())
    {
        PrintToConsole("Player data archive not found at `%s`, using local filesystem\n", archivePath);
        return false;
    }
    {
        ScopedWriteLock lock(m_Lock);
        // Built once: later calls mount into the same archive handler, and their dataFolder is not
        // used. The chain stays the default even if mounting then fails.
        if (m_ArchiveHandler == nullptr)
        {
            m_ArchiveHandler = NewWithLabel<ArchiveFileSystem>(kMemFile, dataFolder);
            m_Chain = NewWithLabel<HandlerChain>(kMemFile);
            m_Chain->Push(m_LocalHandler);
            m_Chain->Push(m_ArchiveHandler);
            m_DefaultHandler = m_Chain;
        }
    }
    // Mounting opens the archive through the file system: outside the lock.
    if (!m_ArchiveHandler->MountArchive(archivePath, nullptr))
    {
        PrintToConsole("Failed to install Player data archive: %s!\n", archivePath);
        return false;
    }
    return true;
}

FileSystemHandler* FileSystem::FindHandler(const char* path)
{
    ScopedReadLock lock(m_Lock);
    // Counts down with i - 1 as the index, so an empty list ends the loop at once without unsigned
    // wrap. If A and then B are mounted and both handle the path, B wins.
    for (size_t i = m_Mounted.size(); i > 0; --i)
    {
        if (m_Mounted[i - 1]->Handles(path))
            return m_Mounted[i - 1];
    }
    return m_DefaultHandler;
}

bool FileSystem::Mount(FileSystemHandler* handler)
{
    if (handler == nullptr)
        return false;
    ScopedWriteLock lock(m_Lock);
    for (FileSystemHandler* mounted : m_Mounted)
    {
        if (mounted == handler)
            return false;
    }
    // Only the pointer is kept, so the caller must unmount the handler before destroying it.
    m_Mounted.push_back(handler);
    return true;
}

bool FileSystem::Unmount(FileSystemHandler* handler)
{
    ScopedWriteLock lock(m_Lock);
    for (size_t i = 0; i < m_Mounted.size(); ++i)
    {
        if (m_Mounted[i] == handler)
        {
            // Closes the gap without changing the order, which decides who wins in FindHandler.
            // Removing index 1 of 4 moves 4 - 1 - 1 = 2 pointers.
            memmove(&m_Mounted[i], &m_Mounted[i + 1], (m_Mounted.size() - i - 1) * sizeof(FileSystemHandler*));
            m_Mounted.pop_back();
            return true;
        }
    }
    return false;
}

FileSystemHandler* FileSystem::AcquireMemoryFileSystem()
{
    ScopedMutexLock lock(m_MemoryMutex);
    // Only the step from 0 to 1 mounts. Mount takes m_Lock while m_MemoryMutex is held, so code
    // holding m_Lock must not take m_MemoryMutex.
    if (m_MemoryUseCount++ == 0)
        Mount(m_MemoryHandler);
    return m_MemoryHandler;
}

void FileSystem::ReleaseMemoryFileSystem()
{
    ScopedMutexLock lock(m_MemoryMutex);
    // A release without a matching acquire is ignored, which keeps the unsigned count from
    // wrapping.
    if (m_MemoryUseCount == 0)
        return;
    if (--m_MemoryUseCount == 0)
        Unmount(m_MemoryHandler);
}

core::string FileSystem::ToAbsolute(const char* path)
{
    {
        ScopedReadLock lock(m_Lock);
        for (size_t i = m_Mounted.size(); i > 0; --i)
        {
            // A path that a mounted handler calls absolute is returned unchanged. Others go to the
            // local handler, after m_Lock is released.
            if (m_Mounted[i - 1]->IsAbsolute(path))
                return core::string(path);
        }
    }
    return m_LocalHandler->ToAbsolute(path);
}

bool FileSystem::IsAbsolute(const char* path)
{
    {
        ScopedReadLock lock(m_Lock);
        for (size_t i = m_Mounted.size(); i > 0; --i)
        {
            if (m_Mounted[i - 1]->IsAbsolute(path))
                return true;
        }
    }
    return m_LocalHandler->IsAbsolute(path);
}

bool FileSystem::Delete(const char* path, bool recursive)
{
    FileSystemEntry entry(path);
    return entry.Delete(recursive);
}

bool FileSystem::Enumerate(const char* path, FileEntryInfoArray& items, bool recursive, uint32_t filter)
{
    FileSystemEntry entry(path);
    return entry.handler != nullptr && entry.handler->Enumerate(entry, items, recursive, nullptr, filter);
}

core::string FileSystem::GetLastErrorText()
{
    // Reports the local handler's error, even if another handler failed last.
    return m_LocalHandler->GetLastErrorText();
}

bool FileSystem::GetAvailableDiskSpace(const char* path, uint64_t& bytes)
{
    return m_LocalHandler->GetAvailableDiskSpace(path, bytes);
}

core::string FileSystem::SetCurrentDirectory(const char* path)
{
    ScopedMutexLock lock(gCurrentDirectoryMutex);
    core::string previous(gCurrentDirectory);
    const char* value = path != nullptr ? path : "";
    // The scan is bounded, so an overlong path isn't walked to its end.
    const size_t length = strnlen(value, kFileSystemPathBufferSize);
    if (length > kMaxFileSystemPathLength)
    {
        // A cut value would make every relative path name another folder.
        ErrorString(FormatString("Current directory is longer than %d characters: %.64s...", static_cast<int>(kMaxFileSystemPathLength), value).c_str());
        // The old value is returned on refusal as well, so the result alone doesn't show whether
        // the change was made.
        return previous;
    }
    // The extra byte copies the terminator. A null path has become "" and clears the directory.
    memcpy(gCurrentDirectory, value, length + 1);
    return previous;
}

core::string FileSystem::GetCurrentDirectory()
{
    ScopedMutexLock lock(gCurrentDirectoryMutex);
    // Copied while the mutex is held, so a later change can't alter the caller's string.
    return core::string(gCurrentDirectory);
}

void InitializeFileSystem()
{
    gFileSystem = NewWithLabel<FileSystem>(kMemFile);
}

void CleanupFileSystem()
{
    DeleteWithLabel(gFileSystem, kMemFile);
    // Cleared after the delete, so GetFileSystem still returns the object while its destructor
    // runs.
    gFileSystem = nullptr;
}

FileSystem* GetFileSystem()
{
    return gFileSystem;
}
