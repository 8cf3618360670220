#pragma once
// Taking the engine down when the application quits or ends. Main thread.

// Tells the game that the player quits; false when script code cancelled
// an unforced quit during "OnApplicationQuit".
bool NotifyPlayerQuit(bool forceQuit);
// The whole engine shutdown; false (and the player keeps running, in the
// pause state it had) when the quit was cancelled.
bool PlayerCleanup(bool forceQuit);
void CleanupEngine();
