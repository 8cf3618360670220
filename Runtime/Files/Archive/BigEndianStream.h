#pragma once
// Big-endian reading and writing of archive structures. The reader works
// over memory or an open file (buffered), never reads past its end and
// remembers the first failure, so a parser checks once at the end of a
// step; Remaining() lets a parser check a count before allocating by it.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"

class FileAccessor;

class BigEndianReader
{
public:
    BigEndianReader(const uint8_t* data, size_t size);
    // Positions are file positions; the end is the file's size.
    BigEndianReader(FileAccessor& file, uint64_t position);

    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    uint64_t ReadU64();
    // Up to and past the next NUL; a missing NUL fails.
    void ReadString(core::string& text);
    void ReadBytes(void* destination, size_t size);
    void Skip(uint64_t size);
    void Seek(uint64_t position);

    uint64_t Position() const { return m_Position; }
    uint64_t End() const { return m_End; }
    uint64_t Remaining() const { return m_Position < m_End ? m_End - m_Position : 0; }
    bool Failed() const { return m_Failed; }
    void Fail() { m_Failed = true; }

private:
    // Makes size bytes at the position available; null (and failed) when
    // they lie beyond the end.
    const uint8_t* Take(size_t size);
    bool Fill(size_t size);

    FileAccessor* m_File;
    const uint8_t* m_Memory;
    uint64_t m_Position;
    uint64_t m_End;
    bool m_Failed;
    // File source: bytes [m_BufferStart, m_BufferStart + m_BufferSize).
    uint8_t m_Buffer[4096];
    uint64_t m_BufferStart;
    size_t m_BufferSize;
};

class BigEndianWriter
{
public:
    explicit BigEndianWriter(dynamic_array<uint8_t>& output) : m_Output(output) {}
    void WriteU16(uint16_t value);
    void WriteU32(uint32_t value);
    void WriteU64(uint64_t value);
    // With its NUL.
    void WriteString(const core::string& text);
    void WriteBytes(const void* data, size_t size);

private:
    dynamic_array<uint8_t>& m_Output;
};
