// The game level's own particle systems in the player's captured frames,
// one scripted run (the camera zoomed in four times): the muzzle flash of a
// shot fired standing leaves the muzzle in a narrow cone along the aim,
// near white in the frame after the shot, then dimmer, orange and on fewer
// pixels; flashes fired at a wall close by never pass its near face and
// some come back; the first bullet's streak lies along its path, leading
// it by at most one frame's step; the goal's sparkle shows its stars'
// sheet colours tinted towards cyan by their speed and stays at the goal;
// its embers rise by their velocity over lifetime while the force slows
// the speed they were born with; the systems with a trigger or world
// collisions have finished their frame's update by LateUpdate, while the
// others' jobs may still run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Scripts/Kits/Camera2D/PixelCamera.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/ParticleFrameLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/PlayerTestBuild/ParticleFrameProbe.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelLights.h"
#include "tools/DataBuilder/GameLevelParticles.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace
{
constexpr int kParticleRunFrames = 100;
const char kParticleRunSeed[] = "132";
// The player aims right and fires from the first frame (a shot every 16
// frames while it aims), runs left from frame 12 and stands from frame 26,
// aiming at the level's west wall a little over a unit from its muzzle.
const char kParticleRunScript[] = "1 0 0 1 0 1\n12 -1 0 -1 0 0\n26 0 0 -1 0 0\n";
constexpr int kStandingShotFrame = 2;
constexpr int kFirstWallShotFrame = 34;
// From this frame the camera looks at the goal.
constexpr int kGoalViewFrame = 60;
constexpr float kParticleRunZoom = 4.0f;
// A marker on the west wall's near face (the wall fills column 0).
const char kWallFaceName[] = "WallFaceMarker";
const Vector3f kWallFacePosition(1.0f, 10.0f, 0.0f);
const char kFirstBulletName[] = "PlayerBullet(Clone)001";
// The effects pool's first copies of the exit's puff (one every two
// seconds, each living under one).
const char* const kPuffCopyNames[] = { "Puff(Clone)001", "Puff(Clone)002", "Puff(Clone)003" };
// The flash's cone (the builder's shape) and the radius of a bullet's sprite.
constexpr float kFlashConeDegrees = 12.0f;
constexpr float kFlashConeRadius = 0.05f;
constexpr float kBulletReach = 0.3f;
constexpr float kCapturedFrameSeconds = 1.0f / 30.0f;

bool SetUpParticleRun(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<PlayerTests::ParticleFrameProbe> probe = BehaviourOf<PlayerTests::ParticleFrameProbe>(contents, "FrameProbe", "PlayerTests.ParticleFrameProbe");
    Ref<Camera2DKit::PixelCamera> pixels = BehaviourOf<Camera2DKit::PixelCamera>(contents, kGameCameraName, "Camera2DKit.PixelCamera");
    if (probe == nullptr || pixels == nullptr)
        return false;
    pixels->zoom = kParticleRunZoom;
    // The goal light's halo is drawn over the goal's particles: without it
    // the sparkle's stars show their own colours.
    GameObject* goalLight = contents.FindGameObject(kGameGoalLightName);
    Light* light = goalLight != nullptr ? static_cast<Light*>(goalLight->FindComponentOfType(&TypeRecords::Light)) : nullptr;
    if (light == nullptr)
        return false;
    light->GetWritableLightData().m_DrawHalo = false;
    light->RefreshLightData();
    probe->frames = Array<int32_t>::New(kParticleRunFrames - 1);
    for (int32_t i = 0; i < kParticleRunFrames - 1; ++i)
        (*probe->frames)[i] = i + 2;
    probe->systems = NameList({ kGameMuzzleFlashName, kGameSparkleName, kGameEmbersName, kGameEmberSparksName, kGameBulletTrailName });
    for (const char* puff : kPuffCopyNames)
        probe->systems->Add(String::NewFromUTF8(puff));
    probe->points = NameList({ kGamePlayerMuzzleNames[2], kWallFaceName, kFirstBulletName });
    probe->colliders = NameList({ kGameGoalName });
    probe->cameraTarget = String::NewFromUTF8(kGameGoalName);
    probe->cameraFrame = kGoalViewFrame;
    return true;
}

// The level with the probe and the wall marker, run once for the suite.
struct ParticleRun
{
    PlayerBundle bundle;
    std::string folder;
    std::string output;
    std::map<int, LoggedFrame> frames;
    std::string failure;
};

std::unique_ptr<ParticleRun> RunParticleLevel()
{
    auto run = std::make_unique<ParticleRun>();
    ScriptedBuild build = GameLevelBuild();
    ScriptedLevel& level = build.scenes[0];
    level.objects.push_back({ "FrameProbe", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.behaviours.push_back({ "FrameProbe", "PlayerTests.ParticleFrameProbe", true });
    level.orders.push_back({ "PlayerTests.ParticleFrameProbe", 1000 });
    level.objects.push_back({ kWallFaceName, nullptr, true, kWallFacePosition });
    const auto fill = level.fill;
    level.fill = [fill](const ScriptedLevelContents& contents) { return fill(contents) && SetUpParticleRun(contents); };
    if (!BuildScriptedData(core::string(run->bundle.DataFolder().c_str()), build))
    {
        run->failure = "the level's data was not written";
        return run;
    }
    const std::string script = WriteInputFile(run->bundle.DataFolder() + "/../particles.txt", kParticleRunScript);
    run->folder = run->bundle.DataFolder() + "/../captures";
    mkdir(run->folder.c_str(), 0755);
    std::string frames;
    for (int32_t i = 2; i <= kParticleRunFrames; ++i)
        frames += (i > 2 ? "," : "") + std::to_string(i);
    const ChildProcessResult result = run->bundle.Run(TARVO_PLAYER_TEST_BUILD, kParticleRunFrames,
        { "-random-seed", kParticleRunSeed, "-input-script", script, "-capture-frames", frames, "-capture-dir", run->folder });
    run->output = result.output;
    if (result.timedOut || result.exitStatus != 0 || !OnlyToleratedErrors(result.output))
        run->failure = "the run failed:\n" + result.output;
    else if (!ReadLoggedFrames(result.output, run->frames, run->failure))
        run->failure = "unread: " + run->failure;
    return run;
}

class LevelParticleCapture : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_Run = RunParticleLevel().release(); }
    static void TearDownTestSuite()
    {
        delete s_Run;
        s_Run = nullptr;
    }
    void SetUp() override { ASSERT_EQ("", s_Run->failure); }

    static const LoggedFrame& Frame(int number) { return s_Run->frames[number]; }
    static const std::vector<LoggedParticle>& Particles(int number, const char* system) { return s_Run->frames[number].systems[system]; }
    static CapturedFrame Captured(int number) { return ReadCapturedFrame(CapturedFramePath(s_Run->folder, number)); }
    // Screen pixels a world unit spans.
    static float PixelsPerUnit(int number)
    {
        const std::array<float, 4>& aim = Frame(number).aims.at(kGamePlayerMuzzleNames[2]);
        return std::hypot(aim[2] - aim[0], aim[3] - aim[1]);
    }

    static ParticleRun* s_Run;
};
ParticleRun* LevelParticleCapture::s_Run = nullptr;

const uint8_t* PixelNear(const CapturedFrame& frame, float x, float y)
{
    const int32_t px = int32_t(std::floor(x)), py = int32_t(std::floor(y));
    return px >= 0 && py >= 0 && px < frame.width && py < frame.height ? frame.At(px, py) : nullptr;
}

// The mean of the pixels under the particles' centres, per channel.
std::array<float, 3> MeanUnder(const CapturedFrame& frame, const std::vector<LoggedParticle>& particles)
{
    std::array<float, 3> sum = {};
    int32_t count = 0;
    for (const LoggedParticle& p : particles)
        if (const uint8_t* pixel = PixelNear(frame, p.x, p.y))
        {
            for (int32_t k = 0; k < 3; ++k)
                sum[size_t(k)] += float(pixel[k]);
            ++count;
        }
    for (float& channel : sum)
        channel /= float(std::max(count, 1));
    return sum;
}

// A bright warm pixel, as a flash particle draws: red high, blue well below.
bool FlashColoured(const uint8_t* pixel)
{
    return pixel[0] >= 200 && pixel[1] >= 120 && int32_t(pixel[0]) >= int32_t(pixel[2]) + 60;
}

// Flash-coloured pixels within the flash particles' undiminished squares,
// away from the first bullet's sprite (a bullet is pale yellow too).
int64_t FlashPixels(const CapturedFrame& frame, const LoggedFrame& logged, const std::vector<LoggedParticle>& flash, float pixelsPerUnit)
{
    const auto bullet = logged.aims.find(kFirstBulletName);
    int64_t count = 0;
    for (int32_t y = 0; y < frame.height; ++y)
        for (int32_t x = 0; x < frame.width; ++x)
        {
            const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
            if (bullet != logged.aims.end() && std::hypot(cx - bullet->second[0], cy - bullet->second[1]) < kBulletReach * pixelsPerUnit)
                continue;
            const bool covered = std::any_of(flash.begin(), flash.end(),
                [&](const LoggedParticle& p) { return std::fabs(cx - p.x) <= p.size * 0.5f && std::fabs(cy - p.y) <= p.size * 0.5f; });
            count += covered && FlashColoured(frame.At(x, y));
        }
    return count;
}
}

TEST_F(LevelParticleCapture, TheFlashLeavesTheMuzzleInANarrowConeAlongTheAim)
{
    // The shot's frame and the next, while the player stands aiming right.
    for (int number : { kStandingShotFrame, kStandingShotFrame + 1 })
    {
        SCOPED_TRACE(number);
        const std::vector<LoggedParticle>& flash = Particles(number, kGameMuzzleFlashName);
        ASSERT_GE(flash.size(), 5u) << s_Run->output;
        const std::array<float, 4>& muzzle = Frame(number).aims.at(kGamePlayerMuzzleNames[2]);
        const float unit = PixelsPerUnit(number);
        const float ax = (muzzle[2] - muzzle[0]) / unit, ay = (muzzle[3] - muzzle[1]) / unit;
        EXPECT_GT(ax, 0.99f) << "the muzzle aims right";
        const float spread = std::tan(kFlashConeDegrees * 3.14159265f / 180.0f);
        float farthest = 0.0f;
        for (const LoggedParticle& p : flash)
        {
            const float dx = p.x - muzzle[0], dy = p.y - muzzle[1];
            const float along = dx * ax + dy * ay, across = std::fabs(dx * ay - dy * ax);
            EXPECT_GE(along, -1.0f) << "none behind the muzzle";
            EXPECT_LE(across, kFlashConeRadius * unit + along * spread + 1.0f) << "within the cone at " << along;
            farthest = std::max(farthest, along);
        }
        EXPECT_GT(farthest, 0.1f * unit) << "the flash leaves the muzzle";
    }
    // And it is drawn there.
    const CapturedFrame frame = Captured(kStandingShotFrame + 1);
    ASSERT_FALSE(frame.pixels.empty());
    EXPECT_GT(FlashPixels(frame, Frame(kStandingShotFrame + 1), Particles(kStandingShotFrame + 1, kGameMuzzleFlashName), PixelsPerUnit(kStandingShotFrame + 1)), 50);
}

TEST_F(LevelParticleCapture, TheFlashFadesFromNearWhiteToADimmerOrangeOnFewerPixels)
{
    std::array<float, 3> means[3];
    int64_t pixels[3] = {};
    for (int k = 0; k < 3; ++k)
    {
        const int number = kStandingShotFrame + k;
        const CapturedFrame frame = Captured(number);
        ASSERT_FALSE(frame.pixels.empty()) << number;
        const std::vector<LoggedParticle>& flash = Particles(number, kGameMuzzleFlashName);
        ASSERT_FALSE(flash.empty()) << number;
        means[k] = MeanUnder(frame, flash);
        pixels[k] = FlashPixels(frame, Frame(number), flash, PixelsPerUnit(number));
    }
    // Near its white-to-yellow start colours in the frame after the shot.
    EXPECT_GE(means[0][0], 240.0f);
    EXPECT_GE(means[0][1], 190.0f);
    // A frame later orange: red leads green by more.
    EXPECT_GT(means[1][0] - means[1][1], means[0][0] - means[0][1] + 10.0f) << means[1][0] << " " << means[1][1] << " " << means[1][2];
    // Then dimmer and on fewer pixels.
    const auto brightness = [](const std::array<float, 3>& c) { return c[0] + c[1] + c[2]; };
    EXPECT_LT(brightness(means[1]), brightness(means[0]));
    EXPECT_LT(brightness(means[2]), 0.8f * brightness(means[0]));
    // (In the shot's own frame the new bullet covers the flash.)
    EXPECT_LT(pixels[2], pixels[1] / 2) << pixels[1] << " then " << pixels[2];
}

TEST_F(LevelParticleCapture, FlashesFiredAtACloseWallNeverPassItsNearFaceAndSomeComeBack)
{
    int32_t shown = 0, returning = 0;
    for (int number = kFirstWallShotFrame; number <= kParticleRunFrames; ++number)
    {
        const auto face = Frame(number).aims.find(kWallFaceName);
        ASSERT_NE(Frame(number).aims.end(), face) << number;
        for (const LoggedParticle& p : Particles(number, kGameMuzzleFlashName))
        {
            ++shown;
            // A particle's sphere (half its size) meets the face; a pixel
            // of give for the step that found the contact.
            EXPECT_GE(p.x - p.size * 0.5f, face->second[0] - 1.0f) << "frame " << number << " at " << p.x;
            returning += p.vx > 0.0f;
        }
    }
    EXPECT_GT(shown, 20);
    EXPECT_GT(returning, 5) << "bounced back towards the player";
}

namespace
{
// The sparkle's tint at a speed: white at rest to cyan at 3, and its size
// share: a half at rest to all of it at 3.
float SparkleSpeedShare(float speed)
{
    return std::clamp(speed / 3.0f, 0.0f, 1.0f);
}

// Which star colour, tinted, the pixel shows (-1 for none).
int32_t StarShown(const uint8_t* pixel, float share)
{
    const float tint[3] = { 1.0f - share, 1.0f, 1.0f };
    for (int32_t star = 0; star < 4; ++star)
    {
        const ColorRGBA32& c = kGameSparkleStarColors[star];
        const float expected[3] = { float(c.r) * tint[0], float(c.g) * tint[1], float(c.b) * tint[2] };
        bool near = true;
        for (int32_t k = 0; k < 3; ++k)
            near = near && std::fabs(float(pixel[k]) - expected[k]) <= 8.0f;
        if (near)
            return star;
    }
    return -1;
}
}

TEST_F(LevelParticleCapture, SparkleStarsShowASheetColourTintedByTheirSpeedAndStayAtTheGoal)
{
    int32_t checked = 0, skipped = 0;
    for (int number = kGoalViewFrame + 5; number <= kParticleRunFrames; ++number)
    {
        SCOPED_TRACE(number);
        const std::vector<LoggedParticle>& sparkle = Particles(number, kGameSparkleName);
        const std::vector<LoggedParticle>& embers = Particles(number, kGameEmbersName);
        const auto rect = Frame(number).rects.find(kGameGoalName);
        ASSERT_NE(Frame(number).rects.end(), rect);
        const float unit = PixelsPerUnit(number);
        const CapturedFrame frame = Captured(number);
        ASSERT_FALSE(frame.pixels.empty());
        for (size_t i = 0; i < sparkle.size(); ++i)
        {
            const LoggedParticle& p = sparkle[i];
            if (p.age >= 1.0f)
                continue;  // killed this frame, not drawn
            // The trigger kills a star once its sphere has left the goal's
            // box: its centre is never further out than its radius and a
            // frame's flight.
            const float reach = p.size * 0.5f + p.speed * kCapturedFrameSeconds * unit + 1.0f;
            EXPECT_TRUE(p.x >= rect->second[0] - reach && p.x <= rect->second[2] + reach && p.y >= rect->second[1] - reach && p.y <= rect->second[3] + reach)
                << p.x << ", " << p.y;
            // Its star's core, clear of the other particles: one sheet
            // colour times the speed tint throughout.
            const float share = SparkleSpeedShare(p.speed);
            const float drawn = p.size * (0.5f + 0.5f * share);
            // Inside every star's inner radius (a fifth of the tile), short
            // of the texels its edge blends.
            const float core = drawn * 0.12f;
            const auto overlaps = [&](const LoggedParticle& o, float reachOf) {
                return &o != &p && std::fabs(o.x - p.x) < reachOf + core && std::fabs(o.y - p.y) < reachOf + core;
            };
            // The embers' trails reach further than their size.
            bool covered = std::any_of(embers.begin(), embers.end(), [&](const LoggedParticle& o) { return overlaps(o, 0.6f * unit); });
            for (const auto& [name, others] : Frame(number).systems)
                covered = covered || (name != kGameEmbersName && std::any_of(others.begin(), others.end(), [&](const LoggedParticle& o) {
                    return overlaps(o, o.size * 0.5f);
                }));
            if (covered)
            {
                ++skipped;
                continue;
            }
            std::vector<int32_t> stars;
            std::string shown;
            for (int32_t y = int32_t(std::ceil(p.y - core)); float(y) <= p.y + core; ++y)
                for (int32_t x = int32_t(std::ceil(p.x - core)); float(x) <= p.x + core; ++x)
                    if (const uint8_t* pixel = std::hypot(float(x) - p.x, float(y) - p.y) <= core ? PixelNear(frame, float(x), float(y)) : nullptr)
                    {
                        stars.push_back(StarShown(pixel, share));
                        shown += " " + std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," + std::to_string(pixel[2]);
                    }
            ASSERT_FALSE(stars.empty());
            EXPECT_NE(-1, stars[0]) << "at " << p.x << ", " << p.y << " speed " << p.speed << ":" << shown;
            EXPECT_EQ(size_t(std::count(stars.begin(), stars.end(), stars[0])), stars.size()) << "one star at " << p.x << ", " << p.y << ":" << shown;
            ++checked;
        }
    }
    EXPECT_GE(checked, 8) << skipped << " overlapped";
}

namespace
{
// The streak's pale yellow, drawn opaque: apart from the bullet's own
// sprite (bluer and greener) and the level's white.
bool StreakColoured(const uint8_t* pixel)
{
    return pixel[0] >= 245 && std::abs(int32_t(pixel[1]) - 242) <= 6 && std::abs(int32_t(pixel[2]) - 151) <= 8;
}
}

// The first bullet's streak over its flight: the streak's particles and
// their trails lie along the bullet's path, and the trail joins the
// streak's head to the bullet and runs on behind its centre. Each frame's
// new streak particles are emitted before the frame's step moves them,
// with the bullet's velocity, so the head leads the bullet by that step;
// nothing lies further ahead than the step, the streak's half width and a
// pixel.
TEST_F(LevelParticleCapture, TheBulletTrailFollowsItsPathAndLeadsItByAtMostOneStep)
{
    const std::array<float, 4>& start = Frame(kStandingShotFrame).aims.at(kFirstBulletName);
    int32_t frames = 0;
    for (int number = kStandingShotFrame + 1; Frame(number).aims.count(kFirstBulletName) != 0; ++number)
    {
        SCOPED_TRACE(number);
        const std::array<float, 4>& before = Frame(number - 1).aims.at(kFirstBulletName);
        const std::array<float, 4>& now = Frame(number).aims.at(kFirstBulletName);
        const float step = std::hypot(now[0] - before[0], now[1] - before[1]);
        ASSERT_GT(step, 1.0f);
        const float dx = (now[0] - before[0]) / step, dy = (now[1] - before[1]) / step;
        const float flown = (now[0] - start[0]) * dx + (now[1] - start[1]) * dy;
        const float halfWidth = kGameBulletTrailWidth * 0.5f * PixelsPerUnit(number) + 1.0f;
        const auto along = [&](float x, float y) { return (x - now[0]) * dx + (y - now[1]) * dy; };
        const auto across = [&](float x, float y) { return std::fabs((x - now[0]) * dy - (y - now[1]) * dx); };
        const std::vector<LoggedParticle>& streak = Particles(number, kGameBulletTrailName);
        ASSERT_FALSE(streak.empty());
        for (const LoggedParticle& p : streak)
        {
            EXPECT_LE(across(p.x, p.y), 1.0f);
            EXPECT_LE(along(p.x, p.y), step + 1.0f) << "at most a step ahead";
            EXPECT_GE(along(p.x, p.y), -flown - 1.0f) << "on the path from the muzzle";
        }
        const CapturedFrame frame = Captured(number);
        ASSERT_FALSE(frame.pixels.empty());
        int64_t shown = 0, astray = 0;
        for (int32_t y = 0; y < frame.height; ++y)
            for (int32_t x = 0; x < frame.width; ++x)
                if (StreakColoured(frame.At(x, y)))
                {
                    const float cx = float(x) + 0.5f, cy = float(y) + 0.5f, a = along(cx, cy);
                    ++shown;
                    astray += across(cx, cy) > halfWidth || a > step + halfWidth || a < -flown - halfWidth;
                }
        EXPECT_GT(shown, 0);
        EXPECT_EQ(0, astray) << "of " << shown << " streak pixels off the path or ahead";
        // Once a frame's streak follows the first, its trail runs unbroken
        // along the path from the head back past the bullet's centre.
        if (number > kStandingShotFrame + 1)
        {
            std::string gaps;
            for (float a = -0.1f * step; a <= 0.9f * step; a += 1.0f)
                if (!StreakColoured(PixelNear(frame, now[0] + a * dx, now[1] + a * dy)))
                    gaps += " " + std::to_string(int32_t(a));
            EXPECT_EQ("", gaps) << "no trail at these pixels along the path";
        }
        ++frames;
    }
    EXPECT_GE(frames, 2) << "the bullet flew";
}

// The goal's embers as the builder sets them up: born on the goal's circle
// at 0.5 a second outwards, carried up at 1.5 a second by their velocity
// over lifetime throughout their life, while the force of 0.8 slows only
// the speed they were born with. The level has no gravity, so their
// gravity modifier adds nothing.
constexpr float kEmberStartSpeed = 0.5f;
constexpr float kEmberRise = 1.5f;
constexpr float kEmberForce = -0.8f;

// Every logged ember moves at its birth velocity, pulled down by the force
// for its age, plus the rise: across at most its birth speed, and up at
// the rise above or below the birth speed's upward share as the force has
// slowed it.
TEST_F(LevelParticleCapture, EmbersRiseByTheirVelocityOverLifetimeWhileTheForceSlowsTheirBirthSpeed)
{
    int32_t checked = 0, missed = 0;
    std::string first;
    for (int number = 2; number <= kParticleRunFrames; ++number)
        for (const LoggedParticle& p : Particles(number, kGameEmbersName))
        {
            ASSERT_LE(std::fabs(p.vx), kEmberStartSpeed + 0.01f) << number;
            const float upward = std::sqrt(std::max(0.0f, kEmberStartSpeed * kEmberStartSpeed - p.vx * p.vx));
            const float slowed = kEmberRise + kEmberForce * p.age * kGameEmbersLifetime;
            const float miss = std::min(std::fabs(p.vy - (slowed + upward)), std::fabs(p.vy - (slowed - upward)));
            if (miss > 0.05f && missed++ == 0)
                first = "frame " + std::to_string(number) + " age " + std::to_string(p.age) + " velocity " + std::to_string(p.vx) + ", " + std::to_string(p.vy);
            ++checked;
        }
    EXPECT_GT(checked, 500);
    EXPECT_EQ(0, missed) << "of " << checked << ", first " << first;
}

// Systems whose events reach scripts (a trigger, world collisions) are
// updated to the end within the frame's first particle call, while the
// others' jobs may still run through LateUpdate.
TEST_F(LevelParticleCapture, TriggerAndWorldCollisionSystemsFinishTheirUpdateBeforeLateUpdate)
{
    std::map<std::string, int32_t> pending, seen;
    int32_t flashFrames = 0;
    for (int number = 2; number <= kParticleRunFrames; ++number)
    {
        for (const auto& [name, inFlight] : Frame(number).jobsPending)
        {
            ++seen[name];
            pending[name] += inFlight;
        }
        flashFrames += !Particles(number, kGameMuzzleFlashName).empty();
    }
    ASSERT_EQ(kParticleRunFrames - 1, seen[kGameSparkleName]);
    EXPECT_EQ(0, pending[kGameSparkleName]) << "the trigger system";
    EXPECT_GT(flashFrames, 10);
    EXPECT_EQ(0, pending[kGameMuzzleFlashName]) << "the colliding flash";
    EXPECT_GT(pending[kGameEmbersName], kParticleRunFrames / 2) << "a plain system is still in flight";
}
