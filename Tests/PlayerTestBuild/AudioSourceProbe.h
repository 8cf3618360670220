#pragma once
// The test build's audio sources: after every frame, for each source that
// plays, "audio source NAME distance D clock C frame F clip CLIP": the
// distance from the listener, the kit's clock (frames mixed so far), so
// that a test can find each frame's audio in the captured mix, and the
// source's clip ("none" without one).

void ReportAudioSources(int frame);
