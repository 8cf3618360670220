#pragma once
// How native plug-ins hear of the application: life-cycle listeners on the
// application's notifications, view-controller listeners on the shell's own
// notification names, and the one render plug-in delegate of the
// application controller, which an array delegate fans out to several.
// A listener is an object with a table of its methods; a null entry is a
// method the object does not implement. Registration is on the main thread;
// there is no unregistering of life-cycle listeners.
#include <cstdint>
#include <vector>
#include "Platform/Host/NotificationCenter.h"

struct TarvoDisplaySurfaceBase;
struct RenderingSurfaceParams;

typedef void (*ListenerMethod)(void* self, const HostNotification& notification);

struct LifeCycleListener
{
    ListenerMethod didFinishLaunching = nullptr;
    ListenerMethod didBecomeActive = nullptr;
    ListenerMethod willResignActive = nullptr;
    ListenerMethod didEnterBackground = nullptr;
    ListenerMethod willEnterForeground = nullptr;
    ListenerMethod willTerminate = nullptr;
};

struct TarvoViewControllerListener
{
    ListenerMethod viewWillLayoutSubviews = nullptr;
    ListenerMethod viewDidLayoutSubviews = nullptr;
    ListenerMethod viewWillDisappear = nullptr;
    ListenerMethod viewDidDisappear = nullptr;
    ListenerMethod viewWillAppear = nullptr;
    ListenerMethod viewDidAppear = nullptr;
    ListenerMethod interfaceWillChangeOrientation = nullptr;
    ListenerMethod interfaceDidChangeOrientation = nullptr;
};

// The shell's view-controller notification names, in registration order.
extern const char* const kTarvoViewControllerNotificationNames[8];

// Observes, for each method the listener implements, its notification.
void TarvoRegisterLifeCycleListener(void* object, const LifeCycleListener& methods);
void TarvoRegisterViewControllerListener(void* object, const TarvoViewControllerListener& methods);
// Removes the object from all eight view-controller names.
void TarvoUnregisterViewControllerListener(void* object);
// Posts name with the root view controller as sender.
void TarvoPostViewControllerNotification(const char* name);

// The render plug-in delegate: mainDisplayInited is required, the rest
// optional. The default MainDisplayInited keeps the surface and registers
// the delegate's life-cycle methods.
class RenderPluginDelegate
{
public:
    virtual ~RenderPluginDelegate() = default;
    virtual void MainDisplayInited(TarvoDisplaySurfaceBase* surface);
    // Null entries are methods the delegate does not implement.
    typedef void (*BeforeRecreate)(RenderPluginDelegate& self, RenderingSurfaceParams* params);
    typedef void (*Notify)(RenderPluginDelegate& self);
    BeforeRecreate onBeforeMainDisplaySurfaceRecreate = nullptr;
    Notify onAfterMainDisplaySurfaceRecreate = nullptr;
    Notify onFrameResolved = nullptr;
    LifeCycleListener lifeCycle;

    TarvoDisplaySurfaceBase* mainDisplaySurface = nullptr;
};

// Fans every call out to the delegates of its array that implement it, in
// array order (it has no did-finish-launching of its own).
class RenderPluginArrayDelegate : public RenderPluginDelegate
{
public:
    RenderPluginArrayDelegate();
    void MainDisplayInited(TarvoDisplaySurfaceBase* surface) override;
    // Not owned.
    std::vector<RenderPluginDelegate*> delegateArray;
};

// The application controller's render delegate, null until a plug-in sets
// one; the calls below reach it only when set and implemented.
RenderPluginDelegate* GetRenderDelegate();
void SetRenderDelegate(RenderPluginDelegate* delegate);
void CallRenderDelegateMainDisplayInited(TarvoDisplaySurfaceBase* surface);
void CallRenderDelegateFrameResolved();
void CallRenderDelegateBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params);
void CallRenderDelegateAfterMainDisplaySurfaceRecreate();
