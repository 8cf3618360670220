#pragma once
// How notifications and opened URLs reach the application delegate: each is
// copied and handed over as input on a later run-loop pass, as the system
// does (tests, and the test build's notification run, post them). A launch
// may also carry a local notification in its options. Main thread only.
#include <cstdint>
#include "Platform/Host/Application.h"

void PostHostLocalNotification(const HostLocalNotification& notification);
// A null completion posts the plain form; otherwise the fetch form, whose
// completion the delegate is expected to call once.
void PostHostRemoteNotification(const HostPlistValue& payload, HostFetchCompletion completion = nullptr, void* userData = nullptr);
void PostHostDeviceToken(const HostPlistValue& token);
// A null description stands for an error without one.
void PostHostRegistrationError(const char* localizedDescription);
// Null arguments stay null.
void PostHostOpenURL(const char* url, const char* sourceApplication, const HostPlistValue* annotation);

// The local notification the next launch's options hold (a copy; null for
// none).
void SetHostLaunchLocalNotification(const HostLocalNotification* notification);
const HostLocalNotification* GetHostLaunchLocalNotification();
