/*
 * Builds strings from other strings. Changed text is assembled in a TextBuffer and becomes a
 * string at the end, while trimming and substrings cut one range straight out of the source units.
 * The unnamed helpers do the shared work, and the functions in Strings check arguments where
 * needed before calling them.
 */
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"

#include "Platform/ScriptRuntime/Corlib/Text/Char.h"
#include "Platform/ScriptRuntime/Corlib/Text/CompositeFormat.h"
#include "Platform/ScriptRuntime/Corlib/Text/StringChecks.h"
#include "Platform/ScriptRuntime/Corlib/Text/TextBuffer.h"

namespace
{
    // Does no range check, so callers must pass a start and length that lie within s. A range
    // covering the whole text gives back s itself.
    Ref<String> NewSubstring(const Ref<String>& s, int32_t start, int32_t length)
    {
        if (start == 0 && length == s->GetLength())
            return s;
        return String::NewFromUTF16(s->GetChars() + start, static_cast<size_t>(length));
    }

    bool IsTrimmed(uint16_t unit, const Ref<Array<char16_t>>& trimChars)
    {
        if (trimChars.IsNull() || trimChars->GetLength() == 0)
            return Char::IsWhiteSpace(unit);
        for (int32_t i = 0; i < trimChars->GetLength(); ++i)
            if ((*trimChars)[i] == unit)
                return true;
        return false;
    }

    Ref<String> TrimEnds(const Ref<String>& s, const Ref<Array<char16_t>>& trimChars, bool start, bool end)
    {
        // The range from first to last shrinks from the ends, and the loops stop once it is empty,
        // so text that is trimmed away whole gives length 0. For "  x  " with only start set,
        // first ends at 2 and last stays 5, leaving "x  ".
        int32_t first = 0, last = s->GetLength();
        while (start && first < last && IsTrimmed(s->GetChars()[first], trimChars))
            ++first;
        while (end && last > first && IsTrimmed(s->GetChars()[last - 1], trimChars))
            --last;
        return NewSubstring(s, first, last - first);
    }

    // One unit goes in and one comes out, so the result is as long as s, and the halves of a
    // surrogate pair reach map separately.
    template<class Map>
    Ref<String> MapUnits(const Ref<String>& s, Map map)
    {
        TextBuffer out;
        for (int32_t i = 0; i < s->GetLength(); ++i)
            out.Append(map(s->GetChars()[i]));
        return out.ToString();
    }
}

namespace Strings
{
    bool IsNullOrEmpty(const Ref<String>& s)
    {
        return s.IsNull() || s->GetLength() == 0;
    }

    Ref<String> Concat(const Ref<String>* parts, size_t count)
    {
        TextBuffer out;
        for (size_t i = 0; i < count; ++i)
            out.Append(parts[i]);
        return out.ToString();
    }

    Ref<String> Join(const Ref<String>& separator, const Ref<Array<Ref<String>>>& values)
    {
        CheckNotNull(values, "value");
        TextBuffer out;
        for (int32_t i = 0; i < values->GetLength(); ++i)
        {
            // The separator goes before each element but the first, so none trails the last one.
            if (i > 0)
                out.Append(separator);
            out.Append(values->Get(i));
        }
        return out.ToString();
    }

    Ref<String> Substring(const Ref<String>& s, int32_t startIndex)
    {
        CheckIndex(startIndex, s->GetLength() + 1, "startIndex");
        return NewSubstring(s, startIndex, s->GetLength() - startIndex);
    }

    Ref<String> Substring(const Ref<String>& s, int32_t startIndex, int32_t length)
    {
        CheckIndex(startIndex, s->GetLength() + 1, "startIndex");
        // Must follow the startIndex check, because the limit is built from it. The limit is one
        // more than the units left: "hello" from 1 has limit 5, so lengths 0 to 4 pass.
        CheckIndex(length, s->GetLength() - startIndex + 1, "length");
        return NewSubstring(s, startIndex, length);
    }

    Ref<String> Trim(const Ref<String>& s, const Ref<Array<char16_t>>& trimChars) { return TrimEnds(s, trimChars, true, true); }
    Ref<String> TrimStart(const Ref<String>& s, const Ref<Array<char16_t>>& trimChars) { return TrimEnds(s, trimChars, true, false); }
    Ref<String> TrimEnd(const Ref<String>& s, const Ref<Array<char16_t>>& trimChars) { return TrimEnds(s, trimChars, false, true); }

    Ref<String> Replace(const Ref<String>& s, char16_t oldChar, char16_t newChar)
    {
        return MapUnits(s, [&](uint16_t unit) { return unit == oldChar ? static_cast<uint16_t>(newChar) : unit; });
    }

    Ref<String> Replace(const Ref<String>& s, const Ref<String>& oldValue, const Ref<String>& newValue)
    {
        // Reading the length first makes a null s raise before a null oldValue is reported.
        const int32_t length = s->GetLength();
        CheckNotNull(oldValue, "oldValue");
        // An empty oldValue would match at copied again and again without moving it forward, so
        // the loop below relies on this check.
        if (oldValue->GetLength() == 0)
            Raise(New<ArgumentException>(String::NewFromUTF8("String cannot be of zero length."), String::NewFromUTF8("oldValue")));
        TextBuffer out;
        int32_t copied = 0;
        // Searches s and not the output, so inserted text is not matched again. "aaa" with "aa" to
        // "b" matches at 0, sets copied to 2, finds no more and then adds the last "a", giving
        // "ba".
        for (int32_t found = IndexOf(s, oldValue); found >= 0; found = IndexOf(s, oldValue, copied))
        {
            out.Append(s->GetChars() + copied, static_cast<size_t>(found - copied));
            out.Append(newValue);
            copied = found + oldValue->GetLength();
        }
        // A match at 0 still moves copied past it, so 0 here means there was no match.
        if (copied == 0)
            return s;
        out.Append(s->GetChars() + copied, static_cast<size_t>(length - copied));
        return out.ToString();
    }

    Ref<String> ToUpperInvariant(const Ref<String>& s)
    {
        return MapUnits(s, [](uint16_t unit) { return static_cast<uint16_t>(Char::ToUpperInvariant(unit)); });
    }

    Ref<String> ToLowerInvariant(const Ref<String>& s)
    {
        return MapUnits(s, [](uint16_t unit) { return static_cast<uint16_t>(Char::ToLowerInvariant(unit)); });
    }

    Ref<String> Format(const Ref<String>& format, const Ref<Array<Ref<ScriptObject>>>& args)
    {
        TextBuffer out;
        AppendCompositeFormat(out, format, args);
        return out.ToString();
    }
}
