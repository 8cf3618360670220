#pragma once
// What the shell reports while the player runs: pause, focus and memory
// warnings. Main thread, any time after the engine started without graphics.
#include <cstdint>

// 0 running, 2 paused. Ignored when equal to the current state or before
// the global managers exist.
void SetPlayerPause(int32_t state, bool sendCallbacks);
int32_t GetPlayerPause();
void SetPlayerFocus(bool hasFocus);
void PlayerLowMemory();

// Stores the state without any of the pause effects: shutdown marks the
// player paused while it quits and puts the state back when the quit is
// cancelled.
void StorePlayerPauseState(int32_t state);
