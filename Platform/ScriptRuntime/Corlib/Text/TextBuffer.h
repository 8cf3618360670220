#pragma once
// A growable run of UTF-16 units in native memory, where formatting and the
// string functions assemble text before it becomes a script string. Short
// text stays in the buffer itself; longer text moves to memory labelled
// UTF16String. Growth the memory manager cannot serve raises
// OutOfMemoryException.
#include <cstddef>
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptString.h"

class TextBuffer
{
public:
    TextBuffer() = default;
    ~TextBuffer();
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    void Append(uint16_t unit);
    void Append(const uint16_t* units, size_t count);
    // ASCII text (digits, signs, symbols).
    void AppendASCII(const char* text, size_t count);
    void AppendASCII(const char* text);
    void AppendRepeated(uint16_t unit, size_t count);
    // The units of a string; nothing for null.
    void Append(const Ref<String>& string);

    size_t GetLength() const { return m_Length; }
    const uint16_t* GetUnits() const { return m_Units; }
    // Inserts count copies of unit before the unit at position (<= length).
    void InsertRepeated(size_t position, uint16_t unit, size_t count);

    Ref<String> ToString() const { return String::NewFromUTF16(m_Units, m_Length); }

private:
    static constexpr size_t kInlineUnits = 96;

    // Makes room for count more units and counts them; returns where they go.
    uint16_t* Grow(size_t count);

    uint16_t m_Inline[kInlineUnits];
    uint16_t* m_Units = m_Inline;
    size_t m_Length = 0;
    size_t m_Capacity = kInlineUnits;
};
