#include "Runtime/Player/Cache/Cache.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "Platform/Digest/Digest.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Player/Cache/CacheInfo.h"
#include "Runtime/Player/Cache/CachingPaths.h"

namespace
{
int64_t Now()
{
    return (int64_t)time(nullptr);
}

// Everything below the folder; 0 when it is not one or cannot be listed.
uint64_t GetFolderSize(const core::string& folder)
{
    PathSet contents;
    if (!DirectoryExists(folder) || !GetFolderContents(folder, true, contents, kPathAbsolute))
        return 0;
    uint64_t size = 0;
    for (const core::string& path : contents)
    {
        if (FileExists(path))
            size += (uint64_t)std::max<int64_t>(GetFileLength(path), 0);
    }
    return size;
}

int32_t GetEntryVersion(const core::string& path)
{
    const core::string name = GetLastPathComponent(path);
    const char* at = strrchr(name.c_str(), '@');
    return at == nullptr ? 0 : (int32_t)strtol(at + 1, nullptr, 10);
}
}

Cache::Cache(const core::string& folderName, int64_t maximumBytes) : m_FolderName(folderName), m_MaximumBytes(maximumBytes)
{
    m_IndexThread.SetName("ReadCacheIndex");
}

Cache::~Cache()
{
    m_Ready.store(true, std::memory_order_release);
    m_IndexThread.WaitForExit(true);
    ScopedMutexLock lock(m_Mutex);
    m_InUsePaths.clear();
}

core::string Cache::GetFolderPath() const
{
    return GetCachingPath(m_FolderName, false);
}

core::string Cache::GetEntryPath(const core::string& name, bool create) const
{
    return GetCachingPath(JoinPath(m_FolderName, name), create);
}

core::string Cache::GetBundleEntryName(const core::string& url, const Hash128& hash)
{
    core::string name = GetLastPathComponent(url);
    const size_t query = name.find('?');
    if (query != core::string::npos)
        name = name.substr(0, query);
    if (hash.u64[0] != 0 || hash.u64[1] != 0)
        name += Hash128ToString(hash);
    return ComputeSHA1HexString(name.data(), (uint32_t)name.size());
}

void Cache::ReadCacheIndex(const core::string& folderName, bool inBackground)
{
    m_IndexThread.WaitForExit(true);
    m_FolderName = folderName;
    m_ExpirationTime = Now() + m_ExpirationDelay;
    int64_t stored;
    if (ReadCacheInfo(GetFolderPath(), stored))
        m_ExpirationTime = stored;
    if (!inBackground)
    {
        m_Ready.store(true, std::memory_order_release);
        return;
    }
    m_Ready.store(false, std::memory_order_release);
    {
        ScopedMutexLock lock(m_Mutex);
        m_UsedBytes = 0;
        m_Entries.clear();
    }
    m_IndexThread.Run(&Cache::IndexThreadEntry, this);
}

void Cache::WaitForIndex()
{
    m_IndexThread.WaitForExit(false);
}

void* Cache::IndexThreadEntry(void* cache)
{
    static_cast<Cache*>(cache)->IndexFolder();
    return nullptr;
}

void Cache::IndexFolder()
{
    PathSet paths;
    GetFolderContentsAtPath(GetFolderPath(), paths, kPathAbsolute);
    for (const core::string& path : paths)
    {
        if (IsReady() || m_IndexThread.IsQuitRequested())
            break;
        if (DirectoryExists(path))
            AddEntry(path, GetFolderSize(path));
    }
    ScopedMutexLock lock(m_Mutex);
    WriteCacheInfo(false);
    m_Ready.store(true, std::memory_order_release);
}

void Cache::AddEntry(const core::string& path, uint64_t size)
{
    int64_t timestamp = 0;
    if (!ReadCacheEntryInfo(path, &timestamp, nullptr))
        timestamp = 0;
    if (timestamp > 0 && timestamp < Now() - (int64_t)m_ExpirationDelay)
    {
        DeleteFileOrDirectory(path);
        return;
    }
    ScopedMutexLock lock(m_Mutex);
    m_UsedBytes += (int64_t)size;
    m_Entries.insert(CacheEntry{ path, size, GetEntryVersion(path), timestamp });
}

void Cache::TouchEntry(const core::string& path, int64_t timestamp)
{
    ScopedMutexLock lock(m_Mutex);
    for (Entries::iterator it = m_Entries.begin(); it != m_Entries.end(); ++it)
    {
        if (it->path == path)
        {
            CacheEntry entry = *it;
            m_Entries.erase(it);
            entry.timestamp = timestamp;
            m_Entries.insert(entry);
            return;
        }
    }
}

void Cache::MarkPathInUse(const core::string& path)
{
    ScopedMutexLock lock(m_Mutex);
    m_InUsePaths.insert(path);
}

void Cache::ReleasePath(const core::string& path)
{
    ScopedMutexLock lock(m_Mutex);
    m_InUsePaths.erase(path);
}

int64_t Cache::GetAvailableSpace()
{
    int64_t available = m_UsedBytes >= m_MaximumBytes ? 0 : m_MaximumBytes - m_UsedBytes;
    const core::string root = GetCachingPath(core::string(), true);
    uint64_t free = 0;
    if (!root.empty() && GetFileSystem()->GetAvailableDiskSpace(root.c_str(), free))
        available = std::min<int64_t>(available, (int64_t)std::min<uint64_t>(free, INT64_MAX));
    return available;
}

template<class Enough>
bool Cache::Evict(Enough enough)
{
    for (Entries::iterator it = m_Entries.begin(); it != m_Entries.end() && !enough();)
    {
        const bool removable = DirectoryExists(it->path) && m_InUsePaths.count(it->path) == 0
            && !IsFileInUse(it->path) && DeleteFileOrDirectory(it->path);
        if (!removable)
        {
            ++it;
            continue;
        }
        m_UsedBytes -= (int64_t)it->size;
        it = m_Entries.erase(it);
    }
    return enough();
}

bool Cache::FreeSpace(int64_t bytes)
{
    ScopedMutexLock lock(m_Mutex);
    const int64_t usedBefore = m_UsedBytes;
    const int64_t availableBefore = GetAvailableSpace();
    // Space freed by eviction adds to what was available at the start.
    return Evict([&] { return availableBefore + (usedBefore - m_UsedBytes) >= bytes; });
}

bool Cache::FreeSpaceWithinLimit(int64_t bytes)
{
    ScopedMutexLock lock(m_Mutex);
    return Evict([&] { return m_MaximumBytes - m_UsedBytes >= bytes; });
}

void Cache::WriteCacheInfo(bool renewExpiration)
{
    const core::string folder = GetFolderPath();
    if (folder.empty() || !DirectoryExists(folder))
        return;
    if (renewExpiration)
        m_ExpirationTime = Now() + m_ExpirationDelay;
    ScopedMutexLock lock(m_Mutex);
    const int64_t oldest = m_Entries.empty() ? 0 : m_Entries.begin()->timestamp;
    WriteCacheInfoFile(folder, (uint64_t)m_ExpirationTime, (uint64_t)oldest);
}

int64_t Cache::GetUsedBytes()
{
    ScopedMutexLock lock(m_Mutex);
    return m_UsedBytes;
}

std::vector<CacheEntry> Cache::GetEntries()
{
    ScopedMutexLock lock(m_Mutex);
    return std::vector<CacheEntry>(m_Entries.begin(), m_Entries.end());
}
