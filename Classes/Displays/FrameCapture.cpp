#include "Classes/Displays/FrameCapture.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include "Platform/Host/Application.h"
#include "Platform/Host/HostLog.h"
#include "Runtime/GfxDevice/Image/ImageEncoders.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
FrameCaptureOptions s_Options;
constexpr int32_t kRGBA32 = 4;

// Frame numbers separated by commas, each as the host's frame count reads
// it and within the engine's frame counter.
bool ParseFrameList(const char* text, std::vector<int32_t>& frames)
{
    frames.clear();
    const std::string list(text);
    for (size_t start = 0;;)
    {
        const size_t comma = list.find(',', start);
        const std::string piece = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int64_t frame = 0;
        if (!ParseHostFrameCount(piece.c_str(), frame) || frame > INT32_MAX)
            return false;
        frames.push_back(static_cast<int32_t>(frame));
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

int32_t CurrentFrame()
{
    const TimeManager* time = GetTimeManager();
    return time != nullptr ? time->GetFrameCount() : -1;
}
}

bool ReadFrameCaptureOptions(int argc, const char** argv, FrameCaptureOptions& options)
{
    options = FrameCaptureOptions();
    bool framesGiven = false;
    for (int i = 1; i < argc; ++i)
    {
        const bool frames = strcmp(argv[i], "-capture-frames") == 0;
        if (!frames && strcmp(argv[i], "-capture-dir") != 0)
            continue;
        if (i + 1 >= argc || argv[i + 1][0] == '\0')
        {
            fprintf(stderr, "The option %s has no value.\n", argv[i]);
            return false;
        }
        const char* value = argv[++i];
        if (!frames)
            options.folder = value;
        else if (!ParseFrameList(value, options.frames))
        {
            fprintf(stderr, "The option -capture-frames has the malformed value \"%s\": give frame numbers separated by commas, as 1,5,30.\n", value);
            return false;
        }
        framesGiven = framesGiven || frames;
    }
    if (framesGiven != !options.folder.empty())
    {
        fprintf(stderr, "The options -capture-frames and -capture-dir go together.\n");
        return false;
    }
    return true;
}

void SetFrameCaptureOptions(const FrameCaptureOptions& options)
{
    s_Options = options;
}

bool TarvoIsScreenshotRequested()
{
    if (s_Options.frames.empty())
        return false;
    const int32_t frame = CurrentFrame();
    return std::find(s_Options.frames.begin(), s_Options.frames.end(), frame) != s_Options.frames.end();
}

void TarvoCaptureScreenshot(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
    {
        HostLog("Failed to capture screen shot\n");
        return;
    }
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const std::string path = s_Options.folder + "/frame-" + std::to_string(CurrentFrame()) + ".png";
    // Memory rows come bottom first, as the framebuffer's: the file's rows
    // run top-down.
    const ImageReference image(width, height, width * 4, kRGBA32, pixels.data());
    if (glGetError() != GL_NO_ERROR || !EncodeImageToPNGFile(image, core::string(path.c_str())))
        HostLog("Failed to capture screen shot\n");
}
