/*
 * Reads numbers and booleans from UTF-16 text and provides the script-facing Parse, TryParse and
 * ToString. Parse and TryParse of numbers share one path: ParseNumber picks ParseIntegerText or
 * ParseFloatingText by type, and the status becomes an exception in one and false in the other.
 * Floating text is checked and copied to ASCII by CopyFloatingText before from_chars sees it.
 * ToString goes the other way, through ParseNumberFormat and FormatNumber. The inner parsers need
 * a non-null string, so the public methods test for null first.
 */
#include "Platform/ScriptRuntime/Corlib/Text/NumberParsing.h"

#include <charconv>
#include <cmath>
#include <limits>
#include "Platform/ScriptRuntime/Corlib/Text/Char.h"
#include "Platform/ScriptRuntime/Corlib/Text/FormatException.h"
#include "Platform/ScriptRuntime/Corlib/Text/NumberFormatting.h"
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Runtime/Core/Memory/TempAllocation.h"

namespace
{
    // Numbers take just the space and the controls from tab to carriage return as white space;
    // booleans go by Char::IsWhiteSpace instead.
    bool IsNumberWhite(uint16_t c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }
    bool IsDigit(uint16_t c) { return c >= u'0' && c <= u'9'; }

    // [begin, end) without the white space around it.
    void TrimNumber(const uint16_t* units, size_t length, size_t& begin, size_t& end)
    {
        begin = 0;
        end = length;
        while (begin < end && IsNumberWhite(units[begin]))
            ++begin;
        while (end > begin && IsNumberWhite(units[end - 1]))
            --end;
    }

    bool EqualsASCII(const uint16_t* units, size_t length, const char* text)
    {
        size_t i = 0;
        for (; i < length && text[i] != '\0'; ++i)
            if (units[i] != static_cast<uint8_t>(text[i]))
                return false;
        // Both must end together, so a mere prefix of the word does not match.
        return i == length && text[i] == '\0';
    }

    bool EqualsASCIIIgnoringCase(const uint16_t* units, size_t length, const char* text)
    {
        size_t i = 0;
        for (; i < length && text[i] != '\0'; ++i)
            if (Char::ToLowerInvariant(units[i]) != Char::ToLowerInvariant(static_cast<uint8_t>(text[i])))
                return false;
        return i == length && text[i] == '\0';
    }

    // Copies the number's text into ASCII for from_chars, dropping the
    // group separators; false when it is not [sign] digits [. digits]
    // [e [sign] digits] with at least one mantissa digit. decimalExponent
    // receives the power of ten of the first significant digit (how far out
    // of range a number that does not fit lies).
    bool CopyFloatingText(const uint16_t* units, size_t begin, size_t end, char* out, size_t& outLength, int64_t& decimalExponent)
    {
        // out needs room for end - begin characters, since each unit adds at most one.
        size_t i = begin;
        outLength = 0;
        // A leading plus is dropped because from_chars does not accept one.
        if (i < end && (units[i] == u'-' || units[i] == u'+'))
            if (units[i++] == u'-')
                out[outLength++] = '-';
        size_t mantissaDigits = 0;
        int64_t integerDigits = 0;  // significant digits before the point
        int64_t leadingZeros = 0;   // zeros after the point before the first significant digit
        bool significant = false;
        // Commas are allowed once a digit has been seen, with no check of the group size, so 1,2,3
        // reads as 123.
        for (; i < end && (IsDigit(units[i]) || (units[i] == u',' && mantissaDigits > 0)); ++i)
        {
            if (units[i] == u',')
                continue;
            out[outLength++] = static_cast<char>(units[i]);
            ++mantissaDigits;
            significant |= units[i] != u'0';
            integerDigits += significant ? 1 : 0;
        }
        if (i < end && units[i] == u'.')
        {
            out[outLength++] = '.';
            for (++i; i < end && IsDigit(units[i]); ++i)
            {
                out[outLength++] = static_cast<char>(units[i]);
                ++mantissaDigits;
                if (!significant && units[i] == u'0')
                    ++leadingZeros;
                significant |= units[i] != u'0';
            }
        }
        if (mantissaDigits == 0)
            return false;
        int64_t exponent = 0;
        if (i < end && (units[i] == u'e' || units[i] == u'E'))
        {
            out[outLength++] = 'e';
            ++i;
            bool negative = false;
            if (i < end && (units[i] == u'-' || units[i] == u'+'))
            {
                negative = units[i] == u'-';
                if (negative)
                    out[outLength++] = '-';
                ++i;
            }
            if (i == end || !IsDigit(units[i]))
                return false;
            for (; i < end && IsDigit(units[i]); ++i)
            {
                out[outLength++] = static_cast<char>(units[i]);
                // Accumulation stops once the value reaches 100000000, which keeps it below 10^9
                // however many digits follow. The digits are still copied for from_chars.
                if (exponent < 100000000)
                    exponent = exponent * 10 + (units[i] - u'0');
            }
            exponent = negative ? -exponent : exponent;
        }
        // 1234.5 has four integer digits and gives 3; 0.0012 has two leading zeros and gives -3. A
        // written exponent is added, so 12e400 gives 401.
        decimalExponent = exponent + (integerDigits > 0 ? integerDigits - 1 : -leadingZeros - 1);
        // Leftover text, such as a comma after the point, makes the whole number invalid.
        return i == end;
    }

    // Supplies the name for the overflow message. The last branch takes all other types, so a
    // further instantiation needs a branch of its own.
    template<class T>
    const char* TypeName()
    {
        if constexpr (std::is_same_v<T, int32_t>)
            return "Int32";
        else if constexpr (std::is_same_v<T, int64_t>)
            return "Int64";
        else if constexpr (std::is_same_v<T, float>)
            return "Single";
        else
            return "Double";
    }

    template<class T>
    NumberParseStatus ParseNumber(const Ref<String>& text, T& result)
    {
        // Set before parsing so that a failure leaves 0.
        result = 0;
        if constexpr (std::is_floating_point_v<T>)
        {
            double value = 0;
            const NumberParseStatus status = ParseFloatingText(text->GetChars(), static_cast<size_t>(text->GetLength()), std::is_same_v<T, float>, value);
            // For a float the value was parsed as a float and then widened, so narrowing it back
            // loses nothing.
            if (status == NumberParseStatus::kParsed)
                result = static_cast<T>(value);
            return status;
        }
        else
        {
            int64_t value = 0;
            const NumberParseStatus status = ParseIntegerText(text->GetChars(), static_cast<size_t>(text->GetLength()),
                std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), value);
            if (status == NumberParseStatus::kParsed)
                result = static_cast<T>(value);
            return status;
        }
    }
}

// Builds an unsigned magnitude and applies the sign last, because the magnitude of the int64_t
// minimum, 2^63, does not fit the signed type. It relies on minimum not being positive and on
// limits of at least 9, so that limit - digit cannot wrap. value is written only on success.
NumberParseStatus ParseIntegerText(const uint16_t* units, size_t length, int64_t minimum, int64_t maximum, int64_t& value)
{
    size_t i, end;
    TrimNumber(units, length, i, end);
    bool negative = false;
    if (i < end && (units[i] == u'-' || units[i] == u'+'))
        negative = units[i++] == u'-';
    // Reached by empty or blank text and by a lone sign.
    if (i == end)
        return NumberParseStatus::kBadFormat;
    // The magnitude's limit: |minimum| for negatives.
    const uint64_t limit = negative ? 0 - static_cast<uint64_t>(minimum) : static_cast<uint64_t>(maximum);
    uint64_t magnitude = 0;
    // Overflow is only noted here, so that a bad character further on still decides: 99999999999x
    // is a format error for Int32, not a range error.
    bool overflow = false;
    for (; i < end; ++i)
    {
        if (!IsDigit(units[i]))
            return NumberParseStatus::kBadFormat;
        const uint64_t digit = units[i] - u'0';
        // Tests magnitude * 10 + digit > limit without computing it. For 2147483648 as Int32, the
        // last step compares 214748364 with (2147483647 - 8) / 10 = 214748363 and overflows. After
        // a minus sign the limit is one higher and the number fits.
        if (magnitude > (limit - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    if (overflow)
        return NumberParseStatus::kOutOfRange;
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return NumberParseStatus::kParsed;
}

NumberParseStatus ParseFloatingText(const uint16_t* units, size_t length, bool isSingle, double& value)
{
    size_t begin, end;
    TrimNumber(units, length, begin, end);
    const uint16_t* text = units + begin;
    const size_t textLength = end - begin;
    // These words must match exactly. Other spellings such as nan go on to CopyFloatingText, which
    // refuses them for lack of digits, although from_chars would accept them.
    if (EqualsASCII(text, textLength, "NaN"))
        value = std::numeric_limits<double>::quiet_NaN();
    else if (EqualsASCII(text, textLength, "Infinity"))
        value = std::numeric_limits<double>::infinity();
    else if (EqualsASCII(text, textLength, "-Infinity"))
        value = -std::numeric_limits<double>::infinity();
    else
    {
        if (textLength == 0)
            return NumberParseStatus::kBadFormat;
        ALLOC_TEMP(ascii, char, textLength);
        if (ascii == nullptr)
            RaiseOutOfMemoryException();
        size_t asciiLength = 0;
        int64_t decimalExponent = 0;
        if (!CopyFloatingText(units, begin, end, ascii, asciiLength, decimalExponent))
            return NumberParseStatus::kBadFormat;
        std::from_chars_result parsed;
        // A float is parsed directly as one, since going through double would round twice.
        if (isSingle)
        {
            float single = 0;
            parsed = std::from_chars(ascii, ascii + asciiLength, single);
            value = single;
        }
        else
        {
            parsed = std::from_chars(ascii, ascii + asciiLength, value);
        }
        // from_chars reports too large and too small with the same error and stores no value, so
        // the decimal exponent tells them apart: 1e400 gives 400, 1e-400 gives -400.
        if (parsed.ec == std::errc::result_out_of_range)
        {
            // Too large overflows; too small is zero, as the language reads it.
            if (decimalExponent > 0)
                return NumberParseStatus::kOutOfRange;
            // Keeps the sign of a number that was too small.
            value = ascii[0] == '-' ? -0.0 : 0.0;
        }
        else if (parsed.ec != std::errc() || parsed.ptr != ascii + asciiLength)
        {
            return NumberParseStatus::kBadFormat;
        }
    }
    return NumberParseStatus::kParsed;
}

void RaiseNumberOverflow(const char* typeName)
{
    char message[96];
    snprintf(message, sizeof(message), "Value was either too large or too small for %s %s.", typeName[0] == 'I' ? "an" : "a", typeName);
    Raise(New<OverflowException>(String::NewFromUTF8(message)));
}

bool ParseBooleanText(const uint16_t* units, size_t length, bool& value)
{
    size_t begin = 0, end = length;
    while (begin < end && Char::IsWhiteSpace(units[begin]))
        ++begin;
    // NUL units are dropped at the end as well, even when mixed with white space, but not at the
    // start.
    while (end > begin && (Char::IsWhiteSpace(units[end - 1]) || units[end - 1] == 0))
        --end;
    if (EqualsASCIIIgnoringCase(units + begin, end - begin, "True"))
        value = true;
    else if (EqualsASCIIIgnoringCase(units + begin, end - begin, "False"))
        value = false;
    else
        return false;
    return true;
}

template<class T>
T ScriptNumber<T>::Parse(const Ref<String>& text)
{
    if (text.IsNull())
        RaiseArgumentNullException("s");
    T result;
    // ParseNumber assigns result before anything else, so it needs no initial value here.
    const NumberParseStatus status = ParseNumber(text, result);
    if (status != NumberParseStatus::kParsed)
    {
        if (status == NumberParseStatus::kBadFormat)
            RaiseFormatException();
        RaiseNumberOverflow(TypeName<T>());
    }
    return result;
}

template<class T>
bool ScriptNumber<T>::TryParse(const Ref<String>& text, T& result)
{
    // Needed here as well, because ParseNumber is not called for null.
    result = 0;
    return !text.IsNull() && ParseNumber(text, result) == NumberParseStatus::kParsed;
}

template<class T>
Ref<String> ScriptNumber<T>::ToString(T value, const Ref<String>& format)
{
    NumberFormat parsed;
    TextBuffer out;
    // A null format goes in with length 0, which ParseNumberFormat answers before it reads the
    // pointer. The same exception covers a malformed specifier and one that does not suit T, such
    // as X on a float.
    if (!ParseNumberFormat(format.IsNull() ? nullptr : format->GetChars(), format.IsNull() ? 0 : static_cast<size_t>(format->GetLength()), parsed) ||
        !FormatNumber(out, value, parsed))
        RaiseFormatSpecifierException();
    return out.ToString();
}

// The member bodies are defined in this source file, so a type used elsewhere has to be
// instantiated here to link.
template struct ScriptNumber<int32_t>;
template struct ScriptNumber<int64_t>;
template struct ScriptNumber<float>;
template struct ScriptNumber<double>;

bool Boolean::Parse(const Ref<String>& text)
{
    if (text.IsNull())
        RaiseArgumentNullException("value");
    bool value = false;
    if (!ParseBooleanText(text->GetChars(), static_cast<size_t>(text->GetLength()), value))
        Raise(New<FormatException>(String::NewFromUTF8("String was not recognized as a valid Boolean.")));
    return value;
}

bool Boolean::TryParse(const Ref<String>& text, bool& result)
{
    // ParseBooleanText leaves its output alone on failure, so false has to be set first.
    result = false;
    return !text.IsNull() && ParseBooleanText(text->GetChars(), static_cast<size_t>(text->GetLength()), result);
}

Ref<String> Boolean::ToString(bool value)
{
    return String::NewFromUTF8(value ? "True" : "False");
}
