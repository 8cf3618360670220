#pragma once
// A byte stream between exactly one writer and exactly one reader.
//
// Ring mode: the two sides run on two threads over a fixed buffer and share
// only two published totals; each side keeps its own position, limit, lap base
// and copy of the buffer pointer and size on a cache line of its own. A side
// that runs out of room (writer) or data (reader) polls, then sleeps on its
// semaphore until the other side publishes. Both sides move to the start of
// the buffer at the same pieces by the same rule, with no marker written: every
// read must mirror a write of the same size and alignment, and no single piece
// may be larger than the buffer (large payloads go through the streaming
// calls).
//
// Read-only mode reads a finished block the caller owns; growable mode records
// on one thread into a buffer that grows and never blocks.
#include <cstdint>
#include <cstring>
#include "Runtime/Core/Memory/MemoryLabels.h"

class PaddedSemaphore;

// How far a ring side may go in the current lap. The totals and lap bases are
// 32-bit counters that wrap: only their differences count.
inline uint32_t RingWriteLimit(uint32_t readPublished, uint32_t writerBase, uint32_t size)
{
    const int64_t room = (int64_t)(int32_t)(readPublished - writerBase) + size;
    return room <= 0 ? 0 : (room >= size ? size : (uint32_t)room);
}

inline uint32_t RingReadLimit(uint32_t writePublished, uint32_t readerBase, uint32_t size)
{
    const int64_t available = (int32_t)(writePublished - readerBase);
    return available <= 0 ? 0 : (available >= size ? size : (uint32_t)available);
}

// Alignments are powers of two; positions are aligned in 64 bits so that a
// large alignment cannot wrap them.
inline bool IsStreamAlignmentValid(uint32_t alignment)
{
    return alignment != 0 && (alignment & (alignment - 1)) == 0;
}

inline uint64_t AlignStreamPosition(uint64_t value, uint32_t alignment)
{
    return (value + alignment - 1) & ~(uint64_t)(alignment - 1);
}

class alignas(64) ThreadedStreamBuffer
{
public:
    enum Mode : int32_t
    {
        kModeRing = 0,
        kModeReadOnly = 1,
        kModeGrowable = 2
    };
    enum : uint32_t
    {
        kGrowGranularity = 8192,
        kDefaultSpinCount = 10000,
        kStreamingChunkMarker = 1234
    };
    // Called with true before a side sleeps and with false after it woke.
    typedef void (*WaitCallback)(bool sleeping);
    // Polled by a waiting reader; true when it did useful work.
    typedef bool (*IdleCallback)();

    // Empty: read-only mode without a buffer.
    ThreadedStreamBuffer();
    ThreadedStreamBuffer(Mode mode, uint32_t size, MemoryLabel label);
    virtual ~ThreadedStreamBuffer();
    ThreadedStreamBuffer(const ThreadedStreamBuffer&) = delete;
    ThreadedStreamBuffer& operator=(const ThreadedStreamBuffer&) = delete;

    void Create(Mode mode, uint32_t size, MemoryLabel label);
    // Reads size bytes at data, which the caller keeps owning.
    void CreateReadOnly(const void* data, uint32_t size);
    void Destroy();
    // Rewinds both sides and keeps the buffer (to record again).
    void ResetPositions();

    // Writer side. The room for a piece of size bytes at the alignment (a
    // power of two); null, with an error logged, for a piece that can never
    // be written (larger than the ring, or into a read-only stream).
    void* GetWritePointer(uint32_t size, uint32_t alignment)
    {
        // Inline for a piece that fits below the limit, the case of nearly
        // every write; zero sizes and the rest take the checked path.
        const uint64_t pos = AlignStreamPosition(m_Writer.pos, alignment);
        const uint64_t end = pos + size;
        if (IsStreamAlignmentValid(alignment) && size != 0 && end + m_Reserve <= m_Writer.limit)
        {
            m_Writer.pos = (uint32_t)end;
            return m_Writer.buffer + pos;
        }
        return CheckedWritePointer(size, alignment);
    }
    template<class T> void WriteValue(const T& value)
    {
        if (void* target = GetWritePointer(sizeof(T), alignof(T)))
            memcpy(target, &value, sizeof(T));
    }
    // Writer side, for a caller that lays out a record and the pieces it
    // counts in one bound: the bytes from the writer's position (aligned) up
    // to the limit inline writes keep to (the reserve below the write
    // limit), writable in place without waiting or moving; SkipWrite then
    // moves past the ones used. Any piece-by-piece write ending within them
    // would have been placed at the same spot, so the reader's mirrored reads
    // stay in step. A caller finding too few bytes writes piece by piece
    // (which makes room).
    uint8_t* GetWritableInPlace(uint32_t alignment, uint32_t& available) const
    {
        const uint64_t pos = AlignStreamPosition(m_Writer.pos, alignment);
        const uint64_t limit = m_Writer.limit > m_Reserve ? m_Writer.limit - m_Reserve : 0;
        available = IsStreamAlignmentValid(alignment) && pos < limit ? (uint32_t)(limit - pos) : 0;
        return available != 0 ? m_Writer.buffer + pos : nullptr;
    }
    // size at most the available bytes GetWritableInPlace gave, at the same
    // alignment, with no write between.
    void SkipWrite(uint32_t alignment, uint32_t size)
    {
        m_Writer.pos = (uint32_t)(AlignStreamPosition(m_Writer.pos, alignment) + size);
    }
    void SubmitWrites();
    // A payload of any size, in chunks of at most chunkSize bytes, each
    // published as it is written.
    void WriteStreamingData(const void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize);

    // Reader side, mirroring the writes. Null, with an error logged, for a
    // piece that can never be read (larger than the ring, or past the end of
    // a read-only or growable stream's data).
    const void* GetReadPointer(uint32_t size, uint32_t alignment)
    {
        const uint64_t pos = AlignStreamPosition(m_Reader.pos, alignment);
        const uint64_t end = pos + size;
        if (IsStreamAlignmentValid(alignment) && size != 0 && end <= m_Reader.limit)
        {
            m_Reader.pos = (uint32_t)end;
            return m_Reader.buffer + pos;
        }
        return CheckedReadPointer(size, alignment);
    }
    template<class T> T ReadValue()
    {
        T value{};
        if (const void* source = GetReadPointer(sizeof(T), alignof(T)))
            memcpy(&value, source, sizeof(T));
        return value;
    }
    // Reader side, for a caller that checks a record and the pieces it counts
    // in one bound: the bytes from the reader's position (aligned) up to its
    // limit, readable in place without waiting; SkipRead then moves past the
    // ones used. Any piece-by-piece read of bytes below the limit would have
    // returned the same place, so both ways stay in step with the writer.
    // A caller finding too few bytes reads piece by piece (which waits).
    const uint8_t* GetReadableInPlace(uint32_t alignment, uint32_t& available) const
    {
        const uint64_t pos = AlignStreamPosition(m_Reader.pos, alignment);
        available = IsStreamAlignmentValid(alignment) && pos < m_Reader.limit ? (uint32_t)(m_Reader.limit - pos) : 0;
        return m_Reader.buffer + (available != 0 ? pos : 0);
    }
    // size at most the available bytes GetReadableInPlace gave, at the same
    // alignment, with no read between.
    void SkipRead(uint32_t alignment, uint32_t size)
    {
        m_Reader.pos = (uint32_t)(AlignStreamPosition(m_Reader.pos, alignment) + size);
    }
    void ReleaseReads();
    // A null destination skips the payload (and still releases its room).
    void ReadStreamingData(void* destination, uint32_t size, uint32_t alignment, uint32_t chunkSize);

    // Growable mode: the size of the recording; other modes: the owner's size.
    uint32_t GetWrittenSize() const;
    uint32_t GetMaxInlineDataSize() const { return m_SizeField / 2; }
    const uint8_t* GetReadBuffer() const { return m_Reader.buffer; }
    uint32_t GetBufferSize() const { return m_Writer.bufferSize; }
    // Each side's byte offset into the buffer (where its next piece starts
    // before alignment).
    uint32_t GetWritePosition() const { return m_Writer.pos; }
    uint32_t GetReadPosition() const { return m_Reader.pos; }
    Mode GetMode() const { return (Mode)m_Mode; }

    // The owner's size (streaming decisions) and the room every inline write
    // keeps free below the write limit; both 0 after creation.
    void SetSize(uint32_t size) { m_SizeField = size; }
    void SetReserve(uint32_t reserve) { m_Reserve = reserve; }
    // How many times a side polls before it sleeps.
    void SetSpinCount(uint32_t spinCount) { m_SpinCount = spinCount; }
    void SetReaderWaitCallback(WaitCallback callback) { m_Callbacks.readerWait = callback; }
    void SetWriterWaitCallback(WaitCallback callback) { m_Callbacks.writerWait = callback; }
    void SetReaderIdleCallback(IdleCallback callback) { m_Callbacks.readerIdle = callback; }
    // Total seconds each side slept.
    double GetReaderWaitSeconds() const { return m_ReaderWaitSeconds; }
    double GetWriterWaitSeconds() const { return m_WriterWaitSeconds; }
    void ResetWaitSeconds() { m_ReaderWaitSeconds = 0.0; m_WriterWaitSeconds = 0.0; }

    void WakeReader();
    void WakeWriter();

protected:
    // Every field back to its state after construction.
    virtual void ResetState();

private:
    struct alignas(64) SideState
    {
        uint32_t pos;
        uint32_t limit;
        // Total bytes of completed laps.
        uint32_t base;
        uint32_t bufferSize;
        uint8_t* buffer;
    };
    struct alignas(64) PublishedTotal
    {
        uint32_t value;
    };
    struct alignas(64) Callbacks
    {
        WaitCallback readerWait;
        WaitCallback writerWait;
        IdleCallback readerIdle;
    };

    void* CheckedWritePointer(uint32_t size, uint32_t alignment);
    const void* CheckedReadPointer(uint32_t size, uint32_t alignment);
    bool IsPieceValid(uint32_t size, uint32_t alignment, bool writing) const;
    bool CanStream(uint32_t size, uint32_t alignment, uint32_t chunkSize, bool writing) const;
    void* ReserveWrite(uint64_t pos, uint64_t end);
    const void* ReserveRead(uint64_t pos, uint64_t end);
    // Writer side: room for [pos, end); may move the piece to the start.
    bool MakeWriteSpace(uint64_t& pos, uint64_t& end);
    bool GrowBuffer(uint64_t end, uint64_t pieceSize);
    void WaitForWriteSpace(uint64_t end);
    // Reader side: data for [pos, end); may move the piece to the start.
    bool HandleReadOverflow(uint64_t& pos, uint64_t& end);
    void WaitForReadData(uint64_t end);
    void SleepOn(PaddedSemaphore* semaphore, WaitCallback callback, double& waitSeconds);

    int32_t m_Mode;
    uint8_t* m_OwnedBuffer;
    // The semaphores' label and the buffer's (which growth changes).
    MemoryLabel m_Label;
    MemoryLabel m_BufferLabel;
    uint32_t m_SizeField;
    uint32_t m_Reserve;
    uint32_t m_GrowGranularity;
    uint32_t m_SpinCount;
    PaddedSemaphore* m_WriterSemaphore;
    PaddedSemaphore* m_ReaderSemaphore;
    // 1 while that side sleeps or is about to; lowered by whoever wakes it.
    int32_t m_WriterSleeping;
    int32_t m_ReaderSleeping;
    // False where a sleeping side makes every thread fence for the publisher.
    bool m_PublishFences;
    double m_ReaderWaitSeconds;
    double m_WriterWaitSeconds;
    // Written only by their own side.
    PublishedTotal m_ReadPublished;
    PublishedTotal m_WritePublished;
    SideState m_Reader;
    SideState m_Writer;
    Callbacks m_Callbacks;
};
