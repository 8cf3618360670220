#include "Runtime/Player/Cache/CacheInfo.h"
#include <cstdlib>
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileContents.h"
#include "Runtime/Files/FileUtilities.h"

namespace
{
// Both info files are kept out of device backups.
const uint32_t kInfoFileFlags = 10;

// The file's lines without the empty ones; false when it cannot be read.
bool ReadInfoLines(const core::string& folder, CacheFileNames& lines)
{
    core::string text(kMemString);
    if (!ReadTextFile(text, JoinPath(folder, "__info")))
        return false;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == core::string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

// Decimal, cut to 32 bits as the files were written.
int32_t ParseInfoNumber(const core::string& line)
{
    return (int32_t)strtoll(line.c_str(), nullptr, 10);
}

bool WriteInfoFile(const core::string& folder, const core::string& text)
{
    const core::string path = JoinPath(folder, "__info");
    if (!WriteBytesToFile(text.data(), text.size(), path))
        return false;
    SetFileFlags(path, kInfoFileFlags, kInfoFileFlags);
    return true;
}
}

size_t WriteCacheEntryInfo(const core::string& entryFolder, const CacheFileNames& fileNames, int64_t time)
{
    core::string text = Format("-1\n%i\n%d\n", (int32_t)time, (int)fileNames.size());
    for (const core::string& name : fileNames)
    {
        text += name;
        text += "\n";
    }
    return WriteInfoFile(entryFolder, text) ? text.size() : 0;
}

bool ReadCacheEntryInfo(const core::string& entryFolder, int64_t* timestamp, CacheFileNames* fileNames)
{
    CacheFileNames lines;
    if (!ReadInfoLines(entryFolder, lines) || lines.size() < 3 || ParseInfoNumber(lines[0]) >= 0)
        return false;
    const int32_t count = ParseInfoNumber(lines[2]);
    if (fileNames != nullptr)
    {
        if (count < 0 || lines.size() - 3 < (size_t)count)
            return false;
        fileNames->assign(lines.begin() + 3, lines.begin() + 3 + count);
    }
    if (timestamp != nullptr)
        *timestamp = ParseInfoNumber(lines[1]);
    return true;
}

bool WriteCacheInfoFile(const core::string& cacheFolder, uint64_t expirationTime, uint64_t oldestTimestamp)
{
    return WriteInfoFile(cacheFolder, Format("%llu\n%d\n%llu\n", (unsigned long long)expirationTime, 1, (unsigned long long)oldestTimestamp));
}

bool ReadCacheInfo(const core::string& cacheFolder, int64_t& expirationTime)
{
    CacheFileNames lines;
    if (!ReadInfoLines(cacheFolder, lines) || lines.empty())
        return false;
    expirationTime = ParseInfoNumber(lines[0]);
    return true;
}
