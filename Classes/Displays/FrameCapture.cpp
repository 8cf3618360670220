#include "Classes/Displays/FrameCapture.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include "Platform/Host/Application.h"
#include "Runtime/GfxDevice/Image/ImageEncoders.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
FrameCaptureOptions s_Options;
// The listed frames the run captured, and those it held back while a scene
// loaded, in the list's order.
std::vector<bool> s_Reached;
std::vector<bool> s_Held;
bool (*s_SceneLoading)() = nullptr;
constexpr int32_t kRGBA32 = 4;
// The shell's first frame of the game view is never presented; frame 1 is
// that one.
constexpr int32_t kFirstCapturableFrame = 2;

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

// The last frame a run capped by "-frames N" presents: N, though the game
// view's appearance runs its two frames even for 1; none at all for 0.
int64_t LastFrameOfRun(int64_t limit)
{
    return limit > 0 ? std::max<int64_t>(limit, kFirstCapturableFrame) : 0;
}

// Every listed frame is one the run presents; false after naming the first
// that is not.
bool CheckCapturableFrames(const std::vector<int32_t>& frames, int64_t limit)
{
    for (const int32_t frame : frames)
    {
        if (frame < kFirstCapturableFrame)
        {
            fprintf(stderr, "The option -capture-frames lists frame %d, which is never presented: the first frame that can be captured is %d.\n", frame,
                kFirstCapturableFrame);
            return false;
        }
        if (limit >= 0 && frame > LastFrameOfRun(limit))
        {
            fprintf(stderr, "The option -capture-frames lists frame %d, after the run's last frame, %lld (-frames %lld).\n", frame,
                static_cast<long long>(LastFrameOfRun(limit)), static_cast<long long>(limit));
            return false;
        }
    }
    return true;
}

// The folder exists, is a folder and takes new files; false after naming
// it and the reason.
bool CheckCaptureFolder(const std::string& folder)
{
    struct stat status;
    int error = 0;
    if (stat(folder.c_str(), &status) != 0)
        error = errno;
    else if (!S_ISDIR(status.st_mode))
        error = ENOTDIR;
    else if (access(folder.c_str(), W_OK | X_OK) != 0)
        error = errno;
    if (error == 0)
        return true;
    fprintf(stderr, "The option -capture-dir names \"%s\", which cannot take the frames: %s.\n", folder.c_str(), strerror(error));
    return false;
}

int32_t CurrentFrame()
{
    const TimeManager* time = GetTimeManager();
    return time != nullptr ? time->GetFrameCount() : -1;
}

// The listed position of the frame; -1 when it is not listed.
int32_t ListedIndex(int32_t frame)
{
    const auto found = std::find(s_Options.frames.begin(), s_Options.frames.end(), frame);
    return found != s_Options.frames.end() ? int32_t(found - s_Options.frames.begin()) : -1;
}

// Writes the bytes to the path; a failure is told on the terminal, with
// the path and the system's reason.
void WriteCapturedFile(const std::string& path, const dynamic_array<uint8_t>& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    int error = file == nullptr ? errno : 0;
    if (file != nullptr)
    {
        if (fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            error = errno;
        if (fclose(file) != 0 && error == 0)
            error = errno;
    }
    if (error != 0)
        fprintf(stderr, "Failed to capture screen shot: \"%s\" cannot be written: %s.\n", path.c_str(), strerror(error));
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
            fprintf(stderr, "The option -capture-frames has the malformed value \"%s\": give frame numbers separated by commas, as 2,5,30.\n", value);
            return false;
        }
        framesGiven = framesGiven || frames;
    }
    if (framesGiven != !options.folder.empty())
    {
        fprintf(stderr, "The options -capture-frames and -capture-dir go together.\n");
        return false;
    }
    return !framesGiven || (CheckCapturableFrames(options.frames, FindHostFrameLimit(argc, argv)) && CheckCaptureFolder(options.folder));
}

void SetFrameCaptureOptions(const FrameCaptureOptions& options)
{
    s_Options = options;
    s_Reached.assign(options.frames.size(), false);
    s_Held.assign(options.frames.size(), false);
}

void SetFrameCaptureLoadingCheck(bool (*sceneLoading)()) { s_SceneLoading = sceneLoading; }

bool TarvoIsScreenshotRequested()
{
    const int32_t listed = s_Options.frames.empty() ? -1 : ListedIndex(CurrentFrame());
    if (listed < 0)
        return false;
    if (s_SceneLoading != nullptr && s_SceneLoading())
    {
        s_Held[size_t(listed)] = true;
        return false;
    }
    return true;
}

void TarvoCaptureScreenshot(int32_t width, int32_t height)
{
    const int32_t frame = CurrentFrame();
    if (const int32_t listed = ListedIndex(frame); listed >= 0)
        s_Reached[size_t(listed)] = true;
    if (width <= 0 || height <= 0)
    {
        fprintf(stderr, "Failed to capture screen shot of frame %d: the screen is %d x %d pixels.\n", frame, width, height);
        return;
    }
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
    {
        fprintf(stderr, "Failed to capture screen shot of frame %d: reading the screen gave GL error 0x%04x.\n", frame, error);
        return;
    }
    // A screenshot shows what the screen shows: whatever alpha the frame
    // left in the buffer, the screen is opaque.
    for (size_t alpha = 3; alpha < pixels.size(); alpha += 4)
        pixels[alpha] = 255;
    const std::string path = s_Options.folder + "/frame-" + std::to_string(frame) + ".png";
    // Memory rows come bottom first, as the framebuffer's: the file's rows
    // run top-down.
    const ImageReference image(width, height, width * 4, kRGBA32, pixels.data());
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    if (!EncodeImageToPNG(image, bytes))
    {
        fprintf(stderr, "Failed to capture screen shot of frame %d: the image could not be encoded.\n", frame);
        return;
    }
    WriteCapturedFile(path, bytes);
}

void ReportFramesNotReached()
{
    std::string held, missing;
    for (size_t i = 0; i < s_Options.frames.size(); ++i)
        if (!s_Reached[i])
        {
            std::string& list = s_Held[i] ? held : missing;
            list += (list.empty() ? "" : ", ") + std::to_string(s_Options.frames[i]);
        }
    if (!held.empty())
        fprintf(stderr, "Frames of -capture-frames not captured: %s: a scene was loading.\n", held.c_str());
    if (!missing.empty())
        fprintf(stderr, "Frames of -capture-frames not captured: %s: the run ended before them.\n", missing.c_str());
}
