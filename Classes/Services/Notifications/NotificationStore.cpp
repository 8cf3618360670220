/*
 * Owns what it receives through raw pointers: each add method appends a newly made handle or
 * record, and Clear, which the destructor also runs, gives them all back.
 */
#include "Classes/Services/Notifications/NotificationStore.h"

NotificationStore::~NotificationStore()
{
    Clear();
}

void NotificationStore::AddReceivedLocalNotification(const HostLocalNotification& notification)
{
    m_Local.push_back(LocalNotificationHandle::CreateCopy(notification));
}

void NotificationStore::AddReceivedRemoteNotification(const HostPlistValue& payload)
{
    m_Remote.push_back(new RemoteNotificationRecord(RemoteNotificationRecord::Parse(payload)));
}

void NotificationStore::SetRemoteNotificationDeviceToken(const HostPlistValue& token)
{
    m_DeviceToken = token;
}

void NotificationStore::SetRemoteNotificationRegistrationError(const char* localizedDescription)
{
    m_RegistrationError = localizedDescription != nullptr ? localizedDescription : "unknown error";
}

void NotificationStore::Clear()
{
    // Handles go back through their own Release, records through delete. Pointers handed out by
    // the getters end here too.
    for (LocalNotificationHandle* handle : m_Local)
        LocalNotificationHandle::Release(handle);
    for (RemoteNotificationRecord* record : m_Remote)
        delete record;
    m_Local.clear();
    m_Remote.clear();
    m_DeviceToken = HostPlistValue::Data(nullptr, 0);
    m_RegistrationError.clear();
}

NotificationStore& GetNotificationStore()
{
    // Built at the first call; its destructor releases what is left when the process exits.
    static NotificationStore s_Store;
    return s_Store;
}
