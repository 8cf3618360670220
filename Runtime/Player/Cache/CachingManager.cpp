/*
 * Sets up the default cache when the manager is constructed: it creates the cache object, starts
 * reading its index and clears leftover temp folders.
 */
#include "Runtime/Player/Cache/CachingManager.h"
#include <cstdint>
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Player/Cache/Cache.h"
#include "Runtime/Player/Cache/CachingPaths.h"

namespace
{
const char* const kSharedCacheFolder = "Shared";
}

CachingManager::CachingManager()
{
    m_CurrentCache = NewWithLabel<Cache>(kMemFile, core::string(kSharedCacheFolder), INT64_MAX);
    // Asked for without creation, so a cache folder that does not exist yet gets no info file
    // here.
    const core::string shared = GetCachingPath(kSharedCacheFolder, false);
    if (!shared.empty() && DirectoryExists(shared))
        m_CurrentCache->WriteCacheInfo(true);
    m_CurrentCache->ReadCacheIndex(kSharedCacheFolder, true);
    CleanCachingTempFolder();
    m_CompressionEnabled = true;
}

CachingManager::~CachingManager()
{
    DeleteWithLabel(m_CurrentCache, kMemFile);
}

void CachingManager::ReleaseCachedPath(const core::string& path)
{
    m_CurrentCache->ReleasePath(path);
}

CachingManager& GetCachingManager()
{
    // Held by pointer, so no destructor runs at process exit.
    static CachingManager* manager = NewWithLabel<CachingManager>(kMemFile);
    return *manager;
}
