#pragma once
// A script local notification's native side: a box holding the platform's
// notification, or none where the platform lacks the class. With none every
// getter answers 0, false or null and every setter does nothing. Main
// thread only.
#include <cstdint>
#include <memory>
#include "Platform/Host/HostLocalNotification.h"

class LocalNotificationHandle
{
public:
    // A new notification (none where the platform lacks the class).
    static LocalNotificationHandle* Create();
    // A handle holding a copy of an arrived notification.
    static LocalNotificationHandle* CreateCopy(const HostLocalNotification& notification);
    // Releases the notification and frees the box; null is ignored.
    static void Release(LocalNotificationHandle* handle);

    HostLocalNotification* GetNotification() const { return m_Notification.get(); }

    // Seconds since the reference date 2001-01-01 00:00 UTC.
    double GetFireDate() const;
    void SetFireDate(double seconds);
    // Null without a time zone; a null name, or one no zone has, sets none.
    const char* GetTimeZone() const;
    void SetTimeZone(const char* name);
    int32_t GetRepeatInterval() const;
    void SetRepeatInterval(int32_t units);
    // The repeat calendar's index, or the current calendar's without one.
    int32_t GetRepeatCalendar() const;
    // Indices outside the calendar table change nothing.
    void SetRepeatCalendar(int32_t index);
    const char* GetAlertBody() const;
    void SetAlertBody(const char* text);
    const char* GetAlertAction() const;
    void SetAlertAction(const char* text);
    const char* GetAlertLaunchImage() const;
    void SetAlertLaunchImage(const char* text);
    const char* GetSoundName() const;
    void SetSoundName(const char* text);
    bool GetHasAction() const;
    void SetHasAction(bool hasAction);
    int32_t GetApplicationIconBadgeNumber() const;
    // A negative number is stored as 0.
    void SetApplicationIconBadgeNumber(int32_t number);

private:
    std::unique_ptr<HostLocalNotification> m_Notification;
};
