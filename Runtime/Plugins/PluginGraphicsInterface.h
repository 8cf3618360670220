#pragma once
// The graphics interface the engine registers for plugins: the renderer the
// graphics device reported at its last initialize event, and plugin
// callbacks for the device's events (in the engine's graphics-device event
// callbacks, so at most 64 of every kind together).
#include <cstdint>
#include "Runtime/Plugins/PluginInterfaceRegistry.h"

typedef void (*PluginDeviceEventCallback)(int32_t eventCode);

struct PluginGraphicsInterface
{
    // 4 before the device's first initialize event.
    int32_t (*GetRendererKind)();
    void (*AddDeviceEventCallback)(PluginDeviceEventCallback callback);
    // The first registration of the callback goes, the others keep their
    // order; one never added changes nothing.
    void (*RemoveDeviceEventCallback)(PluginDeviceEventCallback callback);
};

constexpr PluginInterfaceGUID kPluginGraphicsInterfaceGUID = { 0x7CBA0A9CA4DDB544ull, 0x8C5AD4926EB17B11ull };

// Fills the table and adds it under its identifier (the order-0 start-up
// callback).
void RegisterPluginGraphicsInterface();
