// A build whose first scene is the boot scene: its loader takes the player
// to the menu scene by name at once, and the menu runs without an error.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Scripts/Game/GameTexts.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/GameLevelProbeLog.h"
#include "Tests/Player/LevelProbeSetUp.h"
#include "Tests/Player/PlayerBundle.h"
#include "tools/DataBuilder/BootScene.h"
#include "tools/DataBuilder/GameLevelData.h"

namespace BootSceneProcessCases
{
// Puts the boot scene in front of a build holding the menu, adds a probe to the menu, runs the
// player for a fixed number of frames and judges the run by its exit status and the probe's lines
// in its output.
const char kMenuProbe[] = "MenuProbe";
constexpr int32_t kFrames = 20;

TEST(BootSceneProcess, TheBootSceneLoadsTheMenuByName)
{
    ScriptedBuild build = GameBuild({ GameTexts::kMenuSceneName });
    // The scene and its path both go in at the front, so the two lists stay in step and the boot
    // scene comes first.
    build.scenes.insert(build.scenes.begin(), BootScene());
    build.scenePaths.insert(build.scenePaths.begin(), BootScenePath());
    // Taken only after the inserts above, which shift the scenes and would leave an earlier
    // reference stale.
    ScriptedLevel& menu = GameBuildScene(build, GameTexts::kMenuSceneName);
    menu.objects.push_back({ kMenuProbe, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    menu.behaviours.push_back({ kMenuProbe, "PlayerTests.LevelProbe", true });
    // Copied out first because the next line replaces the menu's fill; the old one, if set, still
    // runs first, and its failure skips the probe's.
    const auto fill = menu.fill;
    menu.fill = [fill](const ScriptedLevelContents& contents) { return (!fill || fill(contents)) && ProbeEveryFrame(contents, kMenuProbe, kFrames, { kMenuProbe }); };
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), build));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kFrames);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(0, run.exitStatus) << run.output;
    std::vector<ProbeFrame> frames;
    std::string error;
    ASSERT_TRUE(ReadProbeFrames(run.output, frames, error)) << error;
    // Must stop the test here, as front() below needs at least one frame.
    ASSERT_FALSE(frames.empty()) << "the menu's probe never ran:\n" << run.output;
    EXPECT_LE(frames.front().frame, 4) << "the menu comes at once";
    EXPECT_EQ(0, CountOccurrences(run.output, "couldn't be loaded")) << run.output;
    EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
}
}
