// The game level's legacy animations in the player's test build: the
// pickup's Animation bobs its body (the child holding the sprite) along
// the bob clip's curve, frame after frame, while the pickup itself, whose
// collider the player meets, stays where the level puts it; the goal and
// its spinning pivot stay at the goal's place.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/GameLevelProbeLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"
#include "tools/DataBuilder/GameLevelClips.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace
{
// Two bob loops and more, every frame probed.
constexpr int32_t kAnimatedFrames = 150;

bool AddBobProbe(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<PlayerTests::LevelProbe> probe = BehaviourOf<PlayerTests::LevelProbe>(contents, "LevelProbe", "PlayerTests.LevelProbe");
    if (probe == nullptr)
        return false;
    probe->frames = Array<int32_t>::New(kAnimatedFrames - 1);
    for (int32_t i = 0; i + 1 < kAnimatedFrames; ++i)
        (*probe->frames)[i] = i + 2;
    probe->objects = New<List<Ref<String>>>();
    for (const char* name : { kGamePickupName, kGamePickupBodyName, kGameGoalName, kGameGoalPivotName })
        probe->objects->Add(String::NewFromUTF8(name));
    return true;
}
}

TEST(LevelAnimationProcess, ThePickupsBodyBobsAlongItsCurveOverTheFramesWhileThePickupAndTheGoalStay)
{
    ScriptedBuild build = GameLevelBuild();
    ScriptedLevel& level = build.scenes[0];
    level.objects.push_back({ "LevelProbe", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.behaviours.push_back({ "LevelProbe", "PlayerTests.LevelProbe", true });
    const auto fill = level.fill;
    level.fill = [fill](const ScriptedLevelContents& contents) { return fill(contents) && AddBobProbe(contents); };
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), build));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kAnimatedFrames + 1);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus);
    EXPECT_TRUE(OnlyToleratedErrors(run.output));
    std::vector<ProbeFrame> frames;
    std::string error;
    ASSERT_TRUE(ReadProbeFrames(run.output, frames, error)) << error;
    ASSERT_EQ(size_t(kAnimatedFrames - 1), frames.size());

    // Each frame: the pickup and the goal where the level puts them, the
    // body above its rest point by no more than the bob's height, the
    // pivot at the goal's centre.
    std::vector<float> heights;
    for (const ProbeFrame& frame : frames)
    {
        SCOPED_TRACE(frame.frame);
        const auto& pickup = frame.objects.at(kGamePickupName);
        const auto& body = frame.objects.at(kGamePickupBodyName);
        const auto& goal = frame.objects.at(kGameGoalName);
        const auto& pivot = frame.objects.at(kGameGoalPivotName);
        ASSERT_TRUE(pickup && body && goal && pivot);
        EXPECT_EQ(kGamePickupPosition.x, pickup->x);
        EXPECT_EQ(kGamePickupPosition.y, pickup->y);
        EXPECT_EQ(kGameGoalPosition.x, goal->x);
        EXPECT_EQ(kGameGoalPosition.y, goal->y);
        EXPECT_EQ(kGameGoalPosition.x, pivot->x);
        EXPECT_EQ(kGameGoalPosition.y, pivot->y);
        EXPECT_EQ(pickup->x, body->x);
        EXPECT_EQ(pickup->z, body->z);
        const float height = body->y - pickup->y;
        EXPECT_GE(height, -1e-4f);
        EXPECT_LE(height, kGamePickupBobHeight + 1e-4f);
        heights.push_back(height);
    }
    // The body rises to the bob's top and falls back to its rest point,
    // more than once over the frames; it changes from frame to frame.
    int32_t tops = 0, rests = 0, still = 0;
    for (size_t i = 1; i + 1 < heights.size(); ++i)
    {
        tops += heights[i] >= heights[i - 1] && heights[i] > heights[i + 1] && heights[i] > kGamePickupBobHeight * 0.95f;
        rests += heights[i] <= heights[i - 1] && heights[i] < heights[i + 1] && heights[i] < kGamePickupBobHeight * 0.05f;
        still += heights[i] == heights[i - 1];
    }
    EXPECT_GE(tops, 2);
    EXPECT_GE(rests, 1);
    EXPECT_EQ(0, still);
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
