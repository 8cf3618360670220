#pragma once
// The write cursor of serialization: keeps one block of a CacheWriterBase
// locked and copies into it inline; crossing a block end locks the next one,
// which grows the sink.
#include <cstdint>
#include <cstring>
#include "Runtime/Serialization/CacheReaders/CacheWriterBase.h"

class CachedWriter
{
public:
    CachedWriter();

    // Locks block 0 with the cursor at its start.
    void InitWrite(CacheWriterBase& writer);

    void Write(const void* source, uint64_t size)
    {
        // Strictly before the end: the cursor always stays inside a locked
        // block.
        if (m_BlockEnd > m_Cursor && size < uint64_t(m_BlockEnd - m_Cursor))
        {
            memcpy(m_Cursor, source, size);
            m_Cursor += size;
        }
        else
            WriteSlow(source, size);
    }
    // Slow path of every write; size is at most one block.
    void WriteAcrossBlocks(const void* source, uint64_t size);
    // Writes zero bytes up to the next multiple of 4.
    void Align4();
    uint64_t GetPosition() const { return uint64_t(m_Cursor - m_BlockStart) + uint64_t(m_Block) * m_Writer->GetCacheSize(); }
    void SetPosition(uint64_t position);
    // Unlocks the block and completes the writer at the cursor's position.
    bool CompleteWriting();

private:
    void WriteSlow(const void* source, uint64_t size);
    // Copies into the locked block from its start, as far as it reaches.
    void CopyToBlockStart(const uint8_t* source, uint64_t size);

    uint8_t* m_Cursor;
    uint8_t* m_BlockStart;
    uint8_t* m_BlockEnd;
    int32_t m_Block; // -1: none locked
    CacheWriterBase* m_Writer;
};
