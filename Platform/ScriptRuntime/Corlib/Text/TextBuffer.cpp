/*
 * Keeps text in the inline array until it outgrows it, then in a heap block that is enlarged as
 * needed. The appending and inserting methods get their room from Grow, which also advances the
 * length, so they must fill what they asked for.
 */
#include "Platform/ScriptRuntime/Corlib/Text/TextBuffer.h"

#include <algorithm>
#include <cstring>
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Runtime/Core/Memory/Memory.h"

TextBuffer::~TextBuffer()
{
    if (m_Units != m_Inline)
        FreeWithLabel(m_Units, kMemUTF16String);
}

uint16_t* TextBuffer::Grow(size_t count)
{
    // Written as a subtraction so that a huge count cannot wrap the sum; m_Length itself never
    // passes the limit.
    if (count > 0x7FFFFFF0u - m_Length)
        RaiseOutOfMemoryException();
    if (m_Length + count > m_Capacity)
    {
        // At least doubles: one unit added to a full 96 gives 192.
        const size_t capacity = std::max<size_t>(m_Length + count, 2 * m_Capacity);
        void* grown = m_Units == m_Inline
            ? MallocWithLabel(capacity * sizeof(uint16_t), alignof(uint16_t), kMemUTF16String, kAllocateOptionNone, __FILE__, __LINE__)
            : ReallocWithLabel(m_Units, capacity * sizeof(uint16_t), alignof(uint16_t), kMemUTF16String, kAllocateOptionNone, __FILE__, __LINE__);
        if (grown == nullptr)
            RaiseOutOfMemoryException();
        // The inline array cannot be reallocated, so its units are copied by hand on the first
        // move to the heap.
        if (m_Units == m_Inline)
            memcpy(grown, m_Inline, m_Length * sizeof(uint16_t));
        m_Units = static_cast<uint16_t*>(grown);
        m_Capacity = capacity;
    }
    uint16_t* at = m_Units + m_Length;
    m_Length += count;
    return at;
}

void TextBuffer::Append(uint16_t unit)
{
    *Grow(1) = unit;
}

void TextBuffer::Append(const uint16_t* units, size_t count)
{
    if (count != 0)
        memmove(Grow(count), units, count * sizeof(uint16_t));
}

void TextBuffer::AppendASCII(const char* text, size_t count)
{
    uint16_t* out = Grow(count);
    // Going through uint8_t keeps a negative char from being sign-extended into a unit such as
    // 0xFFE9.
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<uint8_t>(text[i]);
}

void TextBuffer::AppendASCII(const char* text)
{
    AppendASCII(text, strlen(text));
}

void TextBuffer::AppendRepeated(uint16_t unit, size_t count)
{
    std::fill_n(Grow(count), count, unit);
}

void TextBuffer::Append(const Ref<String>& string)
{
    if (!string.IsNull())
        Append(string->GetChars(), static_cast<size_t>(string->GetLength()));
}

void TextBuffer::InsertRepeated(size_t position, uint16_t unit, size_t count)
{
    // Taken before Grow raises m_Length; the pointer below is taken after it, because Grow may
    // move the units.
    const size_t tail = m_Length - position;
    Grow(count);
    uint16_t* at = m_Units + position;
    memmove(at + count, at, tail * sizeof(uint16_t));
    std::fill_n(at, count, unit);
}
