#pragma once
// The engine-side pause and focus entry points of the application
// controller. Main thread: a call from another thread prints a warning and
// proceeds.

// Non-zero pauses, 0 resumes; broadcasts "OnApplicationPause" unless the
// message was queued for the next frame; writes the player preferences.
void TarvoPause(int pause);
bool TarvoIsPaused();
// Queue the pause (resume) message for the next frame instead of sending it
// from TarvoPause, unless the opposite message is still pending.
void TarvoWillPause();
void TarvoWillResume();
void TarvoSetPlayerFocus(bool focus);
void TarvoLowMemory();
