/*
 * Compiles a class's transfer commands once per cached key and hands out the finished lists. A
 * request loads the class's cache pointer; when that is null, the calling thread builds a whole
 * cache privately, first the built-in keys and then the registered extensions, and publishes it
 * with one atomic exchange. Lookups then scan the filled slots. The extension list is shared by
 * all classes, and a cache takes in only the extensions registered before it is built.
 */
#include "Runtime/Scripting/ScriptTransferCache.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/MonoScript/MonoScriptCache.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Scripting/ScriptTransferCommandBuilder.h"
#include "Runtime/Scripting/ScriptTypeTransferTables.h"

namespace
{
    // Ordered by function address.
    dynamic_array<ScriptTransferCacheExtension>& Extensions()
    {
        static dynamic_array<ScriptTransferCacheExtension> s_Extensions(kMemSerialization);
        return s_Extensions;
    }

    const ScriptTransferKey kBuiltInCachedKeys[] = { kScriptTransferStreamedRead, kScriptTransferStreamedWrite, kScriptTransferTypeTree,
        kScriptTransferRemapPPtrsKey, kScriptTransferSafeRead };
}

void RegisterScriptTransferCacheExtension(ScriptTransferCacheExtension extension)
{
    dynamic_array<ScriptTransferCacheExtension>& extensions = Extensions();
    size_t at = 0;
    const uintptr_t address = reinterpret_cast<uintptr_t>(extension);
    while (at < extensions.size() && reinterpret_cast<uintptr_t>(extensions[at]) < address)
        ++at;
    // The scan stops at the first address not below the new one, so a duplicate can only sit here;
    // an extension registered twice still runs once per cache.
    if (at < extensions.size() && extensions[at] == extension)
        return;
    extensions.push_back(extension);
    // Shifts the tail up to open a gap: with addresses 10 and 30 stored, adding 20 gives 10, 30,
    // 20, then 10, 30, 30, and the last store makes it 10, 20, 30.
    for (size_t i = extensions.size() - 1; i > at; --i)
        extensions[i] = extensions[i - 1];
    extensions[at] = extension;
}

void UnregisterScriptTransferCacheExtension(ScriptTransferCacheExtension extension)
{
    dynamic_array<ScriptTransferCacheExtension>& extensions = Extensions();
    for (size_t i = 0; i < extensions.size(); ++i)
        if (extensions[i] == extension)
        {
            for (size_t j = i + 1; j < extensions.size(); ++j)
                extensions[j - 1] = extensions[j];
            extensions.pop_back();
            return;
        }
}

void BuildCachedTransferCommands(const ScriptTypeTransferTable& table, ScriptTransferKey key, const ScriptClass* klass,
    ScriptTransferCache& cache, bool& reportedFlag)
{
    if (cache.count >= kScriptTransferCacheSlotCount)
    {
        ErrorString(Format("Cannot cache script transfer key 0x%x of class '%s': all %i slots are taken", key,
            Scripting::GetClassName(klass), kScriptTransferCacheSlotCount).c_str());
        return;
    }
    ScriptCommandBuildContext context;
    context.klass = klass;
    context.registry = &GetEngineScriptClasses();
    context.key = key;
    context.table = &table;
    ScriptTransferCacheSlot& slot = cache.slots[cache.count];
    // Carries the flag in from the earlier keys, so that the depth warning comes once for the
    // whole cache and not once for each list.
    slot.list.depthWarningReported = reportedFlag;
    BuildScriptTransferCommands(context, slot.list, nullptr, false);
    slot.key = key;
    reportedFlag = reportedFlag || slot.list.depthWarningReported;
    ++cache.count;
}

void BuildCachedTransferCommandsForKind(ScriptTransferKey key, const ScriptClass* klass, ScriptTransferCache& cache, bool& reportedFlag)
{
    if (const ScriptTypeTransferTable* table = GetScriptTypeTransferTable(key))
        BuildCachedTransferCommands(*table, key, klass, cache, reportedFlag);
}

ScriptTransferCache* CreateScriptTransferCache(const ScriptClass* klass, bool& reportedFlag)
{
    ScriptTransferCache* cache = NewWithLabel<ScriptTransferCache>(kMemMono);
    for (ScriptTransferKey key : kBuiltInCachedKeys)
        BuildCachedTransferCommandsForKind(key, klass, *cache, reportedFlag);
    for (ScriptTransferCacheExtension extension : Extensions())
        extension(klass, *cache, reportedFlag);
    return cache;
}

void DestroyScriptTransferCache(ScriptTransferCache* cache)
{
    DeleteWithLabel(cache, kMemMono);
}

const ScriptTransferCommandList* GetScriptTransferCommands(MonoScriptCache* scriptCache, ScriptTransferKey key, bool& reportedFlag)
{
    if (scriptCache == nullptr)
        return nullptr;
    ScriptTransferCache* cache = scriptCache->transferCache.load(std::memory_order_acquire);
    while (cache == nullptr)
    {
        ScriptTransferCache* made = CreateScriptTransferCache(scriptCache->klass, reportedFlag);
        // Threads that find no cache may each build one, but one exchange wins. On failure the
        // call itself stores the installed pointer in cache, which ends the loop, and the loser
        // deletes its own copy; on success cache is still null and has to be set here.
        if (scriptCache->transferCache.compare_exchange_strong(cache, made, std::memory_order_acq_rel))
            cache = made;
        else
            DestroyScriptTransferCache(made);
    }
    // The whole key is compared, so the list stored under 0x107 is not found by the bare kind.
    for (int32_t i = 0; i < cache->count; ++i)
        if (cache->slots[i].key == key)
            return &cache->slots[i].list;
    return nullptr;
}
