// The game's level played with its touch controls in the player's test
// build: an input script's touch lines drag the move stick to the right and
// then tap the fire button; the player walks right and fires. The same
// script in a desktop window (SDL's offscreen driver), where the touch is
// the mouse's button 0, logs the same probe lines, and the rig is drawn
// where its layout puts it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Scripts/Game/FrontEnd/PauseButtons.h"
#include "Scripts/Game/GameTexts.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/GameLevelProbeLog.h"
#include "Tests/Player/LevelProbeSetUp.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelPauseMenu.h"
#include "tools/DataBuilder/GameLevelTouchRig.h"
#include "tools/DataBuilder/GameLevelVisuals.h"

namespace
{
// The headless screen: one percent of the view height is 6.4 pixels.
constexpr float kScreenWidth = 1136.0f, kScreenHeight = 640.0f;
constexpr float kPixelsPerPercent = kScreenHeight / 100.0f;
// The move stick's knob travels 7.5 % of the view.
constexpr float kKnobTravelPixels = 7.5f * kPixelsPerPercent;

struct TouchSpot
{
    float x, y;
};
constexpr TouchSpot kMoveStick = { kGameMoveStickOffset.x * kPixelsPerPercent, kGameMoveStickOffset.y * kPixelsPerPercent };
constexpr TouchSpot kAimStick = { kScreenWidth + kGameAimStickOffset.x * kPixelsPerPercent, kGameAimStickOffset.y * kPixelsPerPercent };
constexpr TouchSpot kFireButton = { kScreenWidth + kGameFireButtonOffset.x * kPixelsPerPercent,
    kScreenHeight / 2.0f + kGameFireButtonOffset.y * kPixelsPerPercent };

// Finger 0 lands on the move stick, is dragged twice the knob's travel to
// the right and held, lifts, then taps the fire button.
constexpr int kDragFrame = 20;
constexpr int kLiftFrame = 60;
constexpr int kTapFrame = 70;
constexpr int kTapEndFrame = 76;
constexpr int kLastFrame = 90;
// Before any touch, the rig at rest is captured.
constexpr int kRestFrame = 10;
const char kTouchFirstBullet[] = "PlayerBullet(Clone)001";
const char kTouchProbeObject[] = "TouchProbe";
const char kTouchSeed[] = "131";

std::string TouchScript()
{
    char text[512];
    snprintf(text, sizeof(text), "%d touches 0 %g %g\n%d touches 0 %g %g\n%d touches\n%d touches 0 %g %g\n%d touches\n", kDragFrame, kMoveStick.x,
        kMoveStick.y, kDragFrame + 1, kMoveStick.x + 2.0f * kKnobTravelPixels, kMoveStick.y, kLiftFrame, kTapFrame, kFireButton.x, kFireButton.y,
        kTapEndFrame);
    return text;
}

bool FillTouchProbe(const ScriptedLevelContents& contents)
{
    return ProbeEveryFrame(contents, kTouchProbeObject, kLastFrame, { GameTexts::kPlayerObjectName, kTouchFirstBullet });
}

// The HUD's pause button without the debounce that keeps a controller
// from pausing in a run's first seconds.
bool FillPauseButton(const ScriptedLevelContents& contents)
{
    Ref<TarvoGame::PauseButton> button = BehaviourOf<TarvoGame::PauseButton>(contents, kGamePauseButtonName, "TarvoGame.PauseButton");
    if (button == nullptr)
        return false;
    button->pressDelay = 0.0f;
    return true;
}

// The game level with the probe (and with its pause button undelayed when
// asked), and the touch script beside it; the script's path, empty when
// something failed.
std::string WriteTouchLevel(const PlayerBundle& bundle, const std::string& touchScript, bool undelayedPause)
{
    ScriptedBuild build = GameLevelBuild();
    ScriptedLevel& level = GameBuildScene(build, kGameLevelSceneName);
    level.objects.push_back({ kTouchProbeObject, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.behaviours.push_back({ kTouchProbeObject, "PlayerTests.LevelProbe", true });
    const auto fill = level.fill;
    level.fill = [fill, undelayedPause](const ScriptedLevelContents& contents) {
        return fill(contents) && FillTouchProbe(contents) && (!undelayedPause || FillPauseButton(contents));
    };
    if (!BuildScriptedData(core::string(bundle.DataFolder().c_str()), build))
        return std::string();
    const std::string script = bundle.DataFolder() + "/../touches.txt";
    FILE* file = fopen(script.c_str(), "w");
    if (file == nullptr)
        return std::string();
    const bool written = fputs(touchScript.c_str(), file) >= 0;
    return fclose(file) == 0 && written ? script : std::string();
}

const ProbePosition* PositionAt(const std::vector<ProbeFrame>& frames, int number, const char* object)
{
    for (const ProbeFrame& frame : frames)
        if (frame.frame == number)
        {
            const auto found = frame.objects.find(object);
            return found != frame.objects.end() && found->second.has_value() ? &*found->second : nullptr;
        }
    return nullptr;
}

// The first frame that shows the object, or 0.
int FirstFrameWith(const std::vector<ProbeFrame>& frames, const char* object)
{
    for (const ProbeFrame& frame : frames)
        if (PositionAt(frames, frame.frame, object) != nullptr)
            return frame.frame;
    return 0;
}

// A control's centre shows its sprite's colour in the released shade.
testing::AssertionResult ShowsReleased(const CapturedFrame& frame, TouchSpot at, GameSprite sprite)
{
    const uint8_t* pixel = frame.At(int32_t(at.x), int32_t(at.y));
    for (int32_t k = 0; k < 3; ++k)
    {
        const float expected = float(kGameSpriteColors[sprite][k]) * kGameTouchReleasedShade;
        if (std::fabs(float(pixel[k]) - expected) > 2.0f)
            return testing::AssertionFailure() << "at " << at.x << ", " << at.y << ": " << int(pixel[0]) << " " << int(pixel[1]) << " " << int(pixel[2]);
    }
    return testing::AssertionSuccess();
}
}

TEST(TouchControlsProcess, DraggingTheStickWalksThePlayerRightAndTappingFireShootsAlikeHeadlessAndInAWindow)
{
    PlayerBundle bundle;
    const std::string script = WriteTouchLevel(bundle, TouchScript(), false);
    ASSERT_FALSE(script.empty());
    const std::string folder = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const HeadlessAndWindowCaptures runs = CaptureHeadlessAndInWindow(
        [&](const std::vector<std::string>& arguments, const std::vector<std::pair<std::string, std::string>>& environment) {
            return bundle.RunWithArguments(TARVO_PLAYER_TEST_BUILD, arguments, environment);
        },
        folder, kLastFrame, { kRestFrame }, { "-random-seed", kTouchSeed, "-input-script", script });
    ASSERT_FALSE(runs.headless.timedOut) << runs.headless.output;
    ASSERT_EQ(0, runs.headless.exitStatus) << runs.headless.output;
    EXPECT_TRUE(OnlyToleratedErrors(runs.headless.output)) << runs.headless.output;
    std::vector<ProbeFrame> frames;
    std::string error;
    ASSERT_TRUE(ReadProbeFrames(runs.headless.output, frames, error)) << error;

    // Standing until the drag; walking right while it holds, not up or down.
    const ProbePosition* before = PositionAt(frames, kDragFrame - 1, GameTexts::kPlayerObjectName);
    const ProbePosition* start = PositionAt(frames, kDragFrame + 2, GameTexts::kPlayerObjectName);
    const ProbePosition* walked = PositionAt(frames, kLiftFrame, GameTexts::kPlayerObjectName);
    const ProbePosition* after = PositionAt(frames, kTapFrame, GameTexts::kPlayerObjectName);
    ASSERT_TRUE(before != nullptr && start != nullptr && walked != nullptr && after != nullptr);
    EXPECT_EQ(before->x, PositionAt(frames, kRestFrame, GameTexts::kPlayerObjectName)->x);
    EXPECT_GT(walked->x, start->x + 1.0f);
    EXPECT_NEAR(start->y, walked->y, 1e-3f);
    EXPECT_NEAR(walked->x, after->x, 0.5f) << "the lifted stick stops the player";
    // The first shot comes with the tap, not before.
    const int firstShot = FirstFrameWith(frames, kTouchFirstBullet);
    EXPECT_GE(firstShot, kTapFrame);
    EXPECT_LE(firstShot, kTapEndFrame);

    // The rig at rest: the knobs over the sticks' centres, the fire button.
    const CapturedFrame rest = ReadCapturedFrame(CapturedFramePath(runs.headlessFolder, kRestFrame));
    ASSERT_FALSE(rest.pixels.empty());
    EXPECT_TRUE(ShowsReleased(rest, kMoveStick, kGameSpriteStickKnob));
    EXPECT_TRUE(ShowsReleased(rest, kAimStick, kGameSpriteStickKnob));
    EXPECT_TRUE(ShowsReleased(rest, TouchSpot{ kMoveStick.x + 0.8f * kKnobTravelPixels, kMoveStick.y }, kGameSpriteStickRing));
    EXPECT_TRUE(ShowsReleased(rest, kFireButton, kGameSpriteFireButton));

    if (runs.windowUnavailable)
        GTEST_SKIP() << "no offscreen SDL window here:\n" << runs.window.output;
    ASSERT_FALSE(runs.window.timedOut) << runs.window.output;
    ASSERT_EQ(0, runs.window.exitStatus) << runs.window.output;
    EXPECT_EQ(LinesStartingWith(runs.headless.output, "probe "), LinesStartingWith(runs.window.output, "probe "));
}

TEST(TouchControlsProcess, ASwipeDownAlongTheTopEdgePausesTheLevelThroughItsPauseButton)
{
    // The move stick is dragged and held from frame 20; a second finger
    // swipes down in the top edge's middle at frames 40 and 41.
    const TouchSpot swipe = { kScreenWidth / 2.0f, kScreenHeight * (kGamePauseSwipeArea.y + kGamePauseSwipeArea.w / 2.0f) / 100.0f };
    const TouchSpot held = { kMoveStick.x + 2.0f * kKnobTravelPixels, kMoveStick.y };
    char text[512];
    snprintf(text, sizeof(text), "20 touches 0 %g %g\n21 touches 0 %g %g\n40 touches 0 %g %g 1 %g %g\n41 touches 0 %g %g 1 %g %g\n43 touches 0 %g %g\n",
        kMoveStick.x, kMoveStick.y, held.x, held.y, held.x, held.y, swipe.x, swipe.y, held.x, held.y, swipe.x, swipe.y - 40.0f, held.x, held.y);
    PlayerBundle bundle;
    const std::string script = WriteTouchLevel(bundle, text, true);
    ASSERT_FALSE(script.empty());
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kLastFrame, { "-random-seed", kTouchSeed, "-input-script", script });
    ASSERT_FALSE(run.timedOut) << run.output;
    ASSERT_EQ(0, run.exitStatus) << run.output;
    EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
    std::vector<ProbeFrame> frames;
    std::string error;
    ASSERT_TRUE(ReadProbeFrames(run.output, frames, error)) << error;
    const ProbePosition* walking = PositionAt(frames, 30, GameTexts::kPlayerObjectName);
    const ProbePosition* swiped = PositionAt(frames, 39, GameTexts::kPlayerObjectName);
    const ProbePosition* paused = PositionAt(frames, 45, GameTexts::kPlayerObjectName);
    const ProbePosition* last = PositionAt(frames, kLastFrame, GameTexts::kPlayerObjectName);
    ASSERT_TRUE(walking != nullptr && swiped != nullptr && paused != nullptr && last != nullptr);
    EXPECT_GT(swiped->x, walking->x + 0.1f) << "walking until the swipe";
    EXPECT_EQ(paused->x, last->x) << "paused, while the stick is still held";
}
