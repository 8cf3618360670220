#pragma once
// The input field's string work on plain UTF-16 units: the edits build a
// buffer and store one new string.
#include <string>
#include "Platform/ScriptRuntime/ScriptString.h"

namespace TarvoUI::InputFieldText
{
    // Null reads as empty.
    inline std::u16string Units(const Ref<String>& s)
    {
        if (s.IsNull())
            return std::u16string();
        return std::u16string(reinterpret_cast<const char16_t*>(s->GetChars()), size_t(s->GetLength()));
    }

    inline Ref<String> Make(const std::u16string& units) { return String::NewFromUTF16(reinterpret_cast<const uint16_t*>(units.data()), units.size()); }

    inline int32_t Length(const Ref<String>& s) { return s.IsNull() ? 0 : s->GetLength(); }

    // Null equals only null.
    inline bool SameText(const Ref<String>& a, const Ref<String>& b)
    {
        if (a.IsNull() || b.IsNull())
            return a.IsNull() && b.IsNull();
        return Units(a) == Units(b);
    }

    inline bool Holds(const Ref<String>& s, const char* ascii)
    {
        const std::u16string units = Units(s);
        const std::u16string needle(ascii, ascii + std::char_traits<char>::length(ascii));
        return units.find(needle) != std::u16string::npos;
    }
}
