/*
 * Forwards the calls made on an entry to an IFile. Open stores the file in entry.file and the
 * other operations go through that pointer, so they fail or return 0 until Open has run. Close
 * clears the pointer and destroys the adapter.
 */
#include "Runtime/Files/IFileAdapter.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Files/IFile.h"

namespace
{
IFile* FileOf(FileSystemEntry& entry)
{
    return static_cast<IFile*>(entry.file);
}
}

FileSystemEntry MakeFileEntryForFile(MemoryLabel label, IFile* file, bool closeAndDestroy)
{
    FileSystemEntry entry;
    // The first label is the one the adapter is allocated under; the second is kept by the
    // adapter, so that Close can free it, and an owned file, under the same label.
    entry.accessor = NewWithLabel<IFileAdapter>(label, label, file, closeAndDestroy);
    return entry;
}

IFileAdapter::IFileAdapter(MemoryLabel label, IFile* file, bool closeAndDestroy)
    : m_Label(label), m_File(file), m_CloseAndDestroy(closeAndDestroy)
{
}

bool IFileAdapter::Open(FileSystemEntry& entry, FileOpenMode, uint32_t)
{
    entry.file = m_File;
    return m_File != nullptr;
}

bool IFileAdapter::ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& actual)
{
    // Without an open file actual is left as it was, so the result must be looked at first.
    return FileOf(entry) != nullptr && FileOf(entry)->ReadAt(position, size, buffer, actual);
}

bool IFileAdapter::Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t& actual)
{
    return FileOf(entry) != nullptr && FileOf(entry)->Read(size, buffer, actual);
}

bool IFileAdapter::WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t& actual)
{
    return FileOf(entry) != nullptr && FileOf(entry)->WriteAt(position, size, data, actual);
}

bool IFileAdapter::Write(FileSystemEntry& entry, uint64_t size, const void* data, uint64_t& actual)
{
    return FileOf(entry) != nullptr && FileOf(entry)->Write(size, data, actual);
}

bool IFileAdapter::Close(FileSystemEntry& entry)
{
    // Only the entry that opened the file ends the cycle.
    if (FileOf(entry) == nullptr)
        return true;
    bool closed = true;
    if (m_CloseAndDestroy)
    {
        closed = m_File->Close();
        DeleteWithLabel(m_File, m_Label);
    }
    // The caller's entry is cleared before the adapter goes, so a second Close through it finds no
    // file or accessor to use.
    entry.file = nullptr;
    entry.accessor = nullptr;
    // No member may be touched after this; closed is a local for that reason.
    DeleteWithLabel(this, m_Label);
    return closed;
}

bool IFileAdapter::Seek(FileSystemEntry& entry, int64_t offset, FileSeekOrigin origin)
{
    return FileOf(entry) != nullptr && FileOf(entry)->Seek(offset, origin);
}

uint64_t IFileAdapter::GetPosition(FileSystemEntry& entry)
{
    return FileOf(entry) != nullptr ? FileOf(entry)->GetPosition() : 0;
}

bool IFileAdapter::SetLength(FileSystemEntry& entry, uint64_t length)
{
    return FileOf(entry) != nullptr && FileOf(entry)->SetLength(length);
}

uint64_t IFileAdapter::Size(FileSystemEntry& entry)
{
    return FileOf(entry) != nullptr ? FileOf(entry)->Size() : 0;
}
