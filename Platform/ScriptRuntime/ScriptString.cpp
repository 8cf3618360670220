/*
 * Creates script strings from UTF-16 or UTF-8 and converts them back. Both UTF-8 overloads end in
 * NewFromUTF16, the one place that allocates, so the size limit and layout are handled there.
 */
#include "Platform/ScriptRuntime/ScriptString.h"

#include <cstring>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Runtime/Core/Memory/TempAllocation.h"
#include "Runtime/Core/Strings/UnicodeConversion.h"

const ScriptClass* String::StaticClass()
{
    static const ScriptClass* const s_Class = [] {
        ScriptClass* klass = const_cast<ScriptClass*>(BuildScriptClass<String, ScriptObject>("String", "System", kCorlibImageName));
        klass->flags |= kScriptClassString;
        // The size without any units; ObjectSize adds those and the terminator for each string.
        klass->instanceSize = 20;
        return klass;
    }();
    return s_Class;
}

Ref<String> String::NewFromUTF16(const uint16_t* units, size_t unitCount)
{
    // Keeps the length within int32_t for the cast below.
    if (unitCount > 0x7FFFFFF0u)
        RaiseOutOfMemoryException();
    String* string = new (AllocateScriptMemory(ObjectSize(unitCount), StaticClass())) String();
    SetScriptObjectClass(string, StaticClass());
    Ref<String> result = Ref<String>::FromObject(string);
    string->m_Length = static_cast<int32_t>(unitCount);
    // units may be null when the count is 0, as it is for empty UTF-8 input.
    if (unitCount != 0)
        memcpy(string->m_Chars, units, unitCount * 2);
    return result;
}

Ref<String> String::NewFromUTF8(const char* utf8)
{
    return NewFromUTF8(utf8, utf8 != nullptr ? strlen(utf8) : 0);
}

Ref<String> String::NewFromUTF8(const char* utf8, size_t byteCount)
{
    if (utf8 == nullptr || byteCount == 0)
        return NewFromUTF16(nullptr, 0);
    // UTF-8 never yields more UTF-16 units than it has bytes, so byteCount units suffice.
    ALLOC_TEMP(units, uint16_t, byteCount);
    size_t unitCount = 0;
    if (units == nullptr || !UTF8ToUTF16(utf8, byteCount, units, &unitCount))
        unitCount = 0;
    return NewFromUTF16(units, unitCount);
}

uint16_t String::GetChar(int32_t index) const
{
    if (index < 0 || index >= m_Length)
        RaiseIndexOutOfRangeException();
    return m_Chars[index];
}

core::string String::ToUTF8() const
{
    // Four bytes per unit is ample, and the extra byte keeps the buffer non-empty for an empty
    // string.
    const size_t capacity = static_cast<size_t>(m_Length) * 4;
    ALLOC_TEMP(bytes, char, capacity + 1);
    size_t byteCount = 0;
    UTF16ToUTF8(m_Chars, static_cast<size_t>(m_Length), bytes, &byteCount);
    return core::string(bytes, byteCount);
}

bool String::ContentEquals(const String& other) const
{
    // Comparing lengths first keeps memcmp inside both strings.
    return m_Length == other.m_Length && memcmp(m_Chars, other.m_Chars, static_cast<size_t>(m_Length) * 2) == 0;
}

core::string ScriptStringToUTF8(const Ref<String>& string)
{
    return string.IsNull() ? core::string() : string->ToUTF8();
}
