#include "Runtime/Core/Utilities/EngineVersion.h"
#include <climits>
#include <cstring>
#include <tuple>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
const char* ReportInvalid(const char* expected, char got)
{
    ErrorString(FormatString("Invalid version provided - %s or end of string expected, got %c", expected, got).c_str());
    return nullptr;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A run of digits of any length, clamped at INT32_MAX; 0 at the end of the
// text; null for any other character.
const char* ParseNumber(const char* text, int32_t& value)
{
    value = 0;
    if (*text == '\0')
        return text;
    if (!IsDigit(*text))
        return ReportInvalid("number digit(0 - 9)", *text);
    for (; IsDigit(*text); ++text)
    {
        const int32_t digit = *text - '0';
        value = value > (INT32_MAX - digit) / 10 ? INT32_MAX : value * 10 + digit;
    }
    return text;
}
}

const char* EngineVersion::Parse(const char* text)
{
    *this = EngineVersion();
    const char* cursor = text;
    int32_t* const numbers[] = { &m_Major, &m_Minor, &m_Revision };
    for (int field = 0; field < 3; ++field)
    {
        if (field > 0 && *cursor != '\0')
        {
            if (*cursor != '.')
                return ReportInvalid("separator (.)", *cursor);
            ++cursor;
        }
        cursor = ParseNumber(cursor, *numbers[field]);
        if (cursor == nullptr)
            return nullptr;
    }

    if (*cursor == '\0')
    {
        m_ReleaseType = kFinal;
        return cursor;
    }
    static const char kReleaseLetters[] = "abfpx";
    const char letter = *cursor >= 'A' && *cursor <= 'Z' ? static_cast<char>(*cursor - 'A' + 'a') : *cursor;
    const char* found = strchr(kReleaseLetters, letter);
    if (found == nullptr)
        return ReportInvalid("release type(a|b|f|p|x)", *cursor);
    m_ReleaseType = static_cast<int32_t>(found - kReleaseLetters);
    if (m_ReleaseType == kExperimental)
        return cursor;
    return ParseNumber(cursor + 1, m_ReleaseNumber);
}

bool operator<(const EngineVersion& a, const EngineVersion& b)
{
    return std::tie(a.m_Major, a.m_Minor, a.m_Revision, a.m_ReleaseType, a.m_ReleaseNumber)
        < std::tie(b.m_Major, b.m_Minor, b.m_Revision, b.m_ReleaseType, b.m_ReleaseNumber);
}

const EngineVersion& GetEngineVersion()
{
    // Parsed on first use, never by a static initialiser: a parse error must
    // not be logged before logging exists.
    static const EngineVersion version(kEngineVersionString);
    return version;
}
