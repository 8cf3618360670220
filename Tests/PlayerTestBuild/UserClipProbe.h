#pragma once
// The test build's script-made clip: "-play-user-clip HZ" makes, after the
// first frame, a half-second clip through the script API whose reader fills
// a sine of that frequency at a quarter of full scale, plays it from a new
// object's 2D source and reports "audio user clip length L playing yes|no".

void SetUserClipFrequency(double hertz);
// After the first frame; nothing without the option.
void PlayUserClip();
