/*
 * Cuts the blocks of one keyword out of a combined GLSL source by plain text search, and lays out
 * the words of a program's uniform values. The cutter finds an opening pattern, lets a depth
 * counter find the matching end and resumes searching behind it. Nothing is parsed as GLSL, so a
 * directive inside a source comment counts too. The cache offsets follow the present order of the
 * parameter lists and fit only while that order stands.
 */
#include "Runtime/GfxDevice/GlslProgramText.h"
#include <cstring>
#include "Runtime/GfxDevice/GpuProgramParameters.h"

namespace
{
const size_t kNotFound = ~size_t(0);
const char kEndTag[] = "#endif";
const size_t kEndTagLength = sizeof(kEndTag) - 1;

size_t Find(const core::string& text, const char* what, size_t from)
{
    const size_t length = strlen(what);
    // The first test must come first: the sizes are unsigned, so size() - from would wrap if from
    // lay past the end.
    if (from > text.size() || length > text.size() - from)
        return kNotFound;
    const char* found = static_cast<const char*>(memmem(text.c_str() + from, text.size() - from, what, length));
    return found != nullptr ? static_cast<size_t>(found - text.c_str()) : kNotFound;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The "#endif" closing a block whose body starts at from, or kNotFound.
size_t FindMatchingEnd(const core::string& source, size_t from)
{
    int depth = 1;
    size_t cursor = from;
    for (;;)
    {
        const size_t end = Find(source, kEndTag, cursor);
        if (end == kNotFound)
            return kNotFound;
        // This also matches "#ifdef" and "#ifndef" but not "#endif", so each kind of opener adds
        // one level.
        const size_t nested = Find(source, "#if", cursor);
        if (nested != kNotFound && nested < end)
        {
            ++depth;
            cursor = nested + 3;
            continue;
        }
        if (--depth == 0)
            return end;
        cursor = end + kEndTagLength;
    }
}
}

// remainder must not be the source string itself, because it is cleared before the source is read.
core::string ExtractIfdefBlocks(const core::string& source, const char* keyword, core::string* remainder)
{
    core::string pattern("#ifdef ");
    pattern.append(keyword);
    core::string result;
    if (remainder != nullptr)
        remainder->clear();
    bool foundBlock = false;
    size_t remainderStart = 0;
    size_t searchFrom = 0;
    for (;;)
    {
        const size_t start = Find(source, pattern.c_str(), searchFrom);
        if (start == kNotFound)
            break;
        const size_t body = start + pattern.size();
        // Without the blank, VERTEX would also match VERTEX_LIT. The blank belongs to the body and
        // is copied into the result.
        if (body >= source.size() || !IsBlank(source[body]))
        {
            searchFrom = body;
            continue;
        }
        const size_t end = FindMatchingEnd(source, body);
        // An unclosed block ends the search. Its text stays in the remainder, as remainderStart
        // has not moved past it.
        if (end == kNotFound)
            break;
        result.append(source.c_str() + body, end - body);
        if (remainder != nullptr)
            remainder->append(source.c_str() + remainderStart, start - remainderStart);
        // The "#endif" and the character after it (normally the line break)
        // are dropped; at the end of the source nothing follows.
        remainderStart = end + kEndTagLength + 1;
        // In a 24-character source with its last "#endif" at 18 the sum is 25; unclamped, the
        // final size subtraction would wrap.
        if (remainderStart > source.size())
            remainderStart = source.size();
        foundBlock = true;
        searchFrom = end + kEndTagLength;
    }
    if (remainder != nullptr)
    {
        if (!foundBlock)
            *remainder = source;
        else
            remainder->append(source.c_str() + remainderStart, source.size() - remainderStart);
    }
    return result;
}

bool IsArrayUniformName(const char* name, size_t length, int32_t arraySize, bool* endsWithIndex)
{
    const bool indexed = length >= 4 && memcmp(name + length - 3, "[0]", 3) == 0;
    if (endsWithIndex != nullptr)
        *endsWithIndex = indexed;
    return indexed || arraySize > 1;
}

// Run it after FinalizeParameters, whose sorting would otherwise leave the offsets pointing at
// other entries.
void BuildUniformValueCache(UniformValueCache& cache, const GpuProgramParameters& parameters)
{
    cache.offsets.clear();
    int32_t words = 0;
    const auto addList = [&](const GpuProgramParameters::ValueList& list) {
        for (const GpuProgramParameters::ValueParameter& value : list.values)
        {
            cache.offsets.push_back(words);
            // Array sizes 0 and 1 both take one element; a four-column value with array size 3
            // takes 1 * 4 * 3 = 12 words.
            words += value.rows * value.columns * (value.arraySize > 1 ? value.arraySize : 1);
        }
    };
    addList(parameters.GetValues());
    for (const GpuProgramParameters::ConstantBuffer& buffer : parameters.GetConstantBuffers())
        addList(buffer.values);
    cache.values.clear();
    cache.values.resize_initialized(static_cast<size_t>(words), 0x7FC00000u, true);
}
