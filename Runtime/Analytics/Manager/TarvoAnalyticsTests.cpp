/*
 * Checks the analytics object against a client that captures record text instead of queueing it,
 * and checks that the manager creates that object once. The fixture replaces the wall clock with a
 * variable, so a test moves through the hourly window by adding milliseconds. Events run through
 * the real limit checks, and the tests compare both the returned results and the captured records.
 * TearDown releases the object while the fixture's client still exists, since its destructor calls
 * the client.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Analytics/Connect/ConnectTestSupport.h"
#include "Runtime/Analytics/Connect/TarvoConnectClient.h"
#include "Runtime/Analytics/Connect/TarvoConnectService.h"
#include "Runtime/Analytics/Manager/TarvoAnalytics.h"
#include "Runtime/Analytics/Manager/TarvoAnalyticsManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Settings/BuildSettings.h"

using namespace TarvoEngine::Analytics;
using namespace TarvoEngine::Connect;

namespace
{
// Shared by the fixture's tests and not set back between them: the hourly test leaves it 3,601,000
// ms later.
uint64_t s_AnalyticsClockMs = 1800000000000ull;
uint64_t AnalyticsClock() { return s_AnalyticsClockMs; }

// Keeps the text of every record the analytics object sends.
class CapturingClient : public TarvoConnectClient
{
public:
    void QueueEventRecord(TarvoEngine::CloudWebService::SessionEvent* record, bool immediate) override
    {
        sent.push_back(std::string(record->text.c_str()) + (immediate ? " now" : ""));
        // This override takes the place of the queue, so it releases the record itself once the
        // text is copied.
        record->Release();
    }
    std::vector<std::string> sent;
};

class CustomEvents : public testing::Test
{
protected:
    // googletest constructs the fixture before SetUp, so Start has already run when the clock is
    // swapped; the events are sent later, in the test bodies, and see the fake time.
    void SetUp() override { SetSessionWallClock(&AnalyticsClock); }
    void TearDown() override
    {
        analytics->Release();
        SetSessionWallClock(nullptr);
    }
    bool LastSentHas(const char* text) const { return !client.sent.empty() && client.sent.back().find(text) != std::string::npos; }

    MemoryPreferences preferences;
    CapturingClient client;
    // Member initializers run in declaration order, so client must stay declared above analytics,
    // whose initializer uses it.
    TarvoAnalytics* analytics = [this] {
        TarvoAnalytics* made = NewWithLabel<TarvoAnalytics>(kMemCloudService, client);
        made->Start();
        return made;
    }();
};

void AddItems(UserCustomEvent& event, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        event.AddInt32(core::string(("k" + std::to_string(i)).c_str()), 1);
}
} // namespace

TEST_F(CustomEvents, TheLimitsRefuseInOrderAndARefusalDoesNotCount)
{
    // Breaks two limits at once, with a 101-character name and 11 items. The size result shows
    // that the name is checked before the items.
    UserCustomEvent longNameManyItems(core::string(std::string(101, 'n').c_str()));
    AddItems(longNameManyItems, 11);
    UserCustomEvent tooManyItems(core::string("items"));
    AddItems(tooManyItems, 11);
    UserCustomEvent tooLarge(core::string("large"));
    tooLarge.AddString(core::string("text"), core::string(std::string(497, 't').c_str()));
    UserCustomEvent exactlyAtTheLimits(core::string("items"));
    AddItems(exactlyAtTheLimits, 10);

    EXPECT_EQ(kAnalyticsResultSizeLimitReached, analytics->SendCustomEvent(longNameManyItems));
    EXPECT_EQ(kAnalyticsResultTooManyItems, analytics->SendCustomEvent(tooManyItems));
    EXPECT_EQ(kAnalyticsResultSizeLimitReached, analytics->SendCustomEvent(tooLarge));
    EXPECT_TRUE(client.sent.empty());
    // The refused events never reached AllowByRate, so the count is still 0. The next event, with
    // exactly 10 items, passes because the checks refuse only what is greater than the limit.
    EXPECT_EQ(0u, client.GetPersistentValues().custom_event_count);
    EXPECT_EQ(kAnalyticsResultOk, analytics->SendCustomEvent(exactlyAtTheLimits));
    EXPECT_EQ(1u, client.GetPersistentValues().custom_event_count);
    EXPECT_TRUE(LastSentHas("\"type\":\"analytics.custom.v1\"")) << client.sent.back();
}

TEST_F(CustomEvents, TheHourlyLimitReportsOnceAndTheNextHourResumes)
{
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(kAnalyticsResultOk, analytics->SendCustomEventName(core::string("tick"))) << i;
    s_AnalyticsClockMs += 1000;
    EXPECT_EQ(kAnalyticsResultTooManyRequests, analytics->SendCustomEventName(core::string("tick")));
    // 100 events plus one limit report; the refused event itself is not sent.
    ASSERT_EQ(101u, client.sent.size());
    EXPECT_TRUE(LastSentHas("analytics.customLimitReached.v1")) << client.sent.back();
    EXPECT_TRUE(LastSentHas("\"limit\":100")) << client.sent.back();
    EXPECT_EQ(std::string::npos, client.sent.back().find(" now"));
    EXPECT_EQ(kAnalyticsResultTooManyRequests, analytics->SendCustomEventName(core::string("tick")));
    EXPECT_EQ(101u, client.sent.size());
    EXPECT_EQ(100u, client.GetPersistentValues().custom_event_count);

    // The window opened 1,000 ms earlier, so elapsed becomes 3,601,000 and passes 3,600,000. The
    // captured records grow from 101 to 103: the resumed report with 2 drops at index 101, then
    // the accepted event.
    s_AnalyticsClockMs += kCustomEventWindowMs;
    EXPECT_EQ(kAnalyticsResultOk, analytics->SendCustomEventName(core::string("tick")));
    ASSERT_EQ(103u, client.sent.size());
    EXPECT_NE(std::string::npos, client.sent[101].find("analytics.customLimitResumed.v1")) << client.sent[101];
    EXPECT_NE(std::string::npos, client.sent[101].find("\"dropped_events\":2")) << client.sent[101];
    EXPECT_TRUE(LastSentHas("analytics.custom.v1"));
    EXPECT_EQ(1u, client.GetPersistentValues().custom_event_count);
}

TEST_F(CustomEvents, TheConfigurationAndTheCallerSwitchSendsAndSceneLoadsOff)
{
    analytics->ReportSceneLoad(core::string("Outside"), -1);
    EXPECT_TRUE(client.sent.empty());
    ScopedGlobalManager<BuildSettings> build(kBuildSettingsSlot, &TypeRecords::BuildSettings);
    // Three scenes give the total_levels of 3 in the expected record.
    build->scenes = { core::string("a"), core::string("b"), core::string("c") };
    analytics->ReportSceneLoad(core::string("Level1"), 1);
    ASSERT_EQ(1u, client.sent.size());
    EXPECT_NE(std::string::npos,
        client.sent[0].find("\"name\":\"tarvo.sceneLoad\",\"custom_params\":{\"level_name\":\"Level1\",\"level_num\":1,\"total_levels\":3}"))
        << client.sent[0];

    ASSERT_TRUE(client.GetConfigSections().Dispatch(core::string("{\"analytics\":{\"enabled\":false}}")));
    EXPECT_EQ(kAnalyticsResultAnalyticsDisabled, analytics->SendCustomEventName(core::string("off")));
    analytics->ReportSceneLoad(core::string("Level1"), 1);
    EXPECT_EQ(1u, client.sent.size());
    // The configuration goes back on first, so the next refusal can come only from the caller's
    // switch.
    ASSERT_TRUE(client.GetConfigSections().Dispatch(core::string("{\"analytics\":{\"enabled\":true}}")));
    analytics->SetEnabled(false);
    EXPECT_EQ(kAnalyticsResultAnalyticsDisabled, analytics->SendCustomEventName(core::string("off")));
    analytics->SetEnabled(true);
    EXPECT_EQ(kAnalyticsResultOk, analytics->SendCustomEventName(core::string("on")));
}

TEST(AnalyticsManager, ASessionStartMakesTheAnalyticsObjectOnce)
{
    ScopedGlobalManager<TarvoAnalyticsManager> manager(kTarvoAnalyticsManagerSlot, &TypeRecords::TarvoAnalyticsManager);
    EXPECT_EQ(&*manager, GetTarvoAnalyticsManager());
    GetGlobalCallbacks().analyticsSessionStateChanged.Invoke(kSessionStarted, 7, 0);
    TarvoAnalytics* first = manager->GetAnalytics();
    // A second start with another session id must find the existing object; a new one would fail
    // the pointer comparison below.
    GetGlobalCallbacks().analyticsSessionStateChanged.Invoke(kSessionStarted, 8, 0);
    EXPECT_EQ(first, manager->GetAnalytics());
    EXPECT_TRUE(first->IsActive());
}
