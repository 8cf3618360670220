// The whole player in a child process on data the sample builder writes:
// start-up, frames and shutdown run once per process, so every case starts
// a process of its own.
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Files/FileTestSupport.h"
#include "Tests/Support/ChildProcess.h"
#include "tools/DataBuilder/SampleData.h"

namespace
{
constexpr int kTimeoutSeconds = 120;
const char kBanner[] = "Initialize engine version: ";

// A bundle under a temporary home: the player's folders all live there.
class PlayerBundle
{
public:
    PlayerBundle() : m_Data(m_Home / "Bundle/Data")
    {
        mkdir((m_Home / "Bundle").c_str(), 0755);
        mkdir(m_Data.c_str(), 0755);
    }
    const std::string& DataFolder() const { return m_Data; }

    // The software rasterizer's worker and shader-cache threads belong to
    // the driver and live as long as its library; they are switched off so
    // that the threads counted at the end are the engine's.
    ChildProcessResult Run(const char* program, int frames) const
    {
        return RunChildProcess(program, { "-frames", std::to_string(frames) },
            { { "TARVO_HOME_OVERRIDE", m_Home.Path() }, { "LP_NUM_THREADS", "0" }, { "MESA_SHADER_CACHE_DISABLE", "true" } }, kTimeoutSeconds);
    }

private:
    TemporaryFolder m_Home;
    std::string m_Data;
};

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
