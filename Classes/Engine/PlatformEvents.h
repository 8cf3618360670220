#pragma once
// Platform events that reach scripts at the next frame: application pause
// and resume and display-list changes, queued by the shell and delivered by
// player-loop step 30; and the on-screen keyboard's queued show, delivered
// by the shell's repaint.

void SetDisplayListChanged();
void QueueApplicationPause();
void QueueApplicationResume();
bool IsPausePending();
bool IsResumePending();

// Display flag: the script side's displays-updated notice; pause flag:
// "OnApplicationPause" true to every active game object; resume flag: the
// same with false. Each flag is cleared as it is delivered.
void DeliverPendingPlatformEvents();
// Installs DeliverPendingPlatformEvents as player-loop step 30.
void InstallPlatformEventsStep();

// The keyboard queues a show when it is made; the shell's repaint shows it.
typedef void (*KeyboardShowFunction)();
void QueueKeyboardShow(KeyboardShowFunction show);
void DeliverPendingKeyboardShow();
