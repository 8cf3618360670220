/*
 * Keeps a small fixed table of class names, each with a removed flag that starts false. Queries
 * and removals go through one name search, and restoring clears the flags again. The table is
 * plain shared state without a lock.
 */
#include "Platform/Host/HostClassTable.h"
#include <cstring>

const char kHostLocalNotificationClass[] = "UILocalNotification";
const char kHostActivityViewControllerClass[] = "UIActivityViewController";
const char kHostActivityIndicatorViewClass[] = "UIActivityIndicatorView";
const char kHostAlertViewClass[] = "UIAlertView";

namespace
{
struct HostClass
{
    const char* name;
    bool removed;
};

HostClass s_Classes[] = {
    { kHostLocalNotificationClass, false },
    { kHostActivityViewControllerClass, false },
    { kHostActivityIndicatorViewClass, false },
    { kHostAlertViewClass, false },
};

// Returns the entry itself, not a copy, so RemoveHostClass can set its flag; null for a null or
// unknown name.
HostClass* FindClass(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (HostClass& hostClass : s_Classes)
    {
        if (strcmp(hostClass.name, name) == 0)
            return &hostClass;
    }
    return nullptr;
}
}

bool HostClassExists(const char* name)
{
    const HostClass* hostClass = FindClass(name);
    return hostClass != nullptr && !hostClass->removed;
}

void RemoveHostClass(const char* name)
{
    if (HostClass* hostClass = FindClass(name))
        hostClass->removed = true;
}

void RestoreHostClasses()
{
    for (HostClass& hostClass : s_Classes)
        hostClass.removed = false;
}
