#pragma once
// An open file on an entry. Every content operation goes through the entry's
// accessor handler; without one it answers false or 0. The destructor closes
// what is still open.
#include "Runtime/Files/FileSystemHandler.h"

class FileAccessor
{
public:
    FileAccessor();
    virtual ~FileAccessor();
    FileAccessor(const FileAccessor&) = delete;
    FileAccessor& operator=(const FileAccessor&) = delete;

    // Takes a copy of the entry (which binds it again), marks the accessor
    // open-attempted and asks the accessor handler to open it.
    bool Open(const FileSystemEntry& entry, FileOpenMode mode, uint32_t flags = 0);
    bool OpenPath(const char* path, FileOpenMode mode, uint32_t flags = 0);
    // Takes over an entry whose file is already open (a lock file): the
    // entry gives up its file to this accessor.
    void TakeOver(FileSystemEntry& entry);

    bool Read(uint64_t size, void* buffer, uint64_t& actual);
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& actual);
    bool Write(uint64_t size, const void* data, uint64_t& actual);
    bool WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t& actual);
    bool Seek(int64_t offset, FileSeekOrigin origin);
    uint64_t GetPosition();
    bool SetLength(uint64_t length);
    uint64_t Size();
    // True when no open was attempted; otherwise the accessor handler's Close.
    bool Close();

    FileSystemEntry& GetEntry() { return m_Entry; }
    int32_t GetError() const { return m_Entry.error; }

private:
    FileSystemEntry m_Entry;
    bool m_IsOpen;
};
