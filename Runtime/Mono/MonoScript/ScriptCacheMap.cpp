/*
 * Keeps one shared cache per script class and decides when it is freed. Lookups, inserts and
 * releases take m_Lock, so a count and the entry it belongs to change together.
 * RegisterScriptCache and Retain enter a cache, whose map field then points back here;
 * ReleaseScriptCache takes it out again when only the map's own reference remains.
 */
#include "Runtime/Mono/MonoScript/ScriptCacheMap.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Mono/MonoScript/MonoScriptCache.h"

void DeleteMonoScriptCache(MonoScriptCache* cache)
{
    DeleteWithLabel(cache, kMemScriptManager);
}

ScriptCacheMap::~ScriptCacheMap()
{
    for (auto& entry : m_Caches)
    {
        MonoScriptCache* cache = entry.second;
        cache->map = nullptr;
        if (cache->refCount.fetch_sub(1) == 1)
            DeleteMonoScriptCache(cache);
    }
}

MonoScriptCache* ScriptCacheMap::FindScriptCache(const ScriptClass* klass, int32_t executionOrder)
{
    ScopedMutexLock lock(m_Lock);
    Caches::iterator found = m_Caches.find(ScriptCacheKey(klass));
    if (found == m_Caches.end())
        return nullptr;
    MonoScriptCache* cache = found->second;
    if (executionOrder != 0)
        cache->executionOrder = executionOrder;
    cache->refCount.fetch_add(1);
    return cache;
}

MonoScriptCache* ScriptCacheMap::RegisterScriptCache(MonoScriptCache* cache)
{
    MonoScriptCache* entered;
    {
        ScopedMutexLock lock(m_Lock);
        // emplace leaves an existing entry alone, so entered is either this cache or the earlier
        // one.
        auto inserted = m_Caches.emplace(cache->key, cache);
        entered = inserted.first->second;
        entered->refCount.fetch_add(1);
        if (inserted.second)
        {
            cache->map = this;
            return cache;
        }
    }
    // Another thread built the class's cache first.
    cache->Release();
    return entered;
}

void ScriptCacheMap::Retain(MonoScriptCache& cache)
{
    ScopedMutexLock lock(m_Lock);
    cache.refCount.fetch_add(1);
    if (cache.map == nullptr && m_Caches.emplace(cache.key, &cache).second)
    {
        cache.map = this;
        cache.refCount.fetch_add(1);
    }
}

void ScriptCacheMap::ReleaseScriptCache(MonoScriptCache& cache)
{
    bool last;
    {
        ScopedMutexLock lock(m_Lock);
        int32_t left = cache.refCount.fetch_sub(1) - 1;
        // With one caller and the map, the count goes 2, 1, then 0 as the entry is erased; a cache
        // in no map goes from 1 straight to 0.
        if (left == 1 && cache.map == this)
        {
            m_Caches.erase(cache.key);
            cache.map = nullptr;
            left = cache.refCount.fetch_sub(1) - 1;
        }
        last = left == 0;
    }
    if (last)
        DeleteMonoScriptCache(&cache);
}

size_t ScriptCacheMap::GetCount() const
{
    ScopedMutexLock lock(m_Lock);
    return m_Caches.size();
}
