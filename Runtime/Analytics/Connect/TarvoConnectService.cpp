#include "Runtime/Analytics/Connect/TarvoConnectService.h"

#include <sys/time.h>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/RandomUUID.h"
#include "Runtime/Objects/Modules/PlayerPreferences.h"

namespace TarvoEngine
{
namespace Connect
{
namespace
{
uint64_t SystemWallClock()
{
    timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_usec) / 1000u;
}

WallClockFunction s_WallClock = &SystemWallClock;
// The tracker the engine's notifications reach: the latest made.
TarvoConnectService* s_CurrentTracker = nullptr;

uint64_t ReadStoredValue(IPlayerPreferences* preferences, const char* key)
{
    if (preferences == nullptr)
        return 0;
    return StringToUInt64(preferences->GetString(key, core::string()).c_str());
}

void StoreValue(IPlayerPreferences* preferences, const char* key, uint64_t value)
{
    if (preferences != nullptr)
        preferences->SetString(key, FormatString("%llu", static_cast<unsigned long long>(value)));
}

void TrackerSetState(int32_t state)
{
    if (s_CurrentTracker != nullptr)
        s_CurrentTracker->SetState(state);
}

void OnTrackerPauseChanged(bool paused) { TrackerSetState(paused ? kSessionPaused : kSessionResumed); }
void OnTrackerPlayerGoing() { TrackerSetState(kSessionStopped); }
// The first scene and the loads that replace the world start a session.
void OnTrackerSceneAwake(int32_t, AwakeAfterLoadQueue&, int32_t loadMode)
{
    if (loadMode == 2 || loadMode == 4)
        TrackerSetState(kSessionStarted);
}
} // namespace

void SetSessionWallClock(WallClockFunction clock) { s_WallClock = clock != nullptr ? clock : &SystemWallClock; }
uint64_t WallClockMs() { return s_WallClock(); }

uint64_t NewSessionId()
{
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        // The outer words of a UUID carry no version or variant bits.
        uint32_t words[4] = {};
        if (!MakeRandomUUID(words))
            break;
        const uint64_t id = ((static_cast<uint64_t>(words[0]) << 32) | words[3]) & 0x7FFFFFFFFFFFFFFFull;
        if (id != 0)
            return id;
    }
    // A kernel that gives no random bytes: the clock, still never 0.
    return (s_WallClock() & 0x7FFFFFFFFFFFFFFFull) | 1u;
}

// Subscribes to (or, with false, leaves) the notifications the tracker
// turns into states.
static void SubscribeTracker(bool subscribe)
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    if (subscribe)
    {
        callbacks.playerPauseChanged.Register(&OnTrackerPauseChanged);
        callbacks.beforeApplicationQuit.Register(&OnTrackerPlayerGoing);
        callbacks.beforeEngineCleanup.Register(&OnTrackerPlayerGoing);
        callbacks.beforeScriptDomainUnload.Register(&OnTrackerPlayerGoing);
        callbacks.beforeSceneAwake.Register(&OnTrackerSceneAwake);
        return;
    }
    callbacks.playerPauseChanged.Unregister(&OnTrackerPauseChanged);
    callbacks.beforeApplicationQuit.Unregister(&OnTrackerPlayerGoing);
    callbacks.beforeEngineCleanup.Unregister(&OnTrackerPlayerGoing);
    callbacks.beforeScriptDomainUnload.Unregister(&OnTrackerPlayerGoing);
    callbacks.beforeSceneAwake.Unregister(&OnTrackerSceneAwake);
}

TarvoConnectService::TarvoConnectService()
{
    SubscribeTracker(true);
    registered = true;
    s_CurrentTracker = this;
}

TarvoConnectService::~TarvoConnectService()
{
    if (s_CurrentTracker == this)
        s_CurrentTracker = nullptr;
    if (registered)
        SubscribeTracker(false);
}

void TarvoConnectService::SetState(int32_t newState)
{
    if (newState == sessionState || (sessionState == kSessionStopped && newState != kSessionStarted))
        return;
    const uint64_t now = s_WallClock();
    sessionState = newState;
    IPlayerPreferences* preferences = GetPlayerPreferences();
    if (newState == kSessionStarted || newState == kSessionResumed)
    {
        if (newState == kSessionStarted)
        {
            sessionId = ReadStoredValue(preferences, kSessionIdPreference);
            elapsedMs = ReadStoredValue(preferences, kSessionElapsedPreference);
            backgroundTimeMs = ReadStoredValue(preferences, kSessionBackgroundPreference);
        }
        resumeTimeMs = now;
        if (sessionId == 0 || now - backgroundTimeMs > kSessionBackgroundLimitMs || elapsedMs == 0)
        {
            elapsedMs = 0;
            sessionId = NewSessionId();
            StoreValue(preferences, kSessionIdPreference, sessionId);
            StoreValue(preferences, kSessionElapsedPreference, elapsedMs);
        }
    }
    else
    {
        if (resumeTimeMs != 0)
            elapsedMs += now - resumeTimeMs;
        backgroundTimeMs = now;
        StoreValue(preferences, kSessionElapsedPreference, elapsedMs);
        StoreValue(preferences, kSessionBackgroundPreference, backgroundTimeMs);
    }
    GetGlobalCallbacks().analyticsSessionStateChanged.Invoke(static_cast<uint64_t>(sessionState), sessionId, elapsedMs);
}

TarvoConnectService* GetTarvoConnectService() { return s_CurrentTracker; }

uint64_t TarvoConnectService::GetForegroundTimeMs() const
{
    if ((sessionState == kSessionStarted || sessionState == kSessionResumed) && resumeTimeMs != 0)
        return elapsedMs + (s_WallClock() - resumeTimeMs);
    return elapsedMs;
}
} // namespace Connect
} // namespace TarvoEngine
