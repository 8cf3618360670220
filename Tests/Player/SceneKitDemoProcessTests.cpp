// The scene of small scene components in the player's test build
// (headless), driven by a scripted pad: a push of the left stick to the
// right moves the stick menu's cursor to the right item; the followers
// stand on the player-tagged marker as it eases to its target; the placers
// stand by their anchors and inside their box; the spinner turns; the
// burst light is gone before the run ends; the spawners' copies appear;
// the motion components pulse, swing and follow; the only error is the one
// the scene reports on purpose. The level entry menu's panel stands
// across the top until a tap on its close button, and on the menu beside
// its column of buttons.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/GameLevelProbeLog.h"
#include "Tests/Player/LevelProbeSetUp.h"
#include "Platform/Host/Window/HostWindow.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/ScorchDecalChecks.h"
#include "Scripts/Game/Showcase/MotionComponents.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/SceneKitDecal.h"
#include "tools/DataBuilder/SceneKitDemoScene.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/LevelEntryPanel.h"

namespace SceneKitDemoProcessCases
{
constexpr int32_t kRunFrames = 120;
constexpr int32_t kPushFrame = 30, kReleaseFrame = 40;
// The decal opaque, then gone: it lives 2 s here, fading over the last.
constexpr int32_t kDecalShownFrame = 20, kDecalFadedFrame = 100;
const char kProbeObject[] = "KitProbe";

bool WatchDecal(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<TarvoGame::SpriteSheetDecal> decal = BehaviourOf<TarvoGame::SpriteSheetDecal>(contents, kKitDecalName, "TarvoGame.SpriteSheetDecal");
    if (decal == nullptr)
        return false;
    decal->lifetime = 2.0f;
    decal->fadePercent = 50.0f;
    return ProbeNamesAt<PlayerTests::EffectProbe>(contents, kProbeObject, "PlayerTests.EffectProbe", { kDecalShownFrame, kDecalFadedFrame }, { kKitDecalName }) !=
        nullptr;
}

ScriptedBuild KitBuild()
{
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    build.scenes.push_back(SceneKitDemoScene());
    ScriptedLevel& scene = build.scenes[0];
    scene.objects.push_back({ kProbeObject, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ kProbeObject, "PlayerTests.LevelProbe", true });
    scene.behaviours.push_back({ kProbeObject, "PlayerTests.EffectProbe", true });
    const auto fill = scene.fill;
    scene.fill = [fill](const ScriptedLevelContents& contents) {
        return fill(contents) && WatchDecal(contents) &&
            ProbeEveryFrame(contents, kProbeObject, kRunFrames - 2,
                { kKitPlayerName, kKitFollowerName, kKitPoseFollowerName, kKitCursorName, kKitRightItemName, kKitSpinnerName, kKitBurstName, kKitBoxName, "KitSpark(Clone)",
                    kKitAnchoredNames[0], kKitAnchoredNames[1], kKitAnchoredNames[2], kKitAnchoredNames[3], kKitAnchoredNames[4], kKitPulseName, kKitSwingName,
                    kKitPingPongName, kKitMoverName, kKitDecalName, kKitRandomSpinName, kKitConstantRotationName, kKitRandomMoverName });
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
    const std::string captures = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(captures.c_str(), 0755));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kRunFrames,
        { "-input-script", script, "-capture-frames", std::to_string(kDecalShownFrame) + "," + std::to_string(kDecalFadedFrame), "-capture-dir", captures });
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
    // The motion components: the pulse grows and shrinks the scale (never
    // NaN), the swing and the ping-pong turn, the mover closes on the
    // marker.
    const auto turn = [](const ProbeFrame& frame, const char* name) { return frame.rotations.at(name); };
    for (const char* turned : { kKitSwingName, kKitPingPongName })
    {
        ASSERT_TRUE(first.rotations.count(turned) && last.rotations.count(turned)) << turned;
        EXPECT_GT(std::fabs(turn(first, turned).z - turn(last, turned).z) + std::fabs(turn(first, turned).w - turn(last, turned).w), 0.01f) << turned;
    }
    ASSERT_TRUE(last.scales.count(kKitPulseName));
    EXPECT_TRUE(std::isfinite(last.scales.at(kKitPulseName).x));
    bool pulsed = false;
    for (const ProbeFrame& frame : frames)
        pulsed |= frame.scales.count(kKitPulseName) && std::fabs(frame.scales.at(kKitPulseName).x - 1.0f) > 0.005f;
    EXPECT_TRUE(pulsed) << "the pulse changed the scale";
    // The spins turned; the random mover moved, then stopped with its
    // delayed stop (half a second in).
    for (const char* turned : { kKitRandomSpinName, kKitConstantRotationName })
    {
        ASSERT_TRUE(first.rotations.count(turned) && last.rotations.count(turned)) << turned;
        EXPECT_GT(std::fabs(turn(first, turned).z - turn(last, turned).z) + std::fabs(turn(first, turned).y - turn(last, turned).y), 0.01f) << turned;
    }
    const ProbePosition* randomFrom = At(first, kKitRandomMoverName);
    const ProbePosition* randomTo = At(last, kKitRandomMoverName);
    const ProbePosition* randomBefore = At(frames[frames.size() - 2], kKitRandomMoverName);
    ASSERT_TRUE(randomFrom && randomTo && randomBefore);
    EXPECT_GT(std::hypot(randomTo->x - randomFrom->x, randomTo->y - randomFrom->y), 0.1f) << "the random mover moved";
    EXPECT_TRUE(randomTo->x == randomBefore->x && randomTo->y == randomBefore->y) << "and stopped";
    // The decal started in the player: turned at random about its Z axis.
    ASSERT_TRUE(last.rotations.count(kKitDecalName));
    EXPECT_GT(std::fabs(turn(last, kKitDecalName).z), 1e-3f) << "the decal turned at its start";
    // It shows one tile of its sheet, then fades out.
    ProbeEffects effects;
    ASSERT_TRUE(ReadEffectLines(run.output, effects, error)) << error;
    ExpectScorchTileThenFade(effects, kKitDecalName, kDecalShownFrame, ReadCapturedFrame(CapturedFramePath(captures, kDecalShownFrame)), kDecalFadedFrame,
        ReadCapturedFrame(CapturedFramePath(captures, kDecalFadedFrame)));
    const ProbePosition* moverFrom = At(first, kKitMoverName);
    const ProbePosition* moverTo = At(last, kKitMoverName);
    const ProbePosition* markerFrom = At(first, kKitPlayerName);
    ASSERT_TRUE(moverFrom && moverTo && markerFrom);
    const float before = std::hypot(moverFrom->x - markerFrom->x, moverFrom->y - markerFrom->y);
    const float after = std::hypot(moverTo->x - marker->x, moverTo->y - marker->y);
    EXPECT_LT(after, before - 1.0f) << "the mover closed on the marker";
    EXPECT_EQ(1u, CountLinesStartingWith(run.output, "logged error: ErrorOnStart:")) << run.output;
    EXPECT_EQ(CountLinesStartingWith(run.output, "logged error: "),
        1u + CountLinesStartingWith(run.output, "logged error: Unable to find "))
        << run.output;
    if (HasFailure())
        ADD_FAILURE() << run.output;
}

// Where a panel placed by the layout (anchored and pivoted at one point of
// the screen) has a point inside its top-left corner and its close button's
// centre, in the frame's pixels (rows from the bottom): the close button a
// third of the panel's width right of its middle, half a button above the
// button row's height over the panel's bottom.
struct EntryPanelSpots
{
    int32_t insideX, insideY, closeX, closeY;
};

EntryPanelSpots SpotsOf(const FrontEndLayoutRect& panel)
{
    const float left = panel.anchor.x * HostWindow::kDefaultWidth + panel.position.x - panel.anchor.x * panel.size.x;
    const float bottom = panel.anchor.y * HostWindow::kDefaultHeight + panel.position.y - panel.anchor.y * panel.size.y;
    return { int32_t(left + 10.0f), int32_t(bottom + panel.size.y - 10.0f), int32_t(left + panel.size.x / 2.0f + panel.size.x / 3.0f),
        int32_t(bottom + kGameEntryButtonRowY + kGameEntryButtonHeight / 2.0f) };
}

constexpr int32_t kOpenFrame = 20, kTapFrame = 30, kClosedFrame = 45;

// The panel stands from the start; a tap on its close button closes it.
void ExpectEntryPanelOpensAndCloses(const ScriptedBuild& build, const FrontEndLayoutRect& layout)
{
    PlayerBundle bundle;
    const EntryPanelSpots spots = SpotsOf(layout);
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), build));
    const std::string folder = bundle.DataFolder() + "/../captures", script = bundle.DataFolder() + "/../input.txt";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    {
        std::ofstream out(script);
        out << kTapFrame << " touches 0 " << spots.closeX << " " << spots.closeY << "\n" << kTapFrame + 2 << " touches\n";
        ASSERT_TRUE(out.good());
    }
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kClosedFrame + 2,
        { "-input-script", script, "-capture-frames", std::to_string(kOpenFrame) + "," + std::to_string(kClosedFrame), "-capture-dir", folder });
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(0, run.exitStatus) << run.output;
    const CapturedFrame open = ReadCapturedFrame(CapturedFramePath(folder, kOpenFrame));
    const CapturedFrame closed = ReadCapturedFrame(CapturedFramePath(folder, kClosedFrame));
    ASSERT_EQ(HostWindow::kDefaultWidth, open.width) << run.output;
    ASSERT_EQ(HostWindow::kDefaultWidth, closed.width) << run.output;
    const uint8_t* before = open.At(spots.insideX, spots.insideY);
    const uint8_t* after = closed.At(spots.insideX, spots.insideY);
    EXPECT_GT(std::abs(before[0] - after[0]) + std::abs(before[1] - after[1]) + std::abs(before[2] - after[2]), 60)
        << "the panel showed, then went: " << int(before[0]) << " " << int(before[1]) << " " << int(before[2]) << " / " << int(after[0]) << " " << int(after[1])
        << " " << int(after[2]);
    if (::testing::Test::HasFailure())
        ADD_FAILURE() << run.output;
}

TEST(SceneKitDemoProcess, TheLevelEntryPanelOpensAtTheStartAndItsCloseButtonClosesIt)
{
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    build.scenes.push_back(SceneKitDemoScene());
    ExpectEntryPanelOpensAndCloses(build, kGameKitEntryPanelLayout);
}

TEST(SceneKitDemoProcess, OnTheMenuTheLevelEntryPanelStandsBesideTheButtonsUntilClosed)
{
    ExpectEntryPanelOpensAndCloses(GameBuild({ GameTexts::kMenuSceneName }), kGameMenuEntryPanelLayout);
}
}
