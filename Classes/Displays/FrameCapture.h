#pragma once
// The player's frame capture, a test facility: "-capture-frames a,b,c"
// names engine frames (the frame count scripts read) whose presented image
// is written as "frame-<n>.png" into the folder "-capture-dir DIR" names,
// rows top-down. The image is read from the display's engine target before
// the present.
#include <cstdint>
#include <string>
#include <vector>

struct FrameCaptureOptions
{
    std::vector<int32_t> frames;
    std::string folder;
};

// Reads the options; false, after a line on standard error naming the
// fault, when a frame list is malformed or a frame list comes without a
// folder (or a folder without frames), when a listed frame is one the run
// never presents (before the first presented frame, 2, or after the last
// of a run capped by "-frames"), or when the folder is missing, not a
// folder or not writable (with the system's reason).
bool ReadFrameCaptureOptions(int argc, const char** argv, FrameCaptureOptions& options);
// The options the player runs with (none by default).
void SetFrameCaptureOptions(const FrameCaptureOptions& options);

// A test build's word on whether a scene is loading on this frame (the
// frame it completes in included): a listed frame falling then would show a
// half-built scene, so it is held back, not captured, and named at the
// run's end. Without one (the default) every listed frame is captured.
void SetFrameCaptureLoadingCheck(bool (*sceneLoading)());

// The engine asks for this frame's image: a listed frame, no scene loading.
bool TarvoIsScreenshotRequested();
// Reads width x height pixels of the bound read framebuffer and writes the
// requested frame's file, opaque; a failure is told on standard error
// ("Failed to capture screen shot", with the path and the system's reason
// when the file cannot be written).
void TarvoCaptureScreenshot(int32_t width, int32_t height);
// At the run's end: names on standard error the listed frames held back
// while a scene loaded, and those the run ended before.
void ReportFramesNotReached();
