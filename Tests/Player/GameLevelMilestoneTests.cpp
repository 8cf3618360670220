// The game's level in the player's test build, run twice as a child process
// on the same seed and input script: start-up, the player's movement and
// the walls, the armed enemy's path and shots, the player's bullets and the
// statistics, the alarm and its spawner, the pickups, the goal and the
// follow-up scene, read from the log in order, and the motion and effect
// components the level places; both runs log the same probe lines.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Game/GameTexts.h"
#include "Tests/Player/GameLevelProbeLog.h"
#include "Tests/Player/GameLevelRoute.h"
#include "Tests/Player/LevelProbeSetUp.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/PlayerLog.h"
#include "Tests/PlayerTestBuild/GameLevelProbes.h"
#include "tools/DataBuilder/GameLevelAnimators.h"
#include "tools/DataBuilder/GameLevelHazards.h"
#include "tools/DataBuilder/GameLevelHudLabels.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelEffectPlacements.h"
#include "tools/DataBuilder/GameLevelEmberPulse.h"
#include "tools/DataBuilder/GameLevelExplosions.h"
#include "tools/DataBuilder/GameLevelMap.h"
#include "tools/DataBuilder/GameLevelParticles.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace
{
constexpr uint32_t kMilestoneSeed = 7919;
// The run reaches the goal well before the cap; a run that never does
// fails at the cap instead of hanging.
constexpr int kFrameCap = 422;
// The headless display link ticks at the default 30 frames a second; the
// fixed step is the level's.
constexpr double kFrameSeconds = 1.0 / 30.0;
constexpr double kFixedStep = 0.02;
// The first two frames run at the fixed step, the rest at the display
// link's frame time.
constexpr int kSteadyFrame = 3;

// Projectile kind 0 is damage type 1: the first counter of its families.
constexpr size_t kPlayerHitsOfKind0 = 8;
constexpr size_t kEnemyHitsOfKind0 = 54;
constexpr size_t kArmedEnemyDeathsOfType1 = 66;
constexpr size_t kFirstLifetimeCounter = 3;
constexpr size_t kCounterCount = 73;

bool WriteTextFile(const std::string& path, const std::string& text)
{
    FILE* file = fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    const bool written = fputs(text.c_str(), file) >= 0;
    return fclose(file) == 0 && written;
}
}

namespace
{
using namespace GameLevelRoute;

const char kProbeObject[] = "MilestoneProbe";
// The copy of the speed boost that the level's spawner makes.
const char kBoostCopyName[] = "SpeedBoost(Clone)";

// The impact explosions' copies, which hold the impacts' sparks.
const std::string kImpactCopyName = std::string(kGameImpactBlastName) + "(Clone)";

// The probe logs every frame up to the cap, the positions of the actors
// the checks follow and the turning and pulsing objects; the effect probe
// the floor strip's material and how many impact explosions and sparks
// there are.
bool FillLevelProbe(const ScriptedLevelContents& contents)
{
    if (!ProbeEveryFrame(contents, kProbeObject, kFrameCap,
            { GameTexts::kPlayerObjectName, kGamePlayerSpawnName, kGameWalledEnemyName, kGameLookoutName, kGameGoalPivotName, kGameItemsName,
              kGameHudMessagePanelName, kBoostCopyName, kGameGoalName, kGamePickupBodyName, kGamePowerUpName }))
        return false;
    ScriptFrameScope frame;
    Ref<PlayerTests::EffectProbe> effects = BehaviourOf<PlayerTests::EffectProbe>(contents, kProbeObject, "PlayerTests.EffectProbe");
    if (effects == nullptr)
        return false;
    effects->frames = Array<int32_t>::New(kFrameCap);
    for (int32_t i = 0; i < kFrameCap; ++i)
        (*effects->frames)[i] = i + 1;
    effects->objects = New<List<Ref<String>>>();
    for (const char* name : { kGameFloorStripName, kGameImpactSparksName, kImpactCopyName.c_str() })
        effects->objects->Add(String::NewFromUTF8(name));
    return true;
}

bool FillStatisticsProbe(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<PlayerTests::StatisticsProbe> probe = BehaviourOf<PlayerTests::StatisticsProbe>(contents, kGameFollowUpObjectName, "PlayerTests.StatisticsProbe");
    if (probe == nullptr)
        return false;
    probe->levelNumber = kGameLevelNumber;
    return true;
}

// The game's data with the test build's probes: the level probe in the
// level, the statistics probe in the follow-up scene.
ScriptedBuild MilestoneBuild()
{
    ScriptedBuild build = GameLevelBuild();
    ScriptedLevel& level = GameBuildScene(build, kGameLevelSceneName);
    level.objects.push_back({ kProbeObject, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.behaviours.push_back({ kProbeObject, "PlayerTests.LevelProbe", true });
    level.behaviours.push_back({ kProbeObject, "PlayerTests.EffectProbe", true });
    const auto fillLevel = level.fill;
    level.fill = [fillLevel](const ScriptedLevelContents& contents) { return fillLevel(contents) && FillLevelProbe(contents); };
    ScriptedLevel& followUp = GameBuildScene(build, GameTexts::kProgressionSceneName);
    followUp.behaviours.push_back({ kGameFollowUpObjectName, "PlayerTests.StatisticsProbe", true });
    const auto fillFollowUp = followUp.fill;
    followUp.fill = [fillFollowUp](const ScriptedLevelContents& contents) { return (!fillFollowUp || fillFollowUp(contents)) && FillStatisticsProbe(contents); };
    return build;
}

// The map's cell under a point is a wall: the outer ring, or the inner
// wall's column outside its gap.
bool InWallCell(const ProbePosition& at)
{
    const int column = int(std::floor(at.x - kGameMapPosition.x));
    const int row = int(std::floor(kGameMapPosition.y - at.y));
    if (row <= 0 || row >= kGameMapRows - 1 || column <= 0 || column >= kGameMapColumns - 1)
        return true;
    return column == kGameMapInnerWallColumn && (row < kGameMapGapRow || row >= kGameMapGapRow + kGameMapGapRows);
}

const ProbeFrame* FrameOf(const std::vector<ProbeFrame>& frames, int number)
{
    for (const ProbeFrame& frame : frames)
        if (frame.frame == number)
            return &frame;
    return nullptr;
}

const ProbePosition* PositionOf(const ProbeFrame& frame, const char* object)
{
    const auto found = frame.objects.find(object);
    return found != frame.objects.end() && found->second.has_value() ? &*found->second : nullptr;
}

// The first frame from which the condition holds, or null.
template<class Condition>
const ProbeFrame* FirstFrame(const std::vector<ProbeFrame>& frames, Condition condition)
{
    for (const ProbeFrame& frame : frames)
        if (condition(frame))
            return &frame;
    return nullptr;
}

int32_t Counter(const ProbeFrame& frame, size_t counter)
{
    return counter < frame.counters.size() ? frame.counters[counter] : -1;
}

// The embers born between two times of the level at the rate their
// Animator's pulse gives.
double EmbersBornWithin(double from, double to)
{
    const int steps = 300;
    const double step = (to - from) / steps;
    double sum = 0.0;
    for (int i = 0; i < steps; ++i)
        sum += GameEmbersPulseRate(from + (i + 0.5) * step);
    return sum * step;
}

// The goal's embers, stepped by the particle update every frame, at the rate
// their Animator's pulse sets: the count is what the pulse emitted over the
// last lifetime, climbing until the first particles die, then swinging with
// the pulse while the level lasts. The muzzle flash loads stopped and takes
// the bursts the player's shots emit into it; the goal's sparkle plays,
// held to the goal's collider, and the flying bullets' streaks emit as they
// move; the exit's loop spawns a pooled puff every two seconds, each one
// burst; the crystals stand from the first frame.
void ExpectEmbers(const ChildProcessResult& run)
{
    std::map<int, int> counts, puffs;
    std::map<int, int> sparkles;
    std::map<int, int> emberSparks;
    int flashes = 0, flashParticles = 0, sparkleMost = 0, trailMost = 0, firstCrystals = -1, flashSparksMost = 0;
    for (const std::string& line : LinesStartingWith(run.output, "particles "))
    {
        std::istringstream in(line);
        int frame = 0, count = 0;
        std::string name;
        in >> frame >> name >> count;
        if (!in.fail() && name == kGameEmbersName)
            counts[frame] = count;
        if (!in.fail() && name == kGameMuzzleFlashName)
            ++flashes, flashParticles += count;
        if (!in.fail() && name == kGameSparkleName)
        {
            sparkleMost = std::max(sparkleMost, count);
            sparkles[frame] = count;
        }
        if (!in.fail() && name == kGameBulletTrailName)
            trailMost = std::max(trailMost, count);
        if (!in.fail() && name.rfind(kGamePuffName, 0) == 0)
            puffs[frame] += count;
        if (!in.fail() && name == kGameCrystalsName && firstCrystals < 0)
            firstCrystals = count;
        if (!in.fail() && name == kGameEmberSparksName)
            emberSparks[frame] = count;
        if (!in.fail() && name == kGameFlashSparksName)
            flashSparksMost = std::max(flashSparksMost, count);
    }
    EXPECT_GT(flashSparksMost, 0) << "dying flash particles throw sparks";
    EXPECT_GT(trailMost, 0) << "the bullets' streaks";
    EXPECT_GE(firstCrystals, kGameCrystalsPrewarmed) << "the crystals start prewarmed";
    std::vector<int> puffStarts;
    int puffMost = 0, previous = 0;
    for (const auto& [frame, count] : puffs)
    {
        if (count > 0 && previous == 0)
            puffStarts.push_back(frame);
        puffMost = std::max(puffMost, count);
        previous = count;
    }
    ASSERT_GE(puffStarts.size(), 2u) << "the exit's puffs";
    EXPECT_EQ(kGamePuffCount, puffMost) << "one burst a puff";
    EXPECT_NEAR(kGamePuffInterval / kFrameSeconds, puffStarts[1] - puffStarts[0], 2) << "a puff every interval";
    EXPECT_GT(sparkleMost, 0) << "the goal's sparkle plays";
    // Stars die as they leave the goal's collider, well before their
    // lifetime: the sparkle holds far fewer than rate × lifetime.
    const int sparkleSettled = int(std::ceil(kGameSparkleLifetime / kFrameSeconds)) + 5;
    double sparkleSum = 0.0;
    int sparkleFrames = 0;
    for (const auto& [frame, count] : sparkles)
        if (frame >= sparkleSettled)
            sparkleSum += count, ++sparkleFrames;
    ASSERT_GT(sparkleFrames, 30);
    EXPECT_LT(sparkleSum / sparkleFrames, 0.75 * double(kGameSparkleRate) * kGameSparkleLifetime) << "the goal bounds the sparkle";
    ASSERT_FALSE(counts.empty()) << "no embers logged";
    EXPECT_GT(flashes, 0) << "the muzzle flash is loaded";
    EXPECT_GT(flashParticles, 0) << "the shots' bursts";
    const int settled = int(std::ceil(kGameEmbersLifetime / kFrameSeconds)) + 5;
    const int oneSecond = int(std::lround(1.0 / kFrameSeconds));
    ASSERT_TRUE(counts.count(oneSecond)) << "embers gone before a second";
    EXPECT_NEAR(EmbersBornWithin(0.0, 1.0), counts[oneSecond], 4) << "a second's emission";
    int checked = 0, least = counts.begin()->second, most = 0;
    for (const auto& [frame, count] : counts)
        if (frame >= settled)
        {
            const double now = frame * kFrameSeconds;
            EXPECT_NEAR(EmbersBornWithin(now - kGameEmbersLifetime, now), count, 4) << "frame " << frame;
            least = std::min(least, count), most = std::max(most, count);
            ++checked;
        }
    EXPECT_GT(checked, 30) << "the embers' steady state is seen";
    EXPECT_GE(most - least, 15) << "the embers pulse with their rate";
    // Every dying ember throws 2 to 3 sparks: once the embers die at their
    // rate, the sparks hold between the least and the most that allows.
    double sparksSum = 0.0;
    int sparksFrames = 0;
    for (const auto& [frame, count] : emberSparks)
        if (frame >= settled)
            sparksSum += count, ++sparksFrames;
    ASSERT_GT(sparksFrames, 30) << "the embers' sparks";
    const double sparksMean = sparksSum / sparksFrames;
    EXPECT_GE(sparksMean, double(kGameEmbersRate) * int32_t(kGameEmberSparksMin) * kGameEmberSparksLifetimes[0]) << "the embers' sparks";
    EXPECT_LE(sparksMean, double(kGameEmbersRate) * int32_t(kGameEmberSparksMax) * kGameEmberSparksLifetimes[1]) << "the embers' sparks";
}

// The turn of a rotation about one axis (its component of the quaternion
// on that axis), in degrees.
float DegreesAbout(float axis, float w)
{
    return 2.0f * std::atan2(axis, w) * 57.295780f;
}

// The z turn of the object frame by frame while it is there: each frame's
// step, unwrapped, after a check that it turns about z alone.
std::vector<float> TurnSteps(const std::vector<ProbeFrame>& frames, const char* object)
{
    std::vector<float> steps;
    const ProbeRotation* previous = nullptr;
    for (const ProbeFrame& frame : frames)
    {
        const auto found = frame.rotations.find(object);
        if (found == frame.rotations.end())
        {
            previous = nullptr;
            continue;
        }
        EXPECT_NEAR(0.0f, found->second.x, 1e-5f) << object << " frame " << frame.frame;
        EXPECT_NEAR(0.0f, found->second.y, 1e-5f) << object << " frame " << frame.frame;
        if (previous != nullptr)
            steps.push_back(std::remainder(DegreesAbout(found->second.z, found->second.w) - DegreesAbout(previous->z, previous->w), 360.0f));
        previous = &found->second;
    }
    return steps;
}

// The level's motion and effect components act: each frame adds the
// amplitude times the sine of its time over the period to the goal's
// scale, which swings between 1 and 1 + 2 × amplitude × period / frame
// time; the pickup's body turns about the view axis at its speed and the
// power-up at a speed of its own between the two bounds, one way
// throughout; the floor strip's material scrolls at its speed, its offset
// kept within one texture width; each impact's sparks stop and are gone
// within half a second, long before their explosion's second is out, and
// spark while they last.
void ExpectEffectPlacements(const ChildProcessResult& run, const std::vector<ProbeFrame>& frames)
{
    float least = 2.0f, most = 0.0f;
    for (const ProbeFrame& frame : frames)
        if (const auto found = frame.scales.find(kGameGoalName); found != frame.scales.end())
        {
            EXPECT_EQ(found->second.x, found->second.y) << frame.frame;
            EXPECT_EQ(found->second.x, found->second.z) << frame.frame;
            least = std::min(least, found->second.x), most = std::max(most, found->second.x);
        }
    EXPECT_NEAR(1.0f, least, 0.005f) << "the goal's pulse";
    EXPECT_NEAR(1.0f + 2.0f * kGameGoalPulseAmplitude * kGameGoalPulsePeriod / float(kFrameSeconds), most, 0.005f) << "the goal's pulse";

    // The steps from the third frame on, at the display link's frame time
    // (the first frames run at the fixed step).
    std::vector<float> turns = TurnSteps(frames, kGamePickupBodyName);
    ASSERT_GT(turns.size(), 30u) << "the pickup's body";
    for (size_t k = kSteadyFrame - 1; k < turns.size(); ++k)
        EXPECT_NEAR(kGamePickupTurnSpeed * kFrameSeconds, turns[k], 0.02) << "the pickup's body, step " << k;
    const std::vector<float> spins = TurnSteps(frames, kGamePowerUpName);
    ASSERT_GT(spins.size(), 10u) << "the power-up";
    const float spin = spins.back() / float(kFrameSeconds);
    EXPECT_TRUE(std::fabs(spin) >= kGamePowerUpSpinMin && std::fabs(spin) <= kGamePowerUpSpinMax) << spin;
    for (size_t k = kSteadyFrame - 1; k < spins.size(); ++k)
        EXPECT_NEAR(spins.back(), spins[k], 0.02f) << "the power-up, step " << k;

    ProbeEffects effects;
    std::string unread;
    ASSERT_TRUE(ReadEffectLines(run.output, effects, unread)) << unread;
    float previous = 0.0f;
    int wraps = 0, scrolled = 0;
    for (const auto& [number, named] : effects)
    {
        const auto strip = named.find(kGameFloorStripName);
        ASSERT_TRUE(strip != named.end() && strip->second.hasMesh) << "the floor strip in frame " << number;
        const ProbeEffect& shown = strip->second;
        // The material takes the offset before it is wrapped: at most a
        // step past 1.
        EXPECT_TRUE(shown.offsetX >= 0.0f && shown.offsetX < 1.0f + kGameFloorStripScrollSpeed * kFrameSeconds) << shown.offsetX;
        EXPECT_EQ(0.0f, shown.offsetY);
        EXPECT_EQ(1.0f, shown.alpha);
        if (number > kSteadyFrame)
        {
            wraps += shown.offsetX < previous;
            EXPECT_NEAR(kGameFloorStripScrollSpeed * kFrameSeconds, shown.offsetX - previous + (shown.offsetX < previous ? 1.0f : 0.0f), 1e-4) << number;
            ++scrolled;
        }
        previous = shown.offsetX;
    }
    EXPECT_GT(scrolled, 300);
    EXPECT_NEAR(scrolled * kFrameSeconds * kGameFloorStripScrollSpeed, wraps, 1.0) << "the offset stays within one width";

    int sparkFrames = 0, blastFrames = 0;
    for (const auto& [number, named] : effects)
    {
        sparkFrames += named.at(kGameImpactSparksName).count;
        blastFrames += named.at(kImpactCopyName).count;
        EXPECT_LE(named.at(kGameImpactSparksName).count, named.at(kImpactCopyName).count) << number;
    }
    ASSERT_GT(blastFrames, 0) << "the player's bullets hit";
    EXPECT_GT(sparkFrames, 0);
    EXPECT_LT(sparkFrames, 0.7 * blastFrames) << "the impacts' sparks end before their explosions";
    int sparksMost = 0;
    for (const std::string& line : LinesStartingWith(run.output, "particles "))
    {
        std::istringstream in(line);
        int frame = 0, count = 0;
        std::string name;
        in >> frame >> name >> count;
        if (!in.fail() && name == kGameImpactSparksName)
            sparksMost = std::max(sparksMost, count);
    }
    EXPECT_GT(sparksMost, 0) << "the impacts spark";
}

// One run of the test build on the data, with the seed and the script.
ChildProcessResult RunLevel(const PlayerBundle& bundle, const std::string& script)
{
    return bundle.Run(TARVO_PLAYER_TEST_BUILD, kFrameCap, { "-random-seed", std::to_string(kMilestoneSeed), "-input-script", script });
}

// Start-up as in the first milestone, with nothing logged but the engine
// registry's tolerated entries; the character enters at the spawn point
// under the player object name, with its health and start weapon.
void ExpectStartUp(const ChildProcessResult& run, const std::vector<ProbeFrame>& frames)
{
    EXPECT_EQ(1, CountOccurrences(run.output, "Initialize engine version: "));
    std::vector<std::string> errors = LoggedErrors(run.output);
    std::vector<std::string> tolerated = MissingEngineScriptEntries();
    std::sort(errors.begin(), errors.end());
    std::sort(tolerated.begin(), tolerated.end());
    EXPECT_EQ(tolerated, errors);
    ASSERT_FALSE(frames.empty());
    const ProbeFrame& first = frames.front();
    const ProbePosition* player = PositionOf(first, GameTexts::kPlayerObjectName);
    const ProbePosition* spawn = PositionOf(first, kGamePlayerSpawnName);
    ASSERT_NE(nullptr, player);
    ASSERT_NE(nullptr, spawn);
    EXPECT_EQ(spawn->x, player->x);
    EXPECT_EQ(spawn->y, player->y);
    EXPECT_TRUE(first.player);
    EXPECT_EQ(int32_t(float(kGamePlayerHealth) * 1.3f), first.health);
    EXPECT_EQ(kGamePlayerStartWeapon, first.weapon);
}

// Pushed left into the outer wall the player stops at its face and never
// passes it; about 1 s after the stick goes right it has moved moveSpeed x
// time to the right, within two fixed steps' travel.
void ExpectMovement(const std::vector<ProbeFrame>& frames)
{
    const float stepTravel = float(kFixedStep) * kGamePlayerMoveSpeed;
    const float face = kGameMapPosition.x + 1.0f + kGameActorRadius;
    for (const ProbeFrame& frame : frames)
    {
        if (frame.frame < kPushLeftFrame || frame.frame >= kStickRightFrame)
            continue;
        const ProbePosition* player = PositionOf(frame, GameTexts::kPlayerObjectName);
        ASSERT_NE(nullptr, player) << frame.frame;
        EXPECT_GT(player->x, face - stepTravel) << "frame " << frame.frame;
    }
    const ProbeFrame* pushed = FrameOf(frames, kStickRightFrame - 1);
    constexpr int kSecondFrames = int(1.0 / kFrameSeconds + 0.5);
    const ProbeFrame* later = FrameOf(frames, kStickRightFrame - 1 + kSecondFrames);
    ASSERT_NE(nullptr, pushed);
    ASSERT_NE(nullptr, later);
    const ProbePosition* from = PositionOf(*pushed, GameTexts::kPlayerObjectName);
    const ProbePosition* to = PositionOf(*later, GameTexts::kPlayerObjectName);
    ASSERT_NE(nullptr, from);
    ASSERT_NE(nullptr, to);
    EXPECT_NEAR(face, from->x, stepTravel);
    EXPECT_NEAR(kGamePlayerMoveSpeed * float(kSecondFrames * kFrameSeconds), to->x - from->x, 2.0f * stepTravel);
    EXPECT_EQ(from->y, to->y);
}

// The armed enemy, walled off from the player, leaves its start through
// the gap (its y moves by more than 2 units, and it comes to the player's
// side) and never stands in a wall cell; its shot hits the player before
// the player fires; the player's bullets kill it once, and the kill
// counts with its XP.
void ExpectPathAndFight(const std::vector<ProbeFrame>& frames)
{
    const int startHealth = frames.front().health;
    float lowestY = kGameWalledEnemyPosition.y;
    float lowestX = kGameWalledEnemyPosition.x;
    const ProbeFrame* gone = nullptr;
    for (const ProbeFrame& frame : frames)
    {
        const ProbePosition* enemy = PositionOf(frame, kGameWalledEnemyName);
        if (enemy == nullptr)
        {
            gone = gone != nullptr ? gone : &frame;
            continue;
        }
        EXPECT_EQ(nullptr, gone) << "the walled-in enemy is back in frame " << frame.frame;
        EXPECT_FALSE(InWallCell(*enemy)) << "frame " << frame.frame << " at " << enemy->x << ", " << enemy->y;
        lowestY = std::min(lowestY, enemy->y);
        lowestX = std::min(lowestX, enemy->x);
    }
    EXPECT_GT(kGameWalledEnemyPosition.y - lowestY, 2.0f);
    EXPECT_LT(lowestX, float(kGameMapInnerWallColumn));

    const ProbeFrame* hurt = FirstFrame(frames, [&](const ProbeFrame& frame) { return frame.health < startHealth; });
    ASSERT_NE(nullptr, hurt);
    EXPECT_LT(hurt->frame, kFireRightFrame);
    EXPECT_GE(Counter(*hurt, kEnemyHitsOfKind0), 1);

    ASSERT_NE(nullptr, gone);
    EXPECT_GT(gone->frame, kFireRightFrame);
    EXPECT_GE(Counter(*gone, kPlayerHitsOfKind0), 1);
    const ProbeFrame& last = frames.back();
    EXPECT_EQ(1, Counter(last, kKillsCounter));
    EXPECT_EQ(Counter(last, kKillsCounter), Counter(last, kArmedEnemyDeathsOfType1));
    EXPECT_EQ(Counter(last, kKillsCounter) * kGameArmedEnemyKillXp, Counter(last, kXpCounter));
}

// Hitting the lookout raises its alarm; in a later frame the watching
// spawner brings an armed enemy from the effects pool.
void ExpectAlarm(const std::vector<ProbeFrame>& frames)
{
    const ProbeFrame* alarmed = FirstFrame(frames, [](const ProbeFrame& frame) { return frame.alarmed > 0; });
    ASSERT_NE(nullptr, alarmed);
    EXPECT_GT(alarmed->frame, kAimDownFrame);
    EXPECT_EQ(0, alarmed->spawned);
    const ProbeFrame* spawned = FirstFrame(frames, [](const ProbeFrame& frame) { return frame.spawned > 0; });
    ASSERT_NE(nullptr, spawned);
    EXPECT_GT(spawned->frame, alarmed->frame);
    EXPECT_EQ(1, spawned->spawned);
    const ProbeFrame* before = FrameOf(frames, spawned->frame - 1);
    ASSERT_NE(nullptr, before);
    EXPECT_EQ(before->enemies + 1, spawned->enemies);
}

// The item's collected flag is set; the weapon power-up's type is current
// for its duration, then the start weapon returns.
void ExpectPickups(const std::vector<ProbeFrame>& frames)
{
    // The spawner's copy of the speed boost appears beside it, one unit
    // towards the camera, once its delay has passed.
    const ProbeFrame* spawned = FirstFrame(frames, [](const ProbeFrame& frame) {
        const auto found = frame.objects.find(kBoostCopyName);
        return found != frame.objects.end() && found->second.has_value();
    });
    ASSERT_NE(nullptr, spawned);
    EXPECT_NEAR(kGameBoostSpawnSeconds, float((spawned->frame - frames.front().frame) * kFrameSeconds), float(3.0 * kFrameSeconds));
    const ProbePosition& copy = *spawned->objects.at(kBoostCopyName);
    EXPECT_NEAR(kGameBoostSpawnerPosition.x, copy.x, 1e-3f);
    EXPECT_NEAR(kGameBoostSpawnerPosition.y, copy.y, 1e-3f);
    EXPECT_NEAR(kGameBoostSpawnerPosition.z - 1.0f, copy.z, 1e-3f);
    EXPECT_NE(nullptr, FirstFrame(frames, [](const ProbeFrame& frame) { return frame.collected.find('1') != std::string::npos; }));
    const ProbeFrame* powered = FirstFrame(frames, [](const ProbeFrame& frame) { return frame.weapon == kGamePowerUpWeapon; });
    ASSERT_NE(nullptr, powered);
    const ProbeFrame* back = FirstFrame(frames, [&](const ProbeFrame& frame) { return frame.frame > powered->frame && frame.weapon == kGamePlayerStartWeapon; });
    ASSERT_NE(nullptr, back);
    EXPECT_NEAR(kGamePowerUpSeconds, float((back->frame - powered->frame) * kFrameSeconds), float(2.0 * kFrameSeconds));
}

// The goal completes the level; the won sequence writes the highest-level
// and completed keys, the lifetime statistics keys grow by the level's
// counters from fresh preferences, and the follow-up scene's probe reads
// them and quits: status 0, nothing registered, the main thread alone.
void ExpectGoal(const ChildProcessResult& run, const std::vector<ProbeFrame>& frames)
{
    const ProbeFrame* complete = FirstFrame(frames, [](const ProbeFrame& frame) { return frame.levelComplete; });
    ASSERT_NE(nullptr, complete);
    EXPECT_GT(complete->frame, kWalkDownFrame);
    const std::map<std::string, int32_t> keys = ReadStatisticsLines(run.output);
    auto key = [&keys](const std::string& name) {
        const auto found = keys.find(name);
        return found != keys.end() ? found->second : -1;
    };
    EXPECT_EQ(kGameLevelNumber, key(GameTexts::kHighestLevelKey));
    EXPECT_EQ(1, key("Level" + std::to_string(kGameLevelNumber) + "Completed"));
    // The statistics go when the won sequence starts, in the frame after.
    const ProbeFrame& counted = complete->frame < frames.back().frame ? *(complete + 1) : *complete;
    EXPECT_EQ(Counter(counted, kKillsCounter), key(GameTexts::kLifetimeKillsKey));
    // The goal's animator swells its pivot once "Complete" fires, the HUD's
    // the items' column once the level is won, the banner's the banner once
    // the level is complete; by the level's last frame all hold their
    // poses' ends.
    ASSERT_EQ(1u, frames.front().scales.count(kGameGoalPivotName));
    ASSERT_EQ(1u, frames.back().scales.count(kGameItemsName));
    EXPECT_NEAR(1.0f, frames.front().scales.at(kGameGoalPivotName).x, 1e-4f);
    EXPECT_NEAR(1.0f, frames.front().scales.at(kGameItemsName).x, 1e-4f);
    EXPECT_NEAR(kGameGoalCompleteScale, frames.back().scales.at(kGameGoalPivotName).x, 1e-3f);
    EXPECT_NEAR(kGameHudWonScale, frames.back().scales.at(kGameItemsName).x, 1e-3f);
    ASSERT_EQ(1u, frames.back().scales.count(kGameHudMessagePanelName));
    EXPECT_NEAR(1.0f, frames.front().scales.at(kGameHudMessagePanelName).x, 1e-4f);
    EXPECT_NEAR(kGameBannerCompleteScale, frames.back().scales.at(kGameHudMessagePanelName).x, 1e-3f);
    for (size_t counter = kFirstLifetimeCounter; counter < kCounterCount; ++counter)
        EXPECT_EQ(Counter(counted, counter), key("LifetimeStat" + std::to_string(counter))) << counter;
    // The game's shaders were warmed up before its first frame.
    EXPECT_EQ(1, CountOccurrences(run.output, "preloaded variant collections warmed up: 1 of 1, variants chosen: 2\n"));
    EXPECT_EQ(1, CountOccurrences(run.output, "quit handler: exiting\n"));
    EXPECT_EQ(1, CountOccurrences(run.output, "objects still registered: 0\n"));
    EXPECT_EQ(1, CountOccurrences(run.output, "threads left: 1\n"));
}

TEST(GameLevelMilestone, TheLevelPlaysThroughItsRoadsToTheFollowUpSceneAndTwoRunsMatch)
{
    std::vector<std::string> probeLines[2];
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE("run " + std::to_string(pass + 1));
        // Each run in a home of its own: fresh preferences.
        PlayerBundle bundle;
        ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), MilestoneBuild()));
        const std::string script = bundle.DataFolder() + "/../input.txt";
        ASSERT_TRUE(WriteTextFile(script, InputScript()));
        const ChildProcessResult run = RunLevel(bundle, script);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(0, run.exitStatus);
        std::vector<ProbeFrame> frames;
        std::string unread;
        ASSERT_TRUE(ReadProbeFrames(run.output, frames, unread)) << unread;
        ExpectStartUp(run, frames);
        ExpectMovement(frames);
        ExpectPathAndFight(frames);
        ExpectAlarm(frames);
        ExpectPickups(frames);
        ExpectGoal(run, frames);
        ExpectEmbers(run);
        ExpectEffectPlacements(run, frames);
        probeLines[pass] = LinesStartingWith(run.output, "probe ");
        for (const char* kind : { "statistics ", "particles ", "effect " })
            for (const std::string& line : LinesStartingWith(run.output, kind))
                probeLines[pass].push_back(line);
        if (HasFailure())
        {
            ADD_FAILURE() << run.output;
            return;
        }
    }
    EXPECT_TRUE(probeLines[0] == probeLines[1]) << "the two runs' probe lines differ";
}
}
