/*
 * Turns tables of method pointers into observations on the notification centre, and passes render
 * events to the delegate held in s_RenderDelegate. When that delegate is an array, its own table
 * points at the fan-out templates below, which repeat the call for the elements. MainDisplayInited
 * is the step that registers life-cycle methods, so a delegate's table must be filled before it
 * runs.
 */
#include "Classes/PluginListeners.h"

#include "Classes/UI/TarvoViewControllers.h"

// TarvoRegisterViewControllerListener pairs these with its inOrder table by index: entry 4,
// kTarvoViewWillAppear, belongs to viewWillAppear. Reordering one list alone would still compile
// and deliver the wrong notifications.
const char* const kTarvoViewControllerNotificationNames[8] = { "kTarvoViewWillLayoutSubviews", "kTarvoViewDidLayoutSubviews",
    "kTarvoViewWillDisappear", "kTarvoViewDidDisappear", "kTarvoViewWillAppear", "kTarvoViewDidAppear",
    "kTarvoInterfaceWillChangeOrientation", "kTarvoInterfaceDidChangeOrientation" };

namespace
{
// Not owned: a delegate must stay alive until it is replaced or set back to null.
RenderPluginDelegate* s_RenderDelegate = nullptr;

void Observe(void* object, ListenerMethod method, const char* name)
{
    if (method != nullptr)
        HostNotificationCenter::Default().AddObserver(object, method, name);
}

// The array delegate's life-cycle methods: the same notification to every
// element that implements it.
template <ListenerMethod LifeCycleListener::*Method>
void FanOut(void* self, const HostNotification& notification)
{
    // self is the pointer MainDisplayInited registered, so this function may stand only in the
    // table of an array delegate. Each element is called with itself as self, not with the array.
    for (RenderPluginDelegate* element : static_cast<RenderPluginArrayDelegate*>(self)->delegateArray)
        if (element != nullptr && element->lifeCycle.*Method != nullptr)
            (element->lifeCycle.*Method)(element, notification);
}

// The same params pointer goes to the elements in turn, so a later element sees what an earlier
// one changed in it.
void FanOutBeforeRecreate(RenderPluginDelegate& self, RenderingSurfaceParams* params)
{
    for (RenderPluginDelegate* element : static_cast<RenderPluginArrayDelegate&>(self).delegateArray)
        if (element != nullptr && element->onBeforeMainDisplaySurfaceRecreate != nullptr)
            element->onBeforeMainDisplaySurfaceRecreate(*element, params);
}

// The member to call is a template argument, so each instantiation is a plain function that fits a
// Notify entry.
template <RenderPluginDelegate::Notify RenderPluginDelegate::*Method>
void FanOutNotify(RenderPluginDelegate& self)
{
    for (RenderPluginDelegate* element : static_cast<RenderPluginArrayDelegate&>(self).delegateArray)
        if (element != nullptr && element->*Method != nullptr)
            (element->*Method)(*element);
}
}

void TarvoRegisterLifeCycleListener(void* object, const LifeCycleListener& methods)
{
    Observe(object, methods.didFinishLaunching, kHostDidFinishLaunchingNotification);
    Observe(object, methods.didBecomeActive, kHostDidBecomeActiveNotification);
    Observe(object, methods.willResignActive, kHostWillResignActiveNotification);
    Observe(object, methods.didEnterBackground, kHostDidEnterBackgroundNotification);
    Observe(object, methods.willEnterForeground, kHostWillEnterForegroundNotification);
    Observe(object, methods.willTerminate, kHostWillTerminateNotification);
}

void TarvoRegisterViewControllerListener(void* object, const TarvoViewControllerListener& methods)
{
    const ListenerMethod inOrder[8] = { methods.viewWillLayoutSubviews, methods.viewDidLayoutSubviews, methods.viewWillDisappear,
        methods.viewDidDisappear, methods.viewWillAppear, methods.viewDidAppear, methods.interfaceWillChangeOrientation,
        methods.interfaceDidChangeOrientation };
    for (int i = 0; i < 8; ++i)
        Observe(object, inOrder[i], kTarvoViewControllerNotificationNames[i]);
}

void TarvoUnregisterViewControllerListener(void* object)
{
    // Goes through all eight names, whether or not the object observed them, since no record of
    // its table is kept.
    for (const char* name : kTarvoViewControllerNotificationNames)
        HostNotificationCenter::Default().RemoveObserver(object, name);
}

void TarvoPostViewControllerNotification(const char* name)
{
    HostNotificationCenter::Default().Post(name, GetTarvoViewControllers().GetRootController());
}

void RenderPluginDelegate::MainDisplayInited(TarvoDisplaySurfaceBase* surface)
{
    mainDisplaySurface = surface;
    // The table is read here once; an entry filled in later is not observed.
    TarvoRegisterLifeCycleListener(this, lifeCycle);
}

RenderPluginArrayDelegate::RenderPluginArrayDelegate()
{
    // didFinishLaunching stays null, so the array itself makes five registrations, not six.
    onBeforeMainDisplaySurfaceRecreate = &FanOutBeforeRecreate;
    onAfterMainDisplaySurfaceRecreate = &FanOutNotify<&RenderPluginDelegate::onAfterMainDisplaySurfaceRecreate>;
    onFrameResolved = &FanOutNotify<&RenderPluginDelegate::onFrameResolved>;
    lifeCycle.didBecomeActive = &FanOut<&LifeCycleListener::didBecomeActive>;
    lifeCycle.willResignActive = &FanOut<&LifeCycleListener::willResignActive>;
    lifeCycle.didEnterBackground = &FanOut<&LifeCycleListener::didEnterBackground>;
    lifeCycle.willEnterForeground = &FanOut<&LifeCycleListener::willEnterForeground>;
    lifeCycle.willTerminate = &FanOut<&LifeCycleListener::willTerminate>;
}

void RenderPluginArrayDelegate::MainDisplayInited(TarvoDisplaySurfaceBase* surface)
{
    // The array registers first, then its elements register themselves, so an element's life-cycle
    // method is reached directly and through the array. An element added after this call gets no
    // surface and no registration of its own, though the fan-outs, which read delegateArray at
    // each call, do reach it.
    RenderPluginDelegate::MainDisplayInited(surface);
    for (RenderPluginDelegate* element : delegateArray)
        if (element != nullptr)
            element->MainDisplayInited(surface);
}

RenderPluginDelegate* GetRenderDelegate()
{
    return s_RenderDelegate;
}

void SetRenderDelegate(RenderPluginDelegate* delegate)
{
    s_RenderDelegate = delegate;
}

void CallRenderDelegateMainDisplayInited(TarvoDisplaySurfaceBase* surface)
{
    // A virtual method with a default, so unlike the calls below there is no table entry to test.
    if (s_RenderDelegate != nullptr)
        s_RenderDelegate->MainDisplayInited(surface);
}

void CallRenderDelegateFrameResolved()
{
    if (s_RenderDelegate != nullptr && s_RenderDelegate->onFrameResolved != nullptr)
        s_RenderDelegate->onFrameResolved(*s_RenderDelegate);
}

void CallRenderDelegateBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params)
{
    if (s_RenderDelegate != nullptr && s_RenderDelegate->onBeforeMainDisplaySurfaceRecreate != nullptr)
        s_RenderDelegate->onBeforeMainDisplaySurfaceRecreate(*s_RenderDelegate, params);
}

void CallRenderDelegateAfterMainDisplaySurfaceRecreate()
{
    if (s_RenderDelegate != nullptr && s_RenderDelegate->onAfterMainDisplaySurfaceRecreate != nullptr)
        s_RenderDelegate->onAfterMainDisplaySurfaceRecreate(*s_RenderDelegate);
}
