/*
 * Reads the host's command-line options and runs the application from launch to termination.
 * HostApplicationMain installs the signal handlers and the tick observer, calls the launch methods
 * and then loops over run-loop passes. Signals, the frame limit and RequestTermination merely set
 * flags, which the loop checks at the top of a pass before it calls Terminate. Posted life-cycle
 * events travel through the run loop's input to Deliver, which tells the delegate first. What was
 * installed is undone before HostApplicationMain returns.
 */
#include "Platform/Host/Application.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "Platform/Host/DisplayLink.h"
#include "Platform/Host/HostClock.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/Window/HostWindow.h"

// Points to a local of HostApplicationMain, so it is set just while that function runs.
static HostApplication* s_Shared = nullptr;
// This type can be written from a signal handler and read by the loop without a torn value.
static volatile sig_atomic_t s_SignalReceived = 0;

static void OnTerminationSignal(int)
{
    // Only the flag: the run loop delivers will-terminate on its next pass.
    s_SignalReceived = 1;
}

static const char kFramesUsage[] = "expected -frames N, where N is the number of frames to run (a whole number, 0 or more)";

// On failure frames is left untouched. The text must not be null.
bool ParseHostFrameCount(const char* text, int64_t& frames)
{
    if (*text == '\0')
        return false;
    int64_t value = 0;
    for (const char* c = text; *c != '\0'; ++c)
    {
        if (*c < '0' || *c > '9')
            return false;
        const int digit = *c - '0';
        // Tests before multiplying, since signed overflow is undefined. INT64_MAX ends in 807: at
        // 922337203685477580 a further digit 7 gives a bound of 922337203685477580 and passes,
        // while 8 gives 922337203685477579 and is refused.
        if (value > (INT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    frames = value;
    return true;
}

// The first "-frames N" gives the limit; -1 without one. Every occurrence
// must carry a well-formed value: false, after printing what was wrong and
// the accepted form, when one does not.
static bool ReadFrameLimit(int argc, const char** argv, int64_t& limit)
{
    limit = -1;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "-frames") != 0)
            continue;
        if (i + 1 >= argc)
        {
            fprintf(stderr, "The option -frames has no value: %s.\n", kFramesUsage);
            return false;
        }
        int64_t frames = 0;
        // The increment consumes the value, so in "-frames -frames 5" the second word is taken as
        // a malformed value, not as an option.
        if (!ParseHostFrameCount(argv[++i], frames))
        {
            fprintf(stderr, "The option -frames has the malformed value \"%s\": %s.\n", argv[i], kFramesUsage);
            return false;
        }
        // The first value wins, but later ones are still checked: "-frames 5 -frames 9" gives 5,
        // "-frames 5 -frames x" fails.
        if (limit < 0)
            limit = frames;
    }
    return true;
}

int64_t FindHostFrameLimit(int argc, const char** argv)
{
    int64_t frames = -1;
    // Prints nothing and stops at the first occurrence, so "-frames 5 -frames x" gives 5 here
    // although ReadFrameLimit refuses it. A last "-frames" with no value is not reached and gives
    // -1.
    for (int i = 1; i + 1 < argc; ++i)
        if (strcmp(argv[i], "-frames") == 0)
            return ParseHostFrameCount(argv[i + 1], frames) ? frames : -1;
    return -1;
}

bool CheckHostCommandLine(int argc, const char** argv)
{
    int64_t limit = -1;
    int32_t width = 0, height = 0;
    // The frame option is read first; when it is malformed the window size is not looked at. The
    // values themselves are dropped.
    return ReadFrameLimit(argc, argv, limit) && ReadHostWindowSize(argc, argv, width, height);
}

// Waits, without spinning, until a termination signal arrives: nothing else
// can wake an idle headless host.
static void WaitForSignal()
{
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    // The signals are blocked before the flag is tested. Otherwise one arriving between the test
    // and the wait would be handled too early, and the wait would sleep on with the flag already
    // set.
    sigprocmask(SIG_BLOCK, &blocked, &previous);
    // sigsuspend restores the earlier mask and sleeps in one atomic step, so a signal held back
    // since the block wakes it at once. It returns after the handler has run.
    if (s_SignalReceived == 0)
        sigsuspend(&previous);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

HostApplication* HostApplication::Shared()
{
    return s_Shared;
}

void HostApplication::PostLifeCycleEvent(HostLifeCycleEvent event)
{
    // The event travels inside the pointer value itself, so nothing is allocated or freed.
    HostRunLoop::Main().PostInput(&HostApplication::DeliverPosted, reinterpret_cast<void*>(static_cast<intptr_t>(event)));
}

void HostApplication::DeliverPosted(void* event)
{
    // An event still queued after termination is dropped, so the delegate hears of no posted event
    // after will-terminate.
    if (s_Shared != nullptr && !s_Shared->m_Terminated)
        s_Shared->Deliver(static_cast<HostLifeCycleEvent>(reinterpret_cast<intptr_t>(event)));
}

void HostApplication::Deliver(HostLifeCycleEvent event)
{
    // Observers hear of each event after the delegate.
    HostNotificationCenter& center = HostNotificationCenter::Default();
    switch (event)
    {
        case kHostDidBecomeActive:
            m_Delegate->DidBecomeActive(*this);
            center.Post(kHostDidBecomeActiveNotification, this);
            break;
        case kHostWillResignActive:
            m_Delegate->WillResignActive(*this);
            center.Post(kHostWillResignActiveNotification, this);
            break;
        case kHostDidEnterBackground:
            m_Delegate->DidEnterBackground(*this);
            center.Post(kHostDidEnterBackgroundNotification, this);
            break;
        case kHostWillEnterForeground:
            m_Delegate->WillEnterForeground(*this);
            center.Post(kHostWillEnterForegroundNotification, this);
            break;
        case kHostDidReceiveMemoryWarning: m_Delegate->DidReceiveMemoryWarning(*this); break;
        // Terminate calls the delegate and posts the notification itself, so both happen once
        // whichever way the end comes.
        case kHostWillTerminate: Terminate(); break;
    }
}

void HostApplication::Terminate()
{
    if (m_Terminated)
        return;
    // Set before the delegate is called, so a Terminate reached again from within WillTerminate
    // returns at once.
    m_Terminated = true;
    m_Delegate->WillTerminate(*this);
    HostNotificationCenter::Default().Post(kHostWillTerminateNotification, this);
    HostRunLoop::Main().Stop();
}

// A static function, because the display link's observer is a plain function pointer; it finds the
// application through s_Shared.
void HostApplication::CountTick()
{
    if (s_Shared != nullptr)
        s_Shared->CountFrames(1);
}

void HostApplication::CountFrames(int64_t frames)
{
    m_Frames += frames;
    // Compares with >= because the count can jump past the limit: with a limit of 10, counting 3
    // frames at 9 gives 12. A negative limit means none.
    if (m_FrameLimit >= 0 && m_Frames >= m_FrameLimit)
        RequestTermination();
}

int HostApplicationMain(int argc, const char** argv, IHostApplicationDelegate& delegate)
{
    HostApplication application(delegate);
    int32_t windowWidth = 0, windowHeight = 0;
    // Options are checked before anything global is changed, so this early return has nothing to
    // undo.
    if (!ReadFrameLimit(argc, argv, application.m_FrameLimit) || !ReadHostWindowSize(argc, argv, windowWidth, windowHeight))
        return kHostUsageExitStatus;
    s_Shared = &application;
    // Clears a signal left from an earlier run, which would otherwise end this one at its first
    // check.
    s_SignalReceived = 0;
    struct sigaction action = {};
    action.sa_handler = &OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    struct sigaction previousInt, previousTerm;
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
    SetDisplayLinkTickObserver(&HostApplication::CountTick);
    if (ChooseHostBackEnd(argc, argv) == kHostBackEndWindow)
        HostWindow::Open("Tarvo", windowWidth, windowHeight);

    HostRunLoop& runLoop = HostRunLoop::Main();
    // The bool answers of both launch methods are ignored; launching goes on either way.
    delegate.WillFinishLaunching(application);
    delegate.DidFinishLaunching(application);
    HostNotificationCenter::Default().Post(kHostDidFinishLaunchingNotification, &application);
    application.PostLifeCycleEvent(kHostDidBecomeActive);
    // With "-frames 0" the request is already there at the loop's first check. The delegate gets
    // the launch calls and will-terminate, but the posted did-become-active is never delivered
    // because no pass runs.
    if (application.m_FrameLimit == 0)
        application.RequestTermination();
    while (!application.m_Terminated)
    {
        if (s_SignalReceived != 0 || application.m_TerminationRequested)
        {
            application.Terminate();
            break;
        }
        // The window's events of this pass come before its input and frames.
        if (HostWindow* window = HostWindow::Main())
            window->PumpEvents();
        if (!runLoop.RunPass())
        {
            // Without an idle wait installed, the host sleeps until SIGINT or SIGTERM.
            const HostIdleWait idleWait = GetHostIdleWait();
            if (idleWait != nullptr)
                idleWait();
            else
                WaitForSignal();
        }
    }

    SetDisplayLinkTickObserver(nullptr);
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    // Empties the loop before the application object goes out of scope, so no leftover input
    // carries over into another run.
    runLoop.Reset();
    HostWindow::Close();
    s_Shared = nullptr;
    return 0;
}

// Belongs to the process, not to the application object: HostApplicationMain does not reset it, so
// a disabled timer stays disabled for a later run.
static bool s_IdleTimerEnabled = true;

bool IsIdleTimerEnabled()
{
    return s_IdleTimerEnabled;
}

void SetIdleTimerEnabled(bool enabled)
{
    s_IdleTimerEnabled = enabled;
}
