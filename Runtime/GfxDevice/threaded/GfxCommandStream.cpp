/*
 * Carries the larger pieces of the command encoding, data blocks and strings, together with the
 * bool and 8-byte forms. A read consumes the bytes its matching write placed, so both sides must
 * be given the same length, reference flag and kind of stream; of these only the length ahead of a
 * streamed-data block travels in the pieces written here. A block takes one of three ways: its
 * pointer alone, chunks through the live queue, or bytes in line in a recording.
 */
#include "Runtime/GfxDevice/threaded/GfxCommandStream.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
// The stream's chunked calls take a uint32_t length, so a longer block is refused whole; the cast
// alone would turn 4 GiB + 1 into 1.
bool FitsChunkedLength(size_t length)
{
    if (length <= 0xFFFFFFFFu)
        return true;
    ErrorString("Gfx command stream: a data block of more than 4 GiB cannot be sent");
    return false;
}
}

void GfxCommandWriter::WriteBool(bool value)
{
    const uint32_t slot = value ? 1u : 0u;
    Write4(&slot);
}

void GfxCommandWriter::WriteU64(uint64_t value)
{
    WriteBytes(&value, 8, true);
}

// Clears the rounded size, not the requested one, so the tail is zero too: a request for 6 bytes
// clears 8.
void* GfxCommandWriter::GetWritePointer(size_t size, bool align8)
{
    void* target = Reserve(size, align8);
    if (target != nullptr)
        memset(target, 0, RoundUpToGfxSlot(size));
    return target;
}

void GfxCommandWriter::WriteInlineData(const void* data, size_t length)
{
    if (length != 0)
        WriteBytes(data, length, false);
}

void GfxCommandWriter::WriteChunked(const void* data, size_t length)
{
    if (FitsChunkedLength(length))
        m_Stream->WriteStreamingData(data, (uint32_t)length, 4, kGfxStreamChunkSize);
}

void GfxCommandWriter::WriteBufferData(const void* data, size_t length, bool byReference)
{
    if (byReference)
    {
        WritePointer(data);
        return;
    }
    // The live queue streams every non-empty block, so that no block has to
    // fit the ring; a recording keeps its blocks in line.
    if (!m_Recording)
    {
        if (length != 0)
            WriteChunked(data, length);
        return;
    }
    WriteInlineData(data, length);
}

void GfxCommandWriter::WriteStreamedData(const void* data, size_t length)
{
    WriteU64(length);
    WriteChunked(data, length);
}

// The terminating zero comes from GetWritePointer's clearing; only the characters are copied over
// it.
void GfxCommandWriter::WriteStringBytes(const char* text, size_t length)
{
    if (char* target = static_cast<char*>(GetWritePointer(length + 1, false)))
        memcpy(target, text, length);
}

bool GfxCommandReader::ReadBool()
{
    uint32_t slot = 0;
    Read4(&slot);
    return (slot & 0xFF) != 0;
}

uint64_t GfxCommandReader::ReadU64()
{
    uint64_t value = 0;
    if (const void* source = GetReadPointer(8, true))
        memcpy(&value, source, 8);
    return value;
}

uint64_t GfxCommandReader::ReadU64Unaligned()
{
    uint64_t value = 0;
    if (const void* source = GetReadPointer(8, false))
        memcpy(&value, source, 8);
    return value;
}

void GfxCommandReader::ReadChunked(void* destination, size_t length)
{
    if (FitsChunkedLength(length))
        m_Stream->ReadStreamingData(destination, (uint32_t)length, 4, kGfxStreamChunkSize);
}

const void* GfxCommandReader::ReadBufferData(void* destination, size_t length, bool byReference)
{
    if (byReference)
        return ReadPointer();
    if (!m_Inline)
    {
        if (length == 0)
            return nullptr;
        ReadChunked(destination, length);
        return destination;
    }
    return ReadInlineData(length);
}

uint64_t GfxCommandReader::ReadStreamedData(void* destination, uint64_t capacity)
{
    const uint64_t length = ReadU64();
    // An oversized block is still read, but into no destination, so that the stream moves past it.
    // The returned length, being above capacity, tells the caller that nothing was copied.
    if (length > capacity && destination != nullptr)
    {
        ErrorString(FormatStringTemp("Gfx command stream: a streamed block of %llu bytes does not fit its %llu-byte destination", (unsigned long long)length, (unsigned long long)capacity).c_str());
        destination = nullptr;
    }
    ReadChunked(destination, length);
    return length;
}

const char* GfxCommandReader::ReadStringBytes(int32_t countWithZero)
{
    if (countWithZero < 1)
    {
        ErrorString(FormatStringTemp("Gfx command stream: a string count of %d has no room for its terminating zero", countWithZero).c_str());
        return nullptr;
    }
    // The read position moves on before the terminator is checked, so a string without one is
    // still passed over, while a count below 1 consumes nothing.
    const char* text = static_cast<const char*>(GetReadPointer((size_t)countWithZero, false));
    if (text != nullptr && text[countWithZero - 1] != '\0')
    {
        ErrorString("Gfx command stream: a string does not end in a zero");
        return nullptr;
    }
    return text;
}
