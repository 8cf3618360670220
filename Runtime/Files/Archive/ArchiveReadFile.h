#pragma once
// One node of an archive opened for reading. Holds a reference to its
// reader and one count of the reader's open archive file until closed.
#include "Runtime/Files/IFile.h"

class ArchiveStorageReader;
struct ArchiveNode;

class ArchiveReadFile : public IFile
{
public:
    // Takes a reference and acquires the archive file; a failed acquisition
    // is logged by the reader and leaves the reads failing.
    ArchiveReadFile(ArchiveStorageReader* reader, const ArchiveNode* node);
    ~ArchiveReadFile() override;

    bool IsOpen() override { return m_Reader != nullptr; }
    bool Close() override;
    // Reads at most up to the node's end; beyond it nothing is read and the
    // read fails.
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& actual) override;
    bool Read(uint64_t size, void* buffer, uint64_t& actual) override;
    bool WriteAt(uint64_t, uint64_t, const void*, uint64_t&) override { return false; }
    bool Write(uint64_t, const void*, uint64_t&) override { return false; }
    // kSeekEnd counts back from the end; a target at or beyond the node's
    // size is refused.
    bool Seek(int64_t offset, FileSeekOrigin origin) override;
    uint64_t GetPosition() override { return m_Position; }
    bool SetLength(uint64_t) override { return false; }
    uint64_t Size() override;

private:
    ArchiveStorageReader* m_Reader;
    const ArchiveNode* m_Node;
    uint64_t m_Position;
};
