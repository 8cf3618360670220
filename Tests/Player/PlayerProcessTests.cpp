// The whole player in a child process on data the sample builder writes:
// start-up, frames and shutdown run once per process, so every case starts
// a process of its own.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <sys/stat.h>
#include <utility>
#include <vector>
#include "Classes/Displays/MainScreen.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/PlayerLog.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/GameLevelData.h"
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
    std::vector<std::string> lines = { "preloaded variant collections warmed up: 1 of 1, variants chosen: 2" };
    // The animation module is up before the classes initialise, so each
    // class with custom animated values registers its binding.
    for (const char* binding : { "Renderer 21", "Renderer 22", "Renderer 26", "TrailRenderer 30", "MonoBehaviour 24", "LineRenderer 29",
             "SkinnedMeshRenderer 20", "SpriteRenderer 23", "RectTransform 28", "Light 25" })
        lines.push_back(std::string("animation binding ") + binding);
    for (size_t i = 0; i < kSampleLevelObjectCount; ++i)
    {
        const char* parent = kSampleLevelObjects[i].parent;
        lines.push_back(std::string("GameObject ") + kSampleLevelObjects[i].name + " under " + (parent != nullptr ? parent : "(root)"));
    }
    // The two frames the shell runs when the game view appears count
    // towards the cap, then one per display-link tick.
    lines.push_back("frames run: " + std::to_string(frames));
    lines.push_back("after the scene objects: kept object alive");
    lines.push_back("kept object destroyed: player settings alive, input manager in the table");
    lines.push_back("manager outside the table destroyed: player settings alive, input manager gone");
    lines.push_back("objects still registered: 0");
    lines.push_back("script runtime stopped, engine script classes released");
    lines.push_back("GL contexts left: 0");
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

// The desktop back end on SDL's offscreen driver: the same frames and the
// same clean shutdown; skipped where SDL cannot open a window.
TEST(PlayerProcess, InADesktopWindowTheSampleDataRunsTheSameFramesAndShutsDownCleanly)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildSampleData(bundle.DataFolder().c_str()));
    const int frames = 4;
    const ChildProcessResult run = bundle.RunWithArguments(TARVO_PLAYER_TEST_BUILD, { "-window", "-frames", std::to_string(frames) },
        OffscreenWindowEnvironment());
    ASSERT_FALSE(run.timedOut) << run.output;
    if (CountOccurrences(run.output, "HostWindow: ") > 0)
        GTEST_SKIP() << "no offscreen SDL window here:\n" << run.output;
    EXPECT_EQ(0, run.exitStatus) << run.output;
    for (const std::string& line : ExpectedTestBuildLines(frames))
        EXPECT_EQ(1, CountOccurrences(run.output, line + "\n")) << line << "\n" << run.output;
}

// The run ends with one closing line: the frames run (as many as the cap
// asked for), the game time on the virtual clock and the level, still
// loaded.
TEST(PlayerProcess, ThePlayerProgramRunsTheSampleDataAndClosesWithOneLine)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildSampleData(bundle.DataFolder().c_str()));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER, 5);
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(0, run.exitStatus) << run.output;
    EXPECT_EQ(1, CountOccurrences(run.output, kBanner)) << run.output;
    // The game time's value is checked against the scripts' clock in
    // ScriptedPlayer.*.
    const std::vector<std::string> closing = LinesStartingWith(run.output, "Run ended ");
    ASSERT_EQ(1u, closing.size()) << run.output;
    const std::string head = "after 5 frames, game time ";
    const std::string tail = " s, level 0 \"Sample\" loaded";
    EXPECT_EQ(head, closing[0].substr(0, head.size()));
    ASSERT_GT(closing[0].size(), head.size() + tail.size());
    EXPECT_EQ(tail, closing[0].substr(closing[0].size() - tail.size()));
    EXPECT_GT(atof(closing[0].c_str() + head.size()), 0.0) << closing[0];
}

// The shipped player on the game's level with the player idle: the game's
// scripts run, the run closes with its line on the level, and a level whose
// shared assets (the prefabs) or level file cannot be read ends the run
// with status 1, naming the file.
TEST(PlayerProcess, ThePlayerProgramRunsTheGameLevelIdleAndNamesAnUnreadableLevelFile)
{
    for (const char* missing : { static_cast<const char*>(nullptr), "sharedassets0.assets", "level0" })
    {
        SCOPED_TRACE(missing != nullptr ? missing : "whole");
        PlayerBundle bundle;
        ASSERT_TRUE(BuildGameLevelData(core::string(bundle.DataFolder().c_str())));
        if (missing != nullptr)
        {
            ASSERT_EQ(0, unlink((bundle.DataFolder() + "/" + missing).c_str()));
        }
        const ChildProcessResult run = bundle.Run(TARVO_PLAYER, 30);
        ASSERT_FALSE(run.timedOut) << run.output;
        if (missing != nullptr)
        {
            EXPECT_EQ(1, run.exitStatus) << run.output;
            EXPECT_EQ(1, CountOccurrences(run.output, std::string("Failed to load '") + missing + "' because the file does not exist.")) << run.output;
            const std::vector<std::string> closing = LinesStartingWith(run.output, "Run ended ");
            ASSERT_EQ(1u, closing.size()) << run.output;
            EXPECT_EQ(" s, no level loaded", closing[0].substr(closing[0].find(" s, "))) << "the level did not load: " << closing[0];
            continue;
        }
        EXPECT_EQ(0, run.exitStatus) << run.output;
        EXPECT_EQ(0, CountOccurrences(run.output, "The referenced script on this Behaviour is missing!")) << run.output;
        EXPECT_EQ(1, CountOccurrences(run.output, "Player health: 7\n")) << run.output;
        const std::vector<std::string> closing = LinesStartingWith(run.output, "Run ended ");
        ASSERT_EQ(1u, closing.size()) << run.output;
        EXPECT_EQ(" s, level 0 \"Level1\" loaded", closing[0].substr(closing[0].find(" s, "))) << closing[0];
        EXPECT_EQ(0u, closing[0].find("after 30 frames, game time ")) << closing[0];
    }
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

// A file of the start whose objects are damaged (here a name's length that
// runs past the file) is reported corrupt; the damaged object is dropped
// and the run plays on to its end, but ends with status 1. The closing line
// names the level that runs.
TEST(PlayerProcess, ADamagedStartFilePlaysOnWithoutWhatWasDamagedAndEndsWithStatus1)
{
    const struct
    {
        const char* file;
        const char* name;
    } cases[] = { { "level0", "Player" }, { "globalgamemanagers", "Horizontal" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        PlayerBundle bundle;
        ASSERT_TRUE(BuildSampleData(bundle.DataFolder().c_str()));
        const std::string path = bundle.DataFolder() + "/" + c.file;
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(path, bytes));
        const size_t at = bytes.find(c.name);
        ASSERT_NE(std::string::npos, at);
        ASSERT_GE(at, 4u);
        const uint32_t length = uint32_t(strlen(c.name));
        ASSERT_EQ(0, memcmp(bytes.data() + at - 4, &length, 4)) << "the name is stored after its length";
        const uint32_t huge = 0x7fffff00u;
        memcpy(&bytes[at - 4], &huge, 4);
        ASSERT_TRUE(WriteWholeFile(path, bytes));
        const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 5);
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(1, run.exitStatus) << run.output;
        EXPECT_LE(1, CountOccurrences(run.output, "The file '" + path + "' is corrupted!")) << run.output;
        EXPECT_EQ(1, CountOccurrences(run.output, "frames run: 5\n")) << "the run went on: " << run.output;
        const std::vector<std::string> closing = LinesStartingWith(run.output, "Run ended ");
        ASSERT_EQ(1u, closing.size()) << run.output;
        EXPECT_EQ(" s, level 0 \"Sample\" loaded", closing[0].substr(closing[0].find(" s, "))) << closing[0];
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

// "-frames N" runs N frames: 0 ends the run before the application becomes
// active (no frame at all); the two frames the shell runs when the game
// view appears count, so 1 runs those two.
TEST(PlayerProcess, AFrameCountRunsThatManyFramesBesideUnknownOptions)
{
    for (int frames : { 0, 1, 2, 3 })
    {
        SCOPED_TRACE(frames);
        const int engineFrames = frames == 1 ? 2 : frames;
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
        // The engine logo's 2 s and the half-second fade take about 80
        // frames.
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

// The player's captured frames are what it presented. The sample's splash
// shows the engine logo alone for 2 s at 30 frames a second on the virtual
// clock, fading in and out over 0.8 s each, then the background fades out
// once the first scene is there. The logo, drawn in the light style's white
// tint, shows its own colours; the background is under the style's overlay,
// which halves its brightness. Frames outside the list are not written.
TEST(PlayerProcess, CapturedFramesShowTheEngineLogoOverTheSplashBackgroundThenTheFade)
{
    PlayerBundle bundle;
    SampleDataOptions options;
    options.splashScreen = true;
    ASSERT_TRUE(BuildSampleData(bundle.DataFolder().c_str(), options));
    const std::string folder = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 100, { "-capture-frames", "10,31,64,70,100", "-capture-dir", folder });
    ASSERT_FALSE(run.timedOut) << run.output;
    ASSERT_EQ(0, run.exitStatus) << run.output;
    // The logo and the shaders come from the built-in resources.
    EXPECT_EQ(0, CountOccurrences(run.output, "could not be loaded from the resource file!")) << run.output;

    const int background[3] = { int(kSampleSplashBackground[0] * 0.5f * 255.0f), int(kSampleSplashBackground[1] * 0.5f * 255.0f),
        int(kSampleSplashBackground[2] * 0.5f * 255.0f) };
    auto read = [&](const char* number) {
        const CapturedFrame frame = ReadCapturedFrame(folder + "/frame-" + number + ".png");
        EXPECT_FALSE(frame.pixels.empty()) << number;
        EXPECT_EQ(kHeadlessScreenWidth, frame.width) << number;
        EXPECT_EQ(kHeadlessScreenHeight, frame.height) << number;
        return frame;
    };

    // At 1 s the logo is fully in: its centre at the screen's centre, the
    // background in the screen's corners and under the picture's transparent
    // corner, 200 pixels up and left of the centre inside its quad of about
    // 500 pixels.
    {
        const CapturedFrame frame = read("31");
        ASSERT_FALSE(frame.pixels.empty());
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(kSampleEngineLogoColor[c], frame.Centre()[c], 2) << "logo, channel " << c;
        const std::pair<int32_t, int32_t> outside[] = { { 0, 0 }, { frame.width - 1, frame.height - 1 }, { 0, frame.height - 1 },
            { frame.width / 2 - 200, frame.height / 2 - 200 } };
        for (const auto& [x, y] : outside)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(background[c], frame.At(x, y)[c], 2) << "background at " << x << ", " << y << ", channel " << c;
    }
    // At 0.3 s the logo is fading in: its centre lies between the
    // background and its own colour.
    {
        const CapturedFrame frame = read("10");
        ASSERT_FALSE(frame.pixels.empty());
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_GT(frame.Centre()[c], std::min<int>(background[c], kSampleEngineLogoColor[c]) + 10) << "channel " << c;
            EXPECT_LT(frame.Centre()[c], std::max<int>(background[c], kSampleEngineLogoColor[c]) - 10) << "channel " << c;
        }
    }
    // After 2 s the logo is gone and the background alone fades out into
    // the black behind it (it may start late, once the first scene is
    // there, never early). The screen stays opaque.
    std::vector<int> brightness;
    for (const char* number : { "64", "70", "100" })
    {
        SCOPED_TRACE(number);
        const CapturedFrame frame = read(number);
        ASSERT_FALSE(frame.pixels.empty());
        for (const auto& [x, y] : { std::pair{ 0, 0 }, std::pair{ frame.width - 1, frame.height - 1 } })
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(frame.Centre()[c], frame.At(x, y)[c]) << "the background alone covers the screen; channel " << c;
        EXPECT_EQ(255, frame.Centre()[3]) << "the screen is opaque";
        const int sum = frame.Centre()[0] + frame.Centre()[1] + frame.Centre()[2];
        EXPECT_TRUE(brightness.empty() || sum <= brightness.back()) << "the splash fades: " << sum;
        brightness.push_back(sum);
    }
    EXPECT_GT(brightness.front(), (background[0] + background[1] + background[2]) / 2) << "the background is there just after the logo";
    EXPECT_LE(brightness.back(), 12) << "faded out by frame 100";
    EXPECT_TRUE(ReadCapturedFrame(folder + "/frame-11.png").pixels.empty());
}

// The same run in the offscreen window draws the same frames as headless:
// the test build keeps the virtual clock under the window, so the splash
// stands at the same point in every frame. Frames of the logo phase only
// (first frame, fading in, fully in): the fade after it waits for the first
// scene, which loads on a thread. The data fixes landscape left, the
// headless screen's shape (autorotating, the window would start portrait).
TEST(PlayerProcess, InADesktopWindowTheCapturedFramesAreTheHeadlessOnes)
{
    PlayerBundle bundle;
    SampleDataOptions options;
    options.splashScreen = true;
    options.landscapeLeft = true;
    ASSERT_TRUE(BuildSampleData(bundle.DataFolder().c_str(), options));
    const std::string folder = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    // Both back ends draw with the one software rasteriser into the engine's
    // own target, and the frames come out equal; one level per channel
    // leaves room for its rounding of blends to differ between the two EGL
    // platforms' contexts. A frame out of step differs by far more (the
    // splash's fade-in moves about ten levels a frame).
    const int32_t kTolerance = 1;
    const std::vector<int32_t> frames = { 2, 10, 31 };
    const HeadlessAndWindowCaptures captures = CaptureHeadlessAndInWindow(
        [&](const std::vector<std::string>& arguments, const std::vector<std::pair<std::string, std::string>>& environment) {
            return bundle.RunWithArguments(TARVO_PLAYER_TEST_BUILD, arguments, environment);
        },
        folder, 40, frames);
    ASSERT_TRUE(CapturesRanToTheEnd(captures));
    if (captures.windowUnavailable)
        GTEST_SKIP() << "no offscreen SDL window here:\n" << captures.window.output;
    EXPECT_TRUE(CapturedFramesAgree(captures.headlessFolder, captures.windowFolder, frames, kTolerance));
}
