/*
 * Drives the plugin table through its public calls with callbacks that each append a line to
 * s_Calls, so comparing that list checks order and arguments together. The table offers no removal
 * and the renderer type persists, so the empty-table test has to run before the one that registers
 * entries.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/Modules/GfxDeviceModule.h"
#include "Runtime/Player/Plugins/NativePlugins.h"

namespace
{
std::vector<std::string> s_Calls;

void RecordPluginCall(const std::string& call)
{
    s_Calls.push_back(call);
}

void PlainDeviceEvent(int32_t rendererType, int32_t event)
{
    RecordPluginCall("plain " + std::to_string(rendererType) + " " + std::to_string(event));
}

void DeviceEventWithUserData(const void* userData, int32_t rendererType, int32_t event)
{
    RecordPluginCall(std::string(static_cast<const char*>(userData)) + " " + std::to_string(rendererType) + " " + std::to_string(event));
}

// Is the current device for exactly its own lifetime, so a test gives and takes away the device by
// scope. State invalidation is recorded as well, so an unexpected one would show in the list.
class RecordingDevice : public IGfxDevice
{
public:
    RecordingDevice() { SetIGfxDevice(this); }
    ~RecordingDevice() override { SetIGfxDevice(nullptr); }
    void InvalidateState() override { RecordPluginCall("invalidate"); }
    void BeginNativePluginCall() override { RecordPluginCall("begin"); }
    void EndNativePluginCall() override { RecordPluginCall("end"); }
};

// Only the address is compared; the contents are not read.
int32_t s_Definitions[3];

// Fills all three functions. Its effect count of -2 shows that the sign survives the widening to
// 64 bits.
const NativePluginEntry kFirst = {
    [](void* device, int32_t rendererType, int32_t event) { RecordPluginCall("first device " + std::to_string(device != nullptr) + " " + std::to_string(rendererType) + " " + std::to_string(event)); },
    [](int32_t argument) { RecordPluginCall("first event " + std::to_string(argument)); },
    [](void** definitions) { *definitions = s_Definitions; return int32_t(-2); },
};
const NativePluginEntry kEmpty = {};
// Stands after the empty entry, so its call proves that the walk goes on past an entry without
// functions.
const NativePluginEntry kLast = { nullptr, [](int32_t argument) { RecordPluginCall("last event " + std::to_string(argument)); }, nullptr };
}

// Runs first: no entry is registered yet.
TEST(NativePlugins, AnEmptyTableStillReachesTheDeviceEventCallbacks)
{
    ASSERT_EQ(0u, GetNativePluginCount());
    EXPECT_EQ(4, GetRendererTypeForPlugins());
    static const char tag[] = "tagged";
    CallbackArray<int32_t, int32_t>& callbacks = GetGlobalCallbacks().graphicsDeviceEvent;
    callbacks.Register(&PlainDeviceEvent);
    callbacks.Register(nullptr, &DeviceEventWithUserData, tag);
    int device = 0;
    s_Calls.clear();
    PluginsSetGraphicsDevice(&device, 16, 0);
    EXPECT_EQ(16, GetRendererTypeForPlugins());
    // The type differs from the 16 before, so storing it by mistake would be noticed.
    PluginsSetGraphicsDevice(nullptr, 8, 1);
    EXPECT_EQ(16, GetRendererTypeForPlugins()); // a shutdown keeps the type
    EXPECT_EQ((std::vector<std::string>{ "plain 16 0", "tagged 16 0", "plain 8 1", "tagged 8 1" }), s_Calls);
    // The callback list is global: left registered, these two would add lines to the next test's
    // device event.
    callbacks.Unregister(&PlainDeviceEvent);
    callbacks.Unregister(&DeviceEventWithUserData, tag);
}

TEST(NativePlugins, EntriesAreReachedInOrderAndOnlyThroughTheirFunctions)
{
    RegisterNativePlugin(kFirst);
    RegisterNativePlugin(kEmpty);
    RegisterNativePlugin(kLast);
    ASSERT_EQ(3u, GetNativePluginCount());

    s_Calls.clear();
    PluginsBroadcastDeviceEvent(7);
    EXPECT_TRUE(s_Calls.empty()); // no device yet
    {
        RecordingDevice device;
        PluginsBroadcastDeviceEvent(7);
        PluginsSetGraphicsDevice(&device, 11, 0);
    }
    // Each event call has its own begin and end. The device event adds one line, as only the first
    // entry has that function.
    EXPECT_EQ((std::vector<std::string>{ "begin", "first event 7", "end", "begin", "last event 7", "end", "first device 1 11 0" }), s_Calls);

    // A known non-null address tells an output left untouched from one overwritten with null.
    void* sentinel = &s_Calls;
    void* definitions = sentinel;
    EXPECT_EQ(-2, GetPluginAudioEffectDefinitions(0, &definitions));
    EXPECT_EQ(static_cast<void*>(s_Definitions), definitions);
    // Index 1 is the entry without functions; index 3 is the first past the three entries.
    for (size_t index : { size_t(1), size_t(3) })
    {
        definitions = sentinel;
        EXPECT_EQ(0, GetPluginAudioEffectDefinitions(index, &definitions));
        EXPECT_EQ(sentinel, definitions);
    }
}
