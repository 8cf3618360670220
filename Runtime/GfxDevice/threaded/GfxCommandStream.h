#pragma once
// The two halves of the command encoding over a ThreadedStreamBuffer. The
// writer places values, records, data blocks and strings by the stream's
// rules (4-byte slots; 8-byte values and records holding them at the cursor
// rounded up to 8; byte arrays rounded up to 4) and writes every padding byte
// as zero; the reader mirrors each call with the same sizes and alignments.
// Which call follows which is decided by the command table in GfxCommands.h.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Runtime/GfxDevice/threaded/GfxCommands.h"

enum : uint32_t
{
    kGfxStreamChunkSize = 4096,
    kGfxLiveQueueSize = 0x800000
};

// Every piece fills whole 4-byte slots.
inline size_t RoundUpToGfxSlot(size_t size)
{
    return (size + 3) & ~(size_t)3;
}

class GfxCommandWriter
{
public:
    // recording: the stream is a display list's recording stream, so copied
    // data blocks go in line instead of being streamed.
    GfxCommandWriter(ThreadedStreamBuffer& stream, bool recording) : m_Stream(&stream), m_Recording(recording) {}

    ThreadedStreamBuffer& GetStream() { return *m_Stream; }
    bool IsRecording() const { return m_Recording; }

    void WriteCommand(GfxCommand id) { WriteInt(id); }
    void WriteInt(int32_t value) { Write4(&value); }
    void WriteFloat(float value) { Write4(&value); }
    // A byte in a 4-byte slot.
    void WriteBool(bool value);
    void WritePointer(const void* pointer) { WriteU64((uint64_t)(uintptr_t)pointer); }
    void WriteU64(uint64_t value);
    // An 8-byte value at the cursor, without rounding up to 8.
    void WriteU64Unaligned(uint64_t value) { WriteBytes(&value, 8, false); }

    template<class T> void WriteRecord(const T& record)
    {
        static_assert(sizeof(T) % 4 == 0, "records fill whole 4-byte slots");
        if (void* target = Reserve(sizeof(T), alignof(T) >= 8))
            memcpy(target, &record, sizeof(T));
    }
    // The command's id and a record of 4-byte values after it, placed as
    // WriteCommand and WriteRecord would place them; in one bound when both
    // fit below the stream's inline limit (a state change's case).
    template<class T> void WriteCommandAndRecord(GfxCommand id, const T& record)
    {
        static_assert(alignof(T) < 8 && sizeof(T) % 4 == 0, "the record follows the id at the cursor");
        const int32_t value = id;
        uint32_t available = 0;
        uint8_t* target = m_Stream->GetWritableInPlace(4, available);
        if (target == nullptr || 4 + sizeof(T) > available)
        {
            WriteInt(value);
            WriteRecord(record);
            return;
        }
        memcpy(target, &value, 4);
        memcpy(target + 4, &record, sizeof(T));
        m_Stream->SkipWrite(4, 4 + sizeof(T));
    }
    // A record holding 8-byte values, then an array at the cursor rounded up
    // to 8 (skipped when empty) and one at the cursor, placed as WriteRecord
    // and two WriteBytes calls would place them. In one bound when all fit
    // below the stream's inline limit, the case of nearly every draw: the
    // pieces otherwise each check their room (and may move or wait).
    template<class T> void WriteRecordAndArrays(const T& record, const void* aligned, size_t alignedSize, const void* packed, size_t packedSize)
    {
        WriteLeadRecordAndArrays(nullptr, record, aligned, alignedSize, packed, packedSize);
    }
    // The same led by the command's id, placed as WriteCommand would place
    // it: a draw's id and payload in one bound.
    template<class T> void WriteCommandRecordAndArrays(GfxCommand id, const T& record, const void* aligned, size_t alignedSize, const void* packed, size_t packedSize)
    {
        const int32_t lead = id;
        WriteLeadRecordAndArrays(&lead, record, aligned, alignedSize, packed, packedSize);
    }
    // Reserves size bytes (rounded up to 4), zeroed, for the caller to fill.
    void* GetWritePointer(size_t size, bool align8);
    // Copies size bytes and zeroes the rounding after them.
    void WriteBytes(const void* data, size_t size, bool align8)
    {
        if (uint8_t* target = static_cast<uint8_t*>(Reserve(size, align8)))
            CopyPiece(target, data, size);
    }

    // A data block: by reference (the pointer only), else streamed on a live
    // queue or in line while recording.
    void WriteBufferData(const void* data, size_t length, bool byReference);
    // A data block that is always in line.
    void WriteInlineData(const void* data, size_t length);
    // An 8-byte length, then the block streamed in chunks, recording or not.
    void WriteStreamedData(const void* data, size_t length);
    // The characters and the terminating zero, rounded up to 4; the count
    // (length + 1) travels in the command's record.
    void WriteStringBytes(const char* text, size_t length);

    void Publish() { m_Stream->SubmitWrites(); }

private:
    // Every write goes through here, the draws' several times each: inline,
    // and the bytes are left for the caller to fill.
    void* Reserve(size_t size, bool align8)
    {
        if (align8 && m_Stream->GetWritePosition() % 8 != 0)
            WriteInt(0);
        const size_t rounded = RoundUpToGfxSlot(size);
        return rounded > 0xFFFFFFFFu ? nullptr : m_Stream->GetWritePointer((uint32_t)rounded, align8 ? 8 : 4);
    }
    // lead: a 4-byte value at the cursor before the record, or null.
    template<class T> void WriteLeadRecordAndArrays(const int32_t* lead, const T& record, const void* aligned, size_t alignedSize, const void* packed, size_t packedSize)
    {
        static_assert(alignof(T) >= 8 && sizeof(T) % 8 == 0, "the 8-aligned array follows the record without padding");
        const uint32_t cursor = m_Stream->GetWritePosition();
        uint32_t available = 0;
        uint8_t* start = m_Stream->GetWritableInPlace(4, available);
        const uint32_t leadEnd = cursor + (lead != nullptr ? 4u : 0u);
        const uint32_t recordOffset = (uint32_t)(((uint64_t)leadEnd + 7) / 8 * 8 - cursor);
        const size_t alignedRounded = RoundUpToGfxSlot(alignedSize);
        const uint64_t size = (uint64_t)recordOffset + sizeof(T) + alignedRounded + RoundUpToGfxSlot(packedSize);
        if (start == nullptr || size > available)
        {
            if (lead != nullptr)
                WriteInt(*lead);
            WriteRecord(record);
            if (alignedSize != 0)
                WriteBytes(aligned, alignedSize, true);
            if (packedSize != 0)
                WriteBytes(packed, packedSize, false);
            return;
        }
        if (lead != nullptr)
            memcpy(start, lead, 4);
        // The padding slot before the record, as Reserve writes it.
        if (leadEnd % 8 != 0)
            memset(start + recordOffset - 4, 0, 4);
        uint8_t* target = start + recordOffset;
        memcpy(target, &record, sizeof(T));
        CopyPiece(target + sizeof(T), aligned, alignedSize);
        CopyPiece(target + sizeof(T) + alignedRounded, packed, packedSize);
        m_Stream->SkipWrite(4, (uint32_t)size);
    }
    // size bytes and zero up to the next 4-byte slot.
    static void CopyPiece(uint8_t* target, const void* data, size_t size)
    {
        if (size == 0)
            return;
        // A draw's arrays are a stream or two of 16 bytes and a range or two
        // of 28: moved here 16 bytes at a time (the last move ending at the
        // end, over bytes already copied), since the library call costs more
        // than such a copy. Whole 4-byte slots need no rounding.
        if (size % 4 == 0 && size >= 16 && size <= kInlineCopyLimit)
        {
            const uint8_t* source = static_cast<const uint8_t*>(data);
            for (size_t offset = 0; offset + 16 < size; offset += 16)
                memcpy(target + offset, source + offset, 16);
            memcpy(target + size - 16, source + size - 16, 16);
            return;
        }
        memcpy(target, data, size);
        for (size_t i = size; i < RoundUpToGfxSlot(size); ++i)
            target[i] = 0;
    }
    void Write4(const void* value)
    {
        if (void* target = m_Stream->GetWritePointer(4, 4))
            memcpy(target, value, 4);
    }
    void WriteChunked(const void* data, size_t length);

    static const size_t kInlineCopyLimit = 64;

    ThreadedStreamBuffer* m_Stream;
    bool m_Recording;
};

class GfxCommandReader
{
public:
    // inlineData: the stream is a recorded display list.
    GfxCommandReader(ThreadedStreamBuffer& stream, bool inlineData) : m_Stream(&stream), m_Inline(inlineData) {}

    ThreadedStreamBuffer& GetStream() { return *m_Stream; }

    // Inlined into the worker's dispatch, which every command goes through:
    // the call the compiler otherwise makes costs as much as the read.
    int32_t ReadCommand()
    {
        int32_t id = 0;
        Read4InPlace(&id);
        return id;
    }
    int32_t ReadInt() { int32_t value = 0; Read4(&value); return value; }
    float ReadFloat() { float value = 0; Read4(&value); return value; }
    bool ReadBool();
    void* ReadPointer() { return (void*)(uintptr_t)ReadU64(); }
    uint64_t ReadU64();
    uint64_t ReadU64Unaligned();

    template<class T> T ReadRecord()
    {
        T record{};
        if (const void* source = GetReadPointer(sizeof(T), alignof(T) >= 8))
            memcpy(&record, source, sizeof(T));
        return record;
    }
    // Valid until the reader releases its reads.
    const void* GetReadPointer(size_t size, bool align8)
    {
        if (align8 && m_Stream->GetReadPosition() % 8 != 0)
            ReadInt();
        const size_t rounded = RoundUpToGfxSlot(size);
        return rounded > 0xFFFFFFFFu ? nullptr : m_Stream->GetReadPointer((uint32_t)rounded, align8 ? 8 : 4);
    }

    // The bytes readable in place from where the next 8-aligned piece starts
    // (positions are whole slots, so the padding slot GetReadPointer reads
    // is the alignment), up to the reader's limit; see
    // ThreadedStreamBuffer::GetReadableInPlace. SkipRead8 moves past size of
    // them.
    const uint8_t* GetReadableInPlace8(uint32_t& available) const { return m_Stream->GetReadableInPlace(8, available); }
    void SkipRead8(uint32_t size) { m_Stream->SkipRead(8, size); }

    // Mirrors WriteBufferData. A streamed block is copied into destination
    // (skipped when null); the others are returned in place.
    const void* ReadBufferData(void* destination, size_t length, bool byReference);
    const void* ReadInlineData(size_t length) { return length == 0 ? nullptr : GetReadPointer(length, false); }
    // Mirrors WriteStreamedData; returns the length.
    uint64_t ReadStreamedData(void* destination, uint64_t capacity);
    // The pieces of a streamed block of a length read before; copied into
    // destination, or skipped when it is null.
    void ReadChunked(void* destination, size_t length);
    // Null, with an error logged, for a count without room for the zero or
    // characters that do not end in one.
    const char* ReadStringBytes(int32_t countWithZero);

    void ReleaseReads() { m_Stream->ReleaseReads(); }

private:
    void Read4(void* value) { Read4InPlace(value); }
    [[gnu::always_inline]] void Read4InPlace(void* value)
    {
        if (const void* source = m_Stream->GetReadPointer(4, 4))
            memcpy(value, source, 4);
    }

    ThreadedStreamBuffer* m_Stream;
    bool m_Inline;
};
