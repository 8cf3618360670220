#pragma once
// The names under which the application controller posts what it receives,
// for plug-ins listening on the default notification centre. User info:
// the HostLocalNotification, the payload dictionary, the token data, the
// HostError, and for an opened URL a dictionary of "url",
// "sourceApplication" and "annotation" without the arguments that were null.

extern const char kTarvoDidReceiveLocalNotification[];
extern const char kTarvoDidReceiveRemoteNotification[];
extern const char kTarvoDidRegisterForRemoteNotificationsWithDeviceToken[];
extern const char kTarvoDidFailToRegisterForRemoteNotificationsWithError[];
extern const char kTarvoOnOpenURL[];
