/*
 * Drives the manager through the global callbacks it listens to and reads the results from the
 * connect client's pending events. The fixture replaces the clock with a value set by hand and
 * notes how many events were already waiting, so each test sees only its own. Settings must be
 * switched on before StartSession, since the manager reads them at that moment.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/Host/TimeSinceStartup.h"
#include "Runtime/Analytics/Connect/ConnectTestSupport.h"
#include "Runtime/Analytics/Connect/TarvoConnectClient.h"
#include "Runtime/Analytics/Connect/TarvoConnectService.h"
#include "Runtime/Analytics/Connect/TarvoConnectSettings.h"
#include "Runtime/Analytics/Manager/PerformanceReportingManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/GameObject/AwakeAfterLoadQueue.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"

using namespace TarvoEngine::Connect;

namespace
{
// Keeps its value from one test to the next, so a test that checks times sets it first.
double s_PerfSeconds = 0.0;
double PerfSeconds() { return s_PerfSeconds; }

class PerformanceReporting : public testing::Test
{
protected:
    void SetUp() override
    {
        previousClock = SetTimeSinceStartupSource(&PerfSeconds);
        // The client is shared by the process and may still hold events from earlier tests.
        mark = GetTarvoConnectClient().GetPendingCount();
    }
    void TearDown() override { SetTimeSinceStartupSource(previousClock); }

    // What the manager sent since the test began.
    std::vector<std::string> Sent()
    {
        std::vector<std::string> texts;
        const std::vector<core::string> held = GetTarvoConnectClient().GetPendingTexts();
        for (size_t i = mark; i < held.size(); ++i)
            texts.push_back(held[i].c_str());
        return texts;
    }
    void LoadScene(int32_t buildIndex, float totalMs)
    {
        // The load times are announced before the awake callback, so a scene's load event precedes
        // the startup event it triggers.
        GetSceneLoadTimesCallbacks().Invoke(SceneLoadTimes{ buildIndex, 1.0f, 0.5f, 0.25f, totalMs }, "Level1");
        AwakeAfterLoadQueue queue(kMemTempAlloc);
        GetGlobalCallbacks().afterSceneAwake.Invoke(1, queue, 2);
    }
    void StartSession() { GetGlobalCallbacks().analyticsSessionStateChanged.Invoke(kSessionStarted, 9, 0); }

    MemoryPreferences preferences;
    TimeSinceStartupSource previousClock = nullptr;
    size_t mark = 0;
    // As a fixture member it outlives the manager, which each test creates in its own body.
    ScopedGlobalManager<TarvoConnectSettings> settings{ kTarvoConnectSettingsSlot, &TypeRecords::TarvoConnectSettings };
};
} // namespace

TEST_F(PerformanceReporting, WithBothSettingsOffNothingIsEverSent)
{
    ScopedGlobalManager<PerformanceReportingManager> manager(kPerformanceReportingManagerSlot, &TypeRecords::PerformanceReportingManager);
    StartSession();
    EXPECT_FALSE(manager->IsStarted());
    LoadScene(0, 2.5f);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PerformanceReporting, ReportsStartupOnceAndEveryBuildSceneLoadInTheirUnits)
{
    // The analytics flag alone is enough to start the manager.
    settings->GetTarvoAnalyticsSettings().m_Enabled = true;
    s_PerfSeconds = 0.0;
    ScopedGlobalManager<PerformanceReportingManager> manager(kPerformanceReportingManagerSlot, &TypeRecords::PerformanceReportingManager);
    s_PerfSeconds = 0.25;
    // Sent before the session starts, to show that the graphics time is noted while the manager is
    // not yet started.
    GetGlobalCallbacks().afterEngineGraphicsInitialized.Invoke();
    StartSession();
    ASSERT_TRUE(manager->IsStarted());
    s_PerfSeconds = 1.5;
    LoadScene(1, 2.5f);
    LoadScene(-1, 3.0f);
    LoadScene(0, 1.0f);
    const std::vector<std::string> sent = Sent();
    // Scene 1 gives a load event and the startup event, scene -1 gives none and scene 0 gives only
    // its load event.
    ASSERT_EQ(3u, sent.size());
    EXPECT_NE(std::string::npos, sent[0].find("\"type\":\"perf.sceneLoadingTime.v1\"")) << sent[0];
    // Milliseconds arrive as nanoseconds: 1.0 becomes 1000000 and 2.5 becomes 2500000.
    EXPECT_NE(std::string::npos, sent[0].find("\"scene_name\":\"Level1\",\"scene_index\":1,\"background_time\":1000000,\"integrate_time\":500000,"
                                              "\"ts_integrate_time\":250000,\"total_time\":2500000"))
        << sent[0];
    EXPECT_NE(std::string::npos, sent[1].find("\"type\":\"perf.startupTime.v1\"")) << sent[1];
    // Seconds arrive as microseconds: 0.25 becomes 250000 and 1.5 becomes 1500000. The times
    // between these two fields are zero here and do not appear in the text.
    EXPECT_NE(std::string::npos, sent[1].find("\"gfx_done\":250000,\"scene_done\":1500000")) << sent[1];
    EXPECT_NE(std::string::npos, sent[2].find("\"scene_index\":0")) << sent[2];
}

TEST_F(PerformanceReporting, ThePerformanceSectionSwitchesBothReports)
{
    settings->GetPerformanceReportingSettings().m_Enabled = true;
    ScopedGlobalManager<PerformanceReportingManager> manager(kPerformanceReportingManagerSlot, &TypeRecords::PerformanceReportingManager);
    StartSession();
    ConfigSectionRegistry& sections = GetTarvoConnectClient().GetConfigSections();
    // Dispatched after the session start, because Start is what registers the section's callback.
    ASSERT_TRUE(sections.Dispatch(core::string("{\"performance\":{\"enabled\":false}}")));
    LoadScene(0, 2.5f);
    EXPECT_TRUE(Sent().empty());
    ASSERT_TRUE(sections.Dispatch(core::string("{\"performance\":{\"enabled\":true}}")));
    LoadScene(0, 2.5f);
    // The scene's load event plus the startup event, which was held back while the section was
    // off.
    EXPECT_EQ(2u, Sent().size());
}
