#pragma once
// The default notification centre: observers registered by name (for any
// sender) are called, in registration order, when a notification of that
// name is posted. The application posts its life-cycle notifications after
// the delegate has handled each event: "UIApplicationDidFinishLaunchingNotification",
// "UIApplicationDidBecomeActiveNotification", "UIApplicationWillResignActiveNotification",
// "UIApplicationDidEnterBackgroundNotification", "UIApplicationWillEnterForegroundNotification",
// "UIApplicationWillTerminateNotification". Main thread only.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"

struct HostNotification
{
    const char* name;
    // The sender; null for none.
    const void* object;
    // What the notification carries (its kind is fixed by the name); null
    // for nothing.
    const void* userInfo;
};

typedef void (*HostNotificationHandler)(void* observer, const HostNotification& notification);

extern const char kHostDidFinishLaunchingNotification[];
extern const char kHostDidBecomeActiveNotification[];
extern const char kHostWillResignActiveNotification[];
extern const char kHostDidEnterBackgroundNotification[];
extern const char kHostWillEnterForegroundNotification[];
extern const char kHostWillTerminateNotification[];

class HostNotificationCenter
{
public:
    static HostNotificationCenter& Default();

    // name is copied; a null handler is ignored.
    void AddObserver(void* observer, HostNotificationHandler handler, const char* name);
    // Every registration of observer for name (every name when null).
    void RemoveObserver(void* observer, const char* name = nullptr);
    // Observers added or removed by a handler take effect from the next post.
    void Post(const char* name, const void* object, const void* userInfo = nullptr);
    // Registrations of observer (tests).
    int32_t CountRegistrations(const void* observer) const;
    void RemoveAll();

private:
    struct Registration
    {
        void* observer;
        HostNotificationHandler handler;
        core::string name;
    };
    std::vector<Registration, stl_allocator<Registration, kMemDefault> > m_Registrations;
};
