/*
 * Keeps UTF-16 text in an array whose length is the capacity, while m_Length counts the units in
 * use. A Ctor has to run first, since the other methods rely on m_Chars. Growth goes through
 * Reserve, which may replace the array, so pointers into it must be taken after that call. Reserve
 * leaves m_Length for its caller to advance.
 */
#include "Platform/ScriptRuntime/Corlib/Text/StringBuilder.h"

#include <cstring>
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/Corlib/Text/CompositeFormat.h"
#include "Platform/ScriptRuntime/Corlib/Text/Environment.h"
#include "Platform/ScriptRuntime/Corlib/Text/StringChecks.h"

namespace
{
    constexpr int32_t kDefaultCapacity = 16;
    // Below the int32_t maximum, so m_Length cannot overflow.
    constexpr int64_t kMaxCapacity = 0x7FFFFFF0;
}

void StringBuilder::Ctor()
{
    m_Chars = Array<char16_t>::New(kDefaultCapacity);
}

void StringBuilder::Ctor(int32_t capacity)
{
    if (capacity < 0)
        Raise(New<ArgumentOutOfRangeException>(String::NewFromUTF8("'capacity' must be greater than zero."), String::NewFromUTF8("capacity")));
    m_Chars = Array<char16_t>::New(capacity > 0 ? capacity : kDefaultCapacity);
}

void StringBuilder::Ctor(const Ref<String>& value)
{
    // Sized so that the Append below does not have to grow the array.
    Ctor(value.IsNull() || value->GetLength() < kDefaultCapacity ? kDefaultCapacity : value->GetLength());
    Append(value);
}

char16_t* StringBuilder::Reserve(int64_t count)
{
    const int64_t needed = static_cast<int64_t>(m_Length) + count;
    if (needed > kMaxCapacity)
        Raise(New<ArgumentOutOfRangeException>(String::NewFromUTF8("Capacity exceeds maximum capacity."), String::NewFromUTF8("capacity")));
    if (needed > m_Chars->GetLength())
    {
        int64_t capacity = 2 * static_cast<int64_t>(m_Chars->GetLength());
        // From 16 units, a need for 17 gives 32, while a need for 40 exceeds the doubled size and
        // gives exactly 40.
        capacity = capacity < needed ? needed : (capacity > kMaxCapacity ? kMaxCapacity : capacity);
        Ref<Array<char16_t>> grown = Array<char16_t>::New(capacity);
        if (m_Length > 0)
            memcpy(&(*grown)[0], &(*m_Chars)[0], static_cast<size_t>(m_Length) * sizeof(char16_t));
        m_Chars = grown;
    }
    // With no units to add, m_Length may equal the array's length, where there is no element to
    // point to.
    return count > 0 ? &(*m_Chars)[m_Length] : nullptr;
}

void StringBuilder::AppendUnits(const uint16_t* units, size_t count)
{
    if (count == 0)
        return;
    memcpy(Reserve(static_cast<int64_t>(count)), units, count * sizeof(char16_t));
    m_Length += static_cast<int32_t>(count);
}

Ref<StringBuilder> StringBuilder::Append(const Ref<String>& value)
{
    if (!value.IsNull())
        AppendUnits(value->GetChars(), static_cast<size_t>(value->GetLength()));
    return RefTo(this);
}

Ref<StringBuilder> StringBuilder::Append(char16_t value)
{
    const uint16_t unit = value;
    AppendUnits(&unit, 1);
    return RefTo(this);
}

Ref<StringBuilder> StringBuilder::Append(const Ref<ScriptObject>& value)
{
    if (!value.IsNull())
        Append(ObjectToString(value));
    return RefTo(this);
}

Ref<StringBuilder> StringBuilder::AppendLine()
{
    return Append(Environment::get_NewLine());
}

Ref<StringBuilder> StringBuilder::AppendLine(const Ref<String>& value)
{
    Append(value);
    return AppendLine();
}

Ref<StringBuilder> StringBuilder::AppendFormat(const Ref<String>& format, const Ref<Array<Ref<ScriptObject>>>& args)
{
    TextBuffer text;
    // Formatted aside, so the builder gets nothing until the whole text is ready.
    AppendCompositeFormat(text, format, args);
    AppendUnits(text.GetUnits(), text.GetLength());
    return RefTo(this);
}

Ref<StringBuilder> StringBuilder::Insert(int32_t index, const Ref<String>& value)
{
    // The bound is exclusive, so index may equal m_Length, which inserts at the end.
    CheckIndex(index, static_cast<int64_t>(m_Length) + 1, "index");
    if (value.IsNull() || value->GetLength() == 0)
        return RefTo(this);
    const int32_t count = value->GetLength();
    Reserve(count);
    char16_t* chars = &(*m_Chars)[0];
    // Inserting cd at 2 into abef moves ef from 2 to 4. The ranges can overlap, hence memmove.
    memmove(chars + index + count, chars + index, static_cast<size_t>(m_Length - index) * sizeof(char16_t));
    memcpy(chars + index, value->GetChars(), static_cast<size_t>(count) * sizeof(char16_t));
    m_Length += count;
    return RefTo(this);
}

Ref<StringBuilder> StringBuilder::Remove(int32_t startIndex, int32_t length)
{
    CheckIndex(length, static_cast<int64_t>(m_Length) + 1, "length");
    // length is already known to lie within the text, so this bound is at least 1. Removing 3 of
    // 10 units allows starts from 0 to 7.
    CheckIndex(startIndex, static_cast<int64_t>(m_Length) - length + 1, "startIndex");
    if (length > 0)
    {
        char16_t* chars = &(*m_Chars)[0];
        memmove(chars + startIndex, chars + startIndex + length, static_cast<size_t>(m_Length - startIndex - length) * sizeof(char16_t));
        m_Length -= length;
    }
    return RefTo(this);
}

Ref<StringBuilder> StringBuilder::Clear()
{
    // The array stays, so the capacity is kept and old units remain in it.
    m_Length = 0;
    return RefTo(this);
}

void StringBuilder::set_Length(int32_t length)
{
    // A negative length goes to CheckIndex just to raise; one above the maximum is caught by
    // Reserve.
    if (length < 0)
        CheckIndex(length, kMaxCapacity, "value");
    if (length > m_Length)
    {
        char16_t* added = Reserve(length - m_Length);
        // Spare units may hold text left by Remove, Clear or an earlier shortening, so they have
        // to be zeroed.
        memset(added, 0, static_cast<size_t>(length - m_Length) * sizeof(char16_t));
    }
    m_Length = length;
}

int32_t StringBuilder::get_Capacity() const
{
    return m_Chars->GetLength();
}

char16_t StringBuilder::get_Chars(int32_t index) const
{
    // The limit is m_Length rather than the array's length, as spare units are not part of the
    // text.
    if (index < 0 || index >= m_Length)
        RaiseIndexOutOfRangeException();
    return (*m_Chars)[index];
}

void StringBuilder::set_Chars(int32_t index, char16_t value)
{
    if (index < 0 || index >= m_Length)
        RaiseIndexOutOfRangeException();
    (*m_Chars)[index] = value;
}

Ref<String> StringBuilder::ToString() const
{
    return String::NewFromUTF16(m_Length > 0 ? reinterpret_cast<const uint16_t*>(&(*m_Chars)[0]) : nullptr, static_cast<size_t>(m_Length));
}
