/*
 * Splits the path at either kind of slash and compares whole components, so "a/../b" is refused
 * while "a/..b" and an empty path pass.
 */
#include "Runtime/Files/Streaming/ContainedStreamPath.h"

bool IsContainedStreamPath(const core::string& path)
{
    const char* text = path.c_str();
    if (text[0] == '/' || text[0] == '\\')
        return false;
    for (const char* component = text; *component != 0;)
    {
        const char* end = component;
        while (*end != 0 && *end != '/' && *end != '\\')
            ++end;
        if (end - component == 2 && component[0] == '.' && component[1] == '.')
            return false;
        component = *end != 0 ? end + 1 : end;
    }
    return true;
}
