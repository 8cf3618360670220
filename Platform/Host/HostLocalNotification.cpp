/*
 * Makes a notification with default fields, or null while the class table lacks the class.
 */
#include "Platform/Host/HostLocalNotification.h"
#include "Platform/Host/HostClassTable.h"

std::unique_ptr<HostLocalNotification> HostLocalNotification::Create()
{
    if (!HostClassExists(kHostLocalNotificationClass))
        return nullptr;
    return std::make_unique<HostLocalNotification>();
}
