/*
 * Chooses the rendering API and drives frames from the display link. A tick goes from
 * RepaintDisplayLink through Repaint and TarvoRepaint to TarvoPlayerLoopImpl, which runs the
 * engine's frame and then acts on quit and stop requests. In the other direction, the engine's
 * callbacks reach the current controller or the display module, and do nothing when there is none.
 * The selected API and the input-started flag are shared by all of this and last until
 * ResetFrameDriving, so the API has to be selected before anything asks the controller for it.
 */
#include "Classes/TarvoFrame.h"

#include "Classes/Displays/DisplayManager.h"
#include "Classes/Displays/DisplaySurfaceGLES.h"
#include "Classes/Engine/PlatformEvents.h"
#include "Classes/FrameInput.h"
#include "Classes/PlayerEntry.h"
#include "Classes/PlayerAudio.h"
#include "Classes/PluginListeners.h"
#include "Classes/ShellDisplays.h"
#include "Classes/ShellGraphics.h"
#include "Classes/ShellVersionFlags.h"
#include "Classes/TarvoAppController.h"
#include "Classes/TarvoPause.h"
#include "Classes/TarvoStartup.h"
#include "Classes/UI/TarvoViewControllers.h"
#include "Platform/Host/DisplayLink.h"
#include "Platform/Host/HostClock.h"
#include "Platform/Host/HostLog.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/Window/HostWindow.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Utilities/ProcessorCount.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Preload/AsyncOperation.h"
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Player/Time/TargetFrameRate.h"

// -1 means no selection was made yet, which differs from 0, a selection in which no API was
// accepted.
static int32_t s_SelectedAPI = -1;
static bool s_InputStarted = false;

static bool TryRenderingAPI(int32_t api, IRenderingAPIProbes& probes)
{
    const ShellVersionFlags& version = GetShellVersionFlags();
    switch (api)
    {
        case kRenderingAPIOpenGLES2:
            return probes.CreateGLESContext(kRenderingAPIOpenGLES2);
        case kRenderingAPIOpenGLES3:
            // The version is tested first, so on an older system the probe is not called at all.
            return version.atLeast70 && probes.CreateGLESContext(kRenderingAPIOpenGLES3);
        case kRenderingAPIMetal:
            if (!version.atLeast80 || !probes.OpenMetalBundle())
                return false;
            if (probes.CreateMetalDevice())
                return true;
            // The bundle was opened but gave no device, so it is unloaded before the next
            // candidate is tried. A bundle that failed to open returned earlier and needs no
            // unloading.
            probes.UnloadMetalBundle();
            return false;
        default:
            return false;
    }
}

int32_t ChooseRenderingAPI(const int32_t* graphicsAPIs, int32_t count, IRenderingAPIProbes& probes)
{
    int32_t candidates[3];
    int32_t candidateCount = 0;
    // The limit of three counts entries read, not entries mapped, which also keeps the array
    // within bounds. For { 1, 2, 5, 8 } the 8 is never looked at, and the result comes from the
    // fallback below.
    for (int32_t i = 0; i < count && i < 3; ++i)
    {
        switch (graphicsAPIs[i])
        {
            case 8: candidates[candidateCount++] = kRenderingAPIOpenGLES2; break;
            case 11: candidates[candidateCount++] = kRenderingAPIOpenGLES3; break;
            case 16: candidates[candidateCount++] = kRenderingAPIMetal; break;
            default: break;
        }
    }
    // The fallback applies only when nothing mapped. A list of just 11 on a system that lacks it
    // has one candidate, so it ends with none rather than with OpenGL ES 2.
    if (candidateCount == 0)
        candidates[candidateCount++] = kRenderingAPIOpenGLES2;
    for (int32_t i = 0; i < candidateCount; ++i)
        if (TryRenderingAPI(candidates[i], probes))
            return candidates[i];
    return kRenderingAPINone;
}

int32_t ComputeFrameInterval(int32_t framesPerSecond)
{
    // The cast cuts off the fraction: 45 gives 1.33 and so 1, 29 gives 2.07 and so 2, and 120
    // gives 0.5 and so 0, which the next line raises to 1.
    const int32_t interval = framesPerSecond >= 1 ? static_cast<int32_t>(60.0 / framesPerSecond) : 1;
    return interval < 1 ? 1 : interval;
}

void TarvoAppController::SelectRenderingAPI()
{
    if (s_SelectedAPI != -1)
        HostAssertionFailure("[TarvoAppController selectRenderingApi] called twice");
    const BuildSettings* settings = GetBuildSettingsPtr();
    // Without build settings the list counts as empty, which leads to the OpenGL ES 2 fallback.
    s_SelectedAPI = settings != nullptr
        ? ChooseRenderingAPI(settings->m_GraphicsAPIs.data(), static_cast<int32_t>(settings->m_GraphicsAPIs.size()), m_Probes)
        : ChooseRenderingAPI(nullptr, 0, m_Probes);
}

int32_t TarvoAppController::GetRenderingAPI() const
{
    if (s_SelectedAPI == -1)
    {
        // The assertion reports and comes back, so a value still has to be returned.
        HostAssertionFailure("[TarvoAppController renderingAPI] called before [TarvoAppController selectRenderingApi]");
        return kRenderingAPINone;
    }
    return s_SelectedAPI;
}

void TarvoAppController::RepaintDisplayLinkTick(void* self)
{
    // The link takes a plain function and a pointer; this static function turns that pointer back
    // into the controller.
    static_cast<TarvoAppController*>(self)->RepaintDisplayLink();
}

void ResetFrameDriving()
{
    s_SelectedAPI = -1;
    s_InputStarted = false;
}

void TarvoAppController::CreateDisplayLink()
{
    // A repeated call replaces the link instead of leaving two of them driving frames.
    DestroyDisplayLink();
    m_DisplayLink = NewWithLabel<HostDisplayLink>(kMemDefault, &TarvoAppController::RepaintDisplayLinkTick, this);
    // Called once m_DisplayLink is set, so the interval reaches the new link, and before the link
    // joins the run loop, so its first tick already uses it.
    CallbackFramerateChange(TarvoGetDisplayLinkFrameRate());
    m_DisplayLink->AddToRunLoop(HostRunLoop::Main());
}

void TarvoAppController::DestroyDisplayLink()
{
    DeleteWithLabel(m_DisplayLink, kMemDefault);
    // Cleared because other methods compare or test this pointer to learn whether the link still
    // exists.
    m_DisplayLink = nullptr;
}

void TarvoAppController::CallbackFramerateChange(int32_t framesPerSecond)
{
    const int32_t interval = ComputeFrameInterval(framesPerSecond);
    // The pump is for full rate on more than one processor: 60 and 45 both give interval 1 and can
    // enable it, 30 gives 2 and cannot.
    m_TouchPump = interval <= 1 && GetProcessorCount() > 1;
    // Before the link exists only the pump flag changes.
    if (m_DisplayLink != nullptr)
        m_DisplayLink->SetFrameInterval(interval);
}

void TarvoAppController::RepaintDisplayLink()
{
    // The link may be destroyed by the frame (the scripts' stop request).
    HostDisplayLink* link = m_DisplayLink;
    // Held paused during the frame, so the link does not fire again while this one is still
    // running.
    link->SetPaused(true);
    if (!GetShellState().didResignActive)
    {
        Repaint();
        ProcessTouchEvents();
    }
    // After a stop request the member is null and the local pointer dangles, so it is only
    // compared, never followed. A link created in the meantime is left alone as well.
    if (m_DisplayLink == link)
        link->SetPaused(false);
}

void TarvoAppController::Repaint()
{
    // Orientation, surface and keyboard are handled even while the engine is paused; only the
    // engine frame is skipped. The surface comes before the frame that will draw into it.
    GetTarvoViewControllers().CheckOrientationRequest();
    m_TarvoView.RecreateGLESSurfaceIfNeeded();
    TarvoRepaintKeyboard();
    if (!TarvoIsPaused())
        TarvoRepaint();
}

void TarvoRepaint()
{
    const ShellDisplayModule* displays = GetShellDisplayModule();
    // The module is fetched once, so the same one that entered the context also leaves it, with
    // the context it returned.
    void* previousContext = displays != nullptr ? displays->enterMainDisplayContext() : nullptr;
    // Input is sampled before the player loop so that this frame's scripts see it.
    TarvoInputProcess();
    TarvoPlayerLoop();
    StepPlayerAudio();
    if (displays != nullptr)
        displays->leaveMainDisplayContext(previousContext);
}

void TarvoAppController::ProcessTouchEvents()
{
    HostApplication* application = HostApplication::Shared();
    if (!m_TouchPump || application == nullptr || application->IsIgnoringInteractionEvents())
        return;
    // The date is taken on the first pump only and then reused, so later calls pass one that has
    // already gone by.
    if (!m_TouchPumpDateTaken)
    {
        m_TouchPumpDate = GetHostTime();
        m_TouchPumpDateTaken = true;
    }
    HostRunLoop::Main().AcceptInputBeforeDate(m_TouchPumpDate);
}

void TarvoAppController::CallbackGfxInited()
{
    if (TarvoSelectedRenderingAPI() != kRenderingAPIMetal)
        InitRenderingGLES(TarvoSelectedRenderingAPI());
    // The flag is set before the render delegate gets its chance to attach and before the surface
    // is recreated.
    m_RenderingInited = true;
    ShouldAttachRenderDelegate();
    DisplayManager* displays = DisplayManager::Get();
    TarvoDisplaySurfaceGLES* surface = displays != nullptr ? displays->MainDisplay().GetSurface() : nullptr;
    // Without a display manager the surface is null, and the delegate is called with that null.
    CallRenderDelegateMainDisplayInited(surface);
    m_TarvoView.RecreateGLESSurface();
    if (surface != nullptr)
        surface->allowScreenshot = 1;
}

void TarvoAppController::CallbackPresent(const TarvoFrameStats*)
{
    // May run on the render thread: it only reads the shell's flags.
    const ShellState& state = GetShellState();
    if (state.skipPresent || state.didResignActive)
        return;
    // The display manager's present tells the render delegate the frame is
    // resolved; without one it is told here.
    if (const ShellDisplayModule* displays = GetShellDisplayModule())
        displays->present();
    else
        CallRenderDelegateFrameResolved();
    PresentHostWindow();
}

int32_t TarvoSelectedRenderingAPI()
{
    // Folds "not selected yet" into 0 without an assertion, unlike GetRenderingAPI, so it can be
    // called at any time.
    return s_SelectedAPI < 0 ? kRenderingAPINone : s_SelectedAPI;
}

int32_t TarvoGetRenderingAPI()
{
    return TarvoSelectedRenderingAPI();
}

void TarvoGfxInitedCallback()
{
    if (TarvoAppController* controller = TarvoAppController::Current())
        controller->CallbackGfxInited();
}

void TarvoPresentCallback(const TarvoFrameStats* stats)
{
    if (TarvoAppController* controller = TarvoAppController::Current())
        controller->CallbackPresent(stats);
}

void TarvoInitMainScreenRenderingCallback()
{
    if (const ShellDisplayModule* displays = GetShellDisplayModule())
        displays->initMainDisplayRendering();
}

void TarvoStartFrameRendering()
{
    if (const ShellDisplayModule* displays = GetShellDisplayModule())
        displays->startFrameRendering();
}

void TarvoEndFrameRendering()
{
    if (const ShellDisplayModule* displays = GetShellDisplayModule())
        displays->endFrameRendering();
}

void TarvoFramerateChangeCallback(int32_t framesPerSecond)
{
    if (TarvoAppController* controller = TarvoAppController::Current())
        controller->CallbackFramerateChange(framesPerSecond);
}

int32_t TarvoGetDisplayLinkFrameRate()
{
    // The default target of -1 gives 30, which ComputeFrameInterval turns into an interval of 2.
    const int32_t target = GetTargetFrameRate();
    if (target <= 0)
        return 30;
    return target > 60 ? 60 : target;
}

void TarvoPlayerLoop()
{
    TarvoPlayerLoopImpl(false);
}

void TarvoRepaintKeyboard()
{
    DeliverPendingKeyboardShow();
}

void TarvoInputProcess()
{
    if (GetPlayerEntry().GetPause() != 0)
        return;
    // The splash screen holds input back until it finished.
    if (!GetPlayerEntry().UpdateSplashScreen())
        return;
    if (!s_InputStarted)
        s_InputStarted = true;
    SampleFrameInput();
}

bool HasTarvoInputStarted()
{
    return s_InputStarted;
}

// Once the splash screen passed its logos, the first scene may activate:
// the fade-out is started and held until the scene is there.
static void ActivateFirstSceneBehindSplash()
{
    IPlayerEntry& player = GetPlayerEntry();
    AsyncOperation* operation = GetFirstSceneOperation();
    if (operation == nullptr || !player.IsSplashScreenEnabled() || !player.IsSplashScreenFading())
        return;
    // Reached on the frames after the activation was allowed. Until the scene is done nothing
    // changes; once it is, the operation is released and the timer, stopped below, runs on so the
    // fade can finish.
    if (operation->IsDone() || operation->GetAllowSceneActivation())
    {
        if (operation->IsDone())
        {
            ReleaseFirstSceneOperation();
            player.PauseSplashScreenTimer(false);
        }
        return;
    }
    // Happens once, because from the next frame on the check above sees that activation is allowed
    // and returns.
    operation->SetAllowSceneActivation(true);
    player.BeginSplashScreenFade();
    player.PauseSplashScreenTimer(true);
}

void TarvoPlayerLoopImpl(bool batchMode)
{
    PlayerLoopFrame(batchMode);
    ActivateFirstSceneBehindSplash();
    // Read after the frame, so a request made by a script during it takes effect in this same
    // call.
    InputManager* input = GetInputManager();
    if (input == nullptr)
        return;
    TarvoAppController* controller = TarvoAppController::Current();
    // The quit request is read before the stop request.
    if (input->GetShouldExit())
    {
        // Cleanup comes before Quit, so the engine is already shut down when the quit handler
        // runs. If both requests are set, the stop branch is not taken.
        TarvoCleanup();
        if (controller != nullptr)
            controller->Quit();
    }
    else if (input->GetShouldStop())
    {
        TarvoCleanup();
        // Ends the ticks but not the application. This can run inside RepaintDisplayLink, which is
        // why that method compares the link pointer afterwards.
        if (controller != nullptr)
            controller->DestroyDisplayLink();
    }
}
