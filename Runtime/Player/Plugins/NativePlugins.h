#pragma once
// The engine's side of native plugins: a table of registered plugins and
// the calls that reach them when the graphics device starts, stops or
// broadcasts an event, and when the audio system collects their effects;
// plus the renderer type the graphics plugin interface reports. This system
// loads no plugin library: the table stays empty unless code registers an
// entry, yet the calls still reach the graphics-device event callbacks of
// GlobalCallbacks.
#include <cstddef>
#include <cstdint>

// Any function may be null.
struct NativePluginEntry
{
    // (device, renderer type, event: 0 initialize, 1 shutdown)
    void (*setGraphicsDevice)(void* device, int32_t rendererType, int32_t eventType) = nullptr;
    void (*deviceEvent)(int32_t eventArgument) = nullptr;
    // Stores the plugin's array of effect definitions; answers their count.
    int32_t (*audioEffectDefinitions)(void** definitions) = nullptr;
};

// The table is made empty (label Manager) with the engine's start-up
// statics and destroyed at shutdown.
void RegisterNativePluginCallbacks();
void RegisterNativePlugin(const NativePluginEntry& entry);
size_t GetNativePluginCount();

// The events of PluginsSetGraphicsDevice.
constexpr int32_t kGfxDeviceEventInitialize = 0;
constexpr int32_t kGfxDeviceEventShutdown = 1;

// Called by the graphics back ends after creating and before destroying
// their device. An initialize event stores the renderer type; then the
// device-event callbacks get (renderer type, event), then every entry.
void PluginsSetGraphicsDevice(void* device, int32_t rendererType, int32_t eventType);
// The body of the device's plugin-event broadcast: nothing without a
// device; each entry with a device-event function is called between the
// device's Begin and EndNativePluginCall.
void PluginsBroadcastDeviceEvent(int32_t eventArgument);
// The entry's definitions and their count; 0 (out untouched) for an index
// past the table or an entry without the function.
int64_t GetPluginAudioEffectDefinitions(size_t index, void** definitions);
// 4 until the first initialize event; then the last one's renderer type.
int32_t GetRendererTypeForPlugins();
