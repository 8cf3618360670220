/*
 * Opens a file through an entry and an accessor and moves data at a position that this object
 * keeps itself. Both opening calls end in OpenEntry, which closes the previous file first.
 * Transfers pass explicit offsets to the accessor, so they don't rely on a position kept by the
 * handler. Without an accessor, reads and writes transfer nothing.
 */
#include "Runtime/Files/File.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"

namespace
{
const int kOpenRetries = 4;
const double kOpenRetryDelaySeconds = 0.2;
}

File::File()
    : m_Entry(nullptr), m_Accessor(nullptr), m_Position(0), m_Path(kMemString), m_Mode(0)
{
}

File::~File()
{
    Close();
}

bool File::Open(const core::string& path, FileOpenMode mode, uint32_t flags)
{
    const FileSystemEntry entry(GetFileSystem()->ToAbsolute(path.c_str()).c_str());
    return OpenEntry(entry, mode, flags);
}

bool File::OpenEntry(const FileSystemEntry& entry, FileOpenMode mode, uint32_t flags)
{
    Close();
    m_Position = 0;
    m_Entry = NewWithLabel<FileSystemEntry>(kMemResource, entry);
    m_Accessor = NewWithLabel<FileAccessor>(kMemResource);
    if (m_Entry == nullptr || m_Accessor == nullptr)
    {
        Close();
        return false;
    }
    // Set before the first attempt, because Close names this path if closing fails.
    m_Path = entry.Path();
    m_Mode = mode;
    bool opened = m_Accessor->Open(*m_Entry, mode);
    // With the flag there are up to 1 + 4 attempts and 4 * 0.2 = 0.8 s of sleep, spent on the
    // calling thread.
    const int retries = (flags & kRetryOpen) != 0 ? kOpenRetries : 0;
    for (int attempt = 0; !opened && attempt < retries; ++attempt)
    {
        Thread::Sleep(kOpenRetryDelaySeconds);
        opened = m_Accessor->Open(*m_Entry, mode);
    }
    if (!opened)
        Close();
    return opened;
}

bool File::Close()
{
    bool closed = true;
    if (m_Accessor != nullptr && !m_Accessor->Close())
    {
        ErrorString(("Closing file " + m_Path).c_str());
        closed = false;
    }
    DeleteWithLabel(m_Accessor, kMemResource);
    DeleteWithLabel(m_Entry, kMemResource);
    m_Accessor = nullptr;
    m_Entry = nullptr;
    m_Mode = 0;
    return closed;
}

uint64_t File::Read(uint64_t position, void* buffer, uint64_t size)
{
    uint64_t actual = 0;
    if (m_Accessor != nullptr)
        m_Accessor->ReadAt(position, size, buffer, actual);
    // Moves by what arrived, not by what was asked: 20 bytes read at 100 leave the position at
    // 120.
    m_Position = position + actual;
    return actual;
}

uint64_t File::ReadAtCurrentPosition(void* buffer, uint64_t size)
{
    return Read(m_Position, buffer, size);
}

bool File::Write(const void* buffer, uint64_t size)
{
    uint64_t actual = 0;
    const bool written = m_Accessor != nullptr && m_Accessor->WriteAt(m_Position, size, buffer, actual);
    m_Position += actual;
    // A partial write returns false, yet the position has already moved past the bytes written.
    return written && actual == size;
}

bool File::Lock(FileLockType type)
{
    if (m_Accessor == nullptr)
        return false;
    // Locks through the accessor's own copy of the entry, since that copy holds the open file.
    FileSystemEntry& entry = m_Accessor->GetEntry();
    return entry.handler != nullptr && entry.handler->Lock(entry, type);
}

uint64_t File::GetFileLength()
{
    return m_Accessor != nullptr ? m_Accessor->Size() : 0;
}
