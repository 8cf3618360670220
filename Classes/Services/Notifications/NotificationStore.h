#pragma once
// What the application delegate receives, kept for the life of the process:
// every arrived local notification (a copy in a handle of its own), every
// arrived remote notification (parsed), the device token of the last
// successful registration, and the text of the last registration error.
// Main thread only.
#include <cstddef>
#include <vector>
#include "Classes/Services/Notifications/LocalNotificationHandle.h"
#include "Classes/Services/Notifications/RemoteNotificationRecord.h"
#include "Runtime/Core/Containers/STLAllocator.h"

class NotificationStore
{
public:
    ~NotificationStore();

    void AddReceivedLocalNotification(const HostLocalNotification& notification);
    void AddReceivedRemoteNotification(const HostPlistValue& payload);
    void SetRemoteNotificationDeviceToken(const HostPlistValue& token);
    // Null description: "unknown error".
    void SetRemoteNotificationRegistrationError(const char* localizedDescription);

    size_t GetLocalNotificationCount() const { return m_Local.size(); }
    // Null outside the list.
    LocalNotificationHandle* GetLocalNotification(size_t index) const { return index < m_Local.size() ? m_Local[index] : nullptr; }
    size_t GetRemoteNotificationCount() const { return m_Remote.size(); }
    const RemoteNotificationRecord* GetRemoteNotification(size_t index) const { return index < m_Remote.size() ? m_Remote[index] : nullptr; }
    const HostPlistValue& GetDeviceToken() const { return m_DeviceToken; }
    const core::string& GetRegistrationError() const { return m_RegistrationError; }

    // Forgets everything received (tests).
    void Clear();

private:
    std::vector<LocalNotificationHandle*, stl_allocator<LocalNotificationHandle*, kMemUtility>> m_Local;
    std::vector<RemoteNotificationRecord*, stl_allocator<RemoteNotificationRecord*, kMemUtility>> m_Remote;
    HostPlistValue m_DeviceToken = HostPlistValue::Data(nullptr, 0);
    core::string m_RegistrationError;
};

// The process's store.
NotificationStore& GetNotificationStore();
