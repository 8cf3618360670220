#pragma once
// System.Char's classes and case: one UTF-16 unit, classified by the
// generated Unicode tables (never by the process locale). Case mapping is
// the invariant simple mapping; units without one map to themselves.
#include <cstdint>

// System.Globalization.UnicodeCategory.
enum class UnicodeCategory : int32_t
{
    UppercaseLetter, LowercaseLetter, TitlecaseLetter, ModifierLetter, OtherLetter,
    NonSpacingMark, SpacingCombiningMark, EnclosingMark,
    DecimalDigitNumber, LetterNumber, OtherNumber,
    SpaceSeparator, LineSeparator, ParagraphSeparator,
    Control, Format, Surrogate, PrivateUse,
    ConnectorPunctuation, DashPunctuation, OpenPunctuation, ClosePunctuation,
    InitialQuotePunctuation, FinalQuotePunctuation, OtherPunctuation,
    MathSymbol, CurrencySymbol, ModifierSymbol, OtherSymbol,
    OtherNotAssigned
};

struct Char
{
    static UnicodeCategory GetUnicodeCategory(char16_t c);
    static bool IsWhiteSpace(char16_t c);
    static bool IsLetter(char16_t c);
    static bool IsDigit(char16_t c);
    static bool IsLetterOrDigit(char16_t c);
    static bool IsNumber(char16_t c);
    static bool IsUpper(char16_t c);
    static bool IsLower(char16_t c);
    static bool IsPunctuation(char16_t c);
    static bool IsSymbol(char16_t c);
    static bool IsSeparator(char16_t c);
    static bool IsControl(char16_t c);
    static bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
    static bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
    static bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
    static char16_t ToUpperInvariant(char16_t c);
    static char16_t ToLowerInvariant(char16_t c);
};
