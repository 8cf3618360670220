/*
 * Runs a whole host application with a delegate that posts one item of each sort from its launch
 * callback and logs each callback as a string. The expected list therefore checks the order of
 * delivery as well as the contents, and the "posted" mark separates what happens inside launch
 * from what arrives later. The launch notification travels apart from the queue, through a global
 * that is set before the run and cleared after it.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/Host/HostLocalNotification.h"
#include "Platform/Host/HostNotificationDelivery.h"
#include "Platform/Host/HostPropertyList.h"

namespace
{
// Posts one of each at launch; each arrives on a later pass, in order, and
// the opened URL ends the run.
class ReceivingDelegate : public IHostApplicationDelegate
{
public:
    std::vector<std::string> calls;
    // Starts at a value the test never passes to the completion, so reading 1 afterwards shows
    // that Fetched ran with this delegate as its user data.
    int32_t fetchResult = -1;

    bool DidFinishLaunching(HostApplication&) override
    {
        const HostLocalNotification* launch = GetHostLaunchLocalNotification();
        // Adding a null char pointer to a std::string is undefined, so a missing launch
        // notification is logged as "none".
        calls.push_back(std::string("launch ") + (launch != nullptr ? launch->alertBody.Get() : "none"));
        HostLocalNotification local;
        local.alertBody.Assign("local");
        PostHostLocalNotification(local);
        HostPlistValue payload = HostPlistValue::Dictionary();
        payload.SetString("key", HostPlistValue::String("value"));
        PostHostRemoteNotification(payload);
        // The same payload goes out twice: without a completion it is expected at the plain
        // callback, with one at the fetch variant.
        PostHostRemoteNotification(payload, &Fetched, this);
        PostHostDeviceToken(HostPlistValue::Data("\x01\x02", 2));
        PostHostRegistrationError(nullptr);
        PostHostOpenURL("tarvo://x", nullptr, nullptr);
        // Logged after the last post, so an item delivered from inside a post call would show up
        // ahead of it and fail the comparison.
        calls.push_back("posted");
        return true;
    }
    void DidReceiveLocalNotification(HostApplication&, const HostLocalNotification& notification) override
    {
        calls.push_back(std::string("local ") + notification.alertBody.Get());
    }
    void DidReceiveRemoteNotification(HostApplication&, const HostPlistValue& payload) override
    {
        calls.push_back("remote " + std::string(payload.Find("key")->text.c_str()));
    }
    void DidReceiveRemoteNotificationWithFetchCompletion(HostApplication&, const HostPlistValue&, HostFetchCompletion completion, void* userData) override
    {
        calls.push_back("remote with fetch");
        completion(userData, 1);
    }
    void DidRegisterForRemoteNotifications(HostApplication&, const HostPlistValue& token) override
    {
        calls.push_back("token " + std::to_string(token.data.size()));
    }
    void DidFailToRegisterForRemoteNotifications(HostApplication&, const HostError& error) override
    {
        calls.push_back(std::string("error ") + (error.localizedDescription != nullptr ? error.localizedDescription : "null"));
    }
    bool OpenURL(HostApplication& application, const char* url, const char* source, const HostPlistValue* annotation) override
    {
        calls.push_back(std::string("url ") + url + (source == nullptr && annotation == nullptr ? " alone" : ""));
        // The URL is posted last, so by now the other items have been logged; asking to terminate
        // any earlier could cut the list short.
        application.RequestTermination();
        return true;
    }
    static void Fetched(void* self, int32_t result) { static_cast<ReceivingDelegate*>(self)->fetchResult = result; }
};

TEST(HostNotificationDelivery, EachPostedItemReachesTheDelegateOnALaterPassInOrder)
{
    HostLocalNotification launch;
    launch.alertBody.Assign("at launch");
    SetHostLaunchLocalNotification(&launch);
    ReceivingDelegate delegate;
    const char* arguments[] = { "app" };
    EXPECT_EQ(0, HostApplicationMain(1, arguments, delegate));
    SetHostLaunchLocalNotification(nullptr);
    EXPECT_EQ(nullptr, GetHostLaunchLocalNotification());

    const std::vector<std::string> expected = {
        "launch at launch", "posted", "local local", "remote value", "remote with fetch", "token 2", "error null", "url tarvo://x alone",
    };
    EXPECT_EQ(expected, delegate.calls);
    EXPECT_EQ(1, delegate.fetchResult);
}
}
