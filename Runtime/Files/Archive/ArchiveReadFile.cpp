/*
 * Maps reads and seeks within one node to the reader's uncompressed data stream by adding the
 * node's offset, and on closing gives back the file count and the reference taken at construction.
 */
#include "Runtime/Files/Archive/ArchiveReadFile.h"
#include <algorithm>
#include "Runtime/Files/Archive/ArchiveStorageReader.h"

ArchiveReadFile::ArchiveReadFile(ArchiveStorageReader* reader, const ArchiveNode* node)
    : m_Reader(reader), m_Node(node), m_Position(0)
{
    m_Reader->Retain();
    m_Reader->AcquireFile();
}

ArchiveReadFile::~ArchiveReadFile()
{
    Close();
}

bool ArchiveReadFile::Close()
{
    if (m_Reader == nullptr)
        return true;
    // The count goes back first, while the reference still keeps the reader alive.
    m_Reader->ReleaseFile();
    m_Reader->Release();
    m_Reader = nullptr;
    return true;
}

bool ArchiveReadFile::ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& actual)
{
    actual = 0;
    if (m_Reader == nullptr || position > m_Node->size)
        return false;
    // In a node of 100 bytes, a read of 20 at 90 gets 10; a read at 100 succeeds with none.
    const uint64_t count = std::min(size, m_Node->size - position);
    if (count == 0)
    {
        m_Position = position;
        return true;
    }
    const bool read = m_Reader->Read(m_Node->offset + position, count, buffer, actual);
    // ReadAt moves the position too, so a later Read goes on from here; after a failure it stays
    // at the requested position.
    m_Position = position + (read ? actual : 0);
    return read;
}

bool ArchiveReadFile::Read(uint64_t size, void* buffer, uint64_t& actual)
{
    return ReadAt(m_Position, size, buffer, actual);
}

bool ArchiveReadFile::Seek(int64_t offset, FileSeekOrigin origin)
{
    const uint64_t base = origin == kSeekCurrent ? m_Position : origin == kSeekEnd ? m_Node->size : 0;
    const uint64_t target = origin == kSeekEnd ? base - uint64_t(offset) : base + uint64_t(offset);
    // Wrapped targets are huge and refused with the rest.
    if (target >= m_Node->size)
        return false;
    m_Position = target;
    return true;
}

uint64_t ArchiveReadFile::Size()
{
    return m_Node->size;
}
