#include "Runtime/Core/Utilities/PathNameUtility.h"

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
