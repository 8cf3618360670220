#pragma once
// IFile: one open view of some content with its own mode and position. Memory
// files implement it, and so do the files read out of archives.
#include <cstdint>
#include "Runtime/Files/FileSystemHandler.h"

class IFile
{
public:
    IFile() = default;
    IFile(const IFile&) = delete;
    IFile& operator=(const IFile&) = delete;
    virtual ~IFile() {}

    virtual bool IsOpen() = 0;
    virtual bool Close() = 0;
    virtual bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& actual) = 0;
    // At the current position, which advances.
    virtual bool Read(uint64_t size, void* buffer, uint64_t& actual) = 0;
    virtual bool WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t& actual) = 0;
    virtual bool Write(uint64_t size, const void* data, uint64_t& actual) = 0;
    virtual bool Seek(int64_t offset, FileSeekOrigin origin) = 0;
    virtual uint64_t GetPosition() = 0;
    virtual bool SetLength(uint64_t length) = 0;
    virtual uint64_t Size() = 0;
};
