#pragma once
// Reads any IFile (a memory file, typically) through a FileSystemEntry, so
// that content held in memory is parsed with the same code as files. The
// entry has no path handler, only the adapter as accessor. An adapter
// serves exactly one open-close cycle: its Close closes the file (and, when
// it owns it, destroys it) and then destroys the adapter itself. A copy of
// the entry that was never opened closes nothing.
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Files/FileSystemHandler.h"

class IFile;

// The adapter is allocated under label; with closeAndDestroy it destroys
// the file under the same label when closed.
FileSystemEntry MakeFileEntryForFile(MemoryLabel label, IFile* file, bool closeAndDestroy);

class IFileAdapter : public FileAccessorHandler
{
public:
    IFileAdapter(MemoryLabel label, IFile* file, bool closeAndDestroy);

    // Puts the file into the entry whatever the mode.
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

private:
    MemoryLabel m_Label;
    IFile* m_File;
    bool m_CloseAndDestroy;
};
