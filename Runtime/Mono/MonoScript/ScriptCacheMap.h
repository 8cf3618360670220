#pragma once
// The scripting manager's map from a script class to its shared cache. The
// loading thread (MonoScript's threaded awake step) and the main thread both
// reach it, so every lookup, insert and the release test run under one lock.
// A cache in the map holds one reference for the map.
#include <cstdint>
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Mono/ScriptingObjects.h"

class MonoScriptCache;

class ScriptCacheMap
{
public:
    ScriptCacheMap() = default;
    // Lets go of every cache it still holds.
    ~ScriptCacheMap();
    ScriptCacheMap(const ScriptCacheMap&) = delete;
    ScriptCacheMap& operator=(const ScriptCacheMap&) = delete;

    // The class's cache with a reference for the caller; a non-zero order
    // overwrites the cache's. Null when none is entered.
    MonoScriptCache* FindScriptCache(const ScriptClass* klass, int32_t executionOrder);
    // Enters the cache (its builder's reference becomes the map's) unless
    // its class has one already; returns the entered cache with a reference
    // for the caller. A cache that lost that race is released.
    MonoScriptCache* RegisterScriptCache(MonoScriptCache* cache);
    // Adds a reference, entering the cache (with a reference of the map's)
    // when its class has none.
    void Retain(MonoScriptCache& cache);
    // Drops a reference; when only the map's is left the entry goes and
    // the record is freed.
    void ReleaseScriptCache(MonoScriptCache& cache);
    size_t GetCount() const;

private:
    typedef std::map<uint64_t, MonoScriptCache*, std::less<uint64_t>, stl_allocator<std::pair<const uint64_t, MonoScriptCache*>, kMemScriptManager> > Caches;

    mutable Mutex m_Lock;
    Caches m_Caches;
};

// Frees the record's table and the record.
void DeleteMonoScriptCache(MonoScriptCache* cache);
