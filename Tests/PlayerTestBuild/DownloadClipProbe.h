#pragma once
// The test build's download clip: "-play-download-clip FILE" hands the
// file's bytes to the audio module as a finished download after the first
// frame, plays the clip it makes on a channel of its own and reports
// "audio download clip length L channel playing|none" (or "audio download
// clip none" when no clip was made).

void SetDownloadClipFile(const char* path);
// After the first frame; nothing without the option.
void PlayDownloadClip();
