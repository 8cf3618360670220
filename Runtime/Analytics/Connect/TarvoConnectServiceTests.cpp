#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Analytics/Connect/ConnectTestSupport.h"
#include "Runtime/Analytics/Connect/TarvoConnectService.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/GameObject/AwakeAfterLoadQueue.h"

using namespace TarvoEngine::Connect;

namespace
{
uint64_t s_TrackerNow = 0;
uint64_t TrackerTestClock() { return s_TrackerNow; }

std::vector<std::string> s_Announced;
void RecordAnnouncement(uint64_t state, uint64_t id, uint64_t elapsed)
{
    s_Announced.push_back(std::to_string(state) + " " + std::to_string(id) + " " + std::to_string(elapsed));
}

class SessionTracker : public testing::Test
{
protected:
    void SetUp() override
    {
        s_TrackerNow = 1000000;
        SetSessionWallClock(&TrackerTestClock);
        s_Announced.clear();
        GetGlobalCallbacks().analyticsSessionStateChanged.Register(&RecordAnnouncement);
    }
    void TearDown() override
    {
        GetGlobalCallbacks().analyticsSessionStateChanged.Unregister(&RecordAnnouncement);
        SetSessionWallClock(nullptr);
    }
    void Store(uint64_t id, uint64_t elapsed, uint64_t background)
    {
        preferences.strings[kSessionIdPreference] = std::to_string(id);
        preferences.strings[kSessionElapsedPreference] = std::to_string(elapsed);
        preferences.strings[kSessionBackgroundPreference] = std::to_string(background);
    }
    std::string Stored(const char* key) { return preferences.strings.count(key) != 0 ? preferences.strings[key] : "(none)"; }

    MemoryPreferences preferences;
};
} // namespace

TEST_F(SessionTracker, APauseLongerThanThirtyMinutesEndsTheSession)
{
    TarvoConnectService tracker;
    tracker.SetState(kSessionPaused); // before any start: nothing
    EXPECT_EQ(kSessionStopped, tracker.GetSessionState());
    EXPECT_TRUE(s_Announced.empty());
    EXPECT_TRUE(preferences.strings.empty());

    tracker.SetState(kSessionStarted); // no stored keys: a new id
    const uint64_t first = tracker.GetSessionId();
    EXPECT_NE(0u, first);
    EXPECT_EQ(std::to_string(first), Stored(kSessionIdPreference));
    EXPECT_EQ("0", Stored(kSessionElapsedPreference));
    s_TrackerNow += 5000;
    EXPECT_EQ(5000u, tracker.GetForegroundTimeMs());
    tracker.SetState(kSessionPaused);
    EXPECT_EQ("5000", Stored(kSessionElapsedPreference));
    EXPECT_EQ(std::to_string(s_TrackerNow), Stored(kSessionBackgroundPreference));
    s_TrackerNow += 60000;
    EXPECT_EQ(5000u, tracker.GetForegroundTimeMs()); // paused time is not counted

    s_TrackerNow += kSessionBackgroundLimitMs - 60000;
    tracker.SetState(kSessionResumed);
    EXPECT_EQ(first, tracker.GetSessionId());
    s_TrackerNow += 1000;
    EXPECT_EQ(6000u, tracker.GetForegroundTimeMs());
    tracker.SetState(kSessionPaused);
    s_TrackerNow += kSessionBackgroundLimitMs + 1;
    tracker.SetState(kSessionResumed);
    EXPECT_NE(first, tracker.GetSessionId());
    EXPECT_EQ(0u, tracker.GetElapsedMs());
    EXPECT_EQ("0", Stored(kSessionElapsedPreference));

    const std::string id = std::to_string(first);
    const std::string second = std::to_string(tracker.GetSessionId());
    EXPECT_EQ((std::vector<std::string>{ "1 " + id + " 0", "2 " + id + " 5000", "3 " + id + " 5000", "2 " + id + " 6000", "3 " + second + " 0" }),
        s_Announced);
}

TEST_F(SessionTracker, ARestartContinuesTheStoredSessionOnlyWhenItHadTime)
{
    struct Case
    {
        const char* label;
        uint64_t elapsed;
        uint64_t pausedFor;
        bool continues;
    };
    const Case cases[] = {
        { "within 30 minutes", 4000, kSessionBackgroundLimitMs, true },
        { "no time played", 0, 1000, false },
        { "past 30 minutes", 4000, kSessionBackgroundLimitMs + 1, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Store(77, c.elapsed, s_TrackerNow - c.pausedFor);
        TarvoConnectService tracker;
        tracker.SetState(kSessionStarted);
        EXPECT_EQ(c.continues, tracker.GetSessionId() == 77u);
        EXPECT_EQ(c.continues ? c.elapsed : 0u, tracker.GetElapsedMs());
        EXPECT_EQ(std::to_string(tracker.GetSessionId()), Stored(kSessionIdPreference));
    }
}

TEST_F(SessionTracker, TheEngineNotificationsDriveTheStates)
{
    TarvoConnectService tracker;
    EXPECT_EQ(&tracker, GetTarvoConnectService());
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    callbacks.beforeSceneAwake.Invoke(0, queue, 1); // an additive load starts nothing
    EXPECT_EQ(kSessionStopped, tracker.GetSessionState());
    callbacks.beforeSceneAwake.Invoke(0, queue, 2);
    EXPECT_EQ(kSessionStarted, tracker.GetSessionState());
    const uint64_t id = tracker.GetSessionId();
    s_TrackerNow += 3000;
    callbacks.playerPauseChanged.Invoke(true);
    EXPECT_EQ(kSessionPaused, tracker.GetSessionState());
    s_TrackerNow += 1000;
    callbacks.playerPauseChanged.Invoke(false);
    EXPECT_EQ(kSessionResumed, tracker.GetSessionState());
    s_TrackerNow += 2000;
    // A first-scene load while resumed takes the stored values back (the
    // time since the resume is not added).
    callbacks.beforeSceneAwake.Invoke(0, queue, 4);
    EXPECT_EQ(kSessionStarted, tracker.GetSessionState());
    EXPECT_EQ(id, tracker.GetSessionId());
    EXPECT_EQ(3000u, tracker.GetElapsedMs());
    callbacks.beforeSceneAwake.Invoke(0, queue, 2); // already started: nothing
    EXPECT_EQ(3000u, tracker.GetElapsedMs());
    s_TrackerNow += 500;
    callbacks.beforeApplicationQuit.Invoke();
    EXPECT_EQ(kSessionStopped, tracker.GetSessionState());
    EXPECT_EQ("3500", Stored(kSessionElapsedPreference));
    callbacks.beforeEngineCleanup.Invoke(); // already stopped
    EXPECT_EQ(5u, s_Announced.size());
}

TEST(SessionIds, NewIdsAreDistinctNonZeroAndFitIn63Bits)
{
    std::set<uint64_t> ids;
    for (int i = 0; i < 1000; ++i)
    {
        const uint64_t id = NewSessionId();
        ASSERT_NE(0u, id);
        ASSERT_EQ(0u, id >> 63);
        ids.insert(id);
    }
    EXPECT_EQ(1000u, ids.size());
}
