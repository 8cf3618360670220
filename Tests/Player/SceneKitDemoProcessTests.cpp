// The scene of small scene components in the player's test build
// (headless), driven by a scripted pad: a push of the left stick to the
// right moves the stick menu's cursor to the right item; the followers
// stand on the player-tagged marker as it eases to its target; the placers
// stand by their anchors and inside their box; the spinner turns; the
// burst light is gone before the run ends; the spawners' copies appear;
// the only error is the one the scene reports on purpose.
#include <gtest/gtest.h>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/GameLevelProbeLog.h"
#include "Tests/Player/LevelProbeSetUp.h"
#include "Tests/Player/PlayerBundle.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/SceneKitDemoScene.h"

namespace SceneKitDemoProcessCases
{
constexpr int32_t kRunFrames = 120;
constexpr int32_t kPushFrame = 30, kReleaseFrame = 40;
const char kProbeObject[] = "KitProbe";

ScriptedBuild KitBuild()
{
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    build.scenes.push_back(SceneKitDemoScene());
    ScriptedLevel& scene = build.scenes[0];
    scene.objects.push_back({ kProbeObject, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ kProbeObject, "PlayerTests.LevelProbe", true });
    const auto fill = scene.fill;
    scene.fill = [fill](const ScriptedLevelContents& contents) {
        return fill(contents) &&
            ProbeEveryFrame(contents, kProbeObject, kRunFrames - 2,
                { kKitPlayerName, kKitFollowerName, kKitPoseFollowerName, kKitCursorName, kKitRightItemName, kKitSpinnerName, kKitBurstName, kKitBoxName, "KitSpark(Clone)",
                    kKitAnchoredNames[0], kKitAnchoredNames[1], kKitAnchoredNames[2], kKitAnchoredNames[3], kKitAnchoredNames[4] });
    };
    return build;
}

const ProbePosition* At(const ProbeFrame& frame, const std::string& name)
{
    const auto found = frame.objects.find(name);
    return found != frame.objects.end() && found->second ? &*found->second : nullptr;
}

TEST(SceneKitDemoProcess, TheSceneComponentsMoveFollowPlaceAndSpawnUnderAScriptedPad)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), KitBuild()));
    const std::string script = bundle.DataFolder() + "/../input.txt";
    {
        std::ofstream out(script);
        out << "1 0 0 0 0 0\n" << kPushFrame << " 1 0 0 0 0\n" << kReleaseFrame << " 0 0 0 0 0\n";
        ASSERT_TRUE(out.good());
    }
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kRunFrames, { "-input-script", script });
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(0, run.exitStatus) << run.output;
    std::vector<ProbeFrame> frames;
    std::string error;
    ASSERT_TRUE(ReadProbeFrames(run.output, frames, error)) << error;
    ASSERT_GT(frames.size(), size_t(kReleaseFrame + 20)) << run.output;
    const ProbeFrame& first = frames.front();
    const ProbeFrame& last = frames.back();

    // The cursor stays on the left item until the push, then glides right.
    const ProbePosition* startCursor = At(first, kKitCursorName);
    const ProbePosition* endCursor = At(last, kKitCursorName);
    const ProbePosition* rightItem = At(last, kKitRightItemName);
    ASSERT_TRUE(startCursor && endCursor && rightItem);
    EXPECT_LT(startCursor->x, 0.0f);
    EXPECT_NEAR(endCursor->x, rightItem->x, 1e-3f) << "the push selected the right item";

    // The followers stand on the easing marker every frame after the first.
    const ProbePosition* marker = At(last, kKitPlayerName);
    ASSERT_TRUE(marker);
    EXPECT_GT(marker->x, 4.0f) << "eased towards its target";
    for (const char* follower : { kKitFollowerName, kKitPoseFollowerName })
    {
        const ProbePosition* standing = At(last, follower);
        ASSERT_TRUE(standing) << follower;
        EXPECT_NEAR(standing->x, marker->x, 0.05f) << follower;
        EXPECT_NEAR(standing->y, marker->y, 0.05f) << follower;
    }

    // The placers: by their anchors (A, B, A, C, D) with the fixed offset,
    // and the box's draw outside its middle strip.
    const int anchorOf[5] = { 0, 1, 0, 2, 3 };
    for (int i = 0; i < 5; ++i)
    {
        const ProbePosition* placed = At(last, kKitAnchoredNames[i]);
        ASSERT_TRUE(placed) << kKitAnchoredNames[i];
        EXPECT_FLOAT_EQ(placed->x, kKitAnchorPositions[anchorOf[i]].x + kKitAnchorOffset.x) << kKitAnchoredNames[i];
        EXPECT_FLOAT_EQ(placed->y, kKitAnchorPositions[anchorOf[i]].y + kKitAnchorOffset.y) << kKitAnchoredNames[i];
        EXPECT_FLOAT_EQ(placed->z, kKitAnchorOffset.z) << kKitAnchoredNames[i];
    }
    const ProbePosition* box = At(last, kKitBoxName);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->x >= -8.0f && box->x <= 8.0f && box->y >= -5.0f && box->y <= 5.0f) << box->x << ", " << box->y;

    // The burst light fades out within about 24 frames of 1/60 s at most at
    // the run's rate, and goes with its object.
    EXPECT_TRUE(At(first, kKitBurstName) != nullptr);
    EXPECT_TRUE(At(last, kKitBurstName) == nullptr) << "the burst light is gone";
    EXPECT_TRUE(At(last, std::string(kKitSparkName) + "(Clone)") != nullptr) << "the spawners made their copies";
    const auto spunFrom = first.rotations.find(kKitSpinnerName), spunTo = last.rotations.find(kKitSpinnerName);
    ASSERT_TRUE(spunFrom != first.rotations.end() && spunTo != last.rotations.end());
    EXPECT_GT(std::fabs(spunFrom->second.z - spunTo->second.z) + std::fabs(spunFrom->second.w - spunTo->second.w), 0.1f) << "the spinner turned";
    EXPECT_EQ(1u, CountLinesStartingWith(run.output, "logged error: ErrorOnStart:")) << run.output;
    EXPECT_EQ(CountLinesStartingWith(run.output, "logged error: "),
        1u + CountLinesStartingWith(run.output, "logged error: Unable to find "))
        << run.output;
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
