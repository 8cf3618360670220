#pragma once
// SDL's game controllers as devices of the input kit: each controller the
// host lists gets one device with the standard controls, attached when the
// controller connects and detached when it goes. Its sticks, direction pad,
// triggers, shoulders (bumpers) and A, B, X, Y (actions 1-4) reach the
// device's controls at each kit update from the frame's sample. Main thread.

// Once per frame, after the host's controllers were updated (the joystick
// sampling does that): adds and removes devices and stores each pad's state.
void SyncControllerDevices();
// Detaches and deletes every controller device (end of the run).
void RemoveControllerDevices();
