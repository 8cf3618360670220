#include <gtest/gtest.h>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Analytics/CloudServices/CloudServicesTestSupport.h"
#include "Runtime/Analytics/CloudServices/CloudWebServicesManager.h"
#include "Runtime/Analytics/Connect/ApplicationInfo.h"
#include "Runtime/Analytics/Connect/ConnectTestSupport.h"
#include "Runtime/Analytics/Connect/Events/CustomEvents.h"
#include "Runtime/Analytics/Connect/TarvoConnectClient.h"
#include "Runtime/Analytics/Connect/TarvoConnectService.h"
#include "Runtime/Analytics/Connect/TarvoConnectSettings.h"
#include "Runtime/Core/Jobs/BackgroundWorkerQueue.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Tests/Support/LogSink.h"
#include "Platform/Host/TimeSinceStartup.h"

using namespace TarvoEngine::Connect;
using namespace TarvoEngine::CloudWebService;

namespace
{
uint64_t s_ClientClockMs = 1700000000000ull;
uint64_t ClientClock() { return s_ClientClockMs; }

// Seconds since start-up, moved by the test alone.
class StartupSeconds
{
public:
    StartupSeconds() : previous(SetTimeSinceStartupSource(&Read)) { s_Seconds = 0.0; }
    ~StartupSeconds() { SetTimeSinceStartupSource(previous); }
    void Set(double seconds) { s_Seconds = seconds; }
    double Now() const { return s_Seconds; }

private:
    static double Read() { return s_Seconds; }
    static inline double s_Seconds = 0.0;
    TimeSinceStartupSource previous;
};

std::string TypeOf(const core::string& text)
{
    const std::string all(text.c_str());
    const size_t start = all.find("\"type\":\"");
    if (start == std::string::npos)
        return all;
    const size_t from = start + 8;
    return all.substr(from, all.find('"', from) - from);
}

// Records what the client queues (with its immediacy) and what reaches the
// handler, in order.
class RecordingClient : public TarvoConnectClient
{
public:
    void QueueEventRecord(SessionEvent* record, bool immediate) override
    {
        queued.push_back(TypeOf(record->text) + (immediate ? " now" : " later"));
        TarvoConnectClient::QueueEventRecord(record, immediate);
    }
    int32_t InitMode() const { return initMode; }
    bool Transitioning() const { return transitionInProgress; }
    ConnectConfig& WorkerConfig() { return connectConfig; }

    std::vector<std::string> queued;
    std::vector<std::string> handed;
    std::vector<std::string> texts;
    int32_t requestDuringInit = -1;

protected:
    void HandOver(SessionEvent* record) override
    {
        handed.push_back(TypeOf(record->text));
        texts.push_back(record->text.c_str());
        TarvoConnectClient::HandOver(record);
    }
    void OnInitialized() override
    {
        TarvoConnectClient::OnInitialized();
        if (requestDuringInit >= 0)
            RequestState(requestDuringInit);
    }
};

class ConnectClient : public testing::Test
{
protected:
    void SetUp() override
    {
        SetSessionWallClock(&ClientClock);
        player->bundleVersion = "1.0";
        previousInfo = ReplaceApplicationInfo(info.get());
        settings->m_TestMode = true;
        settings->m_TestEventUrl = "http://127.0.0.1:9/events";
        settings->m_TestConfigUrl = "http://127.0.0.1:9/config";
        settings->m_TestInitMode = 2;
    }
    void TearDown() override
    {
        client.reset();
        ReplaceApplicationInfo(previousInfo);
        SetSessionWallClock(nullptr);
    }

    // A new process: a new client and application record.
    RecordingClient& NewRun(const char* version)
    {
        client.reset();
        player->bundleVersion = version;
        info = std::make_unique<ApplicationInfo>();
        ReplaceApplicationInfo(info.get());
        client = std::make_unique<RecordingClient>();
        return *client;
    }

    // Answers configuration downloads with configBody and runs the main
    // thread's jobs until the client reaches the state (10 s at most).
    bool PumpUntil(int32_t wanted)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline)
        {
            for (ScriptedWWW* request : requests.made)
                if (!request->done && request->url.find("/config") != std::string::npos)
                {
                    request->headers = "HTTP/1.1 200 OK\r\n";
                    request->body = configBody;
                    request->done = true;
                    ++configRequests;
                }
            services->UpdateServices();
            GetBackgroundWorkerQueue()->ExecuteMainThreadCallbacks();
            if (client->GetState() == wanted)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    MemoryPreferences preferences;
    ScriptedWebRequests requests;
    ScopedGlobalManager<PlayerSettings> player{ kPlayerSettingsSlot, &TypeRecords::PlayerSettings };
    ScopedGlobalManager<TarvoConnectSettings> settings{ kTarvoConnectSettingsSlot, &TypeRecords::TarvoConnectSettings };
    ScopedGlobalManager<CloudWebServicesManager> services{ kCloudWebServicesManagerSlot, &TypeRecords::CloudWebServicesManager };
    std::unique_ptr<ApplicationInfo> info = std::make_unique<ApplicationInfo>();
    ApplicationInfo* previousInfo = nullptr;
    std::unique_ptr<RecordingClient> client;
    std::string configBody = "{}";
    int configRequests = 0;
};
} // namespace

TEST(ConnectClientStates, EveryPairMovesAsTheTableSays)
{
    enum { None, Init, Fetch, Run, Pause, Stop };
    struct Case
    {
        int current, requested;
        bool enabled, applied, fresh;
        int target;
    };
    const Case cases[] = {
        { Run, Run, true, true, false, -1 },  { Pause, Pause, true, true, false, -1 },
        { None, Init, true, false, false, Init }, { Stop, Init, true, false, false, Init },
        { None, Run, true, true, false, -1 }, { None, Pause, true, true, false, -1 }, { None, Stop, true, true, false, -1 },
        { Stop, Run, true, true, false, -1 }, { Stop, Pause, true, true, false, -1 },
        { Init, Pause, true, true, false, -1 }, { Init, Run, false, true, true, Fetch }, { Init, Stop, true, true, false, Stop },
        { Init, Fetch, true, true, false, Fetch },
        { Fetch, Run, true, false, false, Run }, { Fetch, Run, false, true, false, Pause },
        { Fetch, Pause, true, false, false, Pause }, { Fetch, Stop, true, false, false, Stop },
        { Pause, Run, true, true, false, Run }, { Pause, Run, true, true, true, Fetch }, { Pause, Run, true, false, false, Fetch },
        { Pause, Run, false, true, false, Run }, { Pause, Stop, true, true, false, Stop }, { Pause, Init, true, true, false, Init },
        { Run, Pause, true, true, false, Pause }, { Run, Stop, true, true, false, Stop }, { Run, Fetch, true, true, false, Fetch },
        { Run, Init, true, true, false, Init },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.target, BaseTarvoConnectClient::TransitionTarget(c.current, c.requested, c.enabled, c.applied, c.fresh))
            << c.current << " -> " << c.requested << " enabled " << c.enabled << " applied " << c.applied << " new " << c.fresh;
}

TEST_F(ConnectClient, ARequestDuringATransitionIsIgnored)
{
    RecordingClient& run = NewRun("1.0");
    run.requestDuringInit = kClientStateStopped;
    run.OnSessionStateChanged(kSessionStarted, 5, 0);
    // The stop asked for inside the initialisation was dropped; the start
    // went on to fetch the configuration.
    EXPECT_EQ(kClientStateFetchingConfig, run.GetState());
    EXPECT_FALSE(run.Transitioning());
}

TEST_F(ConnectClient, RunsReportInstallUpdateAndDeviceOnlyWhenSomethingChanged)
{
    RecordingClient& first = NewRun("1.0");
    TarvoEngine::Analytics::UserCustomEvent early(core::string("early"));
    first.SendEvent(early, false);
    EXPECT_EQ(1u, first.GetPendingCount());
    first.OnSessionStateChanged(kSessionStarted, 11, 0);
    ASSERT_TRUE(PumpUntil(kClientStateRunning));
    EXPECT_EQ((std::vector<std::string>{ "analytics.appStart.v1", "analytics.appInstall.v1", "analytics.deviceInfo.v1", "analytics.custom.v1" }),
        first.handed);
    EXPECT_EQ((std::vector<std::string>{ "analytics.custom.v1 later", "analytics.appStart.v1 now", "analytics.appInstall.v1 now",
                  "analytics.deviceInfo.v1 now" }),
        first.queued);
    EXPECT_NE(std::string::npos, first.texts[1].find("\"tarvo_ver\":\"5.0.0f1\",\"app_ver\":\"1.0\"")) << first.texts[1];
    EXPECT_EQ(0u, first.GetPendingCount());
    first.OnSessionStateChanged(kSessionStopped, 11, 0);
    EXPECT_EQ("analytics.appStop.v1", first.handed.back());

    settings->m_TestInitMode = 0;
    RecordingClient& updated = NewRun("1.1");
    updated.OnSessionStateChanged(kSessionStarted, 12, 0);
    ASSERT_TRUE(PumpUntil(kClientStateRunning));
    EXPECT_EQ((std::vector<std::string>{ "analytics.appStart.v1", "analytics.appUpdate.v1", "analytics.deviceInfo.v1" }), updated.handed);
    EXPECT_NE(std::string::npos, updated.texts[1].find("\"app_ver\":\"1.1\"")) << updated.texts[1];
    EXPECT_EQ(std::string::npos, updated.texts[1].find("tarvo_ver")) << updated.texts[1];
    updated.OnSessionStateChanged(kSessionStopped, 12, 0);

    RecordingClient& same = NewRun("1.1");
    same.OnSessionStateChanged(kSessionStarted, 13, 0);
    ASSERT_TRUE(PumpUntil(kClientStateRunning));
    EXPECT_EQ((std::vector<std::string>{ "analytics.appStart.v1" }), same.handed);
}

TEST_F(ConnectClient, ResumesFetchAgainOnlyForANewSessionOrAnUnappliedConfiguration)
{
    RecordingClient& run = NewRun("1.0");
    run.OnSessionStateChanged(kSessionStarted, 21, 0);
    // Paused while the cached configuration is still being read, then back
    // in the same session: still fetching.
    run.OnSessionStateChanged(kSessionPaused, 21, 0);
    EXPECT_EQ(kClientStatePaused, run.GetState());
    run.OnSessionStateChanged(kSessionResumed, 21, 0);
    EXPECT_EQ(kClientStateFetchingConfig, run.GetState());
    ASSERT_TRUE(PumpUntil(kClientStateRunning));
    const int fetchesAtStart = configRequests;
    EXPECT_EQ((std::vector<std::string>{ "analytics.appStart.v1", "analytics.appInstall.v1", "analytics.deviceInfo.v1", "analytics.appRunning.v1" }),
        run.handed);
    EXPECT_EQ(1, fetchesAtStart);

    run.handed.clear();
    run.OnSessionStateChanged(kSessionPaused, 21, 0);
    run.OnSessionStateChanged(kSessionResumed, 21, 0);
    EXPECT_EQ(kClientStateRunning, run.GetState());
    EXPECT_EQ((std::vector<std::string>{ "analytics.appRunning.v1" }), run.handed);

    run.handed.clear();
    run.OnSessionStateChanged(kSessionPaused, 21, 0);
    run.OnSessionStateChanged(kSessionResumed, 22, 0);
    EXPECT_EQ(kClientStateFetchingConfig, run.GetState());
    ASSERT_TRUE(PumpUntil(kClientStateRunning));
    EXPECT_EQ(fetchesAtStart + 1, configRequests);
    EXPECT_EQ((std::vector<std::string>{ "analytics.appRunning.v1", "analytics.appStart.v1" }), run.handed);
}

TEST_F(ConnectClient, AConfigurationThatTurnsConnectOffDropsThePendingAndSettlesPaused)
{
    configBody = "{\"connect\":{\"enabled\":false}}";
    RecordingClient& run = NewRun("1.0");
    TarvoEngine::Analytics::UserCustomEvent held(core::string("held"));
    run.SendEvent(held, false);
    run.OnSessionStateChanged(kSessionStarted, 31, 0);
    ASSERT_TRUE(PumpUntil(kClientStatePaused));
    // Only the pause's own report waits.
    EXPECT_EQ(1u, run.GetPendingCount());
    EXPECT_EQ("analytics.appRunning.v1 later", run.queued.back());
    for (const std::string& type : run.handed)
        EXPECT_NE("analytics.custom.v1", type);
}

TEST_F(ConnectClient, AppRunningFollowsTheIntervalsFromTheFirstRunningFrame)
{
    StartupSeconds clock;
    RecordingClient& run = NewRun("1.0");
    run.OnSessionStateChanged(kSessionStarted, 41, 0);
    ASSERT_TRUE(PumpUntil(kClientStateRunning));
    run.SetAnalyticsStarted(true);
    auto reportsUntil = [&](int until) {
        std::vector<int> at;
        for (int second = static_cast<int>(clock.Now()); second <= until; ++second)
        {
            clock.Set(second);
            const size_t before = run.handed.size();
            run.UpdateRunningTimer();
            if (run.handed.size() != before && run.handed.back() == "analytics.appRunning.v1")
                at.push_back(second);
        }
        return at;
    };
    clock.Set(10);
    EXPECT_EQ((std::vector<int>{ 70, 190, 310, 610, 1210, 2110, 3010 }), reportsUntil(3010));

    // A new configuration starts again from the first interval, counted
    // from the last report; an empty list means an hour.
    run.ApplyConfig();
    EXPECT_EQ((std::vector<int>{ 3070 }), reportsUntil(3100));
    // No document can empty the list; the client still copes.
    run.WorkerConfig().app_running_timeout_in_sec.clear();
    run.ApplyConfig();
    EXPECT_EQ((std::vector<int>{ 6670, 10270 }), reportsUntil(10300));
}

TEST_F(ConnectClient, TheStartDependsOnTestModeBatchModeAndAKnownAddress)
{
    settings->m_TestInitMode = 5;
    RecordingClient& odd = NewRun("1.0");
    odd.OnSessionStateChanged(kSessionStarted, 51, 0);
    EXPECT_EQ(0, odd.InitMode());
    EXPECT_NE(kClientStateNone, odd.GetState());

    settings->m_TestMode = false;
    const bool batch = IsBatchMode();
    SetBatchMode(true);
    RecordingClient& batchRun = NewRun("1.0");
    batchRun.OnSessionStateChanged(kSessionStarted, 52, 0);
    EXPECT_EQ(kClientStateNone, batchRun.GetState());
    SetBatchMode(batch);

    // Test mode without any address, and no built-in endpoint: nothing
    // could leave, so the client does not start and keeps what it is given.
    settings->m_TestMode = true;
    settings->m_TestEventUrl = "";
    settings->m_TestConfigUrl = "";
    RecordingClient& silent = NewRun("1.0");
    TarvoEngine::Analytics::UserCustomEvent event(core::string("kept"));
    silent.SendEvent(event, false);
    silent.OnSessionStateChanged(kSessionStarted, 53, 0);
    EXPECT_EQ(kClientStateNone, silent.GetState());
    EXPECT_EQ(1u, silent.GetPendingCount());
}

TEST_F(ConnectClient, AClientThatCannotSendHoldsAThousandRecordsAndWarnsOnce)
{
    RecordingClient& held = NewRun("1.0");
    LogCapture log(LogCapture::kAllowErrors);
    for (int i = 0; i < 1002; ++i)
    {
        TarvoEngine::Analytics::UserCustomEvent event(core::string(("e" + std::to_string(i)).c_str()));
        held.SendEvent(event, false);
    }
    const std::vector<core::string> texts = held.GetPendingTexts();
    ASSERT_EQ(1000u, texts.size());
    EXPECT_NE(std::string::npos, std::string(texts.back().c_str()).find("\"name\":\"e999\"")) << texts.back().c_str();
    EXPECT_TRUE(log.ExpectMessage("The analytics client holds 1000 events while it cannot send; newer events are dropped.", kLogTypeWarning));
    EXPECT_EQ(1u, log.GetMessages().size());
}
