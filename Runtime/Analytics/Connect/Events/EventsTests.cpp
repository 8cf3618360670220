#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include "Runtime/Analytics/Connect/Events/AnalyticsCommonHeader.h"
#include "Runtime/Analytics/Connect/Events/AppEvents.h"
#include "Runtime/Analytics/Connect/Events/CustomEvents.h"
#include "Runtime/Analytics/Connect/Events/DeviceInfoEvent.h"
#include "Runtime/Analytics/Connect/Events/PerformanceEvents.h"

using namespace TarvoEngine::Connect;
using namespace TarvoEngine::Analytics;
using TarvoEngine::CloudWebService::CloudServiceEvent;

namespace
{
std::string Json(CloudServiceEvent& event)
{
    return event.ToJson(0, core::string()).c_str();
}

// Runs body under another time zone, then puts the process's back.
void InTimeZone(const char* zone, const std::function<void()>& body)
{
    const char* previous = std::getenv("TZ");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("TZ", zone, 1);
    tzset();
    body();
    if (previous != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
} // namespace

TEST(AnalyticsEvents, EachRecordWritesItsFieldsAfterTheTimestamp)
{
    AppInstallEvent install;
    install.tarvo_ver = "5.0.0f1";
    AppUpdateEvent update;
    update.tarvo_ver = "5.0.0f1";
    update.app_ver = "1.1";
    AppStartEvent start;
    start.ts = 1500000000000ull;
    AppRunningEvent running(42);
    running.local_time_offset = -3600000;

    UserCustomEvent bare(core::string("level_done"));
    UserCustomEvent custom(core::string("shop"));
    EXPECT_TRUE(custom.AddInt64(core::string("big"), -1));
    EXPECT_TRUE(custom.AddString(core::string("item"), core::string("sword")));
    EXPECT_TRUE(custom.AddBool(core::string("sale"), true));
    EXPECT_TRUE(custom.AddInt32(core::string("gold"), -5));
    EXPECT_TRUE(custom.AddUInt32(core::string("gems"), 4000000000u));
    EXPECT_TRUE(custom.AddDouble(core::string("price"), 1.5));
    const size_t size = custom.GetParametersSize();
    EXPECT_EQ(3u + 8 + 4 + 5 + 4 + 1 + 4 + 4 + 4 + 4 + 5 + 8, size);
    EXPECT_FALSE(custom.AddInt32(core::string("item"), 7)); // the first value stays
    EXPECT_EQ(size, custom.GetParametersSize());
    EXPECT_EQ(6u, custom.GetParameterCount());

    DeviceInfoEvent advertising(core::string("ad-1"), true);
    StartupTimeEvent startup;
    startup.gfx_done = 1234;
    CustomLimitReachedEvent reached(100, 600000, 3000000);
    CustomLimitResumedEvent resumed(7);
    SceneLoadTimeEvent scene;
    scene.scene_name = "Level";
    scene.scene_index = 2;
    scene.total_time = 5000000;

    struct Case
    {
        CloudServiceEvent* event;
        const char* json;
    };
    const Case cases[] = {
        { &install, "{\"type\":\"appInstall\",\"ts\":0,\"tarvo_ver\":\"5.0.0f1\"}" },
        { &update, "{\"type\":\"appUpdate\",\"ts\":0,\"tarvo_ver\":\"5.0.0f1\",\"app_ver\":\"1.1\"}" },
        { &start, "{\"type\":\"appStart\",\"ts\":1500000000000}" },
        { &running, "{\"type\":\"appRunning\",\"ts\":0,\"duration\":42,\"local_time_offset\":-3600000}" },
        { &bare, "{\"type\":\"custom\",\"ts\":0,\"name\":\"level_done\"}" },
        { &custom, "{\"type\":\"custom\",\"ts\":0,\"name\":\"shop\",\"custom_params\":{\"big\":18446744073709551615,\"item\":\"sword\","
                   "\"sale\":true,\"gold\":-5,\"gems\":4000000000,\"price\":1.5}}" },
        { &advertising, "{\"type\":\"deviceInfo\",\"ts\":0,\"adsid\":\"ad-1\",\"ads_tracking\":true}" },
        { &startup, "{\"type\":\"startupTime\",\"ts\":0,\"gfx_done\":1234}" },
        { &reached, "{\"type\":\"customLimitReached\",\"ts\":0,\"limit\":100,\"time_remaining_in_msec\":600000,\"limit_reached_in_msec\":3000000}" },
        { &resumed, "{\"type\":\"customLimitResumed\",\"ts\":0,\"dropped_events\":7}" },
        { &scene, "{\"type\":\"sceneLoadingTime\",\"ts\":0,\"scene_name\":\"Level\",\"scene_index\":2,\"background_time\":0,\"integrate_time\":0,"
                  "\"ts_integrate_time\":0,\"total_time\":5000000}" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.json, Json(*c.event));
    EXPECT_EQ(1, install.flags);
    EXPECT_EQ(0, custom.flags);
    EXPECT_EQ(2, advertising.flags);
    EXPECT_EQ(1, startup.flags);
}

TEST(AnalyticsEvents, TheLocalTimeOffsetIsTheZonesDistanceFromUtc)
{
    InTimeZone("Etc/GMT-2", [] { EXPECT_EQ(-7200000, LocalTimeOffsetMs()); });
    InTimeZone("Etc/GMT+5", [] { EXPECT_EQ(18000000, LocalTimeOffsetMs()); });
    InTimeZone("UTC", [] { EXPECT_EQ(0, LocalTimeOffsetMs()); });
}

TEST(AnalyticsEvents, TheHeaderWritesItsFieldsInOrderAndTheOptionalOnesWhenSet)
{
    AnalyticsCommonHeader header;
    header.appid = "app";
    header.userid = "user";
    header.sessionid = 9223372036854775807ull;
    header.sdk_ver = "u5.0.0f1";
    header.platform = "iPhonePlayer";
    header.platformid = 8;
    EXPECT_STREQ("{\"appid\":\"app\",\"userid\":\"user\",\"sessionid\":9223372036854775807,\"platform\":\"iPhonePlayer\",\"platformid\":8,"
                 "\"sdk_ver\":\"u5.0.0f1\"}",
        header.ToJson().c_str());
    header.debug_device = true;
    header.localprojectid = "p";
    header.deviceid = "d";
    EXPECT_STREQ("{\"appid\":\"app\",\"userid\":\"user\",\"sessionid\":9223372036854775807,\"platform\":\"iPhonePlayer\",\"platformid\":8,"
                 "\"sdk_ver\":\"u5.0.0f1\",\"debug_device\":true,\"localprojectid\":\"p\",\"deviceid\":\"d\"}",
        header.ToJson().c_str());
}

TEST(AnalyticsEvents, TheDeviceReportsIdentityAndDetailRules)
{
    EXPECT_EQ(2611808042u, DeviceInfoEvent::IdentityHash(core::string("Linux 10.3"), core::string("1.0"), core::string("5.0.0f1"), false, false,
                               core::string(), core::string()));
    struct VersionCase
    {
        const char* version;
        const char* driver;
        const char* result;
    };
    const VersionCase versions[] = {
        { "OpenGL ES 3.2 Mesa 23.2.1", "Mesa 23.2.1", "OpenGL ES 3.2" },
        { "A Mesa", "Mesa", "A" },       // starts at 2: removed with the blank before it
        { "AMesa", "Mesa", "AMesa" },    // starts at 1: kept
        { "Mesa 1", "Mesa", "Mesa 1" },  // starts at 0: kept
        { "OpenGL ES 3.0", "", "OpenGL ES 3.0" },
        { "x 1.0 y 1.0", "1.0", "x y 1.0" }, // only the first
    };
    for (const VersionCase& c : versions)
        EXPECT_STREQ(c.result, DeviceInfoEvent::VersionWithoutDriver(core::string(c.version), core::string(c.driver)).c_str()) << c.version;
    EXPECT_STREQ("AB", DeviceInfoEvent::VersionWithoutDriver(core::string("AB Mesa"), core::string("Mesa")).c_str());

    struct FlagCase
    {
        bool hasBuildSettings;
        uint64_t value;
        uint32_t bits;
    };
    const FlagCase flags[] = {
        { false, 0xFF, 0 },
        { true, 0x01, 10 },
        { true, 0x00, 9 },
        { true, 1ull << 56, 1 },
        { true, (1ull << 56) | 0x80, 2 },
    };
    for (const FlagCase& c : flags)
        EXPECT_EQ(c.bits, DeviceInfoEvent::BuildFlagBits(c.hasBuildSettings, c.value)) << c.value;

    DeviceInfoEvent full;
    full.FillDetails();
    const std::string json = Json(full);
    EXPECT_EQ(0u, json.find("{\"type\":\"deviceInfo\",\"ts\":0,\"os_ver\":")) << json;
    EXPECT_NE(std::string::npos, json.find("\"make\":\"iPhonePlayer\""));
    EXPECT_EQ(std::string::npos, json.find("\"vr_device_name\"")); // empty: left out
    EXPECT_EQ(std::string::npos, json.find("\"adsid\""));
    EXPECT_LT(json.find("\"device_info_hash\""), json.find("\"make\""));
    EXPECT_LT(json.find("\"gfx_flags\""), json.find("\"render_target_count\""));
}
