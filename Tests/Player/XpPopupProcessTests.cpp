// The XP popup of the game's level in the player's test build (headless,
// OpenGL ES): a probe kills the walled-in armed enemy in one frame; in the
// next, the captured frame shows the popup's text colour inside the screen
// rectangle the probe logs for the popup's text, in glyphs with the floor
// between them, where the frame before the kill shows none, and the level
// probe finds the kill counted with its XP and the enemy's object gone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/GameLevelProbeLog.h"
#include "Tests/Player/LevelProbeSetUp.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/PopupRectLog.h"
#include "Tests/PlayerTestBuild/PopupProbe.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"
#include "tools/DataBuilder/GameLevelScene.h"
#include "tools/DataBuilder/GameLevelXpPopup.h"

namespace
{
const char kPopupProbeObject[] = "PopupProbe";
// The player walks right to the post above the lookout and stands there;
// the walled-in enemy comes through the gap into the camera's view, where
// the probe kills it.
const char kPopupInputScript[] = "1 0 0 0.3 0 0\n35 1 0 0.3 0 0\n87 0 0 0.3 0 0\n";
constexpr int kBeforeKillFrame = 139;
constexpr int kKillFrame = 140;
constexpr int kAfterKillFrame = 141;
constexpr int kPopupRunFrames = 144;

bool FillPopupProbes(const ScriptedLevelContents& contents)
{
    if (!ProbeEveryFrame(contents, kPopupProbeObject, kAfterKillFrame, { kGameWalledEnemyName }))
        return false;
    ScriptFrameScope frame;
    Ref<PlayerTests::PopupProbe> probe = BehaviourOf<PlayerTests::PopupProbe>(contents, kPopupProbeObject, "PlayerTests.PopupProbe");
    if (probe == nullptr)
        return false;
    probe->killFrame = kKillFrame;
    probe->enemy = String::NewFromUTF8(kGameWalledEnemyName);
    probe->frames = Array<int32_t>::New(2);
    (*probe->frames)[0] = kBeforeKillFrame;
    (*probe->frames)[1] = kAfterKillFrame;
    return true;
}

ScriptedBuild PopupBuild()
{
    ScriptedBuild build = GameLevelBuild();
    ScriptedLevel& level = GameBuildScene(build, kGameLevelSceneName);
    level.objects.push_back({ kPopupProbeObject, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.behaviours.push_back({ kPopupProbeObject, "PlayerTests.LevelProbe", true });
    // The popup probe projects after the camera has followed the player.
    level.behaviours.push_back({ kPopupProbeObject, "PlayerTests.PopupProbe", true });
    level.orders.push_back({ "PlayerTests.PopupProbe", 1000 });
    const auto fill = level.fill;
    level.fill = [fill](const ScriptedLevelContents& contents) { return fill(contents) && FillPopupProbes(contents); };
    return build;
}

// The pixels inside the rectangle close to the popup's colour (the glyphs'
// cores; their edges blend with the floor).
int32_t PopupPixelsIn(const CapturedFrame& frame, const PopupRect& rect)
{
    const int32_t x0 = std::max(int32_t(std::floor(rect.x0)), 0), y0 = std::max(int32_t(std::floor(rect.y0)), 0);
    const int32_t x1 = std::min(int32_t(std::ceil(rect.x1)), frame.width), y1 = std::min(int32_t(std::ceil(rect.y1)), frame.height);
    const int32_t colour[3] = { kGameXpPopupColor.r, kGameXpPopupColor.g, kGameXpPopupColor.b };
    int32_t count = 0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
        {
            const uint8_t* pixel = frame.At(x, y);
            bool near = true;
            for (int32_t k = 0; k < 3; ++k)
                near = near && std::abs(int32_t(pixel[k]) - colour[k]) <= 24;
            count += near;
        }
    return count;
}

const ProbeFrame* ProbeFrameOf(const std::vector<ProbeFrame>& frames, int number)
{
    for (const ProbeFrame& frame : frames)
        if (frame.frame == number)
            return &frame;
    return nullptr;
}
}

TEST(XpPopupProcess, TheFrameAfterAKillShowsThePopupInsideItsLoggedRect)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), PopupBuild()));
    const std::string folder = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const std::string script = bundle.DataFolder() + "/../input.txt";
    FILE* file = fopen(script.c_str(), "w");
    ASSERT_NE(nullptr, file);
    const bool written = fputs(kPopupInputScript, file) >= 0;
    ASSERT_TRUE(fclose(file) == 0 && written);
    const ChildProcessResult result = bundle.Run(TARVO_PLAYER_TEST_BUILD, kPopupRunFrames,
        { "-input-script", script, "-capture-frames", std::to_string(kBeforeKillFrame) + "," + std::to_string(kAfterKillFrame), "-capture-dir", folder });
    ASSERT_FALSE(result.timedOut) << result.output;
    ASSERT_EQ(0, result.exitStatus) << result.output;
    EXPECT_TRUE(OnlyToleratedErrors(result.output)) << result.output;
    EXPECT_EQ(std::vector<std::string>{ kGameWalledEnemyName }, LinesStartingWith(result.output, "popup " + std::to_string(kKillFrame) + " kill "));

    // No popup before the kill; one after it, on the screen.
    std::vector<PopupRect> before, after;
    ASSERT_TRUE(ReadPopupRects(result.output, kBeforeKillFrame, before));
    ASSERT_TRUE(ReadPopupRects(result.output, kAfterKillFrame, after));
    EXPECT_TRUE(before.empty());
    ASSERT_EQ(1u, after.size()) << result.output;
    const PopupRect& rect = after[0];
    const CapturedFrame shown = ReadCapturedFrame(CapturedFramePath(folder, kAfterKillFrame));
    const CapturedFrame earlier = ReadCapturedFrame(CapturedFramePath(folder, kBeforeKillFrame));
    ASSERT_FALSE(shown.pixels.empty());
    ASSERT_FALSE(earlier.pixels.empty());
    EXPECT_LT(rect.x0, rect.x1);
    EXPECT_LT(rect.y0, rect.y1);
    EXPECT_GE(rect.x0, 0.0f);
    EXPECT_GE(rect.y0, 0.0f);
    EXPECT_LE(rect.x1, float(shown.width));
    EXPECT_LE(rect.y1, float(shown.height));
    // The glyphs, not boxes: the floor shows between and inside them.
    const int32_t popupPixels = PopupPixelsIn(shown, rect);
    const float area = (rect.x1 - rect.x0) * (rect.y1 - rect.y0);
    EXPECT_GE(popupPixels, 8) << rect.x0 << " " << rect.y0 << " " << rect.x1 << " " << rect.y1;
    EXPECT_LT(float(popupPixels), area / 3.0f) << rect.x0 << " " << rect.y0 << " " << rect.x1 << " " << rect.y1;
    EXPECT_EQ(0, PopupPixelsIn(earlier, rect));

    // The rest of the death path in that frame: the kill counted with its
    // XP, the enemy's object gone.
    std::vector<ProbeFrame> probes;
    std::string error;
    ASSERT_TRUE(ReadProbeFrames(result.output, probes, error)) << error;
    const ProbeFrame* killed = ProbeFrameOf(probes, kAfterKillFrame);
    const ProbeFrame* alive = ProbeFrameOf(probes, kBeforeKillFrame);
    ASSERT_NE(nullptr, killed);
    ASSERT_NE(nullptr, alive);
    ASSERT_GT(killed->counters.size(), kXpCounter);
    ASSERT_GT(alive->counters.size(), kXpCounter);
    EXPECT_TRUE(alive->objects.at(kGameWalledEnemyName).has_value());
    EXPECT_FALSE(killed->objects.at(kGameWalledEnemyName).has_value());
    EXPECT_EQ(alive->counters[kKillsCounter] + 1, killed->counters[kKillsCounter]);
    EXPECT_EQ(alive->counters[kXpCounter] + kGameArmedEnemyKillXp, killed->counters[kXpCounter]);
}
