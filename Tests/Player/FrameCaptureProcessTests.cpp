// The player's frame capture as its user meets it: options it cannot meet
// end the program with status 2 before anything starts, a file it cannot
// write is told on the terminal with its path and the reason, and listed
// frames the run ends before are named at the end.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/PlayerLog.h"
#include "Tests/Player/ScriptedTestLevel.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/SampleData.h"
#include "tools/DataBuilder/ScriptedData.h"

namespace
{
TEST(FrameCaptureProcess, CaptureOptionsTheRunCannotMeetExitWith2BeforeAnythingStarts)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildSampleData(bundle.DataFolder().c_str()));
    const std::string folder = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const std::string missing = folder + "/missing";
    const std::string file = bundle.DataFolder() + "/level0";
    const struct
    {
        std::vector<std::string> arguments;
        std::string complaint;
    } cases[] = {
        { { "-capture-frames", "2", "-capture-dir", missing },
            "The option -capture-dir names \"" + missing + "\", which cannot take the frames: No such file or directory.\n" },
        { { "-capture-frames", "2", "-capture-dir", file }, "The option -capture-dir names \"" + file + "\", which cannot take the frames: Not a directory.\n" },
        { { "-capture-frames", "1,4", "-capture-dir", folder },
            "The option -capture-frames lists frame 1, which is never presented: the first frame that can be captured is 2.\n" },
        { { "-capture-frames", "3,4", "-capture-dir", folder }, "The option -capture-frames lists frame 4, after the run's last frame, 3 (-frames 3).\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.complaint);
        const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 3, c.arguments);
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(2, run.exitStatus) << run.output;
        EXPECT_EQ(1, CountOccurrences(run.output, c.complaint)) << run.output;
        EXPECT_EQ(0, CountOccurrences(run.output, "applicationDidFinishLaunching")) << run.output;
    }
}

// Frame 3's file cannot be made (a folder of that name is in the way): the
// terminal says so, the run goes on, and the frames around it are written,
// opaque as the screen.
TEST(FrameCaptureProcess, AFrameThatCannotBeWrittenIsToldWithItsPathAndTheReason)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildSampleData(bundle.DataFolder().c_str()));
    const std::string folder = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    ASSERT_EQ(0, mkdir(CapturedFramePath(folder, 3).c_str(), 0755));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 4, { "-capture-frames", "2,3,4", "-capture-dir", folder });
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(0, run.exitStatus) << run.output;
    EXPECT_EQ(1, CountOccurrences(run.output, "Failed to capture screen shot: \"" + CapturedFramePath(folder, 3) + "\" cannot be written: Is a directory.\n"))
        << run.output;
    EXPECT_EQ(0, CountOccurrences(run.output, "not captured")) << "every frame was reached: " << run.output;
    for (int32_t frame : { 2, 4 })
    {
        const CapturedFrame captured = ReadCapturedFrame(CapturedFramePath(folder, frame));
        ASSERT_FALSE(captured.pixels.empty()) << frame;
        size_t seeThrough = 0;
        for (size_t alpha = 3; alpha < captured.pixels.size(); alpha += 4)
            seeThrough += captured.pixels[alpha] != 255;
        EXPECT_EQ(0u, seeThrough) << "frame " << frame << " is opaque";
    }
}

// A run that ends before a listed frame (here a quit from scripts at frame
// 10) names it at its end.
TEST(FrameCaptureProcess, ListedFramesTheRunEndsBeforeAreNamedAtItsEnd)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), MakeScriptedTestLevel(10)));
    const std::string folder = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 120, { "-capture-frames", "5,30,40", "-capture-dir", folder });
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(1, CountOccurrences(run.output, "Frames of -capture-frames not captured: 30, 40: the run ended before them.\n")) << run.output;
    EXPECT_FALSE(ReadCapturedFrame(CapturedFramePath(folder, 5)).pixels.empty());
}
}
