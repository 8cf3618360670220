#pragma once
// The per-frame input step's sampling, in order: motion (into the content
// orientation), the desktop window's touches and keys, then the game
// controllers; and its end when the application terminates.
void SampleFrameInput();
void StopFrameInput();
