#pragma once
// The frames a player run captured ("-capture-frames a,b -capture-dir DIR"
// writes "DIR/frame-N.png"), read back and compared pixel by pixel, and one
// player run made twice, headless and in a window on SDL's offscreen
// driver, capturing the same frames: the two back ends must draw alike.
#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "Tests/Support/ChildProcess.h"

struct CapturedFrame
{
    int32_t width = 0;
    int32_t height = 0;
    // RGBA, rows bottom first (as the framebuffer's); empty when the file
    // is missing or not a PNG.
    std::vector<uint8_t> pixels;

    const uint8_t* At(int32_t x, int32_t y) const { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* Centre() const { return At(width / 2, height / 2); }
};

// "folder/frame-N.png".
std::string CapturedFramePath(const std::string& folder, int32_t frame);
CapturedFrame ReadCapturedFrame(const std::string& path);

// Every listed frame is in both folders at one size, and no channel of any
// pixel differs by more than tolerance; otherwise the failure names the
// frame, how many pixels differ beyond it, the largest difference and the
// first such pixel with both values.
testing::AssertionResult CapturedFramesAgree(const std::string& expectedFolder, const std::string& actualFolder,
    const std::vector<int32_t>& frames, int32_t tolerance);

// Runs the player with these arguments and further environment variables
// (a bundle's run, bounded in time).
typedef std::function<ChildProcessResult(const std::vector<std::string>& arguments,
    const std::vector<std::pair<std::string, std::string>>& environment)>
    PlayerRunner;

// The environment of a player run in a desktop window on SDL's offscreen
// driver.
std::vector<std::pair<std::string, std::string>> OffscreenWindowEnvironment();

struct HeadlessAndWindowCaptures
{
    ChildProcessResult headless;
    ChildProcessResult window;
    std::string headlessFolder;
    std::string windowFolder;
    // SDL opened no window (its reason is in window's output).
    bool windowUnavailable = false;
};

// Both runs ended by themselves with status 0, the window run's status
// left out when SDL opened no window; the failure names the run and holds
// its output.
testing::AssertionResult CapturesRanToTheEnd(const HeadlessAndWindowCaptures& captures);

// Runs "-frames frames -capture-frames <captured> -capture-dir DIR" and the
// arguments, with "-headless" into "folder/headless" and with "-window"
// under SDL_VIDEODRIVER=offscreen into "folder/window"; folder must exist.
// The player's test build keeps the virtual clock in the window for a run
// capped by "-frames", so both runs date their frames alike.
HeadlessAndWindowCaptures CaptureHeadlessAndInWindow(const PlayerRunner& run, const std::string& folder, int frames,
    const std::vector<int32_t>& captured, const std::vector<std::string>& arguments = {});
