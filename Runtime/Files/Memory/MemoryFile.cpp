/*
 * Gives file operations over a block of data that several MemoryFile objects may share by
 * reference count. Each object has its own mode and position, and Read and Write are the
 * positional calls made at that position. After Close the data is gone for this object: reads,
 * writes and seeks fail and the size is 0.
 */
#include "Runtime/Files/Memory/MemoryFile.h"
#include "Runtime/Files/Memory/MultiBlocksMemoryFileData.h"

MemoryFile::MemoryFile(MemoryLabel label, MemoryFileData* data, FileOpenMode mode)
    : m_Data(data)
    , m_Mode(mode)
    , m_Position(0)
{
    // Given data gains a reference and new data is this object's own, so the one Release in Close
    // fits both.
    if (m_Data != nullptr)
        m_Data->Retain();
    else
        m_Data = MultiBlocksMemoryFileData::Create(label);
}

MemoryFile::~MemoryFile()
{
    Close();
}

bool MemoryFile::Close()
{
    if (m_Data != nullptr)
        m_Data->Release();
    // Lets the destructor call Close again without a second Release.
    m_Data = nullptr;
    return true;
}

bool MemoryFile::ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& actual)
{
    actual = 0;
    if (m_Data == nullptr || (m_Mode != kFileModeRead && m_Mode != kFileModeReadWrite))
        return false;
    // Reading at or past the end succeeds with 0 bytes and leaves the position alone.
    if (position >= m_Data->Size())
        return true;
    actual = m_Data->Read(position, size, buffer);
    m_Position = position + actual;
    return true;
}

bool MemoryFile::Read(uint64_t size, void* buffer, uint64_t& actual)
{
    return ReadAt(m_Position, size, buffer, actual);
}

bool MemoryFile::WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t& actual)
{
    actual = 0;
    if (m_Data == nullptr || m_Mode == kFileModeRead)
        return false;
    actual = m_Data->Write(position, size, data);
    m_Position = position + actual;
    return true;
}

bool MemoryFile::Write(uint64_t size, const void* data, uint64_t& actual)
{
    return WriteAt(m_Position, size, data, actual);
}

bool MemoryFile::Seek(int64_t offset, FileSeekOrigin origin)
{
    if (m_Data == nullptr)
        return false;
    const uint64_t size = m_Data->Size();
    // Negated as unsigned, so even the lowest int64_t value has a magnitude.
    const uint64_t magnitude = offset < 0 ? 0 - static_cast<uint64_t>(offset) : static_cast<uint64_t>(offset);
    uint64_t target;
    switch (origin)
    {
        case kSeekEnd:
            // The offset counts back from the end: with size 10, offset 3 leads to 7.
            if (offset < 0 || magnitude > size)
                return false;
            target = size - magnitude;
            break;
        case kSeekCurrent:
            if (offset < 0 && magnitude > m_Position)
                return false;
            target = offset < 0 ? m_Position - magnitude : m_Position + magnitude;
            // A sum that wrapped round would look like a small valid position.
            if (target < m_Position && offset > 0)
                return false;
            break;
        default:
            if (offset < 0)
                return false;
            target = magnitude;
            break;
    }
    // The end itself is allowed, anything past it is not.
    if (target > size)
        return false;
    m_Position = target;
    return true;
}

bool MemoryFile::SetLength(uint64_t length)
{
    if (m_Data == nullptr || m_Mode == kFileModeRead)
        return false;
    m_Data->SetSize(length);
    return true;
}

uint64_t MemoryFile::Size()
{
    return m_Data != nullptr ? m_Data->Size() : 0;
}
