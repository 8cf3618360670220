#pragma once
// The native side of the script API's input internal calls: keys, mouse
// buttons, virtual axes and buttons, the pointer and the IME state from the
// input manager; touches, attitude and joystick names from the host.

// Registers them; the start-up registration lists call it.
void RegisterInputBindings();
