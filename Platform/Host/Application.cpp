#include "Platform/Host/Application.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include "Platform/Host/DisplayLink.h"
#include "Platform/Host/RunLoop.h"

static HostApplication* s_Shared = nullptr;
static volatile sig_atomic_t s_SignalReceived = 0;

static void OnTerminationSignal(int)
{
    // Only the flag: the run loop delivers will-terminate on its next pass.
    s_SignalReceived = 1;
}

static int64_t ReadFrameLimit(int argc, const char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
    {
        if (strcmp(argv[i], "-frames") != 0)
            continue;
        char* end = nullptr;
        const long long frames = strtoll(argv[i + 1], &end, 10);
        return end != argv[i + 1] && *end == '\0' && frames >= 0 ? frames : -1;
    }
    return -1;
}

// Waits, without spinning, until a termination signal arrives: nothing else
// can wake an idle headless host.
static void WaitForSignal()
{
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    sigprocmask(SIG_BLOCK, &blocked, &previous);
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
    HostRunLoop::Main().PostInput(&HostApplication::DeliverPosted, reinterpret_cast<void*>(static_cast<intptr_t>(event)));
}

void HostApplication::DeliverPosted(void* event)
{
    if (s_Shared != nullptr && !s_Shared->m_Terminated)
        s_Shared->Deliver(static_cast<HostLifeCycleEvent>(reinterpret_cast<intptr_t>(event)));
}

void HostApplication::Deliver(HostLifeCycleEvent event)
{
    switch (event)
    {
        case kHostDidBecomeActive: m_Delegate->DidBecomeActive(*this); break;
        case kHostWillResignActive: m_Delegate->WillResignActive(*this); break;
        case kHostDidEnterBackground: m_Delegate->DidEnterBackground(*this); break;
        case kHostWillEnterForeground: m_Delegate->WillEnterForeground(*this); break;
        case kHostDidReceiveMemoryWarning: m_Delegate->DidReceiveMemoryWarning(*this); break;
        case kHostWillTerminate: Terminate(); break;
    }
}

void HostApplication::Terminate()
{
    if (m_Terminated)
        return;
    m_Terminated = true;
    m_Delegate->WillTerminate(*this);
    HostRunLoop::Main().Stop();
}

void HostApplication::CountTick()
{
    if (s_Shared == nullptr)
        return;
    ++s_Shared->m_Ticks;
    if (s_Shared->m_FrameLimit >= 0 && s_Shared->m_Ticks >= s_Shared->m_FrameLimit)
        s_Shared->RequestTermination();
}

int HostApplicationMain(int argc, const char** argv, IHostApplicationDelegate& delegate)
{
    HostApplication application(delegate);
    application.m_FrameLimit = ReadFrameLimit(argc, argv);
    s_Shared = &application;
    s_SignalReceived = 0;
    struct sigaction action = {};
    action.sa_handler = &OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    struct sigaction previousInt, previousTerm;
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
    SetDisplayLinkTickObserver(&HostApplication::CountTick);

    HostRunLoop& runLoop = HostRunLoop::Main();
    delegate.WillFinishLaunching(application);
    delegate.DidFinishLaunching(application);
    application.PostLifeCycleEvent(kHostDidBecomeActive);
    if (application.m_FrameLimit == 0)
        application.RequestTermination();
    while (!application.m_Terminated)
    {
        if (s_SignalReceived != 0 || application.m_TerminationRequested)
        {
            application.Terminate();
            break;
        }
        if (!runLoop.RunPass())
            WaitForSignal();
    }

    SetDisplayLinkTickObserver(nullptr);
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    runLoop.Reset();
    s_Shared = nullptr;
    return 0;
}

static bool s_IdleTimerEnabled = true;

bool IsIdleTimerEnabled()
{
    return s_IdleTimerEnabled;
}

void SetIdleTimerEnabled(bool enabled)
{
    s_IdleTimerEnabled = enabled;
}
