#pragma once
// The application object and its delegate. HostApplicationMain launches in
// the fixed order: will-finish-launching and did-finish-launching at once,
// did-become-active on the first run-loop pass; then it runs the main run
// loop until the application terminates. Life-cycle events may be injected
// (tests, the host's own signals); each arrives on a later pass as input.
//
// Host options read from the command line (other options are left to the
// program):
//   -frames N   deliver will-terminate after N frames: display-link ticks,
//               and the frames the program runs outside them and counts
//               (CountFrames); N is a whole number, 0 or more.
//   -window     run in a desktop window (Window/HostWindow.h); -headless
//               without one. Without either, a window where a display is
//               named.
// SIGINT and SIGTERM deliver will-terminate on the next pass.
#include <cstdint>

class HostApplication;
struct HostLocalNotification;
struct HostPlistValue;

// A failed operation's error: its localized description, or null for none.
struct HostError
{
    const char* localizedDescription;
};

// What a background fetch found: 0 new data, 1 no data, 2 failed.
typedef void (*HostFetchCompletion)(void* userData, int32_t result);

class IHostApplicationDelegate
{
public:
    virtual ~IHostApplicationDelegate() = default;
    virtual bool WillFinishLaunching(HostApplication&) { return true; }
    virtual bool DidFinishLaunching(HostApplication&) { return true; }
    virtual void DidBecomeActive(HostApplication&) {}
    virtual void WillResignActive(HostApplication&) {}
    virtual void DidEnterBackground(HostApplication&) {}
    virtual void WillEnterForeground(HostApplication&) {}
    virtual void DidReceiveMemoryWarning(HostApplication&) {}
    virtual void WillTerminate(HostApplication&) {}

    // Notifications and URLs (HostNotificationDelivery.h). Payloads,
    // tokens and URL annotations are property-list values; the fetch form
    // is given a completion to call with its result.
    virtual void DidReceiveLocalNotification(HostApplication&, const HostLocalNotification&) {}
    virtual void DidReceiveRemoteNotification(HostApplication&, const HostPlistValue&) {}
    virtual void DidReceiveRemoteNotificationWithFetchCompletion(HostApplication&, const HostPlistValue&, HostFetchCompletion, void*) {}
    virtual void DidRegisterForRemoteNotifications(HostApplication&, const HostPlistValue&) {}
    virtual void DidFailToRegisterForRemoteNotifications(HostApplication&, const HostError&) {}
    // url, sourceApplication and annotation may each be null; answers
    // whether the URL was handled.
    virtual bool OpenURL(HostApplication&, const char*, const char*, const HostPlistValue*) { return false; }
};

enum HostLifeCycleEvent : int32_t
{
    kHostDidBecomeActive,
    kHostWillResignActive,
    kHostDidEnterBackground,
    kHostWillEnterForeground,
    kHostDidReceiveMemoryWarning,
    kHostWillTerminate
};

class HostApplication
{
public:
    // Null outside HostApplicationMain.
    static HostApplication* Shared();

    IHostApplicationDelegate& GetDelegate() const { return *m_Delegate; }
    // Delivered to the delegate on a later pass.
    void PostLifeCycleEvent(HostLifeCycleEvent event);
    // Interaction events are never ignored on the headless host.
    bool IsIgnoringInteractionEvents() const { return false; }
    // Ends the run: will-terminate on the next pass, then the loop returns.
    void RequestTermination() { m_TerminationRequested = true; }
    // Frames the program ran outside the display link's ticks count towards
    // "-frames N" as the ticks do.
    void CountFrames(int64_t frames);
    bool IsTerminated() const { return m_Terminated; }

private:
    friend int HostApplicationMain(int, const char**, IHostApplicationDelegate&);
    explicit HostApplication(IHostApplicationDelegate& delegate) : m_Delegate(&delegate) {}
    void Deliver(HostLifeCycleEvent event);
    void Terminate();
    static void DeliverPosted(void* event);
    static void CountTick();

    IHostApplicationDelegate* m_Delegate;
    int64_t m_FrameLimit = -1;
    int64_t m_Frames = 0;
    bool m_TerminationRequested = false;
    bool m_Terminated = false;
};

// The exit status of a command line the host refuses.
constexpr int kHostUsageExitStatus = 2;

// A frame count of the command line: digits only; a sign, a blank, a
// trailing character or a value too large for the counter make it malformed.
bool ParseHostFrameCount(const char* text, int64_t& frames);

// The first "-frames N" of the command line: N, or -1 without one or when
// its value is malformed.
int64_t FindHostFrameLimit(int argc, const char** argv);

// Whether the host options on the command line are well formed; when one is
// not, prints what was wrong and the accepted form to standard error.
bool CheckHostCommandLine(int argc, const char** argv);

// Runs the application to its end; returns the exit status: 0, or
// kHostUsageExitStatus (after the message of CheckHostCommandLine, nothing
// launched) for a malformed host option. The main run loop is emptied on
// return.
int HostApplicationMain(int argc, const char** argv, IHostApplicationDelegate& delegate);

// The system idle timer (the screen dims and locks after a while without
// input); enabled unless the application disables it.
bool IsIdleTimerEnabled();
void SetIdleTimerEnabled(bool enabled);
