/*
 * Keeps the registered plugin entries in one table and passes device events, broadcasts and effect
 * queries on to them. Both event calls walk the table in the order of registration and skip an
 * entry that lacks the function. The renderer type is held apart from the table, so it can be
 * asked for without any entry.
 */
#include "Runtime/Player/Plugins/NativePlugins.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Objects/Modules/GfxDeviceModule.h"

namespace
{
const int32_t kRendererTypeBeforeAnyDevice = 4;

struct NativePluginTable
{
    NativePluginTable() : entries(kMemManager) {}
    dynamic_array<NativePluginEntry> entries;
};

LazyStaticPointer<NativePluginTable> s_NativePluginTable(kMemManager);
int32_t s_RendererTypeForPlugins = kRendererTypeBeforeAnyDevice;
}

void RegisterNativePluginCallbacks()
{
    s_NativePluginTable.Register("NativePluginTable", "Plugins", true, 0);
}

void RegisterNativePlugin(const NativePluginEntry& entry)
{
    s_NativePluginTable->entries.push_back(entry);
}

size_t GetNativePluginCount()
{
    return s_NativePluginTable->entries.size();
}

void PluginsSetGraphicsDevice(void* device, int32_t rendererType, int32_t eventType)
{
    // Stored before the callbacks run, so one that asks for the type during an initialize event
    // gets the new one. Initialize with 16, then shutdown with 8, leaves 16.
    if (eventType == kGfxDeviceEventInitialize)
        s_RendererTypeForPlugins = rendererType;
    GetGlobalCallbacks().graphicsDeviceEvent.Invoke(rendererType, eventType);
    for (const NativePluginEntry& entry : s_NativePluginTable->entries)
    {
        if (entry.setGraphicsDevice != nullptr)
            entry.setGraphicsDevice(device, rendererType, eventType);
    }
}

void PluginsBroadcastDeviceEvent(int32_t eventArgument)
{
    if (!IsGfxDevicePresent())
        return;
    // No threaded client exists: the current device executes the commands.
    IGfxDevice* device = GetIGfxDevice();
    for (const NativePluginEntry& entry : s_NativePluginTable->entries)
    {
        // Skipped before Begin, so the device sees no empty Begin and End pair.
        if (entry.deviceEvent == nullptr)
            continue;
        device->BeginNativePluginCall();
        entry.deviceEvent(eventArgument);
        device->EndNativePluginCall();
    }
}

int64_t GetPluginAudioEffectDefinitions(size_t index, void** definitions)
{
    const dynamic_array<NativePluginEntry>& entries = s_NativePluginTable->entries;
    // The range test comes first, so entries[index] is read only when it exists.
    if (index >= entries.size() || entries[index].audioEffectDefinitions == nullptr)
        return 0;
    // Passed on unchanged, sign included: -2 stays -2.
    return int64_t(entries[index].audioEffectDefinitions(definitions));
}

int32_t GetRendererTypeForPlugins()
{
    return s_RendererTypeForPlugins;
}
