/*
 * Public functions here are mostly thin wrappers around a few workers in the unnamed namespace.
 * Formatting ends in vsnprintf or snprintf, and the comparisons share two templates that take the
 * byte mapping as a parameter, so exact and case-blind forms cannot drift apart. No state is kept
 * between calls. C text is read without a null check, and output buffers for hex must be sized by
 * the caller.
 */
#include "Runtime/Core/Strings/StringUtilities.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
const int kFormatBufferSize = 10240;
const int kNumberBufferSize = 255;

core::string VFormatWithLabel(MemoryLabel label, const char* format, va_list arguments)
{
    // Each call takes the full 10 KB of stack, however short the output is.
    char buffer[kFormatBufferSize];
    vsnprintf(buffer, sizeof(buffer), format, arguments);
    return core::string(buffer, label);
}

// The format must match Number exactly, since snprintf cannot check it. The longest result is "%f"
// on the largest negative float: sign, 39 digits, point and 6 decimals, 47 characters, well within
// the buffer.
template<class Number>
core::string NumberToString(const char* format, Number value)
{
    char buffer[kNumberBufferSize];
    snprintf(buffer, sizeof(buffer), format, value);
    return core::string(buffer);
}

// Works on the unsigned value and ignores the locale, so bytes from 0x80 up, such as UTF-8
// sequences, pass through unchanged.
inline unsigned char FoldCase(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

inline unsigned char Unfolded(char c)
{
    return static_cast<unsigned char>(c);
}

// Walks both texts until the folded bytes differ, a NUL of the first text is
// passed or the limit is reached.
template<unsigned char (*Fold)(char)>
int CompareFolded(const char* a, const char* b, size_t limit)
{
    for (size_t i = 0; i < limit; ++i)
    {
        const int ca = Fold(a[i]);
        const int cb = Fold(b[i]);
        // A shorter text ends here as well: its NUL differs from the other text's byte, so neither
        // text is read past its end.
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
    return 0;
}

// If s is shorter than prefix, its NUL fails to match and stops the loop in time. An empty prefix
// matches everything.
template<unsigned char (*Fold)(char)>
bool StartsWith(const char* s, const char* prefix)
{
    for (; *prefix != '\0'; ++s, ++prefix)
    {
        if (Fold(*s) != Fold(*prefix))
            return false;
    }
    return true;
}

// Relies on the ASCII order of digits, then upper case, then lower case: 'F' gives 70 - 65 + 10 =
// 15. Other characters yield a meaningless number, not an error.
int HexDigitValue(char c)
{
    if (c < ':')
        return c - '0';
    if (c <= 'Z')
        return c - 'A' + 10;
    return c - 'a' + 10;
}
} // namespace

// The variadic entry points differ only in the result's label.
#define TARVO_FORMAT_WITH_LABEL(label) \
    va_list arguments; \
    va_start(arguments, format); \
    core::string result = VFormatWithLabel(label, format, arguments); \
    va_end(arguments); \
    return result

// The macro is the whole body and refers to the parameter as format, so that name has to stay.
core::string FormatString(const char* format, ...) { TARVO_FORMAT_WITH_LABEL(kMemString); }
core::string Format(const char* format, ...) { TARVO_FORMAT_WITH_LABEL(kMemString); }
core::string FormatStringTemp(const char* format, ...) { TARVO_FORMAT_WITH_LABEL(kMemTempAlloc); }
#undef TARVO_FORMAT_WITH_LABEL

core::string VFormatString(const char* format, va_list arguments)
{
    return VFormatWithLabel(kMemString, format, arguments);
}

int FormatBuffer(char* buffer, int size, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int result = VFormatBuffer(buffer, size, format, arguments);
    va_end(arguments);
    return result;
}

int VFormatBuffer(char* buffer, int size, const char* format, va_list arguments)
{
    // A negative size would turn into a huge size_t. With 0, vsnprintf writes nothing, not even a
    // NUL, and still returns the full length.
    return vsnprintf(buffer, size < 0 ? 0 : static_cast<size_t>(size), format, arguments);
}

core::string IntToString(int value) { return NumberToString("%i", value); }
core::string UIntToString(unsigned value) { return NumberToString("%u", value); }
core::string Int64ToString(int64_t value) { return NumberToString("%lli", static_cast<long long>(value)); }
core::string UInt64ToString(uint64_t value) { return NumberToString("%llu", static_cast<unsigned long long>(value)); }
// Always six decimals: 0.5 gives "0.500000", and 0.0000001 gives "0.000000".
core::string FloatToString(float value) { return NumberToString("%f", static_cast<double>(value)); }

long StringToInt(const char* text)
{
    return atol(text);
}

uint64_t StringToUInt64(const char* text)
{
    // Base 10 is fixed, so "0x10" stops at the 'x' and gives 0. Too large a number gives the
    // greatest uint64_t.
    return strtoull(text, nullptr, 10);
}

// "-12.5e3" gives -12.5 with 5 characters consumed, the exponent being left unread. Text without
// digits gives 0, yet a lone sign or point still counts as consumed.
float SimpleStringToFloat(const char* text, int* consumed)
{
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    double value = 0.0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10.0 + (*p - '0');
    if (*p == '.')
    {
        ++p;
        double scale = 0.1;
        for (; *p >= '0' && *p <= '9'; ++p)
        {
            value += (*p - '0') * scale;
            scale *= 0.1;
        }
    }
    if (consumed != nullptr)
        *consumed = static_cast<int>(p - text);
    return static_cast<float>(negative ? -value : value);
}

int StrCmp(const char* a, const char* b)
{
    return CompareFolded<Unfolded>(a, b, static_cast<size_t>(-1));
}

int StrICmp(const char* a, const char* b)
{
    return CompareFolded<FoldCase>(a, b, static_cast<size_t>(-1));
}

int StrNICmp(const char* a, const char* b, size_t n)
{
    return CompareFolded<FoldCase>(a, b, n);
}

bool StrStartsWith(const char* s, const char* prefix)
{
    return StartsWith<Unfolded>(s, prefix);
}

bool StrStartsWithCaseInsensitive(const char* s, const char* prefix)
{
    return StartsWith<FoldCase>(s, prefix);
}

bool StrEndsWith(const char* s, size_t sLength, const char* suffix, size_t suffixLength)
{
    // The length test has to come first, or the subtraction would wrap around and point outside s.
    return sLength >= suffixLength && strncmp(s + sLength - suffixLength, suffix, suffixLength) == 0;
}

bool StrEndsWithCaseInsensitive(const char* s, size_t sLength, const char* suffix, size_t suffixLength)
{
    return sLength >= suffixLength && StrNICmp(s + sLength - suffixLength, suffix, suffixLength) == 0;
}

core::string ToLower(const core::string& s)
{
    core::string result(s);
    // The mutable begin() gives a borrowed copy its own characters before the first write, so the
    // source text stays untouched.
    for (char& c : result)
        c = static_cast<char>(FoldCase(c));
    return result;
}

core::string ConcatStrings(const char* a, const char* b)
{
    return core::concatenate(a, strlen(a), b, strlen(b), kMemString);
}

core::string Append(const core::string& a, const char* b)
{
    return core::concatenate(a.c_str(), a.size(), b, strlen(b), kMemString);
}

core::string JoinStrings(const core::string& a, const core::string& separator, const core::string& b)
{
    core::string result(a);
    // Joining "a" and "" with "/" gives "a", without a dangling separator.
    if (!a.empty() && !b.empty())
        result.append(separator);
    result.append(b);
    return result;
}

core::string Trim(const core::string& s, const core::string& chars)
{
    const size_t first = s.find_first_not_of(chars.c_str(), 0);
    const size_t last = s.find_last_not_of(chars.c_str(), core::string::npos);
    if (first == core::string::npos || last == core::string::npos)
        return core::string(s.get_memory_label());
    // For "  ab  " and a space, first is 2 and last is 3, so two characters are kept.
    return s.substr(first, last - first + 1);
}

void Split(const core::string& s, char separator, std::vector<core::string>& out, int maxParts)
{
    size_t pos = 0;
    if (maxParts != 1)
    {
        for (size_t i = s.find(separator, pos); i != core::string::npos; i = s.find(separator, pos))
        {
            if (i > pos)
            {
                out.push_back(s.substr(pos, i - pos));
                // Counts down only for stored pieces, so empty ones use up no part. A start of 0
                // or less moves away from 1 and thus never triggers the break.
                --maxParts;
            }
            // Moves past the separator before the break, so "a,b,c" with maxParts 2 gives "a" and
            // "b,c".
            pos = i + 1;
            if (maxParts == 1)
                break;
        }
    }
    // After a trailing separator pos equals the size, and no empty piece is added.
    if (pos < s.size())
        out.push_back(s.substr(pos, core::string::npos));
}

void BytesToHexString(const void* data, size_t n, char* out)
{
    static const char kDigits[] = "0123456789abcdef";
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i)
    {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 15];
    }
}

void HexStringToBytes(const char* hex, size_t n, void* out)
{
    unsigned char* bytes = static_cast<unsigned char*>(out);
    // The pair "2f" becomes 2 * 16 + 15 = 47.
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>(HexDigitValue(hex[2 * i]) * 16 + HexDigitValue(hex[2 * i + 1]));
}

core::string FormatBytes(int64_t bytes)
{
    if (bytes < 0)
        return core::string("Unknown");
    // Each unit takes over at half its size, so 512 bytes already read "0.5 KB".
    if (bytes < 512)
        return FormatStringTemp("%lld B", static_cast<long long>(bytes));
    if (bytes < 512 * 1024)
        return FormatStringTemp("%01.1f KB", bytes / 1024.0);
    // The limit is computed in int, where 536,870,912 still fits. The inner division drops any
    // remainder below one KB before the fraction is formed.
    if (bytes < 512 * 1024 * 1024)
        return FormatStringTemp("%01.1f MB", (bytes / 1024) / 1024.0);
    return FormatStringTemp("%01.2f GB", (bytes / (1024 * 1024)) / 1024.0);
}
