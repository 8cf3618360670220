/*
 * Converts script names to UTF-8 in a fixed buffer where they fit, and raises the exception for a
 * fast component lookup that has no GameObject to search.
 */
#include "Runtime/Scripting/Bindings/BindingConversions.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Strings/UnicodeConversion.h"
#include "Runtime/Mono/ScriptingExceptions.h"

namespace Bindings
{
    NameUTF8::NameUTF8(ScriptObject* string)
    {
        m_Short[0] = '\0';
        const String* text = static_cast<const String*>(string);
        if (text == nullptr)
            return;
        const size_t length = static_cast<size_t>(text->GetLength());
        // The short buffer stays empty on this path; c_str() and size() answer from m_Long once it
        // holds a value.
        if (length > kShortUnits)
        {
            m_Long.emplace(ToUTF8(string));
            return;
        }
        // Names are nearly always ASCII: one byte per unit, no encoder.
        const uint16_t* units = text->GetChars();
        size_t ascii = 0;
        for (; ascii < length && units[ascii] < 0x80; ++ascii)
            m_Short[ascii] = static_cast<char>(units[ascii]);
        size_t byteCount = ascii;
        if (ascii < length)
        {
            // The encoder starts at the first non-ASCII unit and counts only its own bytes, so the
            // ASCII ones are added after. For "Pïng€" ascii is 1, the encoder writes 7 bytes and
            // the size becomes 8.
            UTF16ToUTF8(units + ascii, length - ascii, m_Short + ascii, &byteCount);
            byteCount += ascii;
        }
        m_Short[byteCount] = '\0';
        m_ShortSize = byteCount;
    }

    void RaiseComponentFastPathWithoutGameObject(ScriptObject* self, ScriptingObjectPtr* result)
    {
        *result = nullptr;
        Scripting::RaiseNullReferenceForWrapper(ToScriptingObject(self));
    }
}
