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
// folder (or a folder without frames).
bool ReadFrameCaptureOptions(int argc, const char** argv, FrameCaptureOptions& options);
// The options the player runs with (none by default).
void SetFrameCaptureOptions(const FrameCaptureOptions& options);

// The engine asks for this frame's image.
bool TarvoIsScreenshotRequested();
// Reads width x height pixels of the bound read framebuffer and writes the
// requested frame's file; "Failed to capture screen shot" when it cannot.
void TarvoCaptureScreenshot(int32_t width, int32_t height);
