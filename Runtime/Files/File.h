#pragma once
// The core file object for streamed reads and writes: an entry and an open
// accessor, the path and the mode, and a position that reads and writes
// advance. Belongs to one thread at a time.
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Files/FileSystemHandler.h"

class File
{
public:
    // Open flag: retry a failed open up to four more times, 0.2 s apart.
    enum { kRetryOpen = 2 };

    File();
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Makes the path absolute, binds it and opens it.
    bool Open(const core::string& path, FileOpenMode mode, uint32_t flags = 0);
    // Closes whatever was open, then opens a copy of the entry.
    bool OpenEntry(const FileSystemEntry& entry, FileOpenMode mode, uint32_t flags = 0);
    // Logs "Closing file <path>" when the close fails; frees entry and
    // accessor in every case.
    bool Close();
    bool IsOpen() const { return m_Entry != nullptr && m_Accessor != nullptr; }

    // Bytes read at position; the file's position moves past them.
    uint64_t Read(uint64_t position, void* buffer, uint64_t size);
    uint64_t ReadAtCurrentPosition(void* buffer, uint64_t size);
    // True when every byte was written at the current position.
    bool Write(const void* buffer, uint64_t size);
    // The handler's non-blocking advisory lock (kFileLockUnlock also closes).
    bool Lock(FileLockType type);
    uint64_t GetFileLength();
    uint64_t GetPosition() const { return m_Position; }
    const core::string& GetPath() const { return m_Path; }

private:
    FileSystemEntry* m_Entry;
    FileAccessor* m_Accessor;
    uint64_t m_Position;
    core::string m_Path;
    int32_t m_Mode;
};
