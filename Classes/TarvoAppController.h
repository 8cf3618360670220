#pragma once
// The application delegate: turns the host's life-cycle events into the
// engine's start-up, pause, resume, focus and shutdown, and owns the display
// link that drives every frame.
#include <atomic>
#include <cstdint>
#include "Platform/Host/Application.h"
#include "Platform/Host/HostViewController.h"
#include "Classes/UI/TarvoView.h"
#include "Platform/Host/HostLog.h"

class HostDisplayLink;
class IRenderingAPIProbes;
struct TarvoFrameStats;

// Process-wide shell state shared by the controller and the frame code,
// written on the main thread. The present reads the two atomic flags on
// whichever thread runs the graphics device.
struct ShellState
{
    // The engine renders frames.
    bool appReady = false;
    bool wasPausedWhenResigning = false;
    // An extra frame runs synchronously: it is not presented.
    std::atomic<bool> skipPresent = false;
    // From resigning active (or quitting) until becoming active again; the
    // display link renders nothing meanwhile.
    std::atomic<bool> didResignActive = false;
    bool startScheduled = false;

    void Reset();
};
ShellState& GetShellState();

// Rendering API values.
enum ShellRenderingAPI : int32_t
{
    kRenderingAPINone = 0,
    kRenderingAPIOpenGLES2 = 2,
    kRenderingAPIOpenGLES3 = 3,
    kRenderingAPIMetal = 4
};

class TarvoAppController : public IHostApplicationDelegate
{
public:
    // probes: how selectRenderingAPI asks the system.
    explicit TarvoAppController(IRenderingAPIProbes& probes);
    ~TarvoAppController() override;

    // The application delegate of the running process, or null.
    static TarvoAppController* Current();

    bool WillFinishLaunching(HostApplication&) override { return true; }
    bool DidFinishLaunching(HostApplication& application) override;
    void DidBecomeActive(HostApplication&) override { BecomeActive(); }
    void WillResignActive(HostApplication&) override { ResignActive(); }
    void BecomeActive();
    void ResignActive();
    void DidEnterBackground(HostApplication& application) override;
    void WillEnterForeground(HostApplication& application) override;
    void DidReceiveMemoryWarning(HostApplication& application) override;
    void WillTerminate(HostApplication& application) override;

    // Received notifications and opened URLs: each is posted on the default
    // notification centre under its name (TarvoAppControllerNotifications.h)
    // with this controller as sender and the item as user info, then handed
    // to the notification store.
    void DidReceiveLocalNotification(HostApplication&, const HostLocalNotification& notification) override;
    void DidReceiveRemoteNotification(HostApplication&, const HostPlistValue& payload) override;
    void DidReceiveRemoteNotificationWithFetchCompletion(HostApplication&, const HostPlistValue& payload, HostFetchCompletion completion, void* userData) override;
    void DidRegisterForRemoteNotifications(HostApplication&, const HostPlistValue& token) override;
    void DidFailToRegisterForRemoteNotifications(HostApplication&, const HostError& error) override;
    bool OpenURL(HostApplication&, const char* url, const char* sourceApplication, const HostPlistValue* annotation) override;

    // The root view controller followed through the presented controllers
    // to the last one.
    HostViewController* TopMostController() const;

    // The window's user interface during launching: the root view
    // controller, the splash screen and its activity indicator.
    void CreateUI();
    // The second start phase, scheduled by the first activation.
    void StartTarvo();
    // Hooks for a subclass: at the end of launching; before the render
    // delegate hears of the main display.
    virtual void PreStartTarvo() {}
    virtual void ShouldAttachRenderDelegate() {}

    bool IsPaused() const;
    void SetPaused(bool paused);

    // Frame driving.
    void SelectRenderingAPI();
    int32_t GetRenderingAPI() const;
    void CreateDisplayLink();
    void DestroyDisplayLink();
    HostDisplayLink* GetDisplayLink() const { return m_DisplayLink; }
    void RepaintDisplayLink();
    void Repaint();
    void ProcessTouchEvents();
    void CallbackGfxInited();
    void CallbackPresent(const TarvoFrameStats* stats);
    void CallbackFramerateChange(int32_t framesPerSecond);
    bool IsTouchPumpEnabled() const { return m_TouchPump; }
    bool IsRenderingInited() const { return m_RenderingInited; }
    TarvoView& GetTarvoView() { return m_TarvoView; }

    // Called instead of exit(0) when scripts quit.
    typedef void (*QuitHandler)();
    void SetQuitHandler(QuitHandler handler) { m_QuitHandler = handler; }
    // The quit path of the frame step: no more rendering, then the quit
    // handler or exit(0).
    void Quit();

private:
    void ShowGameUI();
    static void StartTarvoLater(void* self);
    static void RepaintDisplayLinkTick(void* self);

    IRenderingAPIProbes& m_Probes;
    TarvoView m_TarvoView;
    HostDisplayLink* m_DisplayLink = nullptr;
    QuitHandler m_QuitHandler = nullptr;
    bool m_TouchPump = false;
    bool m_RenderingInited = false;
    bool m_TouchPumpDateTaken = false;
    double m_TouchPumpDate = 0.0;
};

// Hooks an earlier shell called and this one never does: a controller class
// that still defines one is told so when it is made.
template<class Controller>
void ReportRetiredControllerHooks()
{
    if constexpr (requires { &Controller::CreateTarvoViewImpl; })
        HostAssertionFailure("createTarvoViewImpl is deprecated and will not be called. Override createTarvoView");
    if constexpr (requires { &Controller::CreateViewHierarchyImpl; })
        HostAssertionFailure("createViewHierarchyImpl is deprecated and will not be called. Override willStartWithViewController");
    if constexpr (requires { &Controller::CreateViewHierarchy; })
        HostAssertionFailure("createViewHierarchy is deprecated and will not be implemented. Use createUI");
}
