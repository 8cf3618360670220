#include "Platform/ScriptRuntime/Corlib/Text/Char.h"

#include <algorithm>
#include "Platform/ScriptRuntime/Corlib/Text/CharTables.h"

namespace
{
    char16_t MapUnit(char16_t c, const CharMapping* mappings, size_t count)
    {
        const CharMapping* end = mappings + count;
        const CharMapping* found = std::lower_bound(mappings, end, c, [](const CharMapping& m, char16_t unit) { return m.from < unit; });
        return found != end && found->from == c ? static_cast<char16_t>(found->to) : c;
    }

    bool InCategories(char16_t c, UnicodeCategory first, UnicodeCategory last)
    {
        const UnicodeCategory category = Char::GetUnicodeCategory(c);
        return category >= first && category <= last;
    }
}

UnicodeCategory Char::GetUnicodeCategory(char16_t c)
{
    const CharCategoryRun* end = kCharCategoryRuns + kCharCategoryRunCount;
    // The last run starting at or before c.
    const CharCategoryRun* after = std::upper_bound(kCharCategoryRuns, end, c, [](char16_t unit, const CharCategoryRun& run) { return unit < run.start; });
    return static_cast<UnicodeCategory>((after - 1)->category);
}

bool Char::IsWhiteSpace(char16_t c)
{
    for (size_t i = 0; i < kCharWhiteSpaceRangeCount && kCharWhiteSpaceRanges[i].first <= c; ++i)
        if (c <= kCharWhiteSpaceRanges[i].last)
            return true;
    return false;
}

bool Char::IsLetter(char16_t c) { return InCategories(c, UnicodeCategory::UppercaseLetter, UnicodeCategory::OtherLetter); }
bool Char::IsDigit(char16_t c) { return GetUnicodeCategory(c) == UnicodeCategory::DecimalDigitNumber; }
bool Char::IsLetterOrDigit(char16_t c) { return IsLetter(c) || IsDigit(c); }
bool Char::IsNumber(char16_t c) { return InCategories(c, UnicodeCategory::DecimalDigitNumber, UnicodeCategory::OtherNumber); }
bool Char::IsUpper(char16_t c) { return GetUnicodeCategory(c) == UnicodeCategory::UppercaseLetter; }
bool Char::IsLower(char16_t c) { return GetUnicodeCategory(c) == UnicodeCategory::LowercaseLetter; }
bool Char::IsPunctuation(char16_t c) { return InCategories(c, UnicodeCategory::ConnectorPunctuation, UnicodeCategory::OtherPunctuation); }
bool Char::IsSymbol(char16_t c) { return InCategories(c, UnicodeCategory::MathSymbol, UnicodeCategory::OtherSymbol); }
bool Char::IsSeparator(char16_t c) { return InCategories(c, UnicodeCategory::SpaceSeparator, UnicodeCategory::ParagraphSeparator); }
bool Char::IsControl(char16_t c) { return GetUnicodeCategory(c) == UnicodeCategory::Control; }

char16_t Char::ToUpperInvariant(char16_t c)
{
    return c < 0x80 ? (c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c) : MapUnit(c, kCharToUpperMappings, kCharToUpperMappingCount);
}

char16_t Char::ToLowerInvariant(char16_t c)
{
    return c < 0x80 ? (c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c) : MapUnit(c, kCharToLowerMappings, kCharToLowerMappingCount);
}
