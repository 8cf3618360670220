/*
 * Turns integers and floating-point values into text under a one-letter format. ParseNumberFormat
 * splits the specifier into a NumberFormat, and FormatInteger or FormatFloatingPoint picks a
 * branch by its kind. Apart from D, X and the non-finite words, a value first becomes a
 * DecimalDigits, which AppendFixed or AppendGeneral lays out in the TextBuffer. RoundDigits has to
 * run before the layout, because a carry can move the decimal point and a result of zero loses its
 * sign. R skips that step, as its digits are already the shortest ones.
 */
#include "Platform/ScriptRuntime/Corlib/Text/NumberFormatting.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
    // A number as 0.d1d2...dn x 10^scale, n <= kMaxDigits; no digits is zero.
    struct DecimalDigits
    {
        // Holds the 20 digits of the largest uint64_t and the 17 asked of a double. Entries from
        // count on are not initialised.
        static constexpr int kMaxDigits = 24;
        char digits[kMaxDigits];
        int count = 0;
        int scale = 0;
        bool negative = false;
    };

    // Digits produced for G without a precision and, whatever the precision, for F and N; decimals
    // beyond them print as zeros.
    constexpr int kSingleDigits = 7;
    constexpr int kDoubleDigits = 15;

    DecimalDigits IntegerDigits(uint64_t magnitude, bool negative)
    {
        DecimalDigits number;
        number.negative = negative;
        char text[24];
        const std::to_chars_result end = std::to_chars(text, text + sizeof(text), magnitude);
        const int length = static_cast<int>(end.ptr - text);
        // The point sits after the last digit, so 1234 gets scale 4, meaning 0.1234 x 10^4. Zero
        // keeps count and scale at 0.
        if (magnitude != 0)
        {
            memcpy(number.digits, text, static_cast<size_t>(length));
            number.count = length;
            number.scale = length;
        }
        return number;
    }

    // Reads "d.ddde[+-]x" as written by to_chars in scientific form.
    DecimalDigits ScientificDigits(const char* text, const char* end, bool negative)
    {
        DecimalDigits number;
        number.negative = negative;
        const char* exponent = static_cast<const char*>(memchr(text, 'e', static_cast<size_t>(end - text)));
        for (const char* p = text; p != exponent && number.count < DecimalDigits::kMaxDigits; ++p)
            if (*p != '.')
                number.digits[number.count++] = *p;
        int power = 0;
        // from_chars does not accept a leading plus, so it is stepped over; a minus is left for it
        // to read.
        std::from_chars(exponent + (exponent[1] == '+' ? 2 : 1), end, power);
        // The text has one digit before the point and DecimalDigits has none: 1.5e+01 becomes
        // digits 15 with scale 2.
        number.scale = power + 1;
        // Catches the short zero, 0e+00. A zero padded to several digits is reduced by RoundDigits
        // instead.
        if (number.count == 1 && number.digits[0] == '0')
            number.count = 0;
        return number;
    }

    // significantDigits correctly rounded from the binary value.
    DecimalDigits FloatingDigits(double value, int significantDigits)
    {
        char text[64];
        const std::to_chars_result end = std::to_chars(text, text + sizeof(text), std::fabs(value), std::chars_format::scientific, significantDigits - 1);
        return ScientificDigits(text, end.ptr, std::signbit(value));
    }

    DecimalDigits ShortestDigits(double value, bool isSingle)
    {
        char text[64];
        const double magnitude = std::fabs(value);
        // A float is narrowed back first, or the shortest text would be that of the widened
        // double: 0.1f would give 0.10000000149011612.
        const std::to_chars_result end = isSingle
            ? std::to_chars(text, text + sizeof(text), static_cast<float>(magnitude), std::chars_format::scientific)
            : std::to_chars(text, text + sizeof(text), magnitude, std::chars_format::scientific);
        return ScientificDigits(text, end.ptr, std::signbit(value));
    }

    // Keeps the first position digits, rounding half away from zero on the
    // decimal digits, and drops trailing zeros. A result of zero has no sign.
    void RoundDigits(DecimalDigits& number, int position)
    {
        // A negative position rounds to zero: 0.05 without decimals has scale -1 and position -1.
        // Position 0 can still round up, as 0.5 does to 1.
        int kept = position < 0 ? 0 : (position < number.count ? position : number.count);
        if (position >= 0 && kept < number.count && number.digits[kept] >= '5')
        {
            while (kept > 0 && number.digits[kept - 1] == '9')
                --kept;
            if (kept > 0)
            {
                ++number.digits[kept - 1];
            }
            else
            {
                // No digit is left to take the carry, so a new leading 1 appears and the point
                // moves right: 9.99 to one decimal becomes digit 1 with scale 2, printed as 10.0.
                ++number.scale;
                number.digits[0] = '1';
                kept = 1;
            }
        }
        else
        {
            while (kept > 0 && number.digits[kept - 1] == '0')
                --kept;
        }
        number.count = kept;
        if (kept == 0)
        {
            number.scale = 0;
            number.negative = false;
        }
    }

    // Places outside the stored digits are zeros on either side, so callers can index by decimal
    // place without padding.
    char DigitAt(const DecimalDigits& number, int index)
    {
        return index >= 0 && index < number.count ? number.digits[index] : '0';
    }

    void AppendSign(TextBuffer& out, const DecimalDigits& number)
    {
        if (number.negative)
            out.Append(u'-');
    }

    // "F" and "N": the integer part (grouped by threes for "N"), then decimals.
    void AppendFixed(TextBuffer& out, const DecimalDigits& number, int decimals, bool grouped)
    {
        AppendSign(out, number);
        if (number.scale <= 0)
            out.Append(u'0');
        for (int i = 0; i < number.scale; ++i)
        {
            // A comma goes where the integer digits still to come are a multiple of three: 1234567
            // has scale 7 and gets commas at i = 1 and i = 4.
            if (grouped && i > 0 && (number.scale - i) % 3 == 0)
                out.Append(u',');
            out.Append(static_cast<uint16_t>(DigitAt(number, i)));
        }
        if (decimals > 0)
            out.Append(u'.');
        // The index may be negative: 0.05 has scale -1, so two decimals read indexes -1 and 0 and
        // give 05.
        for (int i = 0; i < decimals; ++i)
            out.Append(static_cast<uint16_t>(DigitAt(number, number.scale + i)));
    }

    // "G": plain digits while the decimal point lies within maxDigits of the
    // first digit and no more than three zeros follow it; otherwise
    // d.dddE+xx with at least two exponent digits.
    void AppendGeneral(TextBuffer& out, const DecimalDigits& number, int maxDigits, bool lowerCase)
    {
        AppendSign(out, number);
        // 0.0001 has scale -3 and stays plain; 0.00001 has scale -4 and prints 1E-05. At the upper
        // end, 1234 with two digits has scale 4 and prints 1.2E+03.
        const bool scientific = number.scale > maxDigits || number.scale < -3;
        int point = scientific ? 1 : number.scale;
        int next = 0;
        if (point > 0)
        {
            for (; next < point; ++next)
                out.Append(static_cast<uint16_t>(DigitAt(number, next)));
        }
        else
        {
            out.Append(u'0');
        }
        if (next < number.count || point < 0)
        {
            out.Append(u'.');
            for (; point < 0; ++point)
                out.Append(u'0');
            for (; next < number.count; ++next)
                out.Append(static_cast<uint16_t>(number.digits[next]));
        }
        if (scientific)
        {
            const int exponent = number.count == 0 ? 0 : number.scale - 1;
            char text[8];
            const int length = snprintf(text, sizeof(text), "%c%c%02d", lowerCase ? 'e' : 'E', exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
            out.AppendASCII(text, static_cast<size_t>(length));
        }
    }

    void AppendPadded(TextBuffer& out, const char* digits, size_t length, int32_t minimum)
    {
        // The minimum counts digits without the sign, so -5 under D3 becomes -005. Longer text is
        // not cut, and a missing precision of -1 pads nothing.
        if (minimum > 0 && static_cast<size_t>(minimum) > length)
            out.AppendRepeated(u'0', static_cast<size_t>(minimum) - length);
        out.AppendASCII(digits, length);
    }

    void AppendSpecial(TextBuffer& out, double value)
    {
        out.AppendASCII(std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity"));
    }

    int DefaultDecimals(const NumberFormat& format) { return format.precision >= 0 ? format.precision : 2; }
}

bool ParseNumberFormat(const uint16_t* units, size_t length, NumberFormat& format)
{
    // The fields are set only after the whole text has passed, so a failure leaves these defaults.
    format = NumberFormat();
    if (length == 0)
        return true;
    const uint16_t letter = units[0];
    const bool upper = letter >= u'A' && letter <= u'Z';
    if (!upper && !(letter >= u'a' && letter <= u'z'))
        return false;
    if (length > 3)
        return false;
    // Starting from 0 only when digits follow keeps F (none given) apart from F0 (no decimals).
    int32_t precision = length > 1 ? 0 : -1;
    for (size_t i = 1; i < length; ++i)
    {
        if (units[i] < u'0' || units[i] > u'9')
            return false;
        precision = precision * 10 + (units[i] - u'0');
    }
    format.kind = static_cast<char>(upper ? letter : letter - 32);
    format.lowerCase = !upper;
    format.precision = precision;
    return true;
}

bool FormatInteger(TextBuffer& out, uint64_t magnitude, bool negative, int32_t byteSize, const NumberFormat& format)
{
    char text[24];
    switch (format.kind)
    {
        case 'D':
        {
            const std::to_chars_result end = std::to_chars(text, text + sizeof(text), magnitude);
            if (negative)
                out.Append(u'-');
            AppendPadded(out, text, static_cast<size_t>(end.ptr - text), format.precision);
            return true;
        }
        case 'X':
        {
            // Negative numbers show their two's complement in their own width.
            uint64_t bits = negative ? 0 - magnitude : magnitude;
            // Eight bytes need no mask, and a shift by 64 would be undefined. For -1 in four bytes
            // the mask leaves FFFFFFFF.
            if (byteSize < 8)
                bits &= (uint64_t(1) << (8 * byteSize)) - 1;
            std::to_chars_result end = std::to_chars(text, text + sizeof(text), bits, 16);
            if (!format.lowerCase)
                for (char* p = text; p != end.ptr; ++p)
                    if (*p >= 'a')
                        *p = static_cast<char>(*p - 32);
            AppendPadded(out, text, static_cast<size_t>(end.ptr - text), format.precision);
            return true;
        }
        case 'F':
        case 'N':
        {
            DecimalDigits number = IntegerDigits(magnitude, negative);
            const int decimals = DefaultDecimals(format);
            RoundDigits(number, number.scale + decimals);
            AppendFixed(out, number, decimals, format.kind == 'N');
            return true;
        }
        case 'G':
        {
            DecimalDigits number = IntegerDigits(magnitude, negative);
            // The count is taken before RoundDigits drops trailing zeros, so 100 has the limit 3
            // and prints in full, not as 1E+02.
            const int maxDigits = format.precision > 0 ? format.precision : number.count;
            RoundDigits(number, maxDigits);
            AppendGeneral(out, number, maxDigits, format.lowerCase);
            return true;
        }
        default:
            return false;
    }
}

bool FormatFloatingPoint(TextBuffer& out, double value, bool isSingle, const NumberFormat& format)
{
    const int defaultDigits = isSingle ? kSingleDigits : kDoubleDigits;
    // Comes before the non-finite case so that D and X are refused for NaN and the infinities too.
    if (format.kind != 'F' && format.kind != 'N' && format.kind != 'G' && format.kind != 'R')
        return false;
    if (!std::isfinite(value))
    {
        AppendSpecial(out, value);
        return true;
    }
    switch (format.kind)
    {
        case 'R':
        {
            const DecimalDigits number = ShortestDigits(value, isSingle);
            // The limit widens when the shortest text needs more than the default digits. The
            // double 1E+15 has one digit and scale 16, above 15, so it prints with an exponent.
            AppendGeneral(out, number, number.count > defaultDigits ? number.count : defaultDigits, format.lowerCase);
            return true;
        }
        case 'G':
        {
            // A precision beyond the type's digits asks for every digit that
            // can matter (9 for a float, 17 for a double).
            int digits = format.precision > 0 ? format.precision : defaultDigits;
            if (digits > defaultDigits)
                digits = isSingle ? 9 : 17;
            DecimalDigits number = FloatingDigits(value, digits);
            // The digits are already rounded to this count; this drops trailing zeros and
            // normalises zero.
            RoundDigits(number, digits);
            AppendGeneral(out, number, digits, format.lowerCase);
            return true;
        }
        default:
        {
            // Rounding happens twice, first to the default digits and then to the decimals. The
            // double nearest 2.675 lies slightly below it, but 15 digits give 2.67500000000000, so
            // F2 prints 2.68.
            DecimalDigits number = FloatingDigits(value, defaultDigits);
            const int decimals = DefaultDecimals(format);
            RoundDigits(number, number.scale + decimals);
            AppendFixed(out, number, decimals, format.kind == 'N');
            return true;
        }
    }
}
