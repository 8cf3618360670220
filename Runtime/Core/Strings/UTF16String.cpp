/*
 * Manages UTF-16 text that is either allocated under the string's own label or borrowed. Both
 * constructors start from the empty state, and replacing text returns to it through FreeOwnedText
 * before new fields are set. m_Owns alone decides whether storage is freed, so it becomes true
 * only after an allocation has succeeded.
 */
#include "Runtime/Core/Strings/UTF16String.h"

#include <climits>
#include <cstring>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/UnicodeConversion.h"

namespace
{
    const size_t kTextAlignment = 16;
}

UTF16String::UTF16String(const char* utf8, MemoryLabel label)
    : m_Text(nullptr), m_Length(0), m_Owns(false), m_Label(label)
{
    const size_t byteLength = utf8 != nullptr ? strlen(utf8) : 0;
    // One unit per byte at most; the length must fit its 32-bit field.
    if (byteLength == 0 || byteLength > size_t(INT32_MAX))
        return;
    // Sized for the longest result before converting: the six bytes of "h\xC3\xA9llo" reserve six
    // units and use five.
    m_Text = static_cast<uint16_t*>(MallocWithLabel(byteLength * sizeof(uint16_t), kTextAlignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
    if (m_Text == nullptr)
        return;
    // Set before the conversion, so the block is freed later even if ill-formed input leaves the
    // length at 0.
    m_Owns = true;
    size_t unitCount = 0;
    UTF8ToUTF16(utf8, byteLength, m_Text, &unitCount);
    m_Length = int32_t(unitCount);
}

UTF16String::UTF16String(const UTF16String& other, MemoryLabel label)
    : m_Text(nullptr), m_Length(0), m_Owns(false), m_Label(label)
{
    CopyFrom(other);
}

UTF16String::~UTF16String()
{
    FreeOwnedText();
}

void UTF16String::Assign(const UTF16String& other)
{
    // Freeing first would free the very units to copy.
    if (&other == this)
        return;
    FreeOwnedText();
    CopyFrom(other);
}

void UTF16String::BorrowUnits(const uint16_t* units, int32_t length)
{
    FreeOwnedText();
    if (units == nullptr || length <= 0)
        return;
    // Only owned text is ever written (while it is converted or copied), so
    // borrowed units stay read-only.
    m_Text = const_cast<uint16_t*>(units);
    m_Length = length;
}

// Expects this string to be empty, because it overwrites m_Text without freeing it. Copying a
// borrowed text gives an owned one; a failed allocation leaves the string empty.
void UTF16String::CopyFrom(const UTF16String& other)
{
    if (other.m_Length <= 0)
        return;
    const size_t bytes = size_t(other.m_Length) * sizeof(uint16_t);
    m_Text = static_cast<uint16_t*>(MallocWithLabel(bytes, kTextAlignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
    if (m_Text == nullptr)
        return;
    memcpy(m_Text, other.m_Text, bytes);
    m_Length = other.m_Length;
    m_Owns = true;
}

void UTF16String::FreeOwnedText()
{
    if (m_Owns)
        FreeWithLabel(m_Text, m_Label);
    m_Text = nullptr;
    m_Length = 0;
    m_Owns = false;
}
