/*
 * Turns each posted event into a heap-allocated record that the main run loop later hands back for
 * delivery. The post functions copy their arguments into the record, and one delivery function
 * picks the delegate method by the record's kind. Posting returns before the delegate has heard of
 * the event, so callers can release their own data at once, except what userData points to. The
 * launch notification takes no part in this queue and is simply stored until it is replaced.
 */
#include "Platform/Host/HostNotificationDelivery.h"
#include <memory>
#include "Platform/Host/HostLocalNotification.h"
#include "Platform/Host/HostPropertyList.h"
#include "Platform/Host/RunLoop.h"

namespace
{
enum DeliveryKind
{
    kLocal,
    kRemote,
    kToken,
    kError,
    kOpenURL
};

// One posted item, owned by its run-loop task until it is delivered.
struct Delivery
{
    DeliveryKind kind;
    HostLocalNotification local;
    HostPlistValue value;
    HostFetchCompletion completion = nullptr;
    void* userData = nullptr;
    // Holds the error description for kError and the URL for kOpenURL; second holds the source
    // application. HostOptionalText keeps null apart from an empty string.
    HostOptionalText first;
    HostOptionalText second;
    bool hasValue = false;
};

void Deliver(void* data)
{
    // Takes ownership first, so the record is freed on every way out, including the early return
    // that drops the event when there is no running application.
    std::unique_ptr<Delivery> delivery(static_cast<Delivery*>(data));
    HostApplication* application = HostApplication::Shared();
    if (application == nullptr || application->IsTerminated())
        return;
    IHostApplicationDelegate& delegate = application->GetDelegate();
    switch (delivery->kind)
    {
        case kLocal: delegate.DidReceiveLocalNotification(*application, delivery->local); break;
        case kRemote:
            // The completion pointer alone decides the form, so userData posted without a
            // completion never reaches the delegate.
            if (delivery->completion != nullptr)
                delegate.DidReceiveRemoteNotificationWithFetchCompletion(*application, delivery->value, delivery->completion, delivery->userData);
            else
                delegate.DidReceiveRemoteNotification(*application, delivery->value);
            break;
        case kToken: delegate.DidRegisterForRemoteNotifications(*application, delivery->value); break;
        case kError: delegate.DidFailToRegisterForRemoteNotifications(*application, HostError{ delivery->first.Get() }); break;
        case kOpenURL:
            // The delegate gets pointers into the record, which is freed when this function
            // returns; it must copy what it keeps.
            delegate.OpenURL(*application, delivery->first.Get(), delivery->second.Get(), delivery->hasValue ? &delivery->value : nullptr);
            break;
    }
}

void Post(Delivery* delivery)
{
    // Ownership passes to the queued task here, so the caller must not touch the record
    // afterwards.
    HostRunLoop::Main().PostInput(Deliver, delivery);
}

Delivery* Make(DeliveryKind kind)
{
    Delivery* delivery = new Delivery();
    delivery->kind = kind;
    return delivery;
}

std::unique_ptr<HostLocalNotification> s_LaunchLocalNotification;
}

void PostHostLocalNotification(const HostLocalNotification& notification)
{
    Delivery* delivery = Make(kLocal);
    delivery->local = notification;
    Post(delivery);
}

void PostHostRemoteNotification(const HostPlistValue& payload, HostFetchCompletion completion, void* userData)
{
    Delivery* delivery = Make(kRemote);
    delivery->value = payload;
    delivery->completion = completion;
    // Only the pointer is stored, so its target must live until the delegate has finished with it.
    delivery->userData = userData;
    Post(delivery);
}

void PostHostDeviceToken(const HostPlistValue& token)
{
    Delivery* delivery = Make(kToken);
    delivery->value = token;
    Post(delivery);
}

void PostHostRegistrationError(const char* localizedDescription)
{
    Delivery* delivery = Make(kError);
    delivery->first.Assign(localizedDescription);
    Post(delivery);
}

void PostHostOpenURL(const char* url, const char* sourceApplication, const HostPlistValue* annotation)
{
    Delivery* delivery = Make(kOpenURL);
    delivery->first.Assign(url);
    delivery->second.Assign(sourceApplication);
    // Records whether an annotation was given, since a default value could not be told apart from
    // a missing one.
    delivery->hasValue = annotation != nullptr;
    if (annotation != nullptr)
        delivery->value = *annotation;
    Post(delivery);
}

void SetHostLaunchLocalNotification(const HostLocalNotification* notification)
{
    // The new copy is made before reset frees the old one, so passing the pointer that
    // GetHostLaunchLocalNotification returned is fine.
    s_LaunchLocalNotification.reset(notification != nullptr ? new HostLocalNotification(*notification) : nullptr);
}

const HostLocalNotification* GetHostLaunchLocalNotification()
{
    // The pointer stays valid until the next SetHostLaunchLocalNotification call.
    return s_LaunchLocalNotification.get();
}
