// The game's explosions in the player's test build (headless, OpenGL ES):
// a probe kills the walled-in armed enemy with the player's hit; its death
// explosion shows fire-coloured particles around the point of the screen
// where it died, in the frame the blast probe marks, where the frame before
// the kill shows none, and the explosion's object is gone once its destroy
// delay has passed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/PopupRectLog.h"
#include "Tests/PlayerTestBuild/BlastProbe.h"
#include "Tests/PlayerTestBuild/PopupProbe.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelExplosions.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace
{
const char kKillProbeObject[] = "ExplosionKillProbe";
const char kBlastCopyName[] = "EnemyDeathBlast(Clone)";
// As the popup's case: the player walks right and stands; the walled-in
// enemy comes into view, where the probe kills it.
const char kWalkInputScript[] = "1 0 0 0.3 0 0\n35 1 0 0.3 0 0\n87 0 0 0.3 0 0\n";
constexpr int kBeforeKillFrame = 139;
constexpr int kKillFrame = 140;
// The composer explodes when it starts, the frame after its copy is made.
constexpr int kShownFrame = 142;
// Frames run at 30 a second: the destroy delay is long past.
constexpr int kGoneFrame = kKillFrame + 45;
constexpr int kRunFrames = kGoneFrame + 2;

bool FillExplosionProbes(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<PlayerTests::PopupProbe> kill = BehaviourOf<PlayerTests::PopupProbe>(contents, kKillProbeObject, "PlayerTests.PopupProbe");
    Ref<PlayerTests::BlastProbe> blast = BehaviourOf<PlayerTests::BlastProbe>(contents, kKillProbeObject, "PlayerTests.BlastProbe");
    if (kill == nullptr || blast == nullptr)
        return false;
    kill->killFrame = kKillFrame;
    kill->enemy = String::NewFromUTF8(kGameWalledEnemyName);
    // Its popup rectangles, which the fire test leaves out: the popup's
    // text is warm too.
    kill->frames = Array<int32_t>::New(1);
    (*kill->frames)[0] = kShownFrame;
    blast->blast = String::NewFromUTF8(kBlastCopyName);
    blast->frames = Array<int32_t>::New(3);
    (*blast->frames)[0] = kBeforeKillFrame;
    (*blast->frames)[1] = kShownFrame;
    (*blast->frames)[2] = kGoneFrame;
    return true;
}

ScriptedBuild ExplosionBuild()
{
    ScriptedBuild build = GameLevelBuild();
    ScriptedLevel& level = GameBuildScene(build, kGameLevelSceneName);
    level.objects.push_back({ kKillProbeObject, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.behaviours.push_back({ kKillProbeObject, "PlayerTests.PopupProbe", true });
    level.behaviours.push_back({ kKillProbeObject, "PlayerTests.BlastProbe", true });
    // The blast probe projects after the camera has followed the player.
    level.orders.push_back({ "PlayerTests.BlastProbe", 1000 });
    const auto fill = level.fill;
    level.fill = [fill](const ScriptedLevelContents& contents) { return fill(contents) && FillExplosionProbes(contents); };
    return build;
}

// The blast's screen point logged for the frame; false when none is.
bool ReadBlastPoint(const std::string& output, int frame, float& x, float& y)
{
    const std::vector<std::string> lines = LinesStartingWith(output, "blast " + std::to_string(frame) + " at ");
    unsigned int bits[2] = {};
    if (lines.size() != 1 || sscanf(lines[0].c_str(), "%8x %8x", &bits[0], &bits[1]) != 2)
        return false;
    x = std::bit_cast<float>(uint32_t(bits[0]));
    y = std::bit_cast<float>(uint32_t(bits[1]));
    return true;
}

bool InsideAny(const std::vector<PopupRect>& rects, int32_t x, int32_t y)
{
    for (const PopupRect& rect : rects)
        if (float(x) >= rect.x0 - 1.0f && float(x) <= rect.x1 + 1.0f && float(y) >= rect.y0 - 1.0f && float(y) <= rect.y1 + 1.0f)
            return true;
    return false;
}

// Pixels within radius of the point, outside the popups, that the later
// frame shows warm (red over green over blue, red bright) and changed from
// the earlier one.
int32_t FirePixelsNear(const CapturedFrame& later, const CapturedFrame& earlier, const std::vector<PopupRect>& popups, float x, float y, int32_t radius)
{
    int32_t count = 0;
    for (int32_t py = int32_t(y) - radius; py <= int32_t(y) + radius; ++py)
        for (int32_t px = int32_t(x) - radius; px <= int32_t(x) + radius; ++px)
        {
            if (px < 0 || py < 0 || px >= later.width || py >= later.height || (px - x) * (px - x) + (py - y) * (py - y) > float(radius * radius) ||
                InsideAny(popups, px, py))
                continue;
            const uint8_t* now = later.At(px, py);
            const uint8_t* before = earlier.At(px, py);
            const bool warm = now[0] >= 150 && now[0] >= now[1] && now[1] >= now[2];
            const bool changed = std::abs(int32_t(now[0]) - int32_t(before[0])) + std::abs(int32_t(now[1]) - int32_t(before[1])) > 40;
            count += warm && changed;
        }
    return count;
}
}

TEST(ExplosionProcess, AnEnemyKilledByThePlayerLeavesFireWhereItDiedAndItsExplosionGoesAfterItsDelay)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), ExplosionBuild()));
    const std::string folder = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const std::string script = bundle.DataFolder() + "/../input.txt";
    FILE* file = fopen(script.c_str(), "w");
    ASSERT_NE(nullptr, file);
    const bool written = fputs(kWalkInputScript, file) >= 0;
    ASSERT_TRUE(fclose(file) == 0 && written);
    const ChildProcessResult result = bundle.Run(TARVO_PLAYER_TEST_BUILD, kRunFrames,
        { "-input-script", script, "-capture-frames", std::to_string(kBeforeKillFrame) + "," + std::to_string(kShownFrame), "-capture-dir", folder });
    ASSERT_FALSE(result.timedOut) << result.output;
    ASSERT_EQ(0, result.exitStatus) << result.output;
    EXPECT_TRUE(OnlyToleratedErrors(result.output)) << result.output;
    ASSERT_EQ(std::vector<std::string>{ kGameWalledEnemyName }, LinesStartingWith(result.output, "popup " + std::to_string(kKillFrame) + " kill "));

    EXPECT_EQ(std::vector<std::string>{ "none" }, LinesStartingWith(result.output, "blast " + std::to_string(kBeforeKillFrame) + " "));
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(ReadBlastPoint(result.output, kShownFrame, x, y)) << result.output;
    const CapturedFrame shown = ReadCapturedFrame(CapturedFramePath(folder, kShownFrame));
    const CapturedFrame earlier = ReadCapturedFrame(CapturedFramePath(folder, kBeforeKillFrame));
    ASSERT_FALSE(shown.pixels.empty());
    ASSERT_FALSE(earlier.pixels.empty());
    ASSERT_TRUE(x >= 0.0f && y >= 0.0f && x < float(shown.width) && y < float(shown.height)) << x << " " << y;
    std::vector<PopupRect> popups;
    ASSERT_TRUE(ReadPopupRects(result.output, kShownFrame, popups));
    EXPECT_GE(FirePixelsNear(shown, earlier, popups, x, y, 20), 30) << x << " " << y;

    EXPECT_EQ(std::vector<std::string>{ "none" }, LinesStartingWith(result.output, "blast " + std::to_string(kGoneFrame) + " "))
        << "gone after its destroy delay of " << kGameBlastDestroyDelay << " s";
}
