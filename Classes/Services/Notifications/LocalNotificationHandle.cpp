/*
 * Implements the box around a platform notification that script properties read and write. Every
 * accessor first checks that the box holds a notification, so an empty box can be used like a full
 * one. Values go straight to the notification's fields, except that time zones, calendars and
 * badge numbers are checked or translated on the way.
 */
#include "Classes/Services/Notifications/LocalNotificationHandle.h"
#include "Classes/Services/Notifications/CalendarTable.h"
#include "Platform/Host/HostCalendars.h"

LocalNotificationHandle* LocalNotificationHandle::Create()
{
    LocalNotificationHandle* handle = new LocalNotificationHandle();
    // The box is returned even when this yields no notification; callers get an empty box, not
    // null.
    handle->m_Notification = HostLocalNotification::Create();
    return handle;
}

LocalNotificationHandle* LocalNotificationHandle::CreateCopy(const HostLocalNotification& notification)
{
    LocalNotificationHandle* handle = new LocalNotificationHandle();
    // The handle owns its own copy, so later setters leave the arrived notification unchanged.
    handle->m_Notification = std::make_unique<HostLocalNotification>(notification);
    return handle;
}

void LocalNotificationHandle::Release(LocalNotificationHandle* handle)
{
    delete handle;
}

double LocalNotificationHandle::GetFireDate() const
{
    // A notification without a fire date reads 0.0, the same as one set to the reference date
    // itself.
    return m_Notification != nullptr && m_Notification->hasFireDate ? m_Notification->fireDate : 0.0;
}

void LocalNotificationHandle::SetFireDate(double seconds)
{
    if (m_Notification == nullptr)
        return;
    // The flag must go with the value, because the getter ignores fireDate while it is false.
    // Setting 0.0 therefore still counts as having a date.
    m_Notification->hasFireDate = true;
    m_Notification->fireDate = seconds;
}

const char* LocalNotificationHandle::GetTimeZone() const
{
    return m_Notification != nullptr ? m_Notification->timeZone.Get() : nullptr;
}

void LocalNotificationHandle::SetTimeZone(const char* name)
{
    // An unknown name clears a zone set earlier instead of keeping it: "Europe/Helsinki" followed
    // by "Mars/Olympus" leaves none.
    if (m_Notification != nullptr)
        m_Notification->timeZone.Assign(HostTimeZoneExists(name) ? name : nullptr);
}

int32_t LocalNotificationHandle::GetRepeatInterval() const
{
    return m_Notification != nullptr ? m_Notification->repeatInterval : 0;
}

void LocalNotificationHandle::SetRepeatInterval(int32_t units)
{
    if (m_Notification != nullptr)
        m_Notification->repeatInterval = units;
}

int32_t LocalNotificationHandle::GetRepeatCalendar() const
{
    if (m_Notification == nullptr)
        return 0;
    const char* identifier = m_Notification->repeatCalendar.Get();
    // A calendar that the table does not hold, whether stored or current, comes out as index 0.
    return GetCalendarTable().CalendarIdentifierToIndex(identifier != nullptr ? identifier : HostCurrentCalendarIdentifier());
}

void LocalNotificationHandle::SetRepeatCalendar(int32_t index)
{
    const char* identifier = GetCalendarTable().CalendarIndexToIdentifier(index);
    // A refused index keeps the calendar set before, unlike a refused time zone. Index 11 is
    // always refused; index 8 is refused only where the table has seven entries.
    if (m_Notification != nullptr && identifier != nullptr)
        m_Notification->repeatCalendar.Assign(identifier);
}

// The four texts read and write alike.
static const char* GetText(const std::unique_ptr<HostLocalNotification>& notification, HostOptionalText HostLocalNotification::*field)
{
    // The member pointer selects the text field, so the check for an empty box is written once for
    // all four texts.
    return notification != nullptr ? ((*notification).*field).Get() : nullptr;
}

static void SetText(const std::unique_ptr<HostLocalNotification>& notification, HostOptionalText HostLocalNotification::*field, const char* text)
{
    // A null text is passed on and leaves the field reading as null again.
    if (notification != nullptr)
        ((*notification).*field).Assign(text);
}

const char* LocalNotificationHandle::GetAlertBody() const { return GetText(m_Notification, &HostLocalNotification::alertBody); }
void LocalNotificationHandle::SetAlertBody(const char* text) { SetText(m_Notification, &HostLocalNotification::alertBody, text); }
const char* LocalNotificationHandle::GetAlertAction() const { return GetText(m_Notification, &HostLocalNotification::alertAction); }
void LocalNotificationHandle::SetAlertAction(const char* text) { SetText(m_Notification, &HostLocalNotification::alertAction, text); }
const char* LocalNotificationHandle::GetAlertLaunchImage() const { return GetText(m_Notification, &HostLocalNotification::alertLaunchImage); }
void LocalNotificationHandle::SetAlertLaunchImage(const char* text) { SetText(m_Notification, &HostLocalNotification::alertLaunchImage, text); }
const char* LocalNotificationHandle::GetSoundName() const { return GetText(m_Notification, &HostLocalNotification::soundName); }
void LocalNotificationHandle::SetSoundName(const char* text) { SetText(m_Notification, &HostLocalNotification::soundName, text); }

bool LocalNotificationHandle::GetHasAction() const
{
    return m_Notification != nullptr && m_Notification->hasAction;
}

void LocalNotificationHandle::SetHasAction(bool hasAction)
{
    if (m_Notification != nullptr)
        m_Notification->hasAction = hasAction;
}

int32_t LocalNotificationHandle::GetApplicationIconBadgeNumber() const
{
    return m_Notification != nullptr ? m_Notification->applicationIconBadgeNumber : 0;
}

void LocalNotificationHandle::SetApplicationIconBadgeNumber(int32_t number)
{
    if (m_Notification != nullptr)
        m_Notification->applicationIconBadgeNumber = number < 0 ? 0 : number;
}
