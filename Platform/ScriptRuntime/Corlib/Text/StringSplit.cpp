/*
 * Splits a string by walking it twice with the same arguments: the first walk counts the pieces,
 * and the second fills an array of exactly that size. The overload for a single character wraps it
 * in an array and takes the same path.
 */
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"

#include "Platform/ScriptRuntime/Corlib/Text/Char.h"

namespace
{
    bool IsSeparator(uint16_t unit, const Ref<Array<char16_t>>& separators)
    {
        if (separators.IsNull() || separators->GetLength() == 0)
            return Char::IsWhiteSpace(unit);
        for (int32_t i = 0; i < separators->GetLength(); ++i)
            if ((*separators)[i] == unit)
                return true;
        return false;
    }

    // Calls piece(start, length) for every piece, in order.
    template<class Piece>
    void ForEachPiece(const Ref<String>& s, const Ref<Array<char16_t>>& separators, StringSplitOptions options, Piece piece)
    {
        int32_t start = 0;
        // Runs one step past the last unit, so the end of the text closes the final piece as a
        // separator would. "a,,b," gives the start and length pairs (0,1), (2,0), (3,1) and (5,0).
        for (int32_t i = 0; i <= s->GetLength(); ++i)
        {
            // The length test comes first so that the extra step does not read a unit past the
            // end.
            if (i < s->GetLength() && !IsSeparator(s->GetChars()[i], separators))
                continue;
            if (i > start || options != StringSplitOptions::RemoveEmptyEntries)
                piece(start, i - start);
            start = i + 1;
        }
    }
}

namespace Strings
{
    Ref<Array<Ref<String>>> Split(const Ref<String>& s, const Ref<Array<char16_t>>& separators, StringSplitOptions options)
    {
        int32_t count = 0;
        // Must use the same separators and options as the filling walk below, or index would not
        // end at count.
        ForEachPiece(s, separators, options, [&](int32_t, int32_t) { ++count; });
        Ref<Array<Ref<String>>> pieces = Array<Ref<String>>::New(count);
        int32_t index = 0;
        ForEachPiece(s, separators, options, [&](int32_t start, int32_t length) {
            pieces->Set(index++, count == 1 && length == s->GetLength() ? s : Substring(s, start, length));
        });
        return pieces;
    }

    Ref<Array<Ref<String>>> Split(const Ref<String>& s, char16_t separator, StringSplitOptions options)
    {
        Ref<Array<char16_t>> separators = Array<char16_t>::New(1);
        (*separators)[0] = separator;
        return Split(s, separators, options);
    }
}
