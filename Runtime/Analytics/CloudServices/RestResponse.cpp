/*
 * Turns the header text of a finished request into a status code and a header map, walking the
 * text once line by line. Status lines go to StatusLineCode and other lines are split into name
 * and value; a number at the start of the error text is applied last and so overrides the code
 * found in the headers.
 */
#include "Runtime/Analytics/CloudServices/RestResponse.h"

#include <cstring>

namespace TarvoEngine
{
namespace CloudWebService
{
namespace
{
// The text is counted, not null-terminated, so the length is checked before the bytes are
// compared.
bool StartsWith(const char* text, size_t length, const char* prefix)
{
    const size_t prefixLength = std::strlen(prefix);
    return length >= prefixLength && std::memcmp(text, prefix, prefixLength) == 0;
}

// The leading decimal number of the text (after blanks and an optional
// sign, as the C conversions read it), saturated to 32 bits; false when the
// text has none.
bool LeadingNumber(const char* text, size_t length, uint32_t& value)
{
    size_t i = 0;
    while (i < length && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < length && text[i] == '+')
        ++i;
    if (i >= length || text[i] < '0' || text[i] > '9')
        return false;
    uint64_t number = 0;
    // Growth stops once the number reaches 32 bits, so the 64-bit value cannot wrap, while the
    // remaining digits are still consumed. "99999999999" stops at 9999999999 and comes out as
    // 4294967295.
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i)
        number = number < 0xFFFFFFFFull ? number * 10 + static_cast<uint64_t>(text[i] - '0') : number;
    value = number > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(number);
    return true;
}

// The second space-separated part of a status line; false with fewer than
// two parts.
bool StatusLineCode(const char* line, size_t length, uint32_t& code)
{
    const char* space = static_cast<const char*>(std::memchr(line, ' ', length));
    if (space == nullptr)
        return false;
    // For "HTTP/1.1 404 Not Found" the part runs from after the first space to the next one,
    // "404"; without a reason phrase it runs to the end of the line.
    const char* part = space + 1;
    const size_t rest = length - static_cast<size_t>(part - line);
    const char* end = static_cast<const char*>(std::memchr(part, ' ', rest));
    const size_t partLength = end != nullptr ? static_cast<size_t>(end - part) : rest;
    if (partLength == 0)
        return false;
    // A part that is no number leaves the code at 0 and still counts as found.
    code = 0;
    LeadingNumber(part, partLength, code);
    return true;
}

core::string UpperCase(const char* text, size_t length)
{
    core::string upper(text, length, kMemCloudService);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}
} // namespace

uint32_t ParseRestResponse(const char* headerText, size_t headerLength, const char* errorText, WWWRestHeaderMap& headers)
{
    uint32_t code = 0;
    bool statusSeen = false;
    bool headerTaken = false;
    const char* cursor = headerText;
    const char* end = headerText != nullptr ? headerText + headerLength : nullptr;
    while (cursor != nullptr && cursor < end)
    {
        const char* newline = static_cast<const char*>(std::memchr(cursor, '\n', static_cast<size_t>(end - cursor)));
        const char* lineEnd = newline != nullptr ? newline : end;
        size_t length = static_cast<size_t>(lineEnd - cursor);
        if (length > 0 && cursor[length - 1] == '\r')
            --length;
        const char* line = cursor;
        cursor = newline != nullptr ? newline + 1 : end;

        // Until a header is stored, each further status line replaces the code: "HTTP/1.1 100
        // Continue", a blank line and "HTTP/1.1 200 OK" give 200.
        if (!headerTaken && StartsWith(line, length, "HTTP"))
        {
            StatusLineCode(line, length, code);
            statusSeen = true;
            continue;
        }
        const char* separator = nullptr;
        // The first ": " splits the line, so a value may itself contain one. "Age: 5" gives a name
        // of 3 characters and a value of 1.
        for (size_t i = 0; i + 1 < length; ++i)
            if (line[i] == ':' && line[i + 1] == ' ')
            {
                separator = line + i;
                break;
            }
        if (separator == nullptr)
            continue;
        const size_t nameLength = static_cast<size_t>(separator - line);
        const char* value = separator + 2;
        const size_t valueLength = length - nameLength - 2;
        core::string name = UpperCase(line, nameLength);
        if (!statusSeen && name == core::string("STATUS") && StartsWith(value, valueLength, "HTTP"))
        {
            StatusLineCode(value, valueLength, code);
            statusSeen = true;
        }
        headerTaken = true;
        // A repeated name keeps only its last value.
        headers[name] = core::string(value, valueLength, kMemCloudService);
    }
    if (errorText != nullptr)
    {
        uint32_t errorCode = 0;
        if (LeadingNumber(errorText, std::strlen(errorText), errorCode))
            code = errorCode;
    }
    return code;
}

bool IsRestSuccess(uint32_t responseCode, const char* errorText)
{
    // Only a null error text means no error; an empty string already fails the request.
    return errorText == nullptr && responseCode >= 200 && responseCode <= 204;
}
} // namespace CloudWebService
} // namespace TarvoEngine
