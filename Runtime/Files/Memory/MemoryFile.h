#pragma once
// MemoryFile: an open view of a memory store. Several files may share one
// store (readers, a writer, a copy), each with its own mode and position.
#include "Runtime/Files/IFile.h"
#include "Runtime/Files/Memory/MemoryFileData.h"

class MemoryFile : public IFile
{
public:
    // Takes a reference to data; without data it makes a fresh block store
    // under label. Not open when that store can't be made.
    MemoryFile(MemoryLabel label, MemoryFileData* data, FileOpenMode mode);
    ~MemoryFile() override;

    bool IsOpen() override { return m_Data != nullptr; }
    // Gives up the store reference.
    bool Close() override;
    // Reading needs kFileModeRead or kFileModeReadWrite; at or beyond the
    // end it reads nothing and succeeds. Both forms leave the position after
    // the bytes read.
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& actual) override;
    bool Read(uint64_t size, void* buffer, uint64_t& actual) override;
    // Refused in kFileModeRead.
    bool WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t& actual) override;
    bool Write(uint64_t size, const void* data, uint64_t& actual) override;
    // kSeekEnd takes size - offset. A target outside 0..size fails.
    bool Seek(int64_t offset, FileSeekOrigin origin) override;
    uint64_t GetPosition() override { return m_Position; }
    bool SetLength(uint64_t length) override;
    uint64_t Size() override;

    MemoryFileData* GetData() { return m_Data; }

private:
    MemoryFileData* m_Data;
    FileOpenMode m_Mode;
    uint64_t m_Position;
};
