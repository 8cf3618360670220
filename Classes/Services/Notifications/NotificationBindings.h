#pragma once
// The native targets of the notification script API's internal calls
// ("TarvoEngine.iOS.LocalNotification::...", "...RemoteNotification::..."):
// each reads the script object's native pointer and forwards to the
// notification's handle or record. Strings cross as UTF-8; a null string
// stays null.

// Registers the 31 calls.
void RegisterNotificationBindings();
