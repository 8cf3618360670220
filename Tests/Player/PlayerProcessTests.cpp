// The whole player in a child process on data the sample builder writes:
// start-up, frames and shutdown run once per process, so every case starts
// a process of its own.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <sys/stat.h>
#include <vector>
#include "Classes/Displays/MainScreen.h"
#include "Runtime/Graphics/Image/ImageDecoder.h"
#include "Tests/Player/PlayerBundle.h"
#include "tools/DataBuilder/SampleData.h"

namespace
{
const char kBanner[] = "Initialize engine version: ";

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    char buffer[4096];
    for (size_t count; (count = fread(buffer, 1, sizeof(buffer), file)) > 0;)
        bytes.append(buffer, count);
    fclose(file);
    return !bytes.empty();
}

bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}

// The lines the test build writes for the sample data, in order.
std::vector<std::string> ExpectedTestBuildLines(int frames)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < kSampleLevelObjectCount; ++i)
    {
        const char* parent = kSampleLevelObjects[i].parent;
        lines.push_back(std::string("GameObject ") + kSampleLevelObjects[i].name + " under " + (parent != nullptr ? parent : "(root)"));
    }
    // The shell runs two frames when the game view appears, then one per
    // display-link tick.
    lines.push_back("frames run: " + std::to_string(frames + 2));
    lines.push_back("after the scene objects: kept object alive");
    lines.push_back("kept object destroyed: player settings alive, input manager in the table");
    lines.push_back("manager outside the table destroyed: player settings alive, input manager gone");
    lines.push_back("objects still registered: 0");
    lines.push_back("threads left: 1");
    return lines;
}

TEST(PlayerProcess, TheSampleDataStartsRunsItsFramesAndShutsDownCleanlyLooseOrPacked)
{
    for (bool packed : { false, true })
    {
        SCOPED_TRACE(packed ? "packed" : "loose files");
        PlayerBundle bundle;
        ASSERT_TRUE(packed ? BuildSampleDataArchive(bundle.DataFolder().c_str()) : BuildSampleData(bundle.DataFolder().c_str()));
        const int frames = 12;
        const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, frames);
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(0, run.exitStatus) << run.output;
        EXPECT_EQ(1, CountOccurrences(run.output, kBanner)) << run.output;
        for (const std::string& line : ExpectedTestBuildLines(frames))
            EXPECT_EQ(1, CountOccurrences(run.output, line + "\n")) << line << "\n" << run.output;
    }
}

// The desktop back end on SDL's offscreen driver: the same frames, in real
// time, and the same clean shutdown; skipped where SDL cannot open a window.
TEST(PlayerProcess, InADesktopWindowTheSampleDataRunsTheSameFramesAndShutsDownCleanly)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildSampleData(bundle.DataFolder().c_str()));
    const int frames = 4;
    const ChildProcessResult run = bundle.RunWithArguments(TARVO_PLAYER_TEST_BUILD, { "-window", "-frames", std::to_string(frames) },
        { { "SDL_VIDEODRIVER", "offscreen" } });
    ASSERT_FALSE(run.timedOut) << run.output;
    if (CountOccurrences(run.output, "HostWindow: ") > 0)
        GTEST_SKIP() << "no offscreen SDL window here:\n" << run.output;
    EXPECT_EQ(0, run.exitStatus) << run.output;
    for (const std::string& line : ExpectedTestBuildLines(frames))
        EXPECT_EQ(1, CountOccurrences(run.output, line + "\n")) << line << "\n" << run.output;
}

TEST(PlayerProcess, ThePlayerProgramRunsTheSampleData)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildSampleData(bundle.DataFolder().c_str()));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER, 5);
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(0, run.exitStatus) << run.output;
    EXPECT_EQ(1, CountOccurrences(run.output, kBanner)) << run.output;
}

TEST(PlayerProcess, BrokenDataEndsTheStartWithItsMessageAndStatus1)
{
    struct Case
    {
        const char* name;
        SampleDataOptions options;
        std::string message;
    };
    SampleDataOptions noManagers;
    noManagers.globalGameManagers = false;
    SampleDataOptions noPreloadData;
    noPreloadData.globalAssetsPreloadData = false;
    PlayerBundle bundles[2];
    const Case cases[] = {
        { "no global managers", noManagers, "No GlobalGameManagers file was found at " + bundles[0].DataFolder() + ", quitting player!\n" },
        { "no preload data", noPreloadData, "PlayerInitEngineGraphics: PreloadData is missing. It should always be there.\n" },
    };
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(BuildSampleData(bundles[i].DataFolder().c_str(), cases[i].options));
        const ChildProcessResult run = bundles[i].Run(TARVO_PLAYER, 5);
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(1, run.exitStatus) << run.output;
        EXPECT_EQ(1, CountOccurrences(run.output, cases[i].message)) << run.output;
    }
}

// A malformed value of an option the host knows ends the program with
// status 2 before anything starts; unknown options stay allowed, since
// scripts read the command line.
TEST(PlayerProcess, AMalformedFrameCountExitsWith2BeforeAnythingStarts)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildSampleData(bundle.DataFolder().c_str()));
    const struct
    {
        std::vector<std::string> arguments;
        const char* complaint;
    } cases[] = {
        { { "-frames", "-5" }, "The option -frames has the malformed value \"-5\"" },
        { { "-frames", "abc" }, "The option -frames has the malformed value \"abc\"" },
        { { "-frames", "3x" }, "The option -frames has the malformed value \"3x\"" },
        { { "-frames", "" }, "The option -frames has the malformed value \"\"" },
        { { "-some-script-option", "-frames" }, "The option -frames has no value" },
        { { "-frames", "3", "-frames", "+3" }, "The option -frames has the malformed value \"+3\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.arguments.back());
        const ChildProcessResult run = bundle.RunWithArguments(TARVO_PLAYER, c.arguments);
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(2, run.exitStatus) << run.output;
        EXPECT_EQ(1, CountOccurrences(run.output, c.complaint)) << run.output;
        EXPECT_EQ(1, CountOccurrences(run.output, "expected -frames N, where N is the number of frames to run (a whole number, 0 or more).\n")) << run.output;
        EXPECT_EQ(0, CountOccurrences(run.output, "applicationDidFinishLaunching")) << run.output;
    }
}

// "-frames N" counts display-link ticks: 0 ends the run before the
// application becomes active (no frame at all); otherwise the two frames
// the shell runs when the game view appears come first.
TEST(PlayerProcess, AFrameCountRunsThatManyFramesBesideUnknownOptions)
{
    for (int frames : { 0, 3 })
    {
        SCOPED_TRACE(frames);
        const int engineFrames = frames == 0 ? 0 : frames + 2;
        PlayerBundle bundle;
        ASSERT_TRUE(BuildSampleData(bundle.DataFolder().c_str()));
        const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, frames, { "-some-script-option", "7" });
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(0, run.exitStatus) << run.output;
        EXPECT_EQ(1, CountOccurrences(run.output, "frames run: " + std::to_string(engineFrames) + "\n")) << run.output;
    }
}

// Without a frame limit the run ends only by itself: a first scene or a
// global-manager file that cannot be read is named and ends the run with
// status 1.
TEST(PlayerProcess, AnUnreadableFirstSceneOrGlobalManagerFileIsNamedAndEndsTheRunWithStatus1)
{
    enum Damage { kDeleted, kTruncated, kZeroed, kHeaderByteFlipped };
    const struct
    {
        const char* file;
        Damage damage;
        const char* message;
    } cases[] = {
        { "level0", kDeleted, "Failed to load 'level0' because the file does not exist." },
        { "level0", kTruncated, "Unknown error occurred while loading 'level0'." },
        { "level0", kZeroed, "Unknown error occurred while loading 'level0'." },
        { "level0", kHeaderByteFlipped, "Unknown error occurred while loading 'level0'." },
        { "sharedassets0.assets", kDeleted, "Failed to load 'sharedassets0.assets' because the file does not exist." },
        { "globalgamemanagers", kTruncated, "Unknown error occurred while loading 'globalgamemanagers'." },
        { "globalgamemanagers.assets", kDeleted, "Failed to load 'globalgamemanagers.assets' because the file does not exist." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + " damage " + std::to_string(c.damage));
        PlayerBundle bundle;
        ASSERT_TRUE(BuildSampleData(bundle.DataFolder().c_str()));
        const std::string path = bundle.DataFolder() + "/" + c.file;
        if (c.damage == kDeleted)
        {
            ASSERT_EQ(0, unlink(path.c_str()));
        }
        else
        {
            std::string bytes;
            ASSERT_TRUE(ReadWholeFile(path, bytes));
            if (c.damage == kTruncated)
                bytes.resize(bytes.size() / 2);
            else if (c.damage == kZeroed)
                bytes.assign(bytes.size(), '\0');
            else
                bytes[0] = char(~bytes[0]);
            ASSERT_TRUE(WriteWholeFile(path, bytes));
        }
        const ChildProcessResult run = bundle.RunWithArguments(TARVO_PLAYER, {});
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(1, run.exitStatus) << run.output;
        EXPECT_EQ(1, CountOccurrences(run.output, c.message)) << run.output;
    }
}
}

namespace
{
// The frame of the report "<event> at frame N", or -1 when it is missing;
// where it is in the output goes into position.
int ReportedFrame(const std::string& output, const std::string& event, size_t* position = nullptr)
{
    const std::string prefix = event + " at frame ";
    const size_t found = output.find(prefix);
    if (found == std::string::npos)
        return -1;
    if (position != nullptr)
        *position = found;
    return atoi(output.c_str() + found + prefix.size());
}
}

// With the splash screen on, the first scene is activated only once the
// splash fades, the fade waits for the scene, and input starts only when the
// splash has finished; with it off, the scene is there before the first
// frame and input starts at once. The frames are the test build's reports.
TEST(PlayerProcess, TheFirstSceneAndInputWaitForTheSplashScreen)
{
    for (bool splash : { true, false })
    {
        SCOPED_TRACE(splash ? "splash screen on" : "splash screen off");
        PlayerBundle bundle;
        SampleDataOptions options;
        options.splashScreen = splash;
        ASSERT_TRUE(BuildSampleData(bundle.DataFolder().c_str(), options));
        // The splash without a logo is over within a few dozen frames.
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 120, { "-report-splash" });
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(0, run.exitStatus) << run.output;
        size_t loadedAt = 0;
        const int loaded = ReportedFrame(run.output, "scene loaded", &loadedAt);
        const int input = ReportedFrame(run.output, "input started");
        const int finished = ReportedFrame(run.output, "splash finished");
        ASSERT_NE(-1, loaded) << run.output;
        EXPECT_LT(loadedAt, run.output.find("GameObject Player under World\n")) << run.output;
        if (!splash)
        {
            EXPECT_EQ(0, loaded) << run.output;
            EXPECT_EQ(1, input) << run.output;
            EXPECT_EQ(0, finished) << run.output;
            EXPECT_EQ(-1, ReportedFrame(run.output, "splash fade begun")) << run.output;
            continue;
        }
        size_t fadeAt = 0;
        const int fade = ReportedFrame(run.output, "splash fade begun", &fadeAt);
        ASSERT_GE(fade, 1) << run.output;
        EXPECT_LT(fadeAt, loadedAt) << run.output;
        EXPECT_GE(loaded, fade) << run.output;
        // The fade's half second runs only once the scene is there.
        EXPECT_GT(finished, loaded) << run.output;
        EXPECT_GE(input, finished) << run.output;
        EXPECT_EQ(1, CountOccurrences(run.output, "splash fade begun")) << run.output;
    }
}

namespace
{
// A captured frame's RGBA pixels, rows bottom first; empty when the file is
// missing or not a PNG.
std::vector<uint8_t> ReadCapturedFrame(const std::string& path, int32_t& width, int32_t& height)
{
    std::vector<uint8_t> bytes, pixels;
    if (FILE* file = fopen(path.c_str(), "rb"))
    {
        uint8_t buffer[16384];
        for (size_t count; (count = fread(buffer, 1, sizeof(buffer), file)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + count);
        fclose(file);
    }
    PngDecoder decoder;
    decoder.SetMemorySource(bytes.data(), bytes.size());
    if (bytes.empty() || !decoder.Open(&decoder, &MemoryReadCallback))
        return pixels;
    width = int32_t(decoder.GetWidth());
    height = int32_t(decoder.GetHeight());
    pixels.resize(size_t(width) * size_t(height) * 4);
    if (!decoder.Decode(pixels.data(), width * 4, true, 4))
        pixels.clear();
    return pixels;
}
}

// The player's captured frames are what it presented. The sample's splash
// has no logo, so it fades from its first frame: the background (under the
// default logo style's overlay, which halves its brightness) fills the whole
// screen, then fades to nothing. Frames outside the list are not written.
TEST(PlayerProcess, CapturedFramesShowTheSplashScreensBackgroundFading)
{
    PlayerBundle bundle;
    SampleDataOptions options;
    options.splashScreen = true;
    ASSERT_TRUE(BuildSampleData(bundle.DataFolder().c_str(), options));
    const std::string folder = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 64, { "-capture-frames", "2,10,60", "-capture-dir", folder });
    ASSERT_FALSE(run.timedOut) << run.output;
    ASSERT_EQ(0, run.exitStatus) << run.output;
    int previousAlpha = 256;
    for (const char* frame : { "2", "10", "60" })
    {
        SCOPED_TRACE(frame);
        int32_t width = 0, height = 0;
        const std::vector<uint8_t> pixels = ReadCapturedFrame(folder + "/frame-" + frame + ".png", width, height);
        ASSERT_FALSE(pixels.empty());
        ASSERT_EQ(kHeadlessScreenWidth, width);
        ASSERT_EQ(kHeadlessScreenHeight, height);
        const uint8_t* centre = &pixels[(size_t(height / 2) * size_t(width) + size_t(width / 2)) * 4];
        for (const auto& [x, y] : { std::pair{ 0, 0 }, std::pair{ width - 1, height - 1 } })
        {
            const uint8_t* corner = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(centre[c], corner[c]) << "the background covers the screen; channel " << c;
        }
        if (frame[0] == '2')
        {
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(kSampleSplashBackground[c] * 0.5f * 255.0f, centre[c], 2.0f) << "channel " << c;
            EXPECT_NEAR(255, centre[3], 2);
        }
        EXPECT_LT(centre[3], previousAlpha) << "the splash fades";
        previousAlpha = centre[3];
    }
    EXPECT_LE(previousAlpha, 4) << "faded out by frame 60";
    int32_t width = 0, height = 0;
    EXPECT_TRUE(ReadCapturedFrame(folder + "/frame-3.png", width, height).empty());
}
