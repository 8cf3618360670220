#pragma once
// The player's sound output. A window run plays through SDL audio; a
// headless run mixes the audio kit's manual-step output on the virtual
// clock: after each frame, round(output rate x game time) - the frames
// mixed so far. As a test facility, "-capture-audio FILE" writes what a
// headless run mixed as a 32-bit float WAV file (written once the kit
// runs: a run without audio writes none).
#include <string>

struct AudioCaptureOptions
{
    std::string file;
};

// Reads "-capture-audio FILE"; false, after a line on standard error, when
// the option comes without a file.
bool ReadAudioCaptureOptions(int argc, const char** argv, AudioCaptureOptions& options);
// Before start-up: the kit's output for the back end the run uses, and the
// capture.
void SetPlayerAudioOutput(bool headless, const AudioCaptureOptions& capture);
// After each frame.
void StepPlayerAudio();
// At the run's end: completes the capture file.
void FinishPlayerAudio();
