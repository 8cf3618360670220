#pragma once
// The platform's classes looked up by name at run time. Every class this
// host provides is present until it is removed, which is how a test shows a
// platform that lacks the class. Main thread only.

extern const char kHostLocalNotificationClass[];
extern const char kHostActivityViewControllerClass[];
extern const char kHostActivityIndicatorViewClass[];
extern const char kHostAlertViewClass[];

// Whether the platform has a class of this name; false for null.
bool HostClassExists(const char* name);
// The platform lacks the class from now on (tests); unknown names are ignored.
void RemoveHostClass(const char* name);
// Every class is present again.
void RestoreHostClasses();
