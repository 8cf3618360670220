/*
 * Checks which notifications and render calls reach which objects, using recorders whose tables
 * are filled by hand. Registration counts show what is observed, and the recorded names show what
 * was delivered. The notification centre and the render delegate are shared by the tests, so the
 * fixture clears both after each one.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Classes/PluginListeners.h"
#include "Classes/UI/TarvoViewControllers.h"
#include "Platform/Host/Application.h"

namespace
{
// A plug-in object that records which of its methods ran.
struct Plugin
{
    // Names are copied in order of arrival, so comparing the whole vector also catches extra or
    // repeated deliveries.
    std::vector<std::string> heard;
    static void Record(void* self, const HostNotification& notification) { static_cast<Plugin*>(self)->heard.push_back(notification.name); }
};

class ListenersTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The observers are locals of the test body and are gone by now; a registration left
        // behind would point at a dead object in the next test.
        HostNotificationCenter::Default().RemoveAll();
        SetRenderDelegate(nullptr);
    }
};

TEST_F(ListenersTest, ALifeCycleListenerObservesOnlyWhatItImplementsAfterTheDelegate)
{
    Plugin terminateOnly;
    LifeCycleListener methods;
    methods.willTerminate = &Plugin::Record;
    TarvoRegisterLifeCycleListener(&terminateOnly, methods);
    // One filled entry out of six gives one registration.
    EXPECT_EQ(1, HostNotificationCenter::Default().CountRegistrations(&terminateOnly));

    Plugin all;
    LifeCycleListener every;
    every.didFinishLaunching = every.didBecomeActive = every.willResignActive = every.didEnterBackground = every.willEnterForeground =
        every.willTerminate = &Plugin::Record;
    TarvoRegisterLifeCycleListener(&all, every);

    IHostApplicationDelegate delegate;
    const char* arguments[] = { "app", "-frames", "0" };
    EXPECT_EQ(0, HostApplicationMain(3, arguments, delegate));
    // Though registered for six notifications, this listener is expected to hear exactly these two
    // in the run, launch first.
    const std::vector<std::string> launchAndEnd = { kHostDidFinishLaunchingNotification, kHostWillTerminateNotification };
    EXPECT_EQ(launchAndEnd, all.heard);
    EXPECT_EQ(std::vector<std::string>{ kHostWillTerminateNotification }, terminateOnly.heard);
}

// Its tables start empty; a test fills in just the entries it wants implemented.
struct RecordingRenderDelegate : RenderPluginDelegate
{
    int framesResolved = 0;
    std::vector<std::string> heard;
};

TEST_F(ListenersTest, AnArrayDelegateFansOutToTheElementsThatImplementEachCall)
{
    RecordingRenderDelegate first;
    RecordingRenderDelegate second;
    // A lambda without captures converts to the plain function pointer of the table, so the object
    // has to come in through self.
    second.onFrameResolved = [](RenderPluginDelegate& self) { ++static_cast<RecordingRenderDelegate&>(self).framesResolved; };
    first.lifeCycle.willTerminate = [](void* self, const HostNotification& n) { static_cast<RecordingRenderDelegate*>(self)->heard.push_back(n.name); };
    RenderPluginArrayDelegate array;
    array.delegateArray = { &first, &second };

    // Without a render delegate nothing is called.
    CallRenderDelegateFrameResolved();
    CallRenderDelegateMainDisplayInited(nullptr);
    EXPECT_EQ(0, second.framesResolved);

    SetRenderDelegate(&array);
    // Serves only as a recognisable non-null address: the delegates store the pointer and do not
    // read through it.
    TarvoDisplaySurfaceBase* surface = reinterpret_cast<TarvoDisplaySurfaceBase*>(&array);
    CallRenderDelegateMainDisplayInited(surface);
    EXPECT_EQ(surface, array.mainDisplaySurface);
    EXPECT_EQ(surface, first.mainDisplaySurface);
    EXPECT_EQ(surface, second.mainDisplaySurface);
    // The array observes five notifications (not did-finish-launching); the
    // first element, registered by its own display call, one.
    EXPECT_EQ(5, HostNotificationCenter::Default().CountRegistrations(&array));
    EXPECT_EQ(1, HostNotificationCenter::Default().CountRegistrations(&first));
    // Its one method, onFrameResolved, is called through the render delegate and needs no
    // notification.
    EXPECT_EQ(0, HostNotificationCenter::Default().CountRegistrations(&second));

    for (int frame = 0; frame < 3; ++frame)
        CallRenderDelegateFrameResolved();
    EXPECT_EQ(3, second.framesResolved);
    EXPECT_EQ(0, first.framesResolved);

    // The first element hears terminate from the centre and through the array.
    HostNotificationCenter::Default().Post(kHostWillTerminateNotification, nullptr);
    EXPECT_EQ(2u, first.heard.size());
    // Neither the array nor the first element observes this name, so the count stays at 2.
    HostNotificationCenter::Default().Post(kHostDidFinishLaunchingNotification, nullptr);
    EXPECT_EQ(2u, first.heard.size());
}

TEST_F(ListenersTest, ViewControllerListenersHearTheShellNamesFromTheRootControllerUntilUnregistered)
{
    Plugin plugin;
    TarvoViewControllerListener methods;
    methods.interfaceWillChangeOrientation = &Plugin::Record;
    methods.viewDidAppear = &Plugin::Record;
    TarvoRegisterViewControllerListener(&plugin, methods);
    EXPECT_EQ(2, HostNotificationCenter::Default().CountRegistrations(&plugin));

    // Static so that the lambda, which captures nothing, can write to it; its address doubles as
    // the observer's identity.
    static const void* s_Sender = nullptr;
    HostNotificationCenter::Default().AddObserver(&s_Sender, [](void*, const HostNotification& n) { s_Sender = n.object; },
        "kTarvoInterfaceWillChangeOrientation");
    TarvoPostViewControllerNotification("kTarvoInterfaceWillChangeOrientation");
    // The plug-in left viewWillAppear null, so this post must not add a second name to heard.
    TarvoPostViewControllerNotification("kTarvoViewWillAppear");
    EXPECT_EQ(std::vector<std::string>{ "kTarvoInterfaceWillChangeOrientation" }, plugin.heard);
    EXPECT_EQ(GetTarvoViewControllers().GetRootController(), s_Sender);

    TarvoUnregisterViewControllerListener(&plugin);
    // Two names were observed and eight are removed; the surplus removals do no harm.
    EXPECT_EQ(0, HostNotificationCenter::Default().CountRegistrations(&plugin));
    TarvoPostViewControllerNotification("kTarvoViewDidAppear");
    // viewDidAppear was implemented, so without the removal the post above would have made this 2.
    EXPECT_EQ(1u, plugin.heard.size());
}
}
