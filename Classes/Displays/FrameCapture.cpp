#include "Classes/Displays/FrameCapture.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "Platform/Host/HostLog.h"
#include "Runtime/Graphics/Image/ImageEncoders.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
FrameCaptureOptions s_Options;
// Frames beyond this are refused: the list names frames of a short run.
constexpr int64_t kMaxCaptureFrame = 100000000;
constexpr int32_t kRGBA32 = 4;

bool ParseFrameList(const char* text, std::vector<int32_t>& frames)
{
    frames.clear();
    int64_t value = -1;
    for (const char* c = text;; ++c)
    {
        if (*c >= '0' && *c <= '9')
        {
            value = (value < 0 ? 0 : value * 10) + (*c - '0');
            if (value > kMaxCaptureFrame)
                return false;
            continue;
        }
        if ((*c != ',' && *c != '\0') || value < 0)
            return false;
        frames.push_back(static_cast<int32_t>(value));
        value = -1;
        if (*c == '\0')
            return true;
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
