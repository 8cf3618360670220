/*
 * Passes on what the host receives in a fixed order: observers of the default centre are told
 * first, then the notification store gets the item. Opened URLs are posted only. The user info is
 * a plain address whose type depends on the name it is posted under, so an observer must cast to
 * the type that belongs to that name.
 */
#include "Classes/TarvoAppControllerNotifications.h"
#include "Classes/Services/Notifications/NotificationStore.h"
#include "Classes/TarvoAppController.h"
#include "Classes/UI/TarvoViewControllers.h"
#include "Platform/Host/HostPropertyList.h"
#include "Platform/Host/NotificationCenter.h"

const char kTarvoDidReceiveLocalNotification[] = "kTarvoDidReceiveLocalNotification";
const char kTarvoDidReceiveRemoteNotification[] = "kTarvoDidReceiveRemoteNotification";
const char kTarvoDidRegisterForRemoteNotificationsWithDeviceToken[] = "kTarvoDidRegisterForRemoteNotificationsWithDeviceToken";
const char kTarvoDidFailToRegisterForRemoteNotificationsWithError[] = "kTarvoDidFailToRegisterForRemoteNotificationsWithError";
const char kTarvoOnOpenURL[] = "kTarvoOnOpenURL";

// What a background fetch reports when the notification brought no data.
static const int32_t kFetchResultNoData = 1;

void TarvoAppController::DidReceiveLocalNotification(HostApplication&, const HostLocalNotification& notification)
{
    HostNotificationCenter::Default().Post(kTarvoDidReceiveLocalNotification, this, &notification);
    GetNotificationStore().AddReceivedLocalNotification(notification);
}

void TarvoAppController::DidReceiveRemoteNotification(HostApplication&, const HostPlistValue& payload)
{
    HostNotificationCenter::Default().Post(kTarvoDidReceiveRemoteNotification, this, &payload);
    GetNotificationStore().AddReceivedRemoteNotification(payload);
}

void TarvoAppController::DidReceiveRemoteNotificationWithFetchCompletion(HostApplication& application, const HostPlistValue& payload,
    HostFetchCompletion completion, void* userData)
{
    // Goes through the plain handler, so observers see the same name for both kinds and the store
    // gets the payload once. The completion runs after that, with the caller's userData handed
    // back unchanged.
    DidReceiveRemoteNotification(application, payload);
    if (completion != nullptr)
        completion(userData, kFetchResultNoData);
}

void TarvoAppController::DidRegisterForRemoteNotifications(HostApplication&, const HostPlistValue& token)
{
    HostNotificationCenter::Default().Post(kTarvoDidRegisterForRemoteNotificationsWithDeviceToken, this, &token);
    GetNotificationStore().SetRemoteNotificationDeviceToken(token);
}

void TarvoAppController::DidFailToRegisterForRemoteNotifications(HostApplication&, const HostError& error)
{
    HostNotificationCenter::Default().Post(kTarvoDidFailToRegisterForRemoteNotificationsWithError, this, &error);
    // The store gets just the description, while observers are given the whole error.
    GetNotificationStore().SetRemoteNotificationRegistrationError(error.localizedDescription);
}

bool TarvoAppController::OpenURL(HostApplication&, const char* url, const char* sourceApplication, const HostPlistValue* annotation)
{
    // Only the parts that were given are entered, so a missing key means a null argument; a URL
    // alone yields a dictionary with just "url". The dictionary is local to this call, so an
    // observer that needs it later must copy it.
    HostPlistValue arguments = HostPlistValue::Dictionary();
    if (url != nullptr)
        arguments.SetString("url", HostPlistValue::String(url));
    if (sourceApplication != nullptr)
        arguments.SetString("sourceApplication", HostPlistValue::String(sourceApplication));
    if (annotation != nullptr)
        arguments.SetString("annotation", *annotation);
    HostNotificationCenter::Default().Post(kTarvoOnOpenURL, this, &arguments);
    // The answer does not depend on the observers or on the URL: even a null one is reported as
    // handled.
    return true;
}

HostViewController* TarvoAppController::TopMostController() const
{
    // The root is asked for on each call, so the result follows a change of root controller.
    return HostTopMostController(GetTarvoViewControllers().GetRootController());
}
