// The plugin interface registry as start-up leaves it, and the graphics
// interface's device-event callbacks.
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Player/Plugins/NativePlugins.h"
#include "Runtime/Plugins/PluginGraphicsInterface.h"

namespace
{
std::vector<int> s_PluginEventLog;

template<int Tag>
void LogPluginEvent(int32_t eventCode)
{
    // Packs tag and event into one number: tag 3 with event 1 logs 301. The two stay
    // distinguishable while event codes are below 100.
    s_PluginEventLog.push_back(Tag * 100 + eventCode);
}

TEST(PluginInterfaceRegistry, TheFirstTableStaysAndBothLookupsAgree)
{
    PluginInterfaceRegistry* registry = GetPluginInterfaceRegistry();
    ASSERT_NE(nullptr, registry);
    int first = 0, second = 0;
    // The second half has its top bit set and 1 in its low 32 bits, so a lookup that cut the
    // halves short would mistake it for the plain 1 asked for below.
    const PluginInterfaceGUID guid = { 0x1234ull, 0xFFFFFFFF00000001ull };
    EXPECT_EQ(nullptr, registry->FindInterface(guid));
    registry->AddInterface(guid, &first);
    registry->AddInterfaceByHalves(guid.first, guid.second, &second);
    EXPECT_EQ(&first, registry->FindInterface(guid));
    EXPECT_EQ(&first, registry->FindInterfaceByHalves(guid.first, guid.second));
    // The halves compare unsigned and both count.
    EXPECT_EQ(nullptr, registry->FindInterfaceByHalves(guid.first, 1ull));
    // Swapped halves make another key.
    EXPECT_EQ(nullptr, registry->FindInterfaceByHalves(guid.second, guid.first));

    // The identifier is spelled out, so a changed constant fails here.
    const PluginGraphicsInterface* graphics =
        static_cast<const PluginGraphicsInterface*>(registry->FindInterfaceByHalves(0x7CBA0A9CA4DDB544ull, 0x8C5AD4926EB17B11ull));
    ASSERT_NE(nullptr, graphics);
    EXPECT_EQ(graphics, registry->FindInterface(kPluginGraphicsInterfaceGUID));
    // The plugins' renderer: 4 until the device's first initialize event.
    EXPECT_EQ(&GetRendererTypeForPlugins, graphics->GetRendererKind);
}

TEST(PluginInterfaceRegistry, DeviceEventCallbacksKeepTheirOrderWhenOneLeaves)
{
    const PluginGraphicsInterface& graphics = *static_cast<const PluginGraphicsInterface*>(GetPluginInterfaceRegistry()->FindInterface(kPluginGraphicsInterfaceGUID));
    auto& events = GetGlobalCallbacks().graphicsDeviceEvent;
    // Counts are taken relative to this, as other callbacks may already be registered.
    const uint32_t before = events.GetNumRegistered();
    graphics.AddDeviceEventCallback(&LogPluginEvent<1>);
    graphics.AddDeviceEventCallback(&LogPluginEvent<2>);
    graphics.AddDeviceEventCallback(&LogPluginEvent<3>);
    graphics.RemoveDeviceEventCallback(&LogPluginEvent<2>);
    // Tag 4 was never added, so this must change nothing: three added and one removed leave before
    // + 2.
    graphics.RemoveDeviceEventCallback(&LogPluginEvent<4>);
    EXPECT_EQ(before + 2, events.GetNumRegistered());
    s_PluginEventLog.clear();
    // The plugin callbacks receive just the event code 1, not the renderer 16, hence 101 and 301.
    events.Invoke(16, 1);
    EXPECT_EQ((std::vector<int>{ 101, 301 }), s_PluginEventLog);
    // The event list is shared by the whole process, so the test takes its callbacks out again.
    graphics.RemoveDeviceEventCallback(&LogPluginEvent<1>);
    graphics.RemoveDeviceEventCallback(&LogPluginEvent<3>);
    EXPECT_EQ(before, events.GetNumRegistered());
}
}
