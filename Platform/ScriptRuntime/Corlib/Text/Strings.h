#pragma once
// The members of System.String as functions over Ref<String> (the string
// class itself is the runtime's). Search and comparison are ordinal unless a
// StringComparison says ignore case (units compared by their invariant upper
// case); case mapping is invariant; white space is Unicode white space.
// Index and count errors raise ArgumentOutOfRangeException, null arguments
// ArgumentNullException naming the parameter; a null receiver raises
// NullReferenceException.
#include <cstdint>
#include <type_traits>
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"

// The language's values; only the ordinal kinds are offered.
enum class StringComparison : int32_t
{
    Ordinal = 4,
    OrdinalIgnoreCase = 5
};

enum class StringSplitOptions : int32_t
{
    None = 0,
    RemoveEmptyEntries = 1
};

namespace Strings
{
    bool IsNullOrEmpty(const Ref<String>& s);

    // Null parts count as empty.
    Ref<String> Concat(const Ref<String>* parts, size_t count);
    template<class... Parts>
    Ref<String> Concat(const Parts&... parts)
    {
        const Ref<String> list[] = {parts...};
        return Concat(list, sizeof...(Parts));
    }
    // Null elements count as empty; a null separator too.
    Ref<String> Join(const Ref<String>& separator, const Ref<Array<Ref<String>>>& values);

    Ref<String> Substring(const Ref<String>& s, int32_t startIndex);
    Ref<String> Substring(const Ref<String>& s, int32_t startIndex, int32_t length);

    // -1 when absent. An empty value is found at the start index.
    int32_t IndexOf(const Ref<String>& s, char16_t value, int32_t startIndex = 0);
    int32_t IndexOf(const Ref<String>& s, const Ref<String>& value, int32_t startIndex = 0, StringComparison comparison = StringComparison::Ordinal);
    int32_t IndexOfAny(const Ref<String>& s, const Ref<Array<char16_t>>& anyOf);
    int32_t LastIndexOf(const Ref<String>& s, char16_t value);
    int32_t LastIndexOf(const Ref<String>& s, const Ref<String>& value, StringComparison comparison = StringComparison::Ordinal);
    bool StartsWith(const Ref<String>& s, const Ref<String>& value, StringComparison comparison = StringComparison::Ordinal);
    bool EndsWith(const Ref<String>& s, const Ref<String>& value, StringComparison comparison = StringComparison::Ordinal);
    bool Contains(const Ref<String>& s, const Ref<String>& value);

    // Null or empty trimChars: Unicode white space.
    Ref<String> Trim(const Ref<String>& s, const Ref<Array<char16_t>>& trimChars = Ref<Array<char16_t>>());
    Ref<String> TrimStart(const Ref<String>& s, const Ref<Array<char16_t>>& trimChars = Ref<Array<char16_t>>());
    Ref<String> TrimEnd(const Ref<String>& s, const Ref<Array<char16_t>>& trimChars = Ref<Array<char16_t>>());

    // Null or empty separators: split at Unicode white space.
    Ref<Array<Ref<String>>> Split(const Ref<String>& s, const Ref<Array<char16_t>>& separators, StringSplitOptions options = StringSplitOptions::None);
    Ref<Array<Ref<String>>> Split(const Ref<String>& s, char16_t separator, StringSplitOptions options = StringSplitOptions::None);

    Ref<String> Replace(const Ref<String>& s, char16_t oldChar, char16_t newChar);
    // An empty oldValue raises ArgumentException; a null newValue removes.
    Ref<String> Replace(const Ref<String>& s, const Ref<String>& oldValue, const Ref<String>& newValue);

    Ref<String> ToUpperInvariant(const Ref<String>& s);
    Ref<String> ToLowerInvariant(const Ref<String>& s);
    inline Ref<String> ToUpper(const Ref<String>& s) { return ToUpperInvariant(s); }
    inline Ref<String> ToLower(const Ref<String>& s) { return ToLowerInvariant(s); }

    // Null sorts first; otherwise < 0, 0 or > 0 by units.
    int32_t Compare(const Ref<String>& a, const Ref<String>& b, StringComparison comparison = StringComparison::Ordinal);
    inline int32_t CompareOrdinal(const Ref<String>& a, const Ref<String>& b) { return Compare(a, b); }
    bool Equals(const Ref<String>& a, const Ref<String>& b, StringComparison comparison = StringComparison::Ordinal);
    // Equal strings under the comparison hash alike (null: 0).
    int32_t GetHashCode(const Ref<String>& s, StringComparison comparison = StringComparison::Ordinal);

    // Composite formatting (CompositeFormat.h).
    Ref<String> Format(const Ref<String>& format, const Ref<Array<Ref<ScriptObject>>>& args);
    // The same with the arguments given one by one; values are boxed.
    template<class... Args>
    Ref<String> Format(const Ref<String>& format, const Args&... args)
    {
        Ref<Array<Ref<ScriptObject>>> list = Array<Ref<ScriptObject>>::New(sizeof...(Args));
        int64_t index = 0;
        (list->Set(index++, AsObject(args)), ...);
        return Format(format, list);
    }
}
