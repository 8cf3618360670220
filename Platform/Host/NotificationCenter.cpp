/*
 * Keeps one flat list of observer, handler and name, and delivers a post by calling each handler
 * whose name matches. Adding appends to the list, which is what makes call order equal
 * registration order. Observers are raw pointers that are only compared and handed back to their
 * handler.
 */
#include "Platform/Host/NotificationCenter.h"

const char kHostDidFinishLaunchingNotification[] = "UIApplicationDidFinishLaunchingNotification";
const char kHostDidBecomeActiveNotification[] = "UIApplicationDidBecomeActiveNotification";
const char kHostWillResignActiveNotification[] = "UIApplicationWillResignActiveNotification";
const char kHostDidEnterBackgroundNotification[] = "UIApplicationDidEnterBackgroundNotification";
const char kHostWillEnterForegroundNotification[] = "UIApplicationWillEnterForegroundNotification";
const char kHostWillTerminateNotification[] = "UIApplicationWillTerminateNotification";

HostNotificationCenter& HostNotificationCenter::Default()
{
    static HostNotificationCenter s_Default;
    return s_Default;
}

void HostNotificationCenter::AddObserver(void* observer, HostNotificationHandler handler, const char* name)
{
    // Duplicates are not filtered: adding the same registration twice means two calls per post.
    if (handler != nullptr && name != nullptr)
        m_Registrations.push_back(Registration{ observer, handler, core::string(name) });
}

void HostNotificationCenter::RemoveObserver(void* observer, const char* name)
{
    // Runs backwards because erase shifts later entries down; the indexes still to be visited stay
    // correct.
    for (size_t i = m_Registrations.size(); i-- > 0;)
        if (m_Registrations[i].observer == observer && (name == nullptr || m_Registrations[i].name == name))
            m_Registrations.erase(m_Registrations.begin() + static_cast<ptrdiff_t>(i));
}

void HostNotificationCenter::Post(const char* name, const void* object, const void* userInfo)
{
    if (name == nullptr)
        return;
    // A copy: handlers may add or remove observers.
    const std::vector<Registration, stl_allocator<Registration, kMemDefault> > registrations = m_Registrations;
    const HostNotification notification = { name, object, userInfo };
    // An observer removed by an earlier handler is still called from the copy, so it must stay
    // alive until the post ends.
    for (const Registration& registration : registrations)
        if (registration.name == name)
            registration.handler(registration.observer, notification);
}

int32_t HostNotificationCenter::CountRegistrations(const void* observer) const
{
    int32_t count = 0;
    for (const Registration& registration : m_Registrations)
        count += registration.observer == observer ? 1 : 0;
    return count;
}

void HostNotificationCenter::RemoveAll()
{
    m_Registrations.clear();
}
