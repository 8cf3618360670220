#pragma once
// The game controllers sampled once per frame into the input manager: the
// first controller fills joystick row 1, the second row 2 and so on, axes
// and buttons as below, each button also pressing its key "joystick n button
// b" and the shared key "joystick button b"; a pause press is button 0 for
// one frame, two presses within a frame cancel out. Without SDL's controller
// subsystem nothing is sampled and the shared keys report not pressed.
//
// Extended pads (two sticks, both triggers): axes 0/1 the left stick (y
// down), 2/3 the right stick; basic pads: axes 0/1 the d-pad. Buttons:
// 4-7 d-pad up, right, down, left; 14 A, 13 B, 12 Y, 15 X; 8/9 the
// shoulders; 10/11 the triggers (extended only). A button's axis is 1 while
// its value is not 0.
class InputManager;

void SampleJoysticks(InputManager& input);
// Forgets the probe and the key codes (a new run); closes the controllers.
void ResetJoysticks();
