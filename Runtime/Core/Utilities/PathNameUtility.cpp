#include "Runtime/Core/Utilities/PathNameUtility.h"
#include <cstring>
#include "Runtime/Core/Strings/StringUtilities.h"

core::string JoinPath(const core::string& a, const core::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const bool aHasSeparator = a[a.size() - 1] == '/';
    const bool bHasSeparator = b[0] == '/';
    core::string joined(a);
    joined.reserve(a.size() + b.size() + 1);
    if (aHasSeparator && bHasSeparator)
        joined.append(b.c_str() + 1, b.size() - 1);
    else
    {
        if (!aHasSeparator && !bHasSeparator)
            joined += '/';
        joined.append(b);
    }
    return joined;
}

core::string GetLastPathComponent(const core::string& path)
{
    for (size_t i = path.size(); i > 0; --i)
    {
        if (path[i - 1] == '/')
            return path.substr(i);
    }
    return path;
}

core::string DeleteLastPathNameComponent(const core::string& path)
{
    size_t end = path.size();
    while (end > 0 && path[end - 1] == '/')
        --end;
    while (end > 0 && path[end - 1] != '/')
        --end;
    if (end == 0)
        return core::string(path.get_memory_label());
    while (end > 0 && path[end - 1] == '/')
        --end;
    if (end == 0)
        return core::string("/", path.get_memory_label());
    return path.substr(0, end);
}

core::string AddPathExtension(const core::string& path, const core::string& extension)
{
    if (extension.empty())
        return path;
    core::string result(path);
    result.reserve(path.size() + extension.size() + 1);
    result += '.';
    result.append(extension);
    return result;
}

namespace
{
// The position of the extension's ".", or npos when the last component has
// none.
size_t FindExtensionDot(const core::string& path)
{
    for (size_t i = path.size(); i > 0; --i)
    {
        if (path[i - 1] == '.')
            return i - 1;
        if (path[i - 1] == '/')
            break;
    }
    return core::string::npos;
}

core::string WithForwardSlashes(const core::string& path)
{
    core::string converted(path);
    for (char& c : converted)
    {
        if (c == '\\')
            c = '/';
    }
    return converted;
}
}

core::string GetPathExtension(const core::string& path)
{
    const size_t dot = FindExtensionDot(path);
    return dot == core::string::npos ? core::string(path.get_memory_label()) : path.substr(dot + 1);
}

core::string StripPathExtension(const core::string& path)
{
    const size_t dot = FindExtensionDot(path);
    return dot == core::string::npos ? path : path.substr(0, dot);
}

core::string StripFirstPathNameComponent(const core::string& path)
{
    const size_t slash = path.find('/');
    return slash == core::string::npos ? core::string(path.get_memory_label()) : path.substr(slash + 1);
}

core::string StripLeadingSlash(const core::string& path)
{
    if (path.size() > 1 && path[0] == '/' && path[1] != '/')
        return path.substr(1);
    return path;
}

void ConvertSeparatorsToForwardSlashes(char* path)
{
    for (; *path != '\0'; ++path)
    {
        if (*path == '\\')
            *path = '/';
    }
}

const char* SkipPathPrefix(const char* path, const char* prefix, size_t prefixLength, bool mustStartWith)
{
    const char* rest = nullptr;
    if (mustStartWith)
    {
        if (strncmp(path, prefix, prefixLength) == 0)
            rest = path + prefixLength;
    }
    else
    {
        const char* found = static_cast<const char*>(memmem(path, strlen(path), prefix, prefixLength));
        if (found != nullptr)
            rest = found + prefixLength;
    }
    if (rest == nullptr)
        return path;
    while (*rest == '/')
        ++rest;
    return rest;
}

core::string ReplacePathRoot(const core::string& path, const core::string& oldRoot, const core::string& newRoot)
{
    const core::string converted = WithForwardSlashes(path);
    const size_t cut = oldRoot.size() < converted.size() ? oldRoot.size() : converted.size();
    return JoinPath(WithForwardSlashes(newRoot), converted.substr(cut));
}

std::vector<core::string> SplitAtCharacter(const char* text, size_t length, char separator)
{
    std::vector<core::string> pieces;
    Split(core::string(text, length, kMemString), separator, pieces);
    return pieces;
}
