/*
 * Finds and compares text unit by unit. Substring searches, prefix and suffix tests and equality
 * all end in UnitsEqual, which applies the case rule, while Compare and GetHashCode apply the same
 * upper-case mapping themselves. The three must keep agreeing on that mapping, or strings that are
 * equal could hash or sort differently.
 */
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"

#include "Platform/ScriptRuntime/Corlib/Text/Char.h"
#include "Platform/ScriptRuntime/Corlib/Text/StringChecks.h"

namespace
{
    // Units that are already the same skip the case mapping, so it is worked out only on a
    // mismatch. Both pointers must have count units to read.
    bool UnitsEqual(const uint16_t* a, const uint16_t* b, int32_t count, StringComparison comparison)
    {
        for (int32_t i = 0; i < count; ++i)
            if (a[i] != b[i] && !(comparison == StringComparison::OrdinalIgnoreCase && Char::ToUpperInvariant(a[i]) == Char::ToUpperInvariant(b[i])))
                return false;
        return true;
    }

    // Does not check bounds: callers must make sure that index plus the length of value stays
    // within s.
    bool MatchesAt(const String& s, int32_t index, const String& value, StringComparison comparison)
    {
        return UnitsEqual(s.GetChars() + index, value.GetChars(), value.GetLength(), comparison);
    }
}

namespace Strings
{
    int32_t IndexOf(const Ref<String>& s, char16_t value, int32_t startIndex)
    {
        // The limit of length + 1 lets a search start right at the end, where it finds nothing and
        // returns -1.
        CheckIndex(startIndex, s->GetLength() + 1, "startIndex");
        for (int32_t i = startIndex; i < s->GetLength(); ++i)
            if (s->GetChars()[i] == value)
                return i;
        return -1;
    }

    int32_t IndexOf(const Ref<String>& s, const Ref<String>& value, int32_t startIndex, StringComparison comparison)
    {
        CheckIndex(startIndex, s->GetLength() + 1, "startIndex");
        CheckNotNull(value, "value");
        // The bound keeps the whole of value inside s. An empty value matches at the first step,
        // even when startIndex equals the length.
        for (int32_t i = startIndex; i + value->GetLength() <= s->GetLength(); ++i)
            if (MatchesAt(*s, i, *value, comparison))
                return i;
        return -1;
    }

    int32_t IndexOfAny(const Ref<String>& s, const Ref<Array<char16_t>>& anyOf)
    {
        const int32_t length = s->GetLength();
        CheckNotNull(anyOf, "anyOf");
        // The outer loop runs over the text, so the earliest position wins and not the first
        // character listed: "abcabc" with x and c gives 2.
        for (int32_t i = 0; i < length; ++i)
            for (int32_t k = 0; k < anyOf->GetLength(); ++k)
                if (s->GetChars()[i] == (*anyOf)[k])
                    return i;
        return -1;
    }

    int32_t LastIndexOf(const Ref<String>& s, char16_t value)
    {
        for (int32_t i = s->GetLength() - 1; i >= 0; --i)
            if (s->GetChars()[i] == value)
                return i;
        return -1;
    }

    int32_t LastIndexOf(const Ref<String>& s, const Ref<String>& value, StringComparison comparison)
    {
        const int32_t length = s->GetLength();
        CheckNotNull(value, "value");
        // Starts at the last place where value still fits. A value longer than s makes the start
        // negative, so the loop is skipped and -1 returned; an empty value matches at once, at
        // length.
        for (int32_t i = length - value->GetLength(); i >= 0; --i)
            if (MatchesAt(*s, i, *value, comparison))
                return i;
        return -1;
    }

    bool StartsWith(const Ref<String>& s, const Ref<String>& value, StringComparison comparison)
    {
        const int32_t length = s->GetLength();
        CheckNotNull(value, "value");
        // The length test has to come first, since MatchesAt would otherwise read past the end of
        // s.
        return value->GetLength() <= length && MatchesAt(*s, 0, *value, comparison);
    }

    bool EndsWith(const Ref<String>& s, const Ref<String>& value, StringComparison comparison)
    {
        const int32_t length = s->GetLength();
        CheckNotNull(value, "value");
        return value->GetLength() <= length && MatchesAt(*s, length - value->GetLength(), *value, comparison);
    }

    bool Contains(const Ref<String>& s, const Ref<String>& value)
    {
        return IndexOf(s, value) >= 0;
    }

    int32_t Compare(const Ref<String>& a, const Ref<String>& b, StringComparison comparison)
    {
        // Null sorts before any string, even an empty one, and two nulls are equal.
        if (a.IsNull() || b.IsNull())
            return a.IsNull() ? (b.IsNull() ? 0 : -1) : 1;
        const int32_t common = a->GetLength() < b->GetLength() ? a->GetLength() : b->GetLength();
        for (int32_t i = 0; i < common; ++i)
        {
            uint16_t x = a->GetChars()[i], y = b->GetChars()[i];
            if (comparison == StringComparison::OrdinalIgnoreCase)
            {
                // Folding to upper case decides where letters fall among symbols: "a" against "_"
                // gives 0x41 - 0x5F = -30 here, but 0x61 - 0x5F = 2 in an ordinal comparison.
                x = Char::ToUpperInvariant(x);
                y = Char::ToUpperInvariant(y);
            }
            // The first differing unit decides. Both are 16 bits wide, so their difference always
            // fits in int32_t.
            if (x != y)
                return static_cast<int32_t>(x) - static_cast<int32_t>(y);
        }
        // With the common part equal the shorter string comes first: "ab" against "abc" gives -1.
        return a->GetLength() - b->GetLength();
    }

    bool Equals(const Ref<String>& a, const Ref<String>& b, StringComparison comparison)
    {
        if (a.IsNull() || b.IsNull())
            return a.IsNull() && b.IsNull();
        // Different lengths can be ruled out even when ignoring case, because the mapping goes
        // unit for unit. The test also keeps UnitsEqual inside both strings.
        return a->GetLength() == b->GetLength() && UnitsEqual(a->GetChars(), b->GetChars(), a->GetLength(), comparison);
    }

    int32_t GetHashCode(const Ref<String>& s, StringComparison comparison)
    {
        if (s.IsNull())
            return 0;
        // Unsigned arithmetic lets the multiplication wrap around. Empty text keeps this starting
        // value and so hashes differently from null.
        uint32_t hash = 2166136261u;
        for (int32_t i = 0; i < s->GetLength(); ++i)
        {
            const uint16_t unit = s->GetChars()[i];
            hash = (hash ^ (comparison == StringComparison::OrdinalIgnoreCase ? Char::ToUpperInvariant(unit) : unit)) * 16777619u;
        }
        return static_cast<int32_t>(hash);
    }
}
