/*
 * Forwards file operations to the accessor handler bound to a private copy of an entry. Open or
 * TakeOver supplies that entry, and the remaining calls work on it. Transfer counts are zeroed
 * before the handler is looked up, so callers can use them even when there is no handler.
 */
#include "Runtime/Files/FileAccessor.h"

FileAccessor::FileAccessor()
    : m_IsOpen(false)
{
}

FileAccessor::~FileAccessor()
{
    if (m_IsOpen && m_Entry.accessor != nullptr)
        m_Entry.accessor->Close(m_Entry);
}

bool FileAccessor::Open(const FileSystemEntry& entry, FileOpenMode mode, uint32_t flags)
{
    m_Entry = entry;
    // The copy starts without a file; the handler's Open works on this entry.
    m_Entry.file = nullptr;
    // Set before the attempt, so Close reaches the handler even after a failed open.
    m_IsOpen = true;
    return m_Entry.accessor != nullptr && m_Entry.accessor->Open(m_Entry, mode, flags);
}

bool FileAccessor::OpenPath(const char* path, FileOpenMode mode, uint32_t flags)
{
    return Open(FileSystemEntry(path), mode, flags);
}

void FileAccessor::TakeOver(FileSystemEntry& entry)
{
    if (m_IsOpen && m_Entry.accessor != nullptr)
        m_Entry.accessor->Close(m_Entry);
    m_Entry = entry;
    // Passed on explicitly, so the handover doesn't depend on how assigning an entry treats its
    // file. Clearing the source then leaves one owner to close it.
    m_Entry.file = entry.file;
    entry.file = nullptr;
    m_IsOpen = true;
}

bool FileAccessor::Read(uint64_t size, void* buffer, uint64_t& actual)
{
    actual = 0;
    return m_Entry.accessor != nullptr && m_Entry.accessor->Read(m_Entry, size, buffer, actual);
}

bool FileAccessor::ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& actual)
{
    actual = 0;
    return m_Entry.accessor != nullptr && m_Entry.accessor->ReadAt(m_Entry, position, size, buffer, actual);
}

bool FileAccessor::Write(uint64_t size, const void* data, uint64_t& actual)
{
    actual = 0;
    return m_Entry.accessor != nullptr && m_Entry.accessor->Write(m_Entry, size, data, actual);
}

bool FileAccessor::WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t& actual)
{
    actual = 0;
    return m_Entry.accessor != nullptr && m_Entry.accessor->WriteAt(m_Entry, position, size, data, actual);
}

bool FileAccessor::Seek(int64_t offset, FileSeekOrigin origin)
{
    return m_Entry.accessor != nullptr && m_Entry.accessor->Seek(m_Entry, offset, origin);
}

uint64_t FileAccessor::GetPosition()
{
    return m_Entry.accessor != nullptr ? m_Entry.accessor->GetPosition(m_Entry) : 0;
}

bool FileAccessor::SetLength(uint64_t length)
{
    return m_Entry.accessor != nullptr && m_Entry.accessor->SetLength(m_Entry, length);
}

uint64_t FileAccessor::Size()
{
    // 0 stands for an empty file as well as for a missing handler.
    return m_Entry.accessor != nullptr ? m_Entry.accessor->Size(m_Entry) : 0;
}

bool FileAccessor::Close()
{
    if (!m_IsOpen)
        return true;
    return m_Entry.accessor != nullptr && m_Entry.accessor->Close(m_Entry);
}
