#include "Runtime/Plugins/PluginGraphicsInterface.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Player/Plugins/NativePlugins.h"

namespace
{
// The device events carry (renderer, event); a plugin's callback takes the
// event code, so it rides as the user data of this one.
void CallPluginDeviceEventCallback(const void* userData, int32_t, int32_t eventCode)
{
    reinterpret_cast<PluginDeviceEventCallback>(const_cast<void*>(userData))(eventCode);
}

void AddPluginDeviceEventCallback(PluginDeviceEventCallback callback)
{
    GetGlobalCallbacks().graphicsDeviceEvent.Register(nullptr, &CallPluginDeviceEventCallback, reinterpret_cast<const void*>(callback));
}

void RemovePluginDeviceEventCallback(PluginDeviceEventCallback callback)
{
    GetGlobalCallbacks().graphicsDeviceEvent.Unregister(&CallPluginDeviceEventCallback, reinterpret_cast<const void*>(callback));
}

PluginGraphicsInterface s_PluginGraphicsInterface = { &GetRendererTypeForPlugins, &AddPluginDeviceEventCallback, &RemovePluginDeviceEventCallback };
}

void RegisterPluginGraphicsInterface()
{
    if (PluginInterfaceRegistry* registry = GetPluginInterfaceRegistry())
        registry->AddInterface(kPluginGraphicsInterfaceGUID, &s_PluginGraphicsInterface);
}
