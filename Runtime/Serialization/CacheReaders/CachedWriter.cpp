/*
 * Carries the write cursor over block edges. A write that reaches the block end is cut into pieces
 * of at most one block, and each piece is laid down on both sides of the edge, with SetPosition
 * swapping the lock in between. InitWrite has to come first, as the other methods use the writer
 * and block it sets.
 */
#include "Runtime/Serialization/CacheReaders/CachedWriter.h"
#include <algorithm>

CachedWriter::CachedWriter()
    : m_Cursor(nullptr)
    , m_BlockStart(nullptr)
    , m_BlockEnd(nullptr)
    , m_Block(-1)
    , m_Writer(nullptr)
{
}

void CachedWriter::InitWrite(CacheWriterBase& writer)
{
    m_Writer = &writer;
    m_Block = 0;
    writer.LockCacheBlock(0, &m_BlockStart, &m_BlockEnd);
    m_Cursor = m_BlockStart;
}

void CachedWriter::WriteSlow(const void* source, uint64_t size)
{
    const uint8_t* in = static_cast<const uint8_t*>(source);
    const uint64_t blockSize = m_Writer->GetCacheSize();
    while (size != 0)
    {
        const uint64_t piece = std::min(size, blockSize);
        WriteAcrossBlocks(in, piece);
        in += piece;
        size -= piece;
    }
}

void CachedWriter::WriteAcrossBlocks(const void* source, uint64_t size)
{
    const uint8_t* in = static_cast<const uint8_t*>(source);
    const uint64_t position = GetPosition();
    const uint64_t first = m_BlockEnd > m_Cursor ? std::min(size, uint64_t(m_BlockEnd - m_Cursor)) : 0;
    if (first != 0)
        memcpy(m_Cursor, in, first);
    // The first part must be copied before this, which may unlock its block. It also leaves the
    // cursor past the whole piece, so the rest goes to the block start without moving it: 10 bytes
    // at 250 split into 6 and 4, with the cursor at 260.
    SetPosition(position + size);
    CopyToBlockStart(in + first, size - first);
}

void CachedWriter::CopyToBlockStart(const uint8_t* source, uint64_t size)
{
    // A sink that could not grow gave an empty block: what does not fit is
    // dropped rather than written past it.
    const uint64_t fits = std::min(size, uint64_t(m_BlockEnd - m_BlockStart));
    if (fits != 0)
        memcpy(m_BlockStart, source, fits);
}

void CachedWriter::SetPosition(uint64_t position)
{
    const uint64_t blockSize = m_Writer->GetCacheSize();
    const int32_t block = static_cast<int32_t>(position / blockSize);
    if (block != m_Block)
    {
        m_Writer->UnlockCacheBlock(m_Block);
        m_Block = block;
        m_Writer->LockCacheBlock(block, &m_BlockStart, &m_BlockEnd);
    }
    m_Cursor = m_BlockStart + (position - uint64_t(m_Block) * blockSize);
}

void CachedWriter::Align4()
{
    const uint8_t zero = 0;
    while ((m_Cursor - m_BlockStart) % 4 != 0)
        Write(&zero, 1);
}

bool CachedWriter::CompleteWriting()
{
    // Taken before m_Block becomes -1, since GetPosition multiplies by it.
    const uint64_t position = GetPosition();
    m_Writer->UnlockCacheBlock(m_Block);
    m_Block = -1;
    return m_Writer->CompleteWriting(position);
}
