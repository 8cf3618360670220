/*
 * Feeds a controller one run's worth of local and remote notifications, a device token, a
 * registration error and an opened URL, and checks what is posted on the default notification
 * centre against what lands in the store. A listener subscribed to the five names records each
 * post together with the store's count at that moment, which is how the order of posting and
 * storing becomes visible. The store, the centre and the main run loop are shared by the whole
 * process, so the tests empty what they use. A second test follows the chain of presented view
 * controllers.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Classes/Services/Notifications/NotificationStore.h"
#include "Classes/ShellTestSupport.h"
#include "Classes/TarvoAppController.h"
#include "Classes/TarvoAppControllerNotifications.h"
#include "Classes/UI/TarvoViewControllers.h"
#include "Platform/Host/HostLocalNotification.h"
#include "Platform/Host/HostNotificationDelivery.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Host/RunLoop.h"
#include "Tests/Support/ConsoleCapture.h"

namespace
{
// What a plug-in listening on the centre hears, and what the store held
// when it heard it.
struct Listener
{
    std::vector<std::string> posts;
    const void* sender = nullptr;
    // Borrowed from the notification's user info and read only inside Heard; nothing keeps the
    // dictionary alive for later use.
    const HostPlistValue* lastDictionary = nullptr;
    std::vector<size_t> remoteStoredWhenPosted;
    // Starts at -1 so that a missing call shows: one call with 1 gives -1 + 1 + 1 = 1, and a
    // second such call would give 3.
    int32_t fetchResult = -1;
    size_t remoteStoredWhenFetched = 0;

    static void Heard(void* self, const HostNotification& notification)
    {
        Listener& listener = *static_cast<Listener*>(self);
        listener.posts.push_back(notification.name);
        listener.sender = notification.object;
        if (std::string(notification.name) == kTarvoDidReceiveRemoteNotification)
            listener.remoteStoredWhenPosted.push_back(GetNotificationStore().GetRemoteNotificationCount());
        if (std::string(notification.name) == kTarvoOnOpenURL)
            listener.lastDictionary = static_cast<const HostPlistValue*>(notification.userInfo);
        if (std::string(notification.name) == kTarvoOnOpenURL)
        {
            // The keys go into the same list as the names, so an opened URL adds two entries: its
            // name, then its keys in dictionary order, each followed by a semicolon.
            const HostPlistValue& arguments = *listener.lastDictionary;
            std::string keys;
            for (const HostPlistEntry& entry : arguments.entries)
                keys += std::string(entry.key.text.c_str()) + ";";
            listener.posts.push_back(keys);
        }
    }
    static void Fetched(void* self, int32_t result)
    {
        Listener& listener = *static_cast<Listener*>(self);
        ++listener.fetchResult;
        listener.fetchResult += result;
        // Read inside the handler, because a count taken after the run could not tell whether the
        // payload was stored before or after the call.
        listener.remoteStoredWhenFetched = GetNotificationStore().GetRemoteNotificationCount();
    }
};

const char* const kNames[] = {
    kTarvoDidReceiveLocalNotification, kTarvoDidReceiveRemoteNotification, kTarvoDidRegisterForRemoteNotificationsWithDeviceToken,
    kTarvoDidFailToRegisterForRemoteNotificationsWithError, kTarvoOnOpenURL,
};

TEST(TarvoAppControllerNotifications, EachItemIsPostedThenStoredAndTheLaunchNotificationIsKept)
{
    // The store outlives a test, and the exact counts below need it to start empty.
    GetNotificationStore().Clear();
    Listener listener;
    for (const char* name : kNames)
        HostNotificationCenter::Default().AddObserver(&listener, &Listener::Heard, name);

    RecordingPlayerEntry entry;
    TableProbes probes;
    ConsoleCapture console;
    TarvoAppController controller{ probes };
    HostLocalNotification launch;
    launch.alertBody.Assign("launch");
    SetHostLaunchLocalNotification(&launch);
    // Handed to the controller as input on the run's first pass.
    HostLocalNotification local;
    PostHostLocalNotification(local);
    HostPlistValue payload = HostPlistValue::Dictionary();
    payload.SetString("user", HostPlistValue::String("key"));
    // Only the first of the two remote notifications carries a handler, so the second also covers
    // delivery without one.
    PostHostRemoteNotification(payload, &Listener::Fetched, &listener);
    PostHostRemoteNotification(payload);
    PostHostDeviceToken(HostPlistValue::Data("\x09", 1));
    // A null error still has to leave a text in the store, "unknown error".
    PostHostRegistrationError(nullptr);
    // The source application is null, so its key must be missing from the posted dictionary, which
    // leaves "url;annotation;".
    PostHostOpenURL("tarvo://level", nullptr, &payload);
    ASSERT_EQ(0, RunApplication(controller, "1"));
    // The host was given the address of a local variable, so it is taken back before that variable
    // goes out of scope.
    SetHostLaunchLocalNotification(nullptr);

    // The launch notification is stored first, and not posted.
    NotificationStore& store = GetNotificationStore();
    ASSERT_EQ(2u, store.GetLocalNotificationCount());
    EXPECT_STREQ("launch", store.GetLocalNotification(0)->GetAlertBody());
    EXPECT_EQ((std::vector<size_t>{ 0, 1 }), listener.remoteStoredWhenPosted); // posted, then stored
    EXPECT_EQ(1u, listener.remoteStoredWhenFetched); // the handler after both
    EXPECT_EQ(1, listener.fetchResult); // called once, with 1
    EXPECT_EQ(&controller, listener.sender);

    const std::vector<std::string> expected = {
        kTarvoDidReceiveLocalNotification, kTarvoDidReceiveRemoteNotification, kTarvoDidReceiveRemoteNotification,
        kTarvoDidRegisterForRemoteNotificationsWithDeviceToken, kTarvoDidFailToRegisterForRemoteNotificationsWithError, kTarvoOnOpenURL,
        "url;annotation;",
    };
    EXPECT_EQ(expected, listener.posts);
    EXPECT_EQ(2u, store.GetRemoteNotificationCount());
    EXPECT_EQ(1u, store.GetDeviceToken().data.size());
    EXPECT_EQ("unknown error", store.GetRegistrationError());

    // The centre holds a raw pointer to the listener on this stack frame; a later post would reach
    // a dead object if it stayed registered.
    HostNotificationCenter::Default().RemoveObserver(&listener);
    store.Clear();
}

TEST(TarvoAppControllerNotifications, TheTopMostControllerFollowsPresentedControllers)
{
    TableProbes probes;
    TarvoAppController controller{ probes };
    TarvoViewControllers& controllers = GetTarvoViewControllers();
    controllers.Reset();
    TarvoViewController* root = controllers.CreateRootViewControllerForOrientation(1);
    controllers.TransitionToViewController(root);
    ASSERT_EQ(root, controllers.GetRootController());
    EXPECT_EQ(root, controller.TopMostController());

    // Builds the chain root, sheet, alert, so the answer must come from following every link and
    // not just the root's own.
    HostViewController sheet, alert;
    ASSERT_TRUE(root->PresentViewController(&sheet, true, nullptr, nullptr));
    ASSERT_TRUE(sheet.PresentViewController(&alert, true, nullptr, nullptr));
    EXPECT_EQ(&alert, controller.TopMostController());
    // A new run forgets what was presented.
    controllers.Reset();
    // The root is still read after the reset, so this relies on Reset clearing its links without
    // destroying it.
    EXPECT_EQ(nullptr, root->GetPresentedViewController());
    EXPECT_EQ(nullptr, controller.TopMostController());
    // The main loop outlives the test, so nothing the presentations may have left on it reaches
    // the next one.
    HostRunLoop::Main().Reset();
}
}
