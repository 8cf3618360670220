#pragma once
// A response's header fields: an ordered map whose keys compare ASCII letters
// without regard to case, filled from the shell's header text and written
// back as "name: value" lines.
#include <cstdint>
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"

// A to Z fold to a to z, other bytes compare as unsigned values, a prefix
// comes first.
struct ResponseHeaderKeyLess
{
    bool operator()(const core::string& a, const core::string& b) const;
};

typedef std::map<core::string, core::string, ResponseHeaderKeyLess, stl_allocator<std::pair<const core::string, core::string>, kMemWebRequest>> ResponseHeaderMap;

// Not present: inserted. Present: replaced, or with replace clear the new
// value joined to the stored one by ","; the key keeps its first spelling.
int32_t AddResponseHeader(ResponseHeaderMap& map, const core::string& key, const core::string& value, bool replace);
// One pair per line that has a ':'; a line without one is dropped, a name
// with nothing after the colon clears that field. Null or blank text adds
// nothing.
int32_t ParseResponseHeaders(ResponseHeaderMap& map, const char* text);
// "key: value\r\n" per entry in map order.
core::string FormatResponseHeaders(const ResponseHeaderMap& map);
