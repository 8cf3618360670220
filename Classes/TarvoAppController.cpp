/*
 * Carries the application from launch to exit in two phases. Launching starts the engine without
 * graphics, picks the rendering API and shows the splash screen; the first activation merely
 * schedules the rest, which starts graphics, loads the first scene, runs the first frames and then
 * creates the display link. Once appReady is set, activating and resigning change focus and pause
 * instead. The shared shell state tells these cases apart and tells the frame code when to hold
 * back.
 */
#include "Classes/TarvoAppController.h"

#include <cstdio>
#include <cstdlib>
#include "Classes/DesktopWindowInput.h"
#include "Classes/FrameInput.h"
#include "Classes/LaunchSplash.h"
#include "Classes/PlayerEntry.h"
#include "Classes/StartupTimes.h"
#include "Classes/Services/Notifications/NotificationStore.h"
#include "Classes/TarvoFrame.h"
#include "Classes/TarvoPause.h"
#include "Classes/TarvoStartup.h"
#include "Classes/UI/TarvoViewControllers.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/DisplayLink.h"
#include "Platform/Host/HostLog.h"
#include "Platform/Host/HostNotificationDelivery.h"
#include "Platform/Host/HostTouchRouting.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/UserFolders.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Player/Time/TargetFrameRate.h"

static ShellState s_ShellState;
static TarvoAppController* s_Current = nullptr;

ShellState& GetShellState()
{
    return s_ShellState;
}

// Goes member by member because the atomic flags make the struct impossible to assign as a whole.
void ShellState::Reset()
{
    appReady = false;
    wasPausedWhenResigning = false;
    skipPresent = false;
    didResignActive = false;
    startScheduled = false;
}

static void PrintLifeCycle(const char* line)
{
    printf("%s\n", line);
    // Flushed so that the line appears at once even when output goes to a pipe or a file and is
    // buffered.
    fflush(stdout);
}

TarvoAppController::TarvoAppController(IRenderingAPIProbes& probes) : m_Probes(probes)
{
    // One controller per process: its state starts afresh with it.
    s_ShellState.Reset();
    ResetFrameDriving();
    s_Current = this;
    SetTargetFrameRateChangedHook(&TarvoFramerateChangeCallback);
    SetHostTouchRouter(&RouteTouchThroughTarvoView);
    SetHostKeyWindowView(&m_TarvoView);
}

TarvoAppController::~TarvoAppController()
{
    // The display link goes first, so that no tick is left to call into a controller being
    // destroyed.
    DestroyDisplayLink();
    // If a newer controller has taken over, the hooks are its own and must stay.
    if (s_Current == this)
    {
        SetTargetFrameRateChangedHook(nullptr);
        SetHostTouchRouter(nullptr);
        SetHostKeyWindowView(nullptr);
        s_Current = nullptr;
    }
}

TarvoAppController* TarvoAppController::Current()
{
    return s_Current;
}

bool TarvoAppController::DidFinishLaunching(HostApplication&)
{
    PrintLifeCycle("-> applicationDidFinishLaunching()");
    // A notification that launched the application is stored before the engine starts.
    if (const HostLocalNotification* launchNotification = GetHostLaunchLocalNotification())
        GetNotificationStore().AddReceivedLocalNotification(*launchNotification);
    AttachWindowInput();
    const char* bundle = GetBundlePath();
    TarvoInitApplicationNoGraphics(bundle != nullptr ? bundle : "");
    SelectRenderingAPI();
    CreateUI();
    PreStartTarvo();
    return true;
}

void TarvoAppController::StartTarvoLater(void* self)
{
    static_cast<TarvoAppController*>(self)->StartTarvo();
}

void TarvoAppController::StartTarvo()
{
    // ShowGameUI sets the flag during the first run, so a second run ends up here.
    if (s_ShellState.appReady)
        HostAssertionFailure("[TarvoAppController startTarvo:] called after Tarvo has been initialized");
    TarvoInitApplicationGraphics(false);
    TarvoLoadApplication();
    // Needs the graphics and the scene from the two calls above. It runs the first frames itself,
    // before the display link exists to drive any.
    ShowGameUI();
    CreateDisplayLink();
    TarvoSetPlayerFocus(true);
}

void TarvoAppController::CreateUI()
{
    m_TarvoView.InitFromMainScreen();
    GetTarvoViewControllers().ChooseRootController();
    ShowSplashScreen(GetBundlePath());
    // No bundle information record names an indicator style: none is shown.
    ShowActivityIndicator(-1);
}

void TarvoAppController::ShowGameUI()
{
    HideActivityIndicator();
    HideSplashScreen();
    GetTarvoViewControllers().CheckOrientationRequest();
    s_ShellState.appReady = true;
    // The first frame runs at once, unpresented; then a full frame. Both
    // count towards the host's frame limit, as the display link's do.
    int64_t frames = 0;
    s_ShellState.skipPresent = true;
    if (!TarvoIsPaused())
    {
        TarvoRepaint();
        ++frames;
    }
    // Must be cleared before Repaint, or the full frame would not be presented either.
    s_ShellState.skipPresent = false;
    // Repaint runs its frame unless the player is paused.
    if (!TarvoIsPaused())
        ++frames;
    // The frame is counted ahead of this call because running it may change the pause state. Two
    // running frames give 2; a pause set during the first one gives 1.
    Repaint();
    MarkStartupPhaseEnd(kStartupFirstFrame);
    LogStartupTimes();
    if (HostApplication* application = HostApplication::Shared())
        application->CountFrames(frames);
}

void TarvoAppController::BecomeActive()
{
    PrintLifeCycle("-> applicationDidBecomeActive()");
    if (s_ShellState.appReady)
    {
        // Undoes only a pause that resigning brought about. A player already paused at that moment
        // stays paused and just regains focus.
        if (TarvoIsPaused() && !s_ShellState.wasPausedWhenResigning)
        {
            TarvoWillResume();
            TarvoPause(0);
        }
        TarvoSetPlayerFocus(true);
    }
    else if (!s_ShellState.startScheduled)
    {
        // Further activations before the run loop gets to the start must not schedule it twice.
        // The run loop is given a bare pointer to this controller, which has to be alive when the
        // call comes.
        s_ShellState.startScheduled = true;
        HostRunLoop::Main().PerformAfterDelay(0.0, &TarvoAppController::StartTarvoLater, this);
    }
    s_ShellState.didResignActive = false;
}

void TarvoAppController::ResignActive()
{
    PrintLifeCycle("-> applicationWillResignActive()");
    if (s_ShellState.appReady)
    {
        TarvoSetPlayerFocus(false);
        // Read before the pause below; otherwise the next activation would take the shell's own
        // pause for an earlier one and never resume.
        s_ShellState.wasPausedWhenResigning = TarvoIsPaused();
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        // Without settings the behaviour counts as 0, which pauses. Values other than 0 and 1
        // leave the player unpaused, though didResignActive still stops the display link from
        // rendering.
        const int32_t behaviour = settings != nullptr ? settings->iosAppInBackgroundBehavior : 0;
        if (!s_ShellState.wasPausedWhenResigning && (behaviour == 0 || behaviour == 1))
        {
            // One more frame delivers the queued pause message.
            TarvoWillPause();
            Repaint();
            // Has to follow the extra frame, since Repaint runs none for a paused player.
            TarvoPause(1);
        }
    }
    // Set after the extra frame, because the present reads this flag too.
    s_ShellState.didResignActive = true;
}

void TarvoAppController::DidEnterBackground(HostApplication&)
{
    PrintLifeCycle("-> applicationDidEnterBackground()");
}

void TarvoAppController::WillEnterForeground(HostApplication&)
{
    PrintLifeCycle("-> applicationWillEnterForeground()");
}

void TarvoAppController::DidReceiveMemoryWarning(HostApplication&)
{
    PrintLifeCycle("WARNING -> applicationDidReceiveMemoryWarning()");
    TarvoLowMemory();
}

void TarvoAppController::WillTerminate(HostApplication&)
{
    PrintLifeCycle("-> applicationWillTerminate()");
    TarvoCleanup();
    StopFrameInput();
}

bool TarvoAppController::IsPaused() const
{
    return TarvoIsPaused();
}

void TarvoAppController::SetPaused(bool paused)
{
    TarvoPause(paused ? 1 : 0);
}

void TarvoAppController::Quit()
{
    // A quit handler may return, unlike exit; the flag then keeps the display link from rendering
    // until the next activation.
    s_ShellState.didResignActive = true;
    if (m_QuitHandler != nullptr)
        m_QuitHandler();
    else
        exit(0);
}
