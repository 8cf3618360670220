// The game's explosions in the player's test build (headless, OpenGL ES):
// a probe kills the walled-in armed enemy with the player's hit; its death
// explosion shows fire-coloured particles around the point of the screen
// where it died, in the frame the blast probe marks, where the frame before
// the kill shows none, and the explosion's object is gone once its destroy
// delay has passed, with the scorch mark (darkening the floor round it,
// then faded) and the fading flash it holds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Game/GameTexts.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/GameLevelProbeLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/PopupRectLog.h"
#include "Tests/Player/ScorchDecalChecks.h"
#include "Tests/PlayerTestBuild/BlastProbe.h"
#include "Tests/PlayerTestBuild/GameLevelProbes.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"
#include "Tests/PlayerTestBuild/PopupProbe.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelEffectPlacements.h"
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
// The scorch is still opaque, then nearly faded out, before its explosion
// goes.
constexpr int kScorchedFrame = kKillFrame + 10;
constexpr int kFadedFrame = kKillFrame + 28;
// Frames run at 30 a second: the destroy delay is long past.
constexpr int kGoneFrame = kKillFrame + 45;
constexpr int kRunFrames = kGoneFrame + 2;
// A fixed seed: the scorch's tile and turn are drawn alike in every run.
const char kExplosionSeed[] = "7919";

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
    // From the kill until the explosion has gone: the scorch and the flash
    // in it, and the composer's own light, which the flash replaces.
    Ref<PlayerTests::EffectProbe> effects = BehaviourOf<PlayerTests::EffectProbe>(contents, kKillProbeObject, "PlayerTests.EffectProbe");
    Ref<PlayerTests::LevelProbe> turns = BehaviourOf<PlayerTests::LevelProbe>(contents, kKillProbeObject, "PlayerTests.LevelProbe");
    if (effects == nullptr || turns == nullptr)
        return false;
    effects->frames = turns->frames = Array<int32_t>::New(kGoneFrame - kKillFrame + 1);
    for (int32_t i = 0; i <= kGoneFrame - kKillFrame; ++i)
        (*effects->frames)[i] = kKillFrame + i;
    effects->objects = New<List<Ref<String>>>();
    for (const char* name : { kGameScorchName, kGameBlastFlashName, GameTexts::kBlastLightName, kBlastCopyName })
        effects->objects->Add(String::NewFromUTF8(name));
    turns->objects = New<List<Ref<String>>>();
    for (const char* name : { kGameScorchName, kBlastCopyName })
        turns->objects->Add(String::NewFromUTF8(name));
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
    level.behaviours.push_back({ kKillProbeObject, "PlayerTests.EffectProbe", true });
    level.behaviours.push_back({ kKillProbeObject, "PlayerTests.LevelProbe", true });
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

// Pixels of the later frame in the ring between the radii about the point
// that are darker than in the earlier one by more than 60 over the three
// channels.
int32_t DarkenedPixelsNear(const CapturedFrame& later, const CapturedFrame& earlier, float x, float y, int32_t inner, int32_t outer)
{
    int32_t count = 0;
    for (int32_t py = int32_t(y) - outer; py <= int32_t(y) + outer; ++py)
        for (int32_t px = int32_t(x) - outer; px <= int32_t(x) + outer; ++px)
        {
            const float d2 = (px - x) * (px - x) + (py - y) * (py - y);
            if (px < 0 || py < 0 || px >= later.width || py >= later.height || d2 < float(inner * inner) || d2 > float(outer * outer))
                continue;
            int32_t drop = 0;
            for (int32_t k = 0; k < 3; ++k)
                drop += int32_t(earlier.At(px, py)[k]) - int32_t(later.At(px, py)[k]);
            count += drop > 60;
        }
    return count;
}

// The explosion's scorch and flash, from the frame its copy is there: the
// scorch shows one tile of its 4 × 2 sheet (its mesh's coordinates cut to
// that tile), turned against the explosion by its own constant angle,
// opaque until the last share of its life, then fading a frame's share at
// a time and gone with its explosion; the flash's light stays on and, from
// its first update on, fades by its intensity over the blast's duration a
// frame's share at a time to at most one share; the composer makes no
// light of its own.
void ExpectScorchAndFlash(const ChildProcessResult& result)
{
    ProbeEffects effects;
    std::vector<ProbeFrame> frames;
    std::string error;
    ASSERT_TRUE(ReadEffectLines(result.output, effects, error)) << error;
    ASSERT_TRUE(ReadProbeFrames(result.output, frames, error)) << error;
    const float frameSeconds = 1.0f / 30.0f;
    const float fadeShare = frameSeconds / (kGameBlastDestroyDelay * kGameScorchFadePercent / 100.0f);
    const float flashShare = kGameBlastFlashIntensity * frameSeconds / kGameBlastDuration;
    std::vector<const ProbeEffect*> scorches, flashes;
    for (const auto& [number, named] : effects)
    {
        SCOPED_TRACE(number);
        EXPECT_EQ(0, named.at(GameTexts::kBlastLightName).count);
        const int32_t blasts = named.at(kBlastCopyName).count;
        EXPECT_EQ(blasts, named.at(kGameScorchName).count);
        EXPECT_EQ(blasts, named.at(kGameBlastFlashName).count);
        if (blasts == 0)
            continue;
        ASSERT_EQ(1, blasts);
        scorches.push_back(&named.at(kGameScorchName));
        flashes.push_back(&named.at(kGameBlastFlashName));
    }
    ASSERT_GE(scorches.size(), size_t(kGameBlastDestroyDelay / frameSeconds) - 1);
    for (size_t k = 0; k < scorches.size(); ++k)
    {
        SCOPED_TRACE(k);
        const ProbeEffect& scorch = *scorches[k];
        ExpectOneScorchTile(scorch);
        EXPECT_EQ(scorches[0]->u0, scorch.u0);
        EXPECT_EQ(scorches[0]->v0, scorch.v0);
        if (float(k + 2) * frameSeconds < kGameBlastDestroyDelay * (1.0f - kGameScorchFadePercent / 100.0f))
            EXPECT_EQ(1.0f, scorch.alpha) << "opaque at first";
        if (k > 0)
        {
            EXPECT_LE(scorch.alpha, scorches[k - 1]->alpha);
            EXPECT_LE(scorches[k - 1]->alpha - scorch.alpha, fadeShare + 1e-4f);
        }
        ASSERT_TRUE(flashes[k]->hasLight);
        EXPECT_TRUE(flashes[k]->lightOn);
        // The copy's first frame and its first update show the intensity it
        // woke with; from then on each frame takes a share.
        if (k < 2)
            EXPECT_EQ(kGameBlastFlashIntensity, flashes[k]->intensity);
        else if (flashes[k - 1]->intensity > flashShare)
            EXPECT_NEAR(flashes[k - 1]->intensity - flashShare, flashes[k]->intensity, 1e-4f);
    }
    EXPECT_LT(scorches.back()->alpha, 2.0f * fadeShare) << "faded out as its explosion goes";
    EXPECT_LE(flashes.back()->intensity, flashShare);
    // Its own turn about the view axis against the explosion's, the same
    // in every frame.
    std::vector<float> turns;
    for (const ProbeFrame& frame : frames)
    {
        const auto scorch = frame.rotations.find(kGameScorchName);
        const auto blast = frame.rotations.find(kBlastCopyName);
        if (scorch == frame.rotations.end() || blast == frame.rotations.end())
            continue;
        const ProbeRotation& a = blast->second;
        const ProbeRotation& b = scorch->second;
        // The blast's inverse times the scorch's, about z: w and z of the
        // product.
        const float w = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
        const float z = a.w * b.z - a.z * b.w - a.x * b.y + a.y * b.x;
        turns.push_back(2.0f * std::atan2(z, w) * 57.29578f);
    }
    ASSERT_EQ(scorches.size(), turns.size());
    EXPECT_GT(std::fabs(std::remainder(turns.front(), 360.0f)), 0.1f) << "turned at random";
    for (float turn : turns)
        EXPECT_NEAR(turns.front(), turn, 0.01f);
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
        { "-random-seed", kExplosionSeed, "-input-script", script, "-capture-frames",
            std::to_string(kBeforeKillFrame) + "," + std::to_string(kShownFrame) + "," + std::to_string(kScorchedFrame) + "," + std::to_string(kFadedFrame), "-capture-dir", folder });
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
    // The scorch darkens the floor round the smoke while it is opaque, and
    // hardly any more once it has nearly faded.
    const CapturedFrame scorched = ReadCapturedFrame(CapturedFramePath(folder, kScorchedFrame));
    const CapturedFrame faded = ReadCapturedFrame(CapturedFramePath(folder, kFadedFrame));
    ASSERT_FALSE(scorched.pixels.empty());
    ASSERT_FALSE(faded.pixels.empty());
    const int32_t dark = DarkenedPixelsNear(scorched, earlier, x, y, 18, 36);
    EXPECT_GE(dark, 200) << x << " " << y;
    EXPECT_LT(DarkenedPixelsNear(faded, earlier, x, y, 18, 36), dark / 4);
    ExpectScorchAndFlash(result);
}
