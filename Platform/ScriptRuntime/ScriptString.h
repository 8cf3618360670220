#pragma once
// The script string: immutable UTF-16 text, its length (in units) at byte 16,
// the units from byte 20 and one 0 unit after them.
#include <cstddef>
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/Core/Strings/CoreString.h"

class String : public ScriptObject
{
public:
    static const ScriptClass* StaticClass();

    // Ill-formed UTF-8 gives the empty string; a null text too.
    static Ref<String> NewFromUTF8(const char* utf8);
    static Ref<String> NewFromUTF8(const char* utf8, size_t byteCount);
    static Ref<String> NewFromUTF16(const uint16_t* units, size_t unitCount);

    int32_t GetLength() const { return m_Length; }
    const uint16_t* GetChars() const { return m_Chars; }
    // Raises IndexOutOfRangeException outside [0, length).
    uint16_t GetChar(int32_t index) const;

    core::string ToUTF8() const;
    bool ContentEquals(const String& other) const;

    // Bytes an object of unitCount units occupies.
    static size_t ObjectSize(size_t unitCount) { return 20 + 2 * (unitCount + 1) > sizeof(String) ? 20 + 2 * (unitCount + 1) : sizeof(String); }

private:
    int32_t m_Length;
    uint16_t m_Chars[2];
};

// The text of a possibly null string; empty for null.
core::string ScriptStringToUTF8(const Ref<String>& string);
