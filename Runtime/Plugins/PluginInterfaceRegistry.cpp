/*
 * Keeps the map from interface identifiers to tables and the four operations plugins call on it.
 * Both live in one state object, so its pointer alone tells whether the registry exists; without
 * it a find gives null and an add does nothing. The forms taking two halves build an identifier
 * and pass it on, so both forms share one map.
 */
#include "Runtime/Plugins/PluginInterfaceRegistry.h"

#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Plugins/PluginGraphicsInterface.h"

namespace
{
typedef std::map<PluginInterfaceGUID, void*, std::less<PluginInterfaceGUID>, stl_allocator<std::pair<const PluginInterfaceGUID, void*>, kMemPermanent>>
    PluginInterfaceMap;

struct PluginInterfaceRegistryState
{
    PluginInterfaceRegistry operations;
    PluginInterfaceMap interfaces;
};

PluginInterfaceRegistryState* s_PluginRegistry = nullptr;

void* FindPluginInterface(PluginInterfaceGUID guid)
{
    if (s_PluginRegistry == nullptr)
        return nullptr;
    const auto found = s_PluginRegistry->interfaces.find(guid);
    return found != s_PluginRegistry->interfaces.end() ? found->second : nullptr;
}

void AddPluginInterface(PluginInterfaceGUID guid, void* table)
{
    // Stores the bare pointer, so the table must outlive its use through the registry. emplace
    // leaves an existing entry as it is.
    if (s_PluginRegistry != nullptr)
        s_PluginRegistry->interfaces.emplace(guid, table);
}

void* FindPluginInterfaceByHalves(uint64_t first, uint64_t second)
{
    return FindPluginInterface(PluginInterfaceGUID{ first, second });
}

void AddPluginInterfaceByHalves(uint64_t first, uint64_t second, void* table)
{
    AddPluginInterface(PluginInterfaceGUID{ first, second }, table);
}

void CreatePluginInterfaceRegistry(void*)
{
    // A repeated call keeps the state and the tables already added.
    if (s_PluginRegistry != nullptr)
        return;
    s_PluginRegistry = NewWithLabel<PluginInterfaceRegistryState>(kMemPermanent);
    s_PluginRegistry->operations = PluginInterfaceRegistry{ &FindPluginInterface, &AddPluginInterface, &FindPluginInterfaceByHalves, &AddPluginInterfaceByHalves };
}

void DestroyPluginInterfaceRegistry(void*)
{
    if (s_PluginRegistry == nullptr)
        return;
    // Frees the map but not the tables it points to; a registry pointer handed out earlier is
    // invalid from here on.
    DeleteWithLabel(s_PluginRegistry, kMemPermanent);
    s_PluginRegistry = nullptr;
}

void InitializePluginGraphicsInterface(void*)
{
    RegisterPluginGraphicsInterface();
}
}

PluginInterfaceRegistry* GetPluginInterfaceRegistry()
{
    return s_PluginRegistry != nullptr ? &s_PluginRegistry->operations : nullptr;
}

void RegisterPluginInterfaceCallbacks()
{
    AddInitAndCleanupCallbacks(&CreatePluginInterfaceRegistry, &DestroyPluginInterfaceRegistry, -1);
    // Ordered after the registry's own callback, because RegisterPluginGraphicsInterface adds
    // nothing while the registry is null. It needs no cleanup: the entry goes with the map.
    AddInitAndCleanupCallbacks(&InitializePluginGraphicsInterface, nullptr, 0);
}
