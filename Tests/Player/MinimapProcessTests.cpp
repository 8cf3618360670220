// The level's minimap in the shipped player's flow: the round map in the
// HUD shows the level's walls around the player's green dot at its centre,
// and as the player walks right the walls slide left across the disc while
// the dot stays put. The fog over it stays black where the player has not
// been and shows the map, tinted green, along the player's path.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fstream>
#include <string>
#include "Platform/Host/Window/HostWindow.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Tests/PlayerTestBuild/FogProbe.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelMinimap.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace MinimapProcessCases
{
// Standing, then right from kWalkFrom to kWalkTo.
constexpr int32_t kWalkFrom = 40, kWalkTo = 90;
constexpr int32_t kStandingFrame = 35, kWalkedFrame = 95;

// The disc's centre in the captured frame (rows bottom first), at the
// canvas's reference size.
const int32_t kCentreX = HostWindow::kDefaultWidth + int32_t(kGameMinimapPosition.x) - int32_t(kGameMinimapSide / 2);
const int32_t kCentreY = HostWindow::kDefaultHeight + int32_t(kGameMinimapPosition.y) - int32_t(kGameMinimapSide / 2);
constexpr int32_t kRadius = int32_t(kGameMinimapSide / 2) - 2;

// A wall as the fog shows it where it has been revealed.
bool IsWall(const uint8_t* p) { return p[0] > 160 && p[1] > 200 && p[2] > 175; }
bool IsPlayerDot(const uint8_t* p) { return p[1] > 200 && p[0] < 150 && p[2] < 160; }
bool IsFog(const uint8_t* p) { return p[0] < 8 && p[1] < 8 && p[2] < 8; }
bool IsRevealed(const uint8_t* p) { return p[1] > 40 && p[1] > p[0] + 20 && p[1] > p[2] + 20; }
bool IsRevealedRed(const uint8_t* p) { return p[0] > 40 && p[0] > p[1] + 20 && p[0] > p[2] + 20; }

// The level alone, whatever the game's scene order.
ScriptedBuild LevelAlone() { return GameBuild({ kGameLevelSceneName }); }

bool InDisc(int32_t dx, int32_t dy) { return dx * dx + dy * dy <= kRadius * kRadius; }

// The leftmost column of the disc holding a run of wall pixels taller than
// a floor-wall crossing (the left outer wall), as an offset from the
// centre; kRadius + 1 when there is none.
int32_t LeftWallColumn(const CapturedFrame& frame)
{
    for (int32_t dx = -kRadius; dx <= kRadius; ++dx)
    {
        int32_t walls = 0;
        for (int32_t dy = -kRadius; dy <= kRadius; ++dy)
            walls += InDisc(dx, dy) && IsWall(frame.At(kCentreX + dx, kCentreY + dy));
        if (walls >= 12)
            return dx;
    }
    return kRadius + 1;
}

int32_t PlayerDotPixels(const CapturedFrame& frame)
{
    int32_t dots = 0;
    for (int32_t dy = -8; dy <= 8; ++dy)
        for (int32_t dx = -8; dx <= 8; ++dx)
            dots += IsPlayerDot(frame.At(kCentreX + dx, kCentreY + dy));
    return dots;
}

TEST(MinimapProcess, TheMapScrollsUnderThePlayersDotAsThePlayerWalks)
{
    PlayerBundle bundle;
    const std::string folder = bundle.DataFolder() + "/../captures", script = bundle.DataFolder() + "/../input.txt";
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), LevelAlone()));
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    {
        std::ofstream out(script);
        out << "1 0 0 0 0 0\n" << kWalkFrom << " 1 0 0 0 0\n" << kWalkTo << " 0 0 0 0 0\n";
        ASSERT_TRUE(out.good());
    }
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kWalkedFrame + 2,
        { "-input-script", script, "-capture-frames", std::to_string(kStandingFrame) + "," + std::to_string(kWalkedFrame), "-capture-dir", folder });
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(0, run.exitStatus) << run.output;
    const CapturedFrame standing = ReadCapturedFrame(CapturedFramePath(folder, kStandingFrame));
    const CapturedFrame walked = ReadCapturedFrame(CapturedFramePath(folder, kWalkedFrame));
    ASSERT_EQ(HostWindow::kDefaultWidth, standing.width) << run.output;
    ASSERT_EQ(HostWindow::kDefaultWidth, walked.width) << run.output;

    EXPECT_GT(PlayerDotPixels(standing), 20) << "the player's dot at the centre";
    EXPECT_GT(PlayerDotPixels(walked), 20) << "the dot stays at the centre";
    const int32_t before = LeftWallColumn(standing), after = LeftWallColumn(walked);
    EXPECT_LT(before, 0) << "the left wall shows left of the player";
    EXPECT_LT(after, before - 15) << "the wall slid left as the player walked right";
    EXPECT_FALSE(IsWall(standing.At(kCentreX - kRadius - 6, kCentreY))) << "nothing of the map outside the disc";
    // The brush clears 5 units (25 canvas units) round the player; 8 units
    // above the path the level is still under the fog.
    for (const CapturedFrame* frame : { &standing, &walked })
    {
        EXPECT_TRUE(IsRevealed(frame->At(kCentreX + 10, kCentreY))) << "revealed beside the player's dot";
        EXPECT_TRUE(IsFog(frame->At(kCentreX, kCentreY + 40))) << "black away from the path";
    }
    EXPECT_TRUE(IsRevealed(walked.At(kCentreX - (before - after), kCentreY - 12))) << "where the player stood stays revealed";
    EXPECT_EQ(0u, CountOccurrences(run.output, "MinimapSource:")) << "the picture was built";
    EXPECT_TRUE(OnlyToleratedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}

// The fog driven by the test build's probe while the player stands: its
// reveal colour turns red (the brush keeps its green), a full reveal shows
// the whole map in the new colour, and a black fill covers it again while
// the brush goes on clearing round the player.
constexpr int32_t kRecolourFrame = 20, kRevealFrame = 40, kHideFrame = 60;

TEST(MinimapProcess, TheFogRevealsAllAndHidesAgainWhileTheBrushKeepsItsColour)
{
    PlayerBundle bundle;
    const std::string folder = bundle.DataFolder() + "/../captures";
    ScriptedBuild build = LevelAlone();
    ScriptedLevel& level = build.scenes[0];
    level.objects.push_back({ "FogProbe", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.behaviours.push_back({ "FogProbe", "PlayerTests.FogProbe", true });
    const auto fill = level.fill;
    level.fill = [fill](const ScriptedLevelContents& contents) {
        ScriptFrameScope frame;
        Ref<PlayerTests::FogProbe> probe = BehaviourOf<PlayerTests::FogProbe>(contents, "FogProbe", "PlayerTests.FogProbe");
        if (!fill(contents) || probe == nullptr)
            return false;
        probe->recolourFrame = kRecolourFrame;
        probe->revealFrame = kRevealFrame;
        probe->hideFrame = kHideFrame;
        return true;
    };
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), build));
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const int32_t captured[3] = { kRevealFrame - 5, kHideFrame - 5, kHideFrame + 10 };
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, captured[2] + 2,
        { "-capture-frames", std::to_string(captured[0]) + "," + std::to_string(captured[1]) + "," + std::to_string(captured[2]), "-capture-dir", folder });
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(0, run.exitStatus) << run.output;
    ASSERT_EQ(3u, CountOccurrences(run.output, "fog probe acted at ")) << run.output;
    CapturedFrame frames[3];
    for (int i = 0; i < 3; ++i)
    {
        frames[i] = ReadCapturedFrame(CapturedFramePath(folder, captured[i]));
        ASSERT_EQ(HostWindow::kDefaultWidth, frames[i].width) << run.output;
        EXPECT_TRUE(IsRevealed(frames[i].At(kCentreX + 10, kCentreY))) << "the brush paints green round the player, capture " << i;
    }
    EXPECT_TRUE(IsFog(frames[0].At(kCentreX, kCentreY + 40))) << "black before the full reveal";
    EXPECT_TRUE(IsRevealedRed(frames[1].At(kCentreX, kCentreY + 40))) << "revealed in the new colour";
    EXPECT_TRUE(IsFog(frames[2].At(kCentreX, kCentreY + 40))) << "black again after the fill";
    EXPECT_TRUE(OnlyToleratedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
