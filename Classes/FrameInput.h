#pragma once
// The per-frame input step's sampling, in order: motion (into the content
// orientation), the desktop window's touches and keys, the mouse the
// frame's touches simulate (the main display's), then the game
// controllers (the input manager's rows, then the input kit's devices); and
// its end when the application terminates.
void SampleFrameInput();
void StopFrameInput();
