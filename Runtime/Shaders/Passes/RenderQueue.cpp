/*
 * Turns a queue tag into a number by matching the upper-cased text against a table of names and
 * adding the offset that may follow. ReadQueueTag looks the tag up, parses it and logs text that
 * does not parse.
 */
#include "Runtime/Shaders/Passes/RenderQueue.h"
#include <climits>
#include <cstdlib>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
struct NamedQueue
{
    const char* name;
    int32_t value;
};

// Searched in this order.
const NamedQueue kNamedQueues[] = {
    { "BACKGROUND", 1000 }, { "GEOMETRY", 2000 }, { "ALPHATEST", 2450 }, { "TRANSPARENT", 3000 }, { "OVERLAY", 4000 }
};
}

core::string ToUpperAscii(const core::string& text)
{
    core::string result(text);
    for (size_t i = 0; i < result.size(); ++i)
    {
        const char c = result[i];
        if (c >= 'a' && c <= 'z')
            result[i] = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

bool ParseRenderQueue(const core::string& text, int32_t& value)
{
    const core::string upper = ToUpperAscii(text);
    for (const NamedQueue& queue : kNamedQueues)
    {
        const size_t nameLength = std::strlen(queue.name);
        if (upper.size() < nameLength || std::strncmp(upper.c_str(), queue.name, nameLength) != 0)
            continue;
        if (upper.size() == nameLength)
        {
            value = queue.value;
            return true;
        }
        const char* rest = upper.c_str() + nameLength;
        char* end = nullptr;
        // "Geometry+1" gives 2001. A number too large for long long comes back as that type's
        // limit, which the range check then rejects.
        const long long offset = std::strtoll(rest, &end, 10);
        // Nothing was read as a number, as in "GEOMETRYX", so the name does not count as a match.
        if (end == rest)
            continue;
        // For GEOMETRY the largest offset accepted is 2147481647, which gives exactly INT32_MAX.
        // The caller's value is left untouched on failure.
        if (offset > INT32_MAX - queue.value || offset < INT32_MIN + queue.value)
            return false;
        value = static_cast<int32_t>(queue.value + offset);
        return true;
    }
    return false;
}

namespace Varnith
{
void ReadQueueTag(const ShaderTagMap& tags, const Shader* shader, int32_t& queue)
{
    // Tag 0 stands for a missing tag, which is no error.
    const ShaderTag tag = FindTag(tags, GetWellKnownShaderTags().queue);
    if (tag == 0)
        return;
    const core::string text = GetShaderTagName(tag);
    if (ParseRenderQueue(text, queue))
        return;
    const core::string message = FormatString("Shader %s uses undefined Queue: '%s'", shader != nullptr ? shader->GetName() : "Unknown", text.c_str());
    ErrorString(message.c_str(), shader != nullptr ? shader->GetInstanceID() : 0);
}
}
