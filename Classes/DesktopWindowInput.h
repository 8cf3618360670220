#pragma once
// The desktop window's input in the shell: when the host runs a window, its
// touches and keys become the input source and the input manager's key
// states, and its typing the on-screen keyboard's text while that is being
// edited; nothing on the headless host.
#include <vector>
#include "Platform/Host/Window/WindowInput.h"
#include "Runtime/Core/Math/Vector2.h"

// Reads "-touch-emulation N" (2 adds the mirrored second finger); kept for
// the next attach.
void ReadTouchEmulation(int argc, const char** argv);
// Makes the window's input the input source (after the host opened its
// window, before the engine starts).
void AttachWindowInput();
// Once per frame, before the player loop: publishes the touches and applies
// the keys and typing that came since the previous frame.
void ProcessWindowInput();
// The typing goes to the on-screen keyboard while its editor is shown (and
// is dropped otherwise); return and escape are its Done and Cancel. The
// window's typing comes here, and the test build's scripted typing.
void TypeOnKeyboard(const std::vector<WindowTextEdit>& edits);
// Removes the window's input source again (end of the run).
void DetachWindowInput();
// Drives mouse button 0, the window's one touch, as a user would: pushes
// the window the mouse events (press, motion with the button held,
// release) that take it from where it was last driven to held at the
// position (screen pixels, origin bottom-left) or up. The window reads
// them at the next frame's input. False, and nothing pushed, without a
// window input.
bool DriveWindowMouse(bool down, const Vector2f& position);
