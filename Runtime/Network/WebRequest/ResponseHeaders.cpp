/*
 * Parses header text into a map, merges repeated fields and formats the map as text again.
 * ParseResponseHeaders cuts each line at its first colon and passes the pair to AddResponseHeader,
 * where the map's case-blind ordering decides whether the field already exists. "Accept: a"
 * followed by "accept: b" thus leaves one entry, Accept, with "a,b".
 */
#include "Runtime/Network/WebRequest/ResponseHeaders.h"

namespace
{
unsigned char FoldASCII(char c)
{
    // Unsigned, so bytes above 127 sort after ASCII whether or not char is signed.
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }
bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
} // namespace

bool ResponseHeaderKeyLess::operator()(const core::string& a, const core::string& b) const
{
    size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i)
    {
        unsigned char x = FoldASCII(a.c_str()[i]);
        unsigned char y = FoldASCII(b.c_str()[i]);
        if (x != y)
            return x < y;
    }
    // Equal up to the shorter length, so the shorter key sorts first; equal lengths give false,
    // which the map takes as the same key.
    return a.size() < b.size();
}

int32_t AddResponseHeader(ResponseHeaderMap& map, const core::string& key, const core::string& value, bool replace)
{
    ResponseHeaderMap::iterator found = map.find(key);
    if (found == map.end())
        map.emplace(key, value);
    else if (replace)
        found->second = value;
    else
    {
        found->second += ",";
        found->second += value;
    }
    return 0;
}

int32_t ParseResponseHeaders(ResponseHeaderMap& map, const char* text)
{
    if (text == nullptr)
        return 0;
    const char* p = text;
    while (*p != '\0' && IsWhiteSpace(*p))
        ++p;
    if (*p == '\0')
        return 0;
    // The scan above only tested for blank text; parsing starts again at the first character.
    p = text;
    while (*p != '\0')
    {
        while (IsLineBreak(*p))
            ++p;
        const char* lineStart = p;
        // Stops at the first colon only, so "a: 1:2" gives the key "a" and the value "1:2".
        while (*p != '\0' && *p != ':' && !IsLineBreak(*p))
            ++p;
        // Text that ends before a colon adds nothing for its last line.
        if (*p == '\0')
            break;
        if (IsLineBreak(*p))
            continue; // a line without a colon
        core::string key(lineStart, static_cast<size_t>(p - lineStart), kMemString);
        ++p;
        // Only blanks before the value are skipped; those at its end stay in it.
        while (*p == ' ' || *p == '\t')
            ++p;
        const char* valueStart = p;
        while (*p != '\0' && !IsLineBreak(*p))
            ++p;
        if (p > valueStart)
            AddResponseHeader(map, key, core::string(valueStart, static_cast<size_t>(p - valueStart), kMemString), false);
        else
            AddResponseHeader(map, key, core::string(), true);
    }
    return 0;
}

core::string FormatResponseHeaders(const ResponseHeaderMap& map)
{
    core::string text;
    for (const auto& entry : map)
    {
        text += entry.first;
        text += ": ";
        text += entry.second;
        text += "\r\n";
    }
    return text;
}
