/*
 * Checks how configuration documents change the stored values, feeding literal JSON to the
 * registry's Dispatch instead of downloading it. ConfigReaders puts the value structs and the
 * remote settings store on one registry; StoreNotices supplies the main-thread queue to which the
 * store posts its update notice, so a notice counts only after Run. The request test uses a
 * service handler with scripted web requests. Notice counts and call order sit in statics, which
 * need a reset before use.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/Analytics/CloudServices/CloudServicesTestSupport.h"
#include "Runtime/Analytics/CloudServices/CloudWebServicesManager.h"
#include "Runtime/Analytics/Connect/Config/ConfigSectionRegistry.h"
#include "Runtime/Analytics/Connect/Config/ConfigValues.h"
#include "Runtime/Analytics/Connect/Config/FetchConfig.h"
#include "Runtime/Analytics/Connect/Config/RemoteSettingsStore.h"
#include "Runtime/Core/Jobs/BackgroundWorkerQueue.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Scripts/Engine/Analytics/RemoteSettings.h"
#include "Tests/Support/LogSink.h"

using namespace TarvoEngine::Connect;

namespace
{
// Every reader of the document on one registry, as the connect client, the
// analytics object and performance reporting register them.
struct ConfigReaders
{
    // Registers this object as the user data, so it must stay at its address while the registry
    // can dispatch.
    explicit ConfigReaders(bool testModeOn = false) : testMode(testModeOn)
    {
        RegisterSectionCallback(registry.GetSection(core::string("connect")), &ReadConnect, this);
        RegisterSectionCallback(registry.GetSection(core::string("analytics")), &ReadAnalytics, this);
        RegisterSectionCallback(registry.GetSection(core::string("performance")), &ReadPerformance, this);
        store.Register(registry);
    }
    static ConfigReaders& Of(const void* data) { return *const_cast<ConfigReaders*>(static_cast<const ConfigReaders*>(data)); }
    static void ReadConnect(const void* data, const core::string&, const JsonValue& section) { Of(data).connect.Read(section, Of(data).testMode); }
    static void ReadAnalytics(const void* data, const core::string&, const JsonValue& section) { Of(data).analytics.Read(section); }
    static void ReadPerformance(const void* data, const core::string&, const JsonValue& section) { Of(data).performance.Read(section); }

    bool testMode;
    // Held by value: a Release that reached zero would try to free a member, so the tests do not
    // call it.
    ConfigSectionRegistry registry;
    ConnectConfig connect;
    AnalyticsConfig analytics;
    PerformanceConfig performance;
    RemoteSettingsStore store;
};

int s_Notices = 0;
void CountNotice() { ++s_Notices; }

// The main-thread callbacks the store posts, run as the player loop does.
class StoreNotices
{
public:
    StoreNotices()
    {
        s_Notices = 0;
        RemoteSettingsStore::SetUpdateNotice(&CountNotice);
        // Creates the queue only when none exists and remembers that, so the destructor leaves one
        // made elsewhere alone.
        if (GetBackgroundWorkerQueue() == nullptr)
        {
            CreateBackgroundWorkerQueue();
            created = true;
        }
    }
    ~StoreNotices()
    {
        // Posted callbacks run before the queue and the notice go away, so none is left over for a
        // later test.
        Run();
        if (created)
            DestroyBackgroundWorkerQueue();
        RemoteSettingsStore::SetUpdateNotice(nullptr);
    }
    // Returns the total since construction, so a run without a new notice repeats the last number.
    int Run()
    {
        GetBackgroundWorkerQueue()->ExecuteMainThreadCallbacks();
        return s_Notices;
    }

private:
    bool created = false;
};

std::vector<std::string> s_Order;
// The user data is the tag itself: section b with tag 1 adds "b1".
void Record(const void* tag, const core::string& section, const JsonValue&)
{
    s_Order.push_back(std::string(section.c_str()) + static_cast<const char*>(tag));
}
} // namespace

// One set of readers serves the whole test, so each expectation builds on what the earlier
// documents left.
TEST(AnalyticsConfig, DocumentsChangeOnlyTheKeysTheyCarry)
{
    ConfigReaders readers;
    const ConfigList runningDefaults{ 60, 120, 120, 300, 600, 900 };
    EXPECT_EQ(runningDefaults, readers.connect.app_running_timeout_in_sec);
    // Zeros are dropped, and a list with nothing left counts as absent, so the defaults stay.
    ASSERT_TRUE(readers.registry.Dispatch(core::string("{\"connect\": {\"app_running_timeout_in_sec\": [0, 0]}}")));
    EXPECT_EQ(runningDefaults, readers.connect.app_running_timeout_in_sec);
    // Of 0, 30, 0, 45 only 30 and 45 remain. The negative version is stored as it is; the client's
    // ApplyConfig is what ignores it.
    ASSERT_TRUE(readers.registry.Dispatch(core::string("{\"connect\": {\"app_running_timeout_in_sec\": [0, 30, 0, 45], \"protocol_version\": -5}}")));
    EXPECT_EQ((ConfigList{ 30, 45 }), readers.connect.app_running_timeout_in_sec);
    EXPECT_EQ(-5, readers.connect.protocol_version);
    // Only the first 20 entries count.
    ASSERT_TRUE(readers.registry.Dispatch(core::string("{\"connect\": {\"app_running_timeout_in_sec\": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,7]}}")));
    EXPECT_EQ((ConfigList{ 30, 45 }), readers.connect.app_running_timeout_in_sec);

    // One nested key changes to 3, while its neighbours keep 100, 100 and 500.
    ASSERT_TRUE(readers.registry.Dispatch(core::string("{\"analytics\": {\"events\": {\"custom_event\": {\"max_num_of_items\": 3}}}}")));
    const CustomEventConfig& limits = readers.analytics.events.custom_event;
    EXPECT_EQ(3u, limits.max_num_of_items);
    EXPECT_EQ(100u, limits.max_name_size);
    EXPECT_EQ(100u, limits.max_event_per_hour);
    EXPECT_EQ(500u, limits.max_total_items_size);

    // The text "9" is read as a number and 2.7 loses its fraction, giving 5, 9, 2. The grouping
    // object changes one member and leaves max_num_in_queue at 300.
    ASSERT_TRUE(readers.registry.Dispatch(core::string("{\"connect\": {\"enabled\": false, \"session\": {\"resume_timeout_in_sec\": 0, "
                                                       "\"dispatch_retry_in_sec\": [5, \"9\", 2.7], \"grouping\": {\"max_num_in_group\": 4}}},"
                                                       " \"performance\": {\"enabled\": false}}")));
    EXPECT_FALSE(readers.connect.enabled);
    EXPECT_EQ(1800u, readers.connect.session.resume_timeout_in_sec); // a 0 keeps it
    EXPECT_EQ((ConfigList{ 5, 9, 2 }), readers.connect.session.dispatch_retry_in_sec);
    EXPECT_EQ(4u, readers.connect.session.grouping.max_num_in_group);
    EXPECT_EQ(300u, readers.connect.session.grouping.max_num_in_queue);
    EXPECT_FALSE(readers.performance.enabled);

    // Sections and sub-records that are not objects, and broken documents.
    for (const char* text : { "{\"connect\": {\"session\": 5}}", "{\"connect\": [1]}", "{\"connect\": {\"session\": {\"grouping\": \"x\"}}}",
             "{\"analytics\": {\"events\": 1}}" })
    {
        // These texts parse, so Dispatch returns true although the wrongly typed parts are
        // skipped; the 4 checked below shows the earlier value survived.
        EXPECT_TRUE(readers.registry.Dispatch(core::string(text))) << text;
    }
    EXPECT_EQ(4u, readers.connect.session.grouping.max_num_in_group);
    // The NUL counts as part of the text, because the string below is built from data and size; a
    // C string would end before it and parse.
    std::string withNul = "{\"connect\": {\"protocol_version\": 3}}";
    withNul.push_back('\0');
    for (const std::string& text : { std::string("{\"connect\": {\"protocol_version\": 3}"), std::string(), std::string("[1]x"), withNul })
        EXPECT_FALSE(readers.registry.Dispatch(core::string(text.data(), text.size()))) << text;
    // Two of the refused texts carry version 3, so the old -5 shows that nothing was applied from
    // them.
    EXPECT_EQ(-5, readers.connect.protocol_version);
}

// Each key is judged alone: the refused address leaves the old endpoint and logs a warning, while
// the other key of the same section is taken.
TEST(AnalyticsConfig, UploadEndpointsFromADocumentMustBeHttps)
{
    ConfigReaders readers;
    readers.connect.events_end_point = "https://events.example/v1/events";
    LogCapture log;
    ASSERT_TRUE(readers.registry.Dispatch(core::string("{\"connect\": {\"events_end_point\": \"http://x.invalid/v1/events\", "
                                                       "\"events_new_end_point\": \"https://x.invalid/v1/events\"}}")));
    log.ExpectMessage("The analytics configuration's \"events_end_point\" is not an https address; the previous endpoint stays.", kLogTypeWarning);
    EXPECT_STREQ("https://events.example/v1/events", readers.connect.events_end_point.c_str());
    EXPECT_STREQ("https://x.invalid/v1/events", readers.connect.events_new_end_point.c_str());

    struct Case
    {
        const char* url;
        bool testMode;
        bool accepted;
    };
    // Without test mode only https with a host passes. Test mode adds plain http to the loopback
    // address, but neither a longer host name that merely begins with it nor a file address.
    const Case cases[] = {
        { "https://a/v1/events", false, true },     { "https://", false, false },
        { "file:///etc/passwd", true, false },       { "http://127.0.0.1:8080/events", false, false },
        { "http://127.0.0.1:8080/events", true, true }, { "http://127.0.0.1.evil/events", true, false },
        { "HTTP://x", false, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.accepted, IsAcceptedEndpoint(core::string(c.url), c.testMode)) << c.url << " " << c.testMode;
}

// Section b is registered first, yet a1 leads because the sections sit in an ordered map. Section
// c has no member in the document and d has no callbacks, so neither shows up.
TEST(AnalyticsConfig, SectionsRunInNameOrderAndCallbacksInRegistrationOrder)
{
    ConfigSectionRegistry registry;
    s_Order.clear();
    RegisterSectionCallback(registry.GetSection(core::string("b")), &Record, "1");
    RegisterSectionCallback(registry.GetSection(core::string("a")), &Record, "1");
    RegisterSectionCallback(registry.GetSection(core::string("b")), &Record, "2");
    RegisterSectionCallback(registry.GetSection(core::string("c")), &Record, "1");
    ASSERT_TRUE(registry.Dispatch(core::string("{\"b\": 1, \"a\": {}, \"d\": 2}")));
    EXPECT_EQ((std::vector<std::string>{ "a1", "b1", "b2" }), s_Order);

    ConfigSectionCallbacks& crowded = registry.GetSection(core::string("crowded"));
    // One array gives kMaxCallback + 1 distinct user data addresses, each also a valid empty
    // string for Record.
    static const char kTags[kMaxCallback + 1] = {};
    for (int i = 0; i < kMaxCallback; ++i)
        RegisterSectionCallback(crowded, &Record, kTags + i);
    LogCapture log;
    // This is one past the limit: it is logged as an error and the count stays at kMaxCallback.
    RegisterSectionCallback(crowded, &Record, kTags + kMaxCallback);
    log.ExpectMessage("Callback registration failed. Increase kMaxCallback.", kLogTypeError);
    EXPECT_EQ(static_cast<uint32_t>(kMaxCallback), crowded.GetNumRegistered());
    UnregisterSectionCallback(registry.GetSection(core::string("b")), &Record, "1");
    s_Order.clear();
    ASSERT_TRUE(registry.Dispatch(core::string("{\"b\": 1}")));
    EXPECT_EQ((std::vector<std::string>{ "b2" }), s_Order);
}

TEST(AnalyticsConfig, RemoteSettingsTakeTheTypedPrefsAndNoticeTheMainThreadOnce)
{
    // Declared first because the store posts its notice to this queue during Dispatch.
    StoreNotices notices;
    ConfigReaders readers;
    // The null, the array and the object are left out, so a, b, c, d and h make five. 3000000000
    // exceeds the 32-bit maximum of 2147483647 and becomes a double.
    ASSERT_TRUE(readers.registry.Dispatch(core::string("{\"prefs\": {\"a\": 1, \"b\": 1.5, \"c\": true, \"d\": \"x\", \"e\": null, \"f\": [1], "
                                                       "\"g\": {}, \"h\": 3000000000, \"a\": 2}}")));
    EXPECT_EQ(0, s_Notices); // not before the main thread runs its callbacks
    EXPECT_EQ(1, notices.Run());
    RemoteSettingsStore::Values values = readers.store.GetValues();
    ASSERT_EQ(5u, values.size());
    EXPECT_EQ(RemoteSettingValue::kInteger, values[core::string("a")].kind);
    EXPECT_EQ(1, values[core::string("a")].integer); // the first of a repeated name
    EXPECT_EQ(RemoteSettingValue::kDouble, values[core::string("b")].kind);
    EXPECT_EQ(1.5, values[core::string("b")].number);
    EXPECT_EQ(RemoteSettingValue::kBool, values[core::string("c")].kind);
    EXPECT_TRUE(values[core::string("c")].flag);
    EXPECT_EQ(RemoteSettingValue::kString, values[core::string("d")].kind);
    EXPECT_STREQ("x", values[core::string("d")].text.c_str());
    EXPECT_EQ(RemoteSettingValue::kDouble, values[core::string("h")].kind);
    EXPECT_EQ(3000000000.0, values[core::string("h")].number);

    // Not an object: the five values stay and no notice is posted, so the total is still 1.
    ASSERT_TRUE(readers.registry.Dispatch(core::string("{\"prefs\": 3}")));
    EXPECT_EQ(1, notices.Run());
    EXPECT_EQ(5u, readers.store.GetValues().size());
    // An empty object is a valid refill: it clears the settings and posts a notice, bringing the
    // total to 2.
    ASSERT_TRUE(readers.registry.Dispatch(core::string("{\"prefs\": {}}")));
    EXPECT_EQ(2, notices.Run());
    EXPECT_TRUE(readers.store.GetValues().empty());
    readers.store.Unregister(readers.registry);
}

TEST(AnalyticsConfig, TheConfigurationRequestCarriesTheCommonHeader)
{
    using namespace TarvoEngine::CloudWebService;
    AnalyticsCommonHeader header;
    header.appid = "app";
    header.sessionid = 5;
    // Compared as text, so the field order counts. Empty fields such as userid are written, while
    // localprojectid and debug_device do not appear.
    const std::string body = "{\"common\":{\"appid\":\"app\",\"userid\":\"\",\"sessionid\":5,\"platform\":\"\",\"platformid\":0,\"sdk_ver\":\"\"}}";
    EXPECT_EQ(body, ConfigRequestBody(core::string("common"), header).c_str());

    CloudWebServicesManager* manager = static_cast<CloudWebServicesManager*>(Object::Produce(&TypeRecords::CloudWebServicesManager, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(nullptr, manager);
    CloudServiceHandler& handler = *manager->GetOrCreateService(kCloudServiceAnalytics);
    ASSERT_TRUE(handler.Initialize(core::string("fetch-project"), 2));
    // Records the requests in made instead of sending them; the test completes them by hand.
    ScriptedWebRequests requests;
    ConnectConfig config;
    config.config_end_point.clear();
    // No endpoint: no request, so the caller applies what it has at once.
    EXPECT_FALSE(FetchConfig(handler, core::string(), config, core::string("common"), header));
    EXPECT_TRUE(requests.made.empty());
    config.config_end_point = "https://config.example";
    ASSERT_TRUE(FetchConfig(handler, core::string(), config, core::string("common"), header));
    // Returns true although this request only waits its turn. The address passed in wins over
    // config_end_point, as the second entry shows once it is made.
    ASSERT_TRUE(FetchConfig(handler, core::string("http://127.0.0.1:1/config"), config, core::string("common"), header));
    ASSERT_EQ(1u, requests.made.size()); // the second waits for the first
    EXPECT_EQ("https://config.example", requests.made[0]->url);
    EXPECT_EQ(body, requests.made[0]->sentBody);
    const std::vector<std::pair<std::string, std::string>> expected = { { "Accept", "*/*" }, { "Content-Type", "application/json" } };
    for (const auto& sent : expected)
        EXPECT_NE(std::find(requests.made[0]->sentHeaders.begin(), requests.made[0]->sentHeaders.end(), sent), requests.made[0]->sentHeaders.end())
            << sent.first;
    // Completing the first request and then updating the services lets the waiting one start.
    requests.made[0]->headers = "HTTP/1.1 200 OK\r\n";
    requests.made[0]->body = "{}";
    requests.made[0]->done = true;
    manager->UpdateServices();
    ASSERT_EQ(2u, requests.made.size());
    EXPECT_EQ("http://127.0.0.1:1/config", requests.made[1]->url);
    DestroySingleObject(manager);
}

TEST(AnalyticsConfig, ARefillRaisesTheScriptsUpdatedEventOnTheMainThread)
{
    StoreNotices notices;
    // The StoreNotices constructor installed CountNotice, which would be called in place of the
    // script event.
    RemoteSettingsStore::SetUpdateNotice(nullptr); // the scripts' CallOnUpdate
    static int s_Raised = 0;
    s_Raised = 0;
    using TarvoEngine::RemoteSettings;
    const Ref<RemoteSettings::UpdatedEventHandler> handler = RemoteSettings::UpdatedEventHandler::FromLambda([] { ++s_Raised; });
    RemoteSettings::add_Updated(handler);
    ConfigReaders readers;
    ASSERT_TRUE(readers.registry.Dispatch(core::string("{\"prefs\": {\"level\": 3}}")));
    EXPECT_EQ(0, s_Raised);
    notices.Run();
    EXPECT_EQ(1, s_Raised);
    RemoteSettings::remove_Updated(handler);
    // The values are refilled again, but with the handler removed the count stays at 1.
    ASSERT_TRUE(readers.registry.Dispatch(core::string("{\"prefs\": {}}")));
    notices.Run();
    EXPECT_EQ(1, s_Raised);
}
