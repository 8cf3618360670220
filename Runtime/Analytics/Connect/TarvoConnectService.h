#pragma once
// The player session tracker: scene loads, pause and resume, and the player
// going away become four session states. The session id and its foreground
// time live in the player preferences across runs (a session continues when
// the player comes back within 30 minutes), and every change is announced
// on the global analyticsSessionStateChanged callbacks. One per process,
// made by the analytics module's init callback. Main thread.
#include <cstdint>

namespace TarvoEngine
{
namespace Connect
{
enum SessionState : int32_t
{
    kSessionStopped = 0,
    kSessionStarted = 1,
    kSessionPaused = 2,
    kSessionResumed = 3
};

// A session paused longer than this ends.
constexpr uint64_t kSessionBackgroundLimitMs = 1800000;
constexpr const char* kSessionIdPreference = "tarvo.player_sessionid";
constexpr const char* kSessionElapsedPreference = "tarvo.player_session_elapsed_time";
constexpr const char* kSessionBackgroundPreference = "tarvo.player_session_background_time";

// Wall-clock milliseconds since 1970; tests install their own.
typedef uint64_t (*WallClockFunction)();
void SetSessionWallClock(WallClockFunction clock);
// The installed wall clock's milliseconds (the events' ts, the custom-event
// hour).
uint64_t WallClockMs();

// 63 bits from the system's secure random source, never 0.
uint64_t NewSessionId();

class TarvoConnectService
{
public:
    // Subscribes to the engine's notifications.
    TarvoConnectService();
    ~TarvoConnectService();
    TarvoConnectService(const TarvoConnectService&) = delete;
    TarvoConnectService& operator=(const TarvoConnectService&) = delete;

    void SetState(int32_t newState);
    // elapsed + (now - resume) while started or resumed, else elapsed.
    uint64_t GetForegroundTimeMs() const;

    int32_t GetSessionState() const { return sessionState; }
    uint64_t GetSessionId() const { return sessionId; }
    uint64_t GetElapsedMs() const { return elapsedMs; }

private:
    bool registered = false;
    int32_t sessionState = kSessionStopped;
    uint64_t sessionId = 0;
    uint64_t elapsedMs = 0;
    uint64_t resumeTimeMs = 0;
    uint64_t backgroundTimeMs = 0;
};

// The process's tracker (the latest made, which the notifications reach);
// null outside the analytics module's life.
TarvoConnectService* GetTarvoConnectService();
} // namespace Connect
} // namespace TarvoEngine
