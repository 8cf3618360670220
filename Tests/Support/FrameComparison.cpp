/*
 * Makes a player run twice, headless and in a window, and compares the PNG frames the two runs
 * leave in their folders. CaptureHeadlessAndInWindow produces both folders and both process
 * results; CapturesRanToTheEnd judges the processes, and CapturedFramesAgree then judges the
 * images. The comparison reads the files back through ReadCapturedFrame, which reports failure as
 * empty pixels, and finds them by the name CapturedFramePath builds. A window that could not open
 * is recorded as a flag, so that a caller can tell it from a failed run.
 */
#include "Tests/Support/FrameComparison.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include "Runtime/GfxDevice/Image/ImageDecoder.h"

std::string CapturedFramePath(const std::string& folder, int32_t frame)
{
    return folder + "/frame-" + std::to_string(frame) + ".png";
}

CapturedFrame ReadCapturedFrame(const std::string& path)
{
    CapturedFrame frame;
    std::vector<uint8_t> bytes;
    if (FILE* file = fopen(path.c_str(), "rb"))
    {
        uint8_t buffer[16384];
        for (size_t count; (count = fread(buffer, 1, sizeof(buffer), file)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + count);
        fclose(file);
    }
    PngDecoder decoder;
    decoder.SetMemorySource(bytes.data(), bytes.size());
    // The empty test comes first, so the decoder never opens a zero-length source.
    if (bytes.empty() || !decoder.Open(&decoder, &MemoryReadCallback))
        return frame;
    frame.width = int32_t(decoder.GetWidth());
    frame.height = int32_t(decoder.GetHeight());
    frame.pixels.resize(size_t(frame.width) * size_t(frame.height) * 4);
    // A failed decode drops the pixels but keeps width and height, so callers must test pixels,
    // not the size, to know whether a frame was read.
    if (!decoder.Decode(frame.pixels.data(), frame.width * 4, true, 4))
        frame.pixels.clear();
    return frame;
}

testing::AssertionResult CapturedFramesAgree(const std::string& expectedFolder, const std::string& actualFolder,
    const std::vector<int32_t>& frames, int32_t tolerance)
{
    // Stops at the first frame that disagrees; later ones are not read. An empty list succeeds.
    for (int32_t number : frames)
    {
        const CapturedFrame expected = ReadCapturedFrame(CapturedFramePath(expectedFolder, number));
        const CapturedFrame actual = ReadCapturedFrame(CapturedFramePath(actualFolder, number));
        // When both sides are unreadable, the message names expectedFolder.
        if (expected.pixels.empty() || actual.pixels.empty())
            return testing::AssertionFailure() << "frame " << number << " is missing from " << (expected.pixels.empty() ? expectedFolder : actualFolder);
        // Must precede the pixel walk: the loops run over expected's size and index actual with
        // the same x and y, which would leave its buffer if it were smaller.
        if (expected.width != actual.width || expected.height != actual.height)
            return testing::AssertionFailure() << "frame " << number << " is " << expected.width << " x " << expected.height << " in " << expectedFolder
                                               << " but " << actual.width << " x " << actual.height << " in " << actualFolder;
        int64_t differing = 0;
        int32_t largest = 0, firstX = -1, firstY = -1;
        for (int32_t y = 0; y < expected.height; ++y)
        {
            for (int32_t x = 0; x < expected.width; ++x)
            {
                // A pixel's difference is that of its worst channel, not a sum: 200 100 50 255
                // against 200 101 52 255 gives 2, which passes at tolerance 2 and fails at 1.
                int32_t difference = 0;
                for (int c = 0; c < 4; ++c)
                    difference = std::max(difference, std::abs(int32_t(expected.At(x, y)[c]) - int32_t(actual.At(x, y)[c])));
                // Taken before the tolerance test, so it covers every pixel of the frame.
                largest = std::max(largest, difference);
                if (difference <= tolerance)
                    continue;
                // The old count is 0 only at the first pixel beyond the tolerance, so firstX and
                // firstY are set once, in row order from y = 0.
                if (differing++ == 0)
                {
                    firstX = x;
                    firstY = y;
                }
            }
        }
        if (differing == 0)
            continue;
        const uint8_t* a = expected.At(firstX, firstY);
        const uint8_t* b = actual.At(firstX, firstY);
        return testing::AssertionFailure() << "frame " << number << ": " << differing << " pixels differ by more than " << tolerance
                                           << " (largest " << largest << "); first at " << firstX << ", " << firstY << " (rows bottom first): "
                                           << int(a[0]) << " " << int(a[1]) << " " << int(a[2]) << " " << int(a[3]) << " against " << int(b[0]) << " "
                                           << int(b[1]) << " " << int(b[2]) << " " << int(b[3]);
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult CapturesRanToTheEnd(const HeadlessAndWindowCaptures& captures)
{
    // The window run is not checked for its status when no window opened, but a timeout fails
    // either run. The table holds references, so captures must outlive it, as it does within this
    // call.
    const struct
    {
        const char* name;
        const ChildProcessResult& result;
        bool checked;
    } runs[] = { { "headless", captures.headless, true }, { "window", captures.window, !captures.windowUnavailable } };
    for (const auto& run : runs)
    {
        if (run.result.timedOut)
            return testing::AssertionFailure() << "the " << run.name << " run timed out:\n" << run.result.output;
        // A run ended by a signal fails here too, since its exitStatus stays -1.
        if (run.checked && run.result.exitStatus != 0)
            return testing::AssertionFailure() << "the " << run.name << " run ended with status " << run.result.exitStatus << ":\n" << run.result.output;
    }
    return testing::AssertionSuccess();
}

std::vector<std::pair<std::string, std::string>> OffscreenWindowEnvironment()
{
    std::vector<std::pair<std::string, std::string>> environment = { { "SDL_VIDEODRIVER", "offscreen" } };
#if defined(__SANITIZE_ADDRESS__)
    // SDL unloads the GL driver when the window closes, and what the driver
    // still held is then reported as leaked from a module that can no longer
    // be named, so no suppression can match it. The headless runs keep the
    // leak check over the same engine code.
    const char* options = getenv("ASAN_OPTIONS");
    const bool more = options != nullptr && *options != 0;
    // The child's setenv replaces the whole variable, so inherited options are copied in front:
    // "a=1" becomes "a=1:detect_leaks=0". Coming last, the added option wins over an earlier
    // detect_leaks.
    environment.push_back({ "ASAN_OPTIONS", std::string(more ? options : "") + (more ? ":" : "") + "detect_leaks=0" });
#endif
    return environment;
}

HeadlessAndWindowCaptures CaptureHeadlessAndInWindow(const PlayerRunner& run, const std::string& folder, int frames,
    const std::vector<int32_t>& captured, const std::vector<std::string>& arguments)
{
    std::string list;
    // Frames 1 and 2 become "1,2", with no comma before the first.
    for (int32_t frame : captured)
        list += (list.empty() ? "" : ",") + std::to_string(frame);
    HeadlessAndWindowCaptures captures;
    captures.headlessFolder = folder + "/headless";
    captures.windowFolder = folder + "/window";
    const auto runInto = [&](const std::string& into, const char* backEnd, const std::vector<std::pair<std::string, std::string>>& environment) {
        // Creates one level only, which is why the parent folder must already exist.
        mkdir(into.c_str(), 0755);
        std::vector<std::string> all = { backEnd, "-frames", std::to_string(frames), "-capture-frames", list, "-capture-dir", into };
        // The caller's arguments follow the fixed ones and are the same for both runs, which
        // differ only in back end, folder and environment.
        all.insert(all.end(), arguments.begin(), arguments.end());
        return run(all, environment);
    };
    captures.headless = runInto(captures.headlessFolder, "-headless", {});
    captures.window = runInto(captures.windowFolder, "-window", OffscreenWindowEnvironment());
    // Decided by the text the window run printed, not by its exit status; a single "HostWindow: "
    // anywhere in its output sets the flag.
    captures.windowUnavailable = CountOccurrences(captures.window.output, "HostWindow: ") > 0;
    return captures;
}
