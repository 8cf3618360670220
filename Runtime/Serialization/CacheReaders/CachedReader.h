#pragma once
// The read cursor of every serialization kind: bound to [minimum, maximum)
// of a cacher's data for one pass, it keeps one block locked and copies
// inline while a read stays inside it. Block crossings, large reads and
// bounds failures take the slow paths. A read outside the bound range or
// past the cacher's length never fails the caller: it yields zeros, the
// corrupt-file message is logged, and every later read of the pass yields
// zeros without a further message.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include "Runtime/Serialization/CacheReaders/CacheReaderBase.h"

class CachedReader
{
public:
    // Inline: a reader, and its cursor, is made for every object read.
    CachedReader()
        : m_Cursor(nullptr)
        , m_BlockStart(nullptr)
        , m_BlockEnd(nullptr)
        , m_Cacher(nullptr)
        , m_Block(-1)
        , m_BlockPosition(0)
        , m_BlockSize(0)
        , m_FileLength(0)
        , m_MinimumPosition(0)
        , m_MaximumPosition(0)
        , m_Limit(0)
        , m_OutOfBounds(false)
    {
    }

    // Binds the cursor to [position, position + size) and moves it to
    // position. Every block it binds has its end clipped to the range's end. A
    // start in the cacher's served block binds to that block inline.
    [[gnu::always_inline]] void InitRead(CacheReaderBase& cacher, uint64_t position, uint64_t size)
    {
        // Objects read in order mostly start in the block the cacher served
        // last: the cursor binds to it inline, with the block size and
        // length it was served with, and holds no lock of its own on it. A
        // start inside the block is in bounds.
        const CacheReaderBase::ServedBlock& served = cacher.GetServedBlock();
        if (served.block < 0 || position - served.position >= uint64_t(served.end - served.start))
        {
            InitReadLocking(cacher, position, size);
            return;
        }
        m_Cacher = &cacher;
        m_BlockSize = served.blockSize;
        m_FileLength = served.length;
        SetRange(position, size);
        m_Block = -1;
        m_BlockPosition = served.position;
        m_BlockStart = served.start;
        m_BlockEnd = served.end;
        ClipBlock();
        m_Cursor = m_BlockStart + (position - m_BlockPosition);
    }
    void SetPosition(uint64_t position);
    uint64_t GetPosition() const { return uint64_t(m_Cursor - m_BlockStart) + m_BlockPosition; }

    // Inlined everywhere: a fixed-size read then copies without a call.
    [[gnu::always_inline]] void Read(void* destination, uint64_t size)
    {
        if (size <= Remaining())
        {
            memcpy(destination, m_Cursor, size);
            m_Cursor += size;
        }
        else
            ReadSlow(destination, size);
    }
    // Read for a size known only at run time (a string's characters, an
    // array's elements). Up to 32 bytes, as most such blocks are, copy
    // inline as two overlapping halves; a call to memcpy would cost more
    // than the copy.
    [[gnu::always_inline]] void ReadBlock(void* destination, uint64_t size)
    {
        if (size <= Remaining())
        {
            CopyShortBlock(static_cast<uint8_t*>(destination), m_Cursor, size);
            m_Cursor += size;
        }
        else
            ReadSlow(destination, size);
    }
    // Read, only for bytes that all lie in the bound range: false, with
    // nothing read and nothing reported, when they do not or the pass is
    // out of bounds already (a caller that would read them piece by piece,
    // keeping the pieces before the range's end, then does so). Across a
    // block edge it takes the slow path.
    bool ReadWithinBounds(void* destination, uint64_t size)
    {
        if (size <= Remaining())
        {
            memcpy(destination, m_Cursor, size);
            m_Cursor += size;
            return true;
        }
        const uint64_t position = GetPosition();
        if (m_OutOfBounds || !RangeEndsWithin(position, size, m_Limit) || position < m_MinimumPosition)
            return false;
        ReadSlow(destination, size);
        return true;
    }
    // The next size bytes, consumed, when all lie in the locked block (so,
    // as for Read's inline path, in the bound range); null, with nothing
    // consumed, when they do not. A caller splitting a record into fields
    // of other widths copies each straight from these bytes: copied into a
    // buffer of its own in one width and loaded back in another, the loads
    // wait for the stores to retire.
    [[gnu::always_inline]] const uint8_t* TakeInBlock(uint64_t size)
    {
        if (size > Remaining())
            return nullptr;
        const uint8_t* bytes = m_Cursor;
        m_Cursor += size;
        return bytes;
    }
    // Read at an absolute position, inline when the position passes the
    // bound test and all size bytes lie in the locked block: the safe reader
    // knows every field's position and reads most of them from the block it
    // read the field before from. Otherwise false, with nothing read: the
    // caller then sets the position and reads, which takes the slow paths.
    [[gnu::always_inline]] bool ReadAtInBlock(uint64_t position, void* destination, uint64_t size)
    {
        const uint8_t* bytes = TakeAtInBlock(position, size);
        if (bytes == nullptr)
            return false;
        memcpy(destination, bytes, size);
        return true;
    }
    // ReadAtInBlock handing out the bytes in the block instead of copying
    // them (see TakeInBlock); null, with nothing read, where it fails.
    [[gnu::always_inline]] const uint8_t* TakeAtInBlock(uint64_t position, uint64_t size)
    {
        const uint64_t offset = position - m_BlockPosition;
        const uint64_t blockBytes = uint64_t(m_BlockEnd - m_BlockStart);
        if (m_OutOfBounds || position < m_MinimumPosition || position > m_Limit || offset > blockBytes || size > blockBytes - offset)
            return nullptr;
        m_Cursor = m_BlockStart + offset + size;
        return m_BlockStart + offset;
    }
    // Slow path of every read; size is at most one block.
    void ReadAcrossBlocks(void* destination, uint64_t size);
    void Skip(uint64_t size);
    // Block sizes are multiples of 4, so this aligns the absolute position.
    void Align4() { m_Cursor = m_BlockStart + ((m_Cursor - m_BlockStart + 3) & ~uintptr_t(3)); }
    // Final position; unlocks the block and unbinds the cursor.
    [[gnu::always_inline]] uint64_t End()
    {
        const uint64_t position = GetPosition();
        CheckBounds(position, 0);
        if (m_Block != -1)
            m_Cacher->UnlockCacheBlock(m_Block);
        m_Block = -1;
        return position;
    }

    // Raises the out-of-bounds flag and reports each failing test, unless
    // the flag is already set. Every read and count asks, so the passing
    // case answers inline.
    [[gnu::always_inline]] void CheckBounds(uint64_t position, uint64_t size)
    {
        if (m_OutOfBounds || (RangeEndsWithin(position, size, m_Limit) && m_MinimumPosition <= position))
            return;
        ReportOutOfBounds(position, size);
    }
    bool IsOutOfBounds() const { return m_OutOfBounds; }
    // Bytes of the bound range (within the file) after the position.
    uint64_t GetBytesLeft() const { return m_Limit > GetPosition() ? m_Limit - GetPosition() : 0; }

private:
    uint64_t Remaining() const { return m_BlockEnd > m_Cursor ? uint64_t(m_BlockEnd - m_Cursor) : 0; }
    // InitRead for a start outside the served block: locks the start's block.
    void InitReadLocking(CacheReaderBase& cacher, uint64_t position, uint64_t size);
    // The bound range and the pass's fresh bounds state.
    void SetRange(uint64_t position, uint64_t size)
    {
        m_MinimumPosition = position;
        // A range running past the end of the address space ends there;
        // the bounds tests then report it.
        m_MaximumPosition = position + std::min(size, UINT64_MAX - position);
        m_Limit = std::min(m_FileLength, m_MaximumPosition);
        m_OutOfBounds = false;
    }
    // Every bound block is clipped to the range's end, so no inline read
    // (Read, ReadAtInBlock) copies bytes past the object, wherever it ends:
    // a read reaching past the end takes the slow path, which reports it
    // and yields zeros. Clipping costs a test per block bound, not per read.
    void ClipBlock()
    {
        const uint64_t limit = m_MaximumPosition - m_BlockPosition;
        if (limit < uint64_t(m_BlockEnd - m_BlockStart))
            m_BlockEnd = m_BlockStart + limit;
    }
    template<size_t kHalf>
    static void CopyHalves(uint8_t* destination, const uint8_t* source, uint64_t size)
    {
        uint8_t first[kHalf];
        uint8_t last[kHalf];
        memcpy(first, source, kHalf);
        memcpy(last, source + size - kHalf, kHalf);
        memcpy(destination, first, kHalf);
        memcpy(destination + size - kHalf, last, kHalf);
    }
    static void CopyShortBlock(uint8_t* destination, const uint8_t* source, uint64_t size)
    {
        if (size - 8 <= 8)
            CopyHalves<8>(destination, source, size);
        else if (size - 17 <= 15)
            CopyHalves<16>(destination, source, size);
        else
            memcpy(destination, source, size);
    }
    void ReadSlow(void* destination, uint64_t size);
    void ReportOutOfBounds(uint64_t position, uint64_t size);
    void LockBlock(int32_t block);
    // Copies size bytes from offset in the locked block; what it lacks is
    // written as zeros.
    void CopyFromBlock(uint8_t* destination, uint64_t offset, uint64_t size) const;

    uint8_t* m_Cursor;
    uint8_t* m_BlockStart;
    uint8_t* m_BlockEnd;
    CacheReaderBase* m_Cacher;
    int32_t m_Block; // -1: none locked (none, or the served block)
    uint64_t m_BlockPosition; // where the bound block starts
    uint64_t m_BlockSize;
    uint64_t m_FileLength; // the cacher's, taken when the pass begins
    uint64_t m_MinimumPosition;
    uint64_t m_MaximumPosition; // exclusive
    // The lesser of the two ends above: a range within it is within both.
    uint64_t m_Limit;
    bool m_OutOfBounds;
};
