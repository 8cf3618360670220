// The whole player in a child process on data the sample builder writes:
// start-up, frames and shutdown run once per process, so every case starts
// a process of its own.
#include <gtest/gtest.h>
#include <string>
#include "Tests/Player/PlayerBundle.h"
#include "tools/DataBuilder/SampleData.h"

namespace
{
const char kBanner[] = "Initialize engine version: ";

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
}
