// The game level's legacy animations in the player's test build: the
// pickup's Animation bobs its body (the child holding the sprite) along
// the bob clip's curve, frame after frame, while the pickup itself, whose
// collider the player meets, stays where the level puts it; the goal and
// its spinning pivot stay at the goal's place; the captured frames draw
// the pickup's sprite where the bob has moved it.
// The goal's pivot turns about the view axis frame after frame while the
// goal, whose collider the player meets, keeps its rotation.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/GameLevelProbeLog.h"
#include "Tests/Player/LevelProbeSetUp.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/PlayerLog.h"
#include "Tests/PlayerTestBuild/GameLevelProbes.h"
#include "Tests/PlayerTestBuild/LegacyStateProbe.h"
#include "Tests/PlayerTestBuild/PlayerDeathProbe.h"
#include "Tests/Support/FrameComparison.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/GameLevelAnimators.h"
#include "tools/DataBuilder/GameLevelClips.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"
#include "tools/DataBuilder/GameLevelScene.h"
#include "tools/DataBuilder/GameLevelVisuals.h"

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
    for (const char* name : { kGamePickupName, kGamePickupBodyName, kGameGoalName, kGameGoalPivotName, GameTexts::kPlayerObjectName,
             GameActorBodyName(kGamePlayerCharacterName), kGameWalledEnemyName, GameActorBodyName(kGameWalledEnemyName), kGameHeartsName })
        probe->objects->Add(String::NewFromUTF8(name));
    return true;
}

// Every third frame is captured and projected.
constexpr int32_t kCaptureStep = 3;
// A point straight below the body's rest position: inside the pickup's
// disc (radius 1/3) while the body rests, outside it near the bob's top.
constexpr float kBelowRest = 0.25f;

std::vector<int32_t> CapturedFrames()
{
    std::vector<int32_t> frames;
    for (int32_t frame = 2; frame < kAnimatedFrames; frame += kCaptureStep)
        frames.push_back(frame);
    return frames;
}

bool AddScreenProbe(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<PlayerTests::ScreenProbe> probe = ProbeScreenAt(contents, "LevelProbe", CapturedFrames(), { kGamePickupBodyName });
    if (probe == nullptr)
        return false;
    probe->points = Array<TarvoEngine::Vector3>::New(1);
    (*probe->points)[0] = TarvoEngine::Vector3(kGamePickupPosition.x, kGamePickupPosition.y - kBelowRest, 0.0f);
    return true;
}

// At the end of frame kFreezeFrame the legacy state probe freezes the
// player body's "Idle" from script.
constexpr int32_t kFreezeFrame = 30;

bool AddStateProbe(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<PlayerTests::LegacyStateProbe> probe = BehaviourOf<PlayerTests::LegacyStateProbe>(contents, "LevelProbe", "PlayerTests.LegacyStateProbe");
    if (probe == nullptr)
        return false;
    probe->frame = kFreezeFrame;
    probe->target = String::NewFromUTF8(GameActorBodyName(kGamePlayerCharacterName));
    probe->state = String::NewFromUTF8(GameTexts::kIdleClipName);
    return true;
}

// The death probe ends the player's health at this frame.
constexpr int32_t kDeathFrame = 30;

bool AddDeathProbe(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<PlayerTests::PlayerDeathProbe> probe = BehaviourOf<PlayerTests::PlayerDeathProbe>(contents, "LevelProbe", "PlayerTests.PlayerDeathProbe");
    if (probe != nullptr)
        probe->killFrame = kDeathFrame;
    return probe != nullptr;
}

enum class ExtraProbe
{
    kNone,
    kScreen,
    kLegacyState,
    kDeath
};

// The game level with the level probe (and the screen probe after the
// camera has moved, or the legacy state probe) in the bundle's data folder.
bool WriteAnimatedLevel(const PlayerBundle& bundle, ExtraProbe extra)
{
    ScriptedBuild build = GameLevelBuild();
    ScriptedLevel& level = GameBuildScene(build, kGameLevelSceneName);
    level.objects.push_back({ "LevelProbe", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.behaviours.push_back({ "LevelProbe", "PlayerTests.LevelProbe", true });
    if (extra == ExtraProbe::kScreen)
    {
        level.behaviours.push_back({ "LevelProbe", "PlayerTests.ScreenProbe", true });
        level.orders.push_back({ "PlayerTests.ScreenProbe", 1000 });
    }
    if (extra == ExtraProbe::kLegacyState)
    {
        level.behaviours.push_back({ "LevelProbe", "PlayerTests.LegacyStateProbe", true });
        level.behaviours.push_back({ kGamePickupName, "PlayerTests.AnimationEventEcho", true });
    }
    if (extra == ExtraProbe::kDeath)
        level.behaviours.push_back({ "LevelProbe", "PlayerTests.PlayerDeathProbe", true });
    const auto fill = level.fill;
    level.fill = [fill, extra](const ScriptedLevelContents& contents) {
        return fill(contents) && AddBobProbe(contents) && (extra != ExtraProbe::kScreen || AddScreenProbe(contents)) &&
            (extra != ExtraProbe::kLegacyState || AddStateProbe(contents)) && (extra != ExtraProbe::kDeath || AddDeathProbe(contents));
    };
    return BuildScriptedData(core::string(bundle.DataFolder().c_str()), build);
}

// "screen F KIND …" lines' three floats by frame, for "object NAME" or
// "point I".
std::map<int32_t, std::vector<float>> ScreenPositions(const std::string& output, const std::string& kind)
{
    std::map<int32_t, std::vector<float>> positions;
    for (const std::string& line : LinesStartingWith(output, "screen "))
    {
        const size_t at = line.find(" " + kind + " ");
        if (at != std::string::npos)
            positions[std::stoi(line.substr(0, at))] = ProbedPosition(line.substr(at + kind.size() + 2));
    }
    return positions;
}

// The captured pixel under the screen position is the pickup's colour;
// false off the screen.
bool ShowsThePickup(const CapturedFrame& frame, const std::vector<float>& screen)
{
    if (screen.size() != 3)
        return false;
    const int32_t x = int32_t(std::floor(screen[0])), y = int32_t(std::floor(screen[1]));
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
        return false;
    const uint8_t* pixel = frame.At(x, y);
    for (int32_t k = 0; k < 3; ++k)
        if (std::abs(int32_t(pixel[k]) - int32_t(kGameSpriteColors[kGameSpriteItemPickup][k])) > 2)
            return false;
    return true;
}
// The test build's run over the level written into the bundle (with the
// extra options) and its probe frames; a failure says what went wrong.
testing::AssertionResult RunAnimatedLevel(const PlayerBundle& bundle, const std::vector<std::string>& options, ChildProcessResult& run,
    std::vector<ProbeFrame>& frames)
{
    run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kAnimatedFrames + 1, options);
    if (run.timedOut)
        return testing::AssertionFailure() << "the run timed out";
    if (run.exitStatus != 0)
        return testing::AssertionFailure() << "exit status " << run.exitStatus << "\n" << run.output;
    std::string error;
    if (!ReadProbeFrames(run.output, frames, error))
        return testing::AssertionFailure() << error;
    return testing::AssertionSuccess();
}

}

TEST(LevelAnimationProcess, ThePickupsBodyBobsAndTheGoalsPivotTurnsOverTheFramesWhileThePickupAndTheGoalStay)
{
    PlayerBundle bundle;
    ASSERT_TRUE(WriteAnimatedLevel(bundle, ExtraProbe::kNone));
    ChildProcessResult run;
    std::vector<ProbeFrame> frames;
    ASSERT_TRUE(RunAnimatedLevel(bundle, {}, run, frames));
    EXPECT_TRUE(OnlyToleratedErrors(run.output));
    ASSERT_EQ(size_t(kAnimatedFrames - 1), frames.size());

    // Each frame: the pickup and the goal where the level puts them, the
    // body above its rest point by no more than the bob's height, the
    // pivot at the goal's centre.
    std::vector<float> heights;
    std::vector<double> spins;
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
        // The goal itself never turns, so neither does its collider; its
        // pivot turns about the view axis only (within what the stored
        // compression keeps of the keys).
        const ProbeRotation& goalRotation = frame.rotations.at(kGameGoalName);
        EXPECT_EQ(0.0f, goalRotation.x);
        EXPECT_EQ(0.0f, goalRotation.y);
        EXPECT_EQ(0.0f, goalRotation.z);
        EXPECT_EQ(1.0f, goalRotation.w);
        const ProbeRotation& spin = frame.rotations.at(kGameGoalPivotName);
        EXPECT_NEAR(0.0f, spin.x, 0.01f);
        EXPECT_NEAR(0.0f, spin.y, 0.01f);
        EXPECT_NEAR(1.0f, std::sqrt(spin.z * spin.z + spin.w * spin.w), 1e-3f);
        spins.push_back(2.0 * std::atan2(double(spin.z), double(spin.w)));
    }
    // The pivot turns one way, easing to rest at the loop's end (where the
    // compressed keys may step back by a hair), more than a quarter turn
    // over the run.
    double turned = 0.0;
    int32_t forward = 0;
    for (size_t i = 1; i < spins.size(); ++i)
    {
        const double step = std::remainder(spins[i] - spins[i - 1], 2.0 * M_PI);
        EXPECT_GT(step, -0.01) << frames[i].frame;
        forward += step > 0.0;
        turned += step;
    }
    EXPECT_GT(turned, M_PI * 0.5);
    EXPECT_GE(size_t(forward), spins.size() * 9 / 10);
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

TEST(LevelAnimationProcess, TheCapturedFramesDrawThePickupsSpriteWhereTheBobHasMovedIt)
{
    PlayerBundle bundle;
    ASSERT_TRUE(WriteAnimatedLevel(bundle, ExtraProbe::kScreen));
    const std::string folder = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    std::string frameList;
    for (int32_t frame : CapturedFrames())
        frameList += (frameList.empty() ? "" : ",") + std::to_string(frame);
    ChildProcessResult run;
    std::vector<ProbeFrame> probes;
    ASSERT_TRUE(RunAnimatedLevel(bundle, { "-capture-frames", frameList, "-capture-dir", folder }, run, probes));
    std::map<int32_t, float> heights;
    for (const ProbeFrame& probe : probes)
        if (probe.objects.at(kGamePickupName) && probe.objects.at(kGamePickupBodyName))
            heights[probe.frame] = probe.objects.at(kGamePickupBodyName)->y - probe.objects.at(kGamePickupName)->y;
    const std::map<int32_t, std::vector<float>> bodies = ScreenPositions(run.output, "object " + std::string(kGamePickupBodyName));
    const std::map<int32_t, std::vector<float>> below = ScreenPositions(run.output, "point 0");

    // The sprite's centre follows the body; the point below the rest
    // position is covered while the body rests and bare near the top.
    int32_t tops = 0, rests = 0;
    for (int32_t number : CapturedFrames())
    {
        SCOPED_TRACE(number);
        ASSERT_EQ(1u, heights.count(number));
        ASSERT_EQ(1u, bodies.count(number));
        ASSERT_EQ(1u, below.count(number));
        const CapturedFrame frame = ReadCapturedFrame(CapturedFramePath(folder, number));
        ASSERT_FALSE(frame.pixels.empty());
        EXPECT_TRUE(ShowsThePickup(frame, bodies.at(number)));
        if (heights[number] > kGamePickupBobHeight * 0.9f)
        {
            ++tops;
            EXPECT_FALSE(ShowsThePickup(frame, below.at(number))) << heights[number];
        }
        else if (heights[number] < kGamePickupBobHeight * 0.1f)
        {
            ++rests;
            EXPECT_TRUE(ShowsThePickup(frame, below.at(number))) << heights[number];
        }
    }
    EXPECT_GE(tops, 1);
    EXPECT_GE(rests, 1);
    if (HasFailure())
        ADD_FAILURE() << run.output;
}

// The actors' bodies play their legacy clips through the scripts'
// cross-fades: the player's body breathes along "Idle" (up to 3 % taller)
// while the player stands and squashes along "Run" (down to 90 %) while it
// runs; the walled enemy's body plays one of its clips; neither actor's own
// scale changes, so their colliders never do.
TEST(LevelAnimationProcess, TheActorsBodiesPlayTheClipsTheirScriptsCrossFadeTo)
{
    PlayerBundle bundle;
    ASSERT_TRUE(WriteAnimatedLevel(bundle, ExtraProbe::kNone));
    // The left stick right from frame kRunFrom to kRunTo, untouched before
    // and after.
    constexpr int32_t kRunFrom = 40, kRunTo = 90;
    const std::string script = bundle.DataFolder() + "/../input.txt";
    {
        std::ofstream out(script);
        out << "1 0 0 0 0 0\n" << kRunFrom << " 1 0 0 0 0\n" << kRunTo << " 0 0 0 0 0\n";
        ASSERT_TRUE(out.good());
    }
    ChildProcessResult run;
    std::vector<ProbeFrame> frames;
    // A fixed seed: the enemies' shots, which can push the player about
    // while it stands, fall the same way in every run.
    ASSERT_TRUE(RunAnimatedLevel(bundle, { "-random-seed", "7", "-input-script", script }, run, frames));
    const std::string playerBody = GameActorBodyName(kGamePlayerCharacterName), enemyBody = GameActorBodyName(kGameWalledEnemyName);

    // Frames well past a change of the stick, where the 0.3 s fade (9
    // frames at the run's 30 frames a second) has ended.
    constexpr int32_t kSettled = 15;
    float tallest = 1.0f, flattest = 1.0f;
    int32_t standing = 0, running = 0;
    for (const ProbeFrame& frame : frames)
    {
        SCOPED_TRACE(frame.frame);
        ASSERT_EQ(1u, frame.scales.count(playerBody));
        ASSERT_EQ(1u, frame.scales.count(enemyBody));
        for (const char* actor : { GameTexts::kPlayerObjectName, kGameWalledEnemyName })
        {
            ASSERT_EQ(1u, frame.scales.count(actor));
            EXPECT_EQ(1.0f, frame.scales.at(actor).y);
        }
        const float body = frame.scales.at(playerBody).y;
        EXPECT_NEAR(1.0f, frame.scales.at(playerBody).x, 1e-5f);
        EXPECT_GE(body, 0.9f - 1e-4f);
        EXPECT_LE(body, 1.03f + 1e-4f);
        const float enemy = frame.scales.at(enemyBody).y;
        EXPECT_GE(enemy, 0.9f - 1e-4f);
        EXPECT_LE(enemy, 1.03f + 1e-4f);
        if (frame.frame >= kRunFrom + kSettled && frame.frame < kRunTo)
        {
            ++running;
            EXPECT_LE(body, 1.0f + 1e-4f);
            flattest = std::min(flattest, body);
        }
        else if (frame.frame >= kSettled && (frame.frame < kRunFrom || frame.frame >= kRunTo + kSettled))
        {
            ++standing;
            EXPECT_GE(body, 1.0f - 1e-4f);
            tallest = std::max(tallest, body);
        }
    }
    EXPECT_GT(running, 20);
    EXPECT_GT(standing, 40);
    EXPECT_LT(flattest, 0.92f);
    EXPECT_GT(tallest, 1.025f);
    if (HasFailure())
        ADD_FAILURE() << run.output;
}

// The player's Animator runs its controller on the game's parameters and
// shows the body's frames: the idle frame while the player stands, both
// walk frames in turn while it runs ("Moving" from the player's motor),
// the shot frame after it fires ("Shoot" from its weapon), then the idle
// frame again once the shot pose has played.
TEST(LevelAnimationProcess, ThePlayersAnimatorShowsTheIdleWalkAndShotFrames)
{
    PlayerBundle bundle;
    ASSERT_TRUE(WriteAnimatedLevel(bundle, ExtraProbe::kNone));
    // The left stick right from frame kRunFrom to kRunTo, then one short
    // burst of the fire stick from kFireAt.
    constexpr int32_t kRunFrom = 40, kRunTo = 90, kFireAt = 110, kFireTo = 112;
    const std::string script = bundle.DataFolder() + "/../input.txt";
    {
        std::ofstream out(script);
        out << "1 0 0 0 0 0\n" << kRunFrom << " 1 0 0 0 0\n" << kRunTo << " 0 0 0 0 0\n" << kFireAt << " 0 0 1 0 0\n" << kFireTo << " 0 0 0 0 0\n";
        ASSERT_TRUE(out.good());
    }
    ChildProcessResult run;
    std::vector<ProbeFrame> frames;
    ASSERT_TRUE(RunAnimatedLevel(bundle, { "-input-script", script }, run, frames));
    const std::string body = GameActorBodyName(kGamePlayerCharacterName);
    // A few frames for the motor and the transitions to follow the stick.
    constexpr int32_t kSettle = 5;
    const int32_t shotFrames = int32_t(kGameActorShotSeconds * 30.0f) + kSettle;
    std::map<std::string, int32_t> running;
    int32_t standing = 0, shotSeen = 0;
    for (const ProbeFrame& frame : frames)
    {
        SCOPED_TRACE(frame.frame);
        ASSERT_EQ(1u, frame.sprites.count(body));
        const std::string& sprite = frame.sprites.at(body);
        if (frame.frame >= kSettle && frame.frame < kRunFrom)
        {
            ++standing;
            EXPECT_EQ("PlayerIdleFrame", sprite);
        }
        else if (frame.frame >= kRunFrom + kSettle && frame.frame < kRunTo)
            ++running[sprite];
        else if (frame.frame >= kFireAt && frame.frame < kFireAt + kSettle)
            shotSeen += sprite == "PlayerShotFrame";
        else if (frame.frame >= kFireTo + shotFrames + kSettle && frame.health == frames.front().health)
        {
            EXPECT_EQ("PlayerIdleFrame", sprite) << "standing, not knocked back by a hit";
        }
    }
    EXPECT_GT(standing, 30);
    EXPECT_EQ(2u, running.size()) << "only the two walk frames while running";
    EXPECT_GT(running["PlayerWalkFrameA"], 5);
    EXPECT_GT(running["PlayerWalkFrameB"], 5);
    EXPECT_GE(shotSeen, 1);
    if (HasFailure())
        ADD_FAILURE() << run.output;
}

// The player dies: the level manager's game over triggers the HUD's
// animator, which drops the hearts by the lost pose's depth (in scaled time,
// which the game over slows) and holds them there; until then they stay.
TEST(LevelAnimationProcess, TheGameOverDropsTheHudsHeartsThroughItsAnimator)
{
    PlayerBundle bundle;
    ASSERT_TRUE(WriteAnimatedLevel(bundle, ExtraProbe::kDeath));
    ChildProcessResult run;
    std::vector<ProbeFrame> frames;
    ASSERT_TRUE(RunAnimatedLevel(bundle, {}, run, frames));
    EXPECT_EQ(1u, LinesStartingWith(run.output, "death " + std::to_string(kDeathFrame)).size()) << run.output;
    std::map<int32_t, float> heights;
    for (const ProbeFrame& frame : frames)
        if (const auto found = frame.objects.find(kGameHeartsName); found != frame.objects.end() && found->second)
            heights[frame.frame] = found->second->y;
    ASSERT_FALSE(heights.empty());
    const float rest = heights.begin()->second;
    for (const auto& [number, height] : heights)
    {
        SCOPED_TRACE(number);
        if (number <= kDeathFrame)
        {
            EXPECT_NEAR(rest, height, 1e-4f);
        }
        EXPECT_LE(height, rest + 1e-4f) << "the hearts only drop";
        EXPECT_GE(height, rest - kGameHudLostDrop - 1e-4f);
    }
    EXPECT_NEAR(rest - kGameHudLostDrop, heights.rbegin()->second, 1e-3f) << "held at the lost pose's end";
    EXPECT_EQ(MissingEngineScriptEntries(), LoggedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}

// A script reaches the player body's states: it counts the four clips'
// states, finds "Idle" and no "Swim", is refused the index past the end,
// and freezes "Idle", after which the body's height stays where it was;
// and the pickup's bob event reaches a method taking the whole event.
TEST(LevelAnimationProcess, ScriptsReachTheBodysStatesAndTheBobsWholeEvent)
{
    PlayerBundle bundle;
    ASSERT_TRUE(WriteAnimatedLevel(bundle, ExtraProbe::kLegacyState));
    ChildProcessResult run;
    std::vector<ProbeFrame> frames;
    ASSERT_TRUE(RunAnimatedLevel(bundle, {}, run, frames));
    EXPECT_EQ((std::vector<std::string>{ "count 4", "found Idle 1", "found Swim 0", "index 4 TarvoException: Animation State out of bounds!",
                  "frozen Idle" }),
        LinesStartingWith(run.output, "legacy "));
    // The pickup's bob reaches its top twice or more; each time the whole
    // event reaches a method that takes it, sent by the bob's state.
    const std::vector<std::string> events = LinesStartingWith(run.output, "event ");
    EXPECT_GE(events.size(), 2u);
    for (const std::string& line : events)
        EXPECT_EQ("OnBobTop " + std::to_string(kGamePickupBobSeconds * 0.5f) + " sentByAnimation 1 state 1", line);
    const std::string body = GameActorBodyName(kGamePlayerCharacterName);
    std::map<int32_t, float> heights;
    for (const ProbeFrame& frame : frames)
        if (frame.scales.count(body) != 0)
            heights[frame.frame] = frame.scales.at(body).y;
    ASSERT_EQ(1u, heights.count(kFreezeFrame));
    int32_t changed = 0, after = 0;
    for (const auto& [number, height] : heights)
    {
        if (number < kFreezeFrame && number > 2)
            changed += height != heights[number - 1];
        if (number > kFreezeFrame)
        {
            ++after;
            EXPECT_EQ(heights.at(kFreezeFrame), height) << number;
        }
    }
    EXPECT_GT(changed, 20);
    EXPECT_GT(after, 100);
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
