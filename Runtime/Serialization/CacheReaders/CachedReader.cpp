#include "Runtime/Serialization/CacheReaders/CachedReader.h"
#include <algorithm>

void CachedReader::InitReadLocking(CacheReaderBase& cacher, uint64_t position, uint64_t size)
{
    m_Cacher = &cacher;
    m_BlockSize = cacher.GetCacheSize();
    m_FileLength = cacher.GetFileLength();
    SetRange(position, size);
    // A start past the cacher's end (reported below) locks the last block
    // rather than one whose number would not fit.
    LockBlock(static_cast<int32_t>(std::min(position, m_FileLength) / m_BlockSize));
    // In bounds the start lies in the block just locked.
    CheckBounds(position, 0);
    if (!m_OutOfBounds)
        m_Cursor = m_BlockStart + (position - m_BlockPosition);
}

void CachedReader::LockBlock(int32_t block)
{
    m_Block = block;
    m_BlockPosition = uint64_t(block) * m_BlockSize;
    m_Cacher->LockCacheBlock(block, &m_BlockStart, &m_BlockEnd);
    ClipBlock();
    m_Cursor = m_BlockStart;
}

void CachedReader::SetPosition(uint64_t position)
{
    CheckBounds(position, 0);
    if (m_OutOfBounds)
        return;
    // A position before the locked block wraps to a large offset.
    const uint64_t offset = position - m_BlockPosition;
    if (offset < m_BlockSize)
    {
        m_Cursor = m_BlockStart + offset;
        return;
    }
    // In bounds, the position lies within the cacher's length, so its block
    // number fits.
    if (m_Block != -1)
        m_Cacher->UnlockCacheBlock(m_Block);
    LockBlock(static_cast<int32_t>(position / m_BlockSize));
    m_Cursor = m_BlockStart + (position - m_BlockPosition);
}

void CachedReader::ReportOutOfBounds(uint64_t position, uint64_t size)
{
    const bool tests[] = {
        RangeEndsWithin(position, size, m_FileLength),
        RangeEndsWithin(position, size, m_MaximumPosition),
        m_MinimumPosition <= position };
    for (bool passed : tests)
    {
        if (passed)
            continue;
        ReportCorruptFile(m_Cacher->GetPathName());
        m_OutOfBounds = true;
    }
    // Every later read must take the slow path, which yields zeros now.
    if (m_OutOfBounds)
        m_BlockEnd = std::min(m_BlockEnd, m_Cursor);
}

void CachedReader::ReadSlow(void* destination, uint64_t size)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint64_t position = GetPosition();
    CheckBounds(position, size);
    if (m_OutOfBounds)
    {
        memset(out, 0, size);
        return;
    }
    // Up to the next block boundary.
    const uint64_t intoBlock = position % m_BlockSize;
    if (intoBlock != 0)
    {
        const uint64_t piece = std::min(size, m_BlockSize - intoBlock);
        ReadAcrossBlocks(out, piece);
        out += piece;
        position += piece;
        size -= piece;
    }
    // Whole blocks straight from the source, leaving the locked block as it
    // is; the bounds test above keeps position + size within the length.
    const uint64_t wholeBlocks = (std::min(m_FileLength, position + size) - position) / m_BlockSize;
    if (wholeBlocks != 0)
    {
        const uint64_t bytes = wholeBlocks * m_BlockSize;
        m_Cacher->DirectRead(out, position, bytes);
        m_Cursor += bytes;
        out += bytes;
        size -= bytes;
    }
    while (size != 0)
    {
        const uint64_t piece = std::min(size, m_BlockSize);
        ReadAcrossBlocks(out, piece);
        out += piece;
        size -= piece;
    }
}

void CachedReader::ReadAcrossBlocks(void* destination, uint64_t size)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    const uint64_t position = GetPosition();
    CheckBounds(position, size);
    if (m_OutOfBounds)
    {
        memset(out, 0, size);
        return;
    }
    SetPosition(position);
    const uint64_t first = std::min(size, Remaining());
    CopyFromBlock(out, uint64_t(m_Cursor - m_BlockStart), first);
    if (first == size)
    {
        m_Cursor += size;
        return;
    }
    SetPosition(position + size);
    CopyFromBlock(out + first, 0, size - first);
}

void CachedReader::CopyFromBlock(uint8_t* destination, uint64_t offset, uint64_t size) const
{
    const uint64_t blockBytes = uint64_t(m_BlockEnd - m_BlockStart);
    const uint64_t available = offset < blockBytes ? std::min(size, blockBytes - offset) : 0;
    if (available != 0)
        memcpy(destination, m_BlockStart + offset, available);
    if (available != size)
        memset(destination + available, 0, size - available);
}

void CachedReader::Skip(uint64_t size)
{
    if (size <= Remaining())
        m_Cursor += size;
    else
    {
        // Past the block end: the position may lie anywhere, even past the
        // end of the address space, and is checked before the cursor moves.
        const uint64_t position = GetPosition();
        SetPosition(position + std::min(size, UINT64_MAX - position));
    }
}
