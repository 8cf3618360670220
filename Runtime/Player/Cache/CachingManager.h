#pragma once
// The caching manager: the current cache ("Shared", no size limit) and the
// switch that makes converted bundles LZ4-compressed.
#include "Runtime/Core/Strings/CoreString.h"

class Cache;

class CachingManager
{
public:
    CachingManager();
    ~CachingManager();
    CachingManager(const CachingManager&) = delete;
    CachingManager& operator=(const CachingManager&) = delete;

    Cache& GetCurrentCache() { return *m_CurrentCache; }
    void ReleaseCachedPath(const core::string& path);
    bool GetCompressionEnabled() const { return m_CompressionEnabled; }

private:
    Cache* m_CurrentCache = nullptr;
    bool m_CompressionEnabled = false;
};

// Made and initialised on first use (main thread).
CachingManager& GetCachingManager();
