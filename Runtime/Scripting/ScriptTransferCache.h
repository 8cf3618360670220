#pragma once
// The per-class cache of compiled transfer command lists, one slot per
// cached key, hung off the class's MonoScriptCache and installed once by
// compare-and-swap: a complete cache never changes, so readers take no lock.
#include <cstdint>
#include "Runtime/Scripting/ScriptTransferTypes.h"

class MonoScriptCache;

constexpr int32_t kScriptTransferCacheSlotCount = 9;

struct ScriptTransferCacheSlot
{
    ScriptTransferKey key = 0;
    ScriptTransferCommandList list;
};

struct ScriptTransferCache
{
    int32_t count = 0;
    ScriptTransferCacheSlot slots[kScriptTransferCacheSlotCount];
};

// Adds further keys to every new cache (after the built-in keys).
typedef void (*ScriptTransferCacheExtension)(const ScriptClass* klass, ScriptTransferCache& cache, bool& reportedFlag);
void RegisterScriptTransferCacheExtension(ScriptTransferCacheExtension extension);
void UnregisterScriptTransferCacheExtension(ScriptTransferCacheExtension extension);

// A cache with the keys 1, 3, 6, 0x107 and 5 (those whose table is
// registered), then the extensions' keys; reportedFlag collects whether the
// depth warning was logged.
ScriptTransferCache* CreateScriptTransferCache(const ScriptClass* klass, bool& reportedFlag);
// Null is allowed.
void DestroyScriptTransferCache(ScriptTransferCache* cache);

// Compiles the class for the key into the cache's next slot. A full cache
// refuses the key with an error and leaves it uncached.
void BuildCachedTransferCommands(const ScriptTypeTransferTable& table, ScriptTransferKey key, const ScriptClass* klass,
    ScriptTransferCache& cache, bool& reportedFlag);
// As above with the kind's registered table; a kind without one gets no slot.
void BuildCachedTransferCommandsForKind(ScriptTransferKey key, const ScriptClass* klass, ScriptTransferCache& cache, bool& reportedFlag);

// The class's cached list for the key (the cache is made on first use);
// null without a MonoScriptCache or when the key is not cached.
const ScriptTransferCommandList* GetScriptTransferCommands(MonoScriptCache* scriptCache, ScriptTransferKey key, bool& reportedFlag);
