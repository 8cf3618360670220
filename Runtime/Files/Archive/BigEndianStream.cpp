/*
 * Decodes and encodes big-endian integers, NUL-terminated strings and raw bytes. Integer and
 * string reads go through Take, which checks the range, finds the bytes in caller memory or in the
 * file buffer and advances the position. Once a read fails the reader stays failed and integer
 * reads return 0, so callers may chain reads and check once. The writer's calls all end in
 * WriteBytes, which appends to the caller's array.
 */
#include "Runtime/Files/Archive/BigEndianStream.h"
#include <cstring>
#include "Runtime/Files/FileAccessor.h"

BigEndianReader::BigEndianReader(const uint8_t* data, size_t size)
    : m_File(nullptr), m_Memory(data), m_Position(0), m_End(size), m_Failed(false), m_BufferStart(0), m_BufferSize(0)
{
}

BigEndianReader::BigEndianReader(FileAccessor& file, uint64_t position)
    : m_File(&file), m_Memory(nullptr), m_Position(position), m_End(file.Size()), m_Failed(false), m_BufferStart(0), m_BufferSize(0)
{
}

bool BigEndianReader::Fill(size_t size)
{
    // The whole range must lie in the window. With bytes [100, 4196) buffered, 4 bytes at 4194
    // would end at 4198, so the buffer is refilled from 4194 and the value is contiguous again.
    if (m_Position >= m_BufferStart && m_Position + size <= m_BufferStart + m_BufferSize)
        return true;
    uint64_t actual = 0;
    const uint64_t want = sizeof(m_Buffer) < Remaining() ? sizeof(m_Buffer) : Remaining();
    // A failed read leaves an empty window, so old buffer contents cannot be matched later.
    if (!m_File->ReadAt(m_Position, want, m_Buffer, actual))
        actual = 0;
    m_BufferStart = m_Position;
    m_BufferSize = size_t(actual);
    return m_BufferSize >= size;
}

const uint8_t* BigEndianReader::Take(size_t size)
{
    // Comparing with Remaining() avoids adding size to the position, which could overflow for a
    // size taken from the data.
    if (m_Failed || size > Remaining())
    {
        m_Failed = true;
        return nullptr;
    }
    const uint8_t* bytes = nullptr;
    if (m_Memory != nullptr)
        bytes = m_Memory + m_Position;
    else if (size <= sizeof(m_Buffer) && Fill(size))
        bytes = m_Buffer + (m_Position - m_BufferStart);
    if (bytes == nullptr)
    {
        m_Failed = true;
        return nullptr;
    }
    m_Position += size;
    return bytes;
}

uint8_t BigEndianReader::ReadU8()
{
    const uint8_t* bytes = Take(1);
    return bytes != nullptr ? bytes[0] : 0;
}

uint16_t BigEndianReader::ReadU16()
{
    const uint8_t* bytes = Take(2);
    return bytes != nullptr ? uint16_t((bytes[0] << 8) | bytes[1]) : 0;
}

uint32_t BigEndianReader::ReadU32()
{
    const uint8_t* bytes = Take(4);
    return bytes != nullptr ? (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3] : 0;
}

uint64_t BigEndianReader::ReadU64()
{
    // The high half needs its own statement: the operands of | have no fixed evaluation order, so
    // two reads in one expression could swap.
    const uint64_t high = ReadU32();
    return (high << 32) | ReadU32();
}

void BigEndianReader::ReadString(core::string& text)
{
    text.assign("");
    // Bytes are gathered in runs so that the string does not grow one byte at a time. Without a
    // NUL the last partial run is dropped: 300 such bytes leave 256 in text.
    char run[256];
    size_t length = 0;
    for (;;)
    {
        const uint8_t* byte = Take(1);
        if (byte == nullptr)
            return;
        if (*byte == 0)
            break;
        run[length++] = char(*byte);
        if (length == sizeof(run))
        {
            text.append(run, length);
            length = 0;
        }
    }
    text.append(run, length);
}

void BigEndianReader::ReadBytes(void* destination, size_t size)
{
    if (m_Memory != nullptr || size <= sizeof(m_Buffer))
    {
        if (const uint8_t* bytes = Take(size))
            memcpy(destination, bytes, size);
        return;
    }
    // A file read larger than the buffer goes straight to the destination. The buffered window
    // stays valid because it is tied to file positions.
    uint64_t actual = 0;
    if (m_Failed || size > Remaining() || !m_File->ReadAt(m_Position, size, destination, actual) || actual != size)
    {
        m_Failed = true;
        return;
    }
    m_Position += size;
}

void BigEndianReader::Skip(uint64_t size)
{
    if (m_Failed || size > Remaining())
    {
        m_Failed = true;
        return;
    }
    m_Position += size;
}

void BigEndianReader::Seek(uint64_t position)
{
    // Seeking exactly to the end is allowed. A successful seek does not clear an earlier failure.
    if (position > m_End)
        m_Failed = true;
    else
        m_Position = position;
}

void BigEndianWriter::WriteU16(uint16_t value)
{
    const uint8_t bytes[2] = { uint8_t(value >> 8), uint8_t(value) };
    WriteBytes(bytes, sizeof(bytes));
}

void BigEndianWriter::WriteU32(uint32_t value)
{
    const uint8_t bytes[4] = { uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value) };
    WriteBytes(bytes, sizeof(bytes));
}

void BigEndianWriter::WriteU64(uint64_t value)
{
    WriteU32(uint32_t(value >> 32));
    WriteU32(uint32_t(value));
}

void BigEndianWriter::WriteString(const core::string& text)
{
    WriteBytes(text.c_str(), text.size() + 1);
}

void BigEndianWriter::WriteBytes(const void* data, size_t size)
{
    const size_t start = m_Output.size();
    m_Output.resize_uninitialized(start + size);
    if (m_Output.size() == start + size)
        memcpy(m_Output.data() + start, data, size);
}
