#pragma once
// The per-frame input step's sampling, in order: motion (into the content
// orientation), the desktop window's touches and keys, then the game
// controllers (the input manager's rows, then the input kit's devices); and
// its end when the application terminates.
void SampleFrameInput();
void StopFrameInput();
