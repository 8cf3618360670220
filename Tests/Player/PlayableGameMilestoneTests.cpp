// The whole game in the player's test build, as the builder ships it, from
// a fresh home: a scripted player taps through the title's pages, taps
// play and level 1, drags the left and the right stick along the level's
// route (the armed enemy shot, the goal reached), pauses and resumes on
// the way, waits through the results, spends a skill point on the
// progression screen (after the grade-up panel's continue), taps
// continue, passes the rate prompt's place on the menu and sets the music
// volume in its options panel. Every tap is placed from the
// builder's layout header through the canvas scaler's rule. The checks
// read the scenes from the log, the preferences the run kept, the frames
// it captured (the HUD's hearts, one dimmed per hit, the level still while
// paused, the stick's knob toward the drag, a skill pip lit by the upgrade) and the sound it mixed (the title loop on into the menu, the
// level's loop from its load, the shots, the explosions and the level's
// end), the analytics events the manager recorded with no connection
// opened, and a second run gives the same frames, mix and preferences.
// Frames are captured only while the scene probe marks its scene running:
// each checked frame is one of those, in the scene it is read for, and the
// level's first frame, listed too, is held back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "Platform/Host/UserDefaults.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Analytics/Connect/BaseTarvoConnectClient.h"
#include "Scripts/Game/GameTexts.h"
#include "Tests/Player/AudioSourceLines.h"
#include "Tests/Player/CaptureAnalysis.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayableGameScript.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/PlayerTestBuild/SceneProbe.h"
#include "Tests/Support/FileBytes.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/FrontEndLayout.h"
#include "tools/DataBuilder/FrontEndMenuPanels.h"
#include "tools/DataBuilder/FrontEndMusic.h"
#include "tools/DataBuilder/FrontEndRoster.h"
#include "tools/DataBuilder/FrontEndScenes.h"
#include "tools/DataBuilder/FrontEndSceneKit.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelAnimators.h"
#include "tools/DataBuilder/GameLevelAudio.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelExplosions.h"
#include "tools/DataBuilder/GameLevelHearts.h"
#include "tools/DataBuilder/GameLevelHudImages.h"
#include "tools/DataBuilder/GameLevelMinimap.h"
#include "tools/DataBuilder/GameLevelParticles.h"
#include "tools/DataBuilder/GameLevelScene.h"
#include "tools/DataBuilder/GameLevelTouchRig.h"
#include "tools/DataBuilder/GameLevelVisuals.h"
#include "tools/DataBuilder/GameSoundSynthesis.h"

namespace PlayableGameMilestoneCases
{
using namespace PlayableGameScript;

// After the scene's own fill, sets its probe's fields.
void SetUpProbe(ScriptedBuild& build, const char* scene, std::function<void(const Ref<PlayerTests::SceneProbe>&)> setUp)
{
    ScriptedLevel& level = GameBuildScene(build, scene);
    const auto fill = level.fill;
    level.fill = [fill, setUp](const ScriptedLevelContents& contents) {
        ScriptFrameScope frame;
        Ref<PlayerTests::SceneProbe> probe = BehaviourOf<PlayerTests::SceneProbe>(contents, "SceneProbe", "PlayerTests.SceneProbe");
        if (!fill(contents) || probe == nullptr)
            return false;
        setUp(probe);
        return true;
    };
}

// The build with a scene probe in every scene, late in the frame (after
// the cameras have moved); the level's watches its death explosions, the
// menu's its volume sliders.
ScriptedBuild MilestoneBuild()
{
    ScriptedBuild build = GameBuild();
    for (ScriptedLevel& scene : build.scenes)
    {
        scene.objects.push_back({ "SceneProbe", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
        scene.behaviours.push_back({ "SceneProbe", "PlayerTests.SceneProbe", true });
        scene.orders.push_back({ "PlayerTests.SceneProbe", 1000 });
    }
    SetUpProbe(build, kGameLevelSceneName, [](const Ref<PlayerTests::SceneProbe>& probe) {
        probe->blast = String::NewFromUTF8((std::string(kGameEnemyDeathBlastName) + "(Clone)").c_str());
    });
    SetUpProbe(build, GameTexts::kMenuSceneName, [](const Ref<PlayerTests::SceneProbe>& probe) {
        probe->sliders = Array<Ref<String>>::New(2);
        probe->sliders->Set(0, String::NewFromUTF8(kGameMusicSliderName));
        probe->sliders->Set(1, String::NewFromUTF8(kGameEffectsSliderName));
    });
    return build;
}

struct MilestoneRun
{
    PlayerBundle bundle;
    ChildProcessResult run;
    std::string captures;
    std::string wav;
    std::vector<unsigned char> preferenceBytes;
    UserDefaultsEntries preferences;
};

// One run in a fresh home of its own, headless or in a desktop window
// (SDL's offscreen video and its disk audio driver, writing into the home;
// the touches come as the mouse's); the preferences are read after it has
// ended. False, with the failure added, when the run could not be made.
bool RunMilestone(MilestoneRun& m, bool window = false)
{
    const std::string home = m.bundle.DataFolder() + "/../..";
    m.captures = home + "/captures";
    m.wav = home + "/run.wav";
    const std::string script = home + "/input.txt";
    FILE* file = std::fopen(script.c_str(), "w");
    if (file == nullptr || !BuildScriptedData(core::string(m.bundle.DataFolder().c_str()), MilestoneBuild()) || mkdir(m.captures.c_str(), 0755) != 0)
    {
        if (file != nullptr)
            std::fclose(file);
        ADD_FAILURE() << "the run's data, script or capture folder could not be made";
        return false;
    }
    std::fputs(InputScript().c_str(), file);
    std::fclose(file);
    // With the level's first frame, which the capture holds back.
    std::string list = std::to_string(kLevelStart);
    for (int32_t frame : MilestoneFrames())
        list += "," + std::to_string(frame);
    const std::vector<std::string> arguments = { window ? "-window" : "-headless", "-frames", std::to_string(kLastFrame), "-random-seed", kSeed,
        "-input-script", script, "-capture-frames", list, "-capture-dir", m.captures, "-capture-audio", m.wav };
    std::vector<std::pair<std::string, std::string>> environment;
    if (window)
    {
        environment = OffscreenWindowEnvironment();
        environment.insert(environment.end(), { { "SDL_AUDIODRIVER", "disk" }, { "SDL_DISKAUDIOFILE", home + "/disk-audio.raw" } });
    }
    m.run = m.bundle.RunWithArguments(TARVO_PLAYER_TEST_BUILD, arguments, environment);
    m.preferenceBytes = ReadFileBytes(home + "/Library/" + kUserDefaultsFileName);
    ParseUserDefaults(m.preferenceBytes.data(), m.preferenceBytes.size(), m.preferences);
    return true;
}

// The value of the last "PREFIX F N" line logged before the frame, -1
// without one.
int LoggedBefore(const std::string& output, const std::string& prefix, int frame)
{
    int value = -1;
    for (const std::string& line : LinesStartingWith(output, prefix))
    {
        int at = 0, logged = 0;
        if (std::sscanf(line.c_str(), "%d %d", &at, &logged) == 2 && at < frame)
            value = logged;
    }
    return value;
}

// The probe's "PREFIX F VALUE" lines as (frame, value), in the log's order.
std::vector<std::pair<int, float>> LoggedValues(const std::string& output, const std::string& prefix)
{
    std::vector<std::pair<int, float>> values;
    for (const std::string& line : LinesStartingWith(output, prefix))
    {
        int frame = 0;
        float value = 0.0f;
        if (std::sscanf(line.c_str(), "%d %f", &frame, &value) == 2)
            values.push_back({ frame, value });
    }
    return values;
}

// The frames a second of the run, from the unscaled frame times the probe
// logged after the first frame; 0 when they change on the way.
int FramesPerSecond(const std::string& output)
{
    std::set<float> times;
    for (const auto& [frame, seconds] : LoggedValues(output, "frame time "))
        if (frame > 1)
            times.insert(seconds);
    return times.size() == 1 && *times.begin() > 0.0f ? int(std::lround(1.0f / *times.begin())) : 0;
}

// No script exception and no logged error, assert or exception anywhere
// in the run's output.
void CheckCleanRun(const MilestoneRun& m)
{
    EXPECT_EQ(std::string::npos, m.run.output.find("Exception")) << m.run.output;
    EXPECT_EQ(0u, CountLinesStartingWith(m.run.output, "logged error: ")) << m.run.output;
}

// How many of the HUD's hearts show full: each slot's middle, from the
// row's place in the touch camera's view (orthographic, centred on the
// world's origin), is the full heart's colour or the lost one's; -1 when a
// slot shows neither.
int FullHearts(const CapturedFrame& frame)
{
    const float pixelsPerUnit = float(frame.height) / (2.0f * kGameTouchCameraSize);
    const auto near = [](const uint8_t* pixel, const ColorRGBA32& colour) {
        return std::abs(pixel[0] - colour.r) <= 8 && std::abs(pixel[1] - colour.g) <= 8 && std::abs(pixel[2] - colour.b) <= 8;
    };
    int full = 0;
    for (int32_t i = 0; i < kGameHeartCount; ++i)
    {
        const Vector3f at = kGameHeartsRowPosition + GameHeartOffset(i);
        const uint8_t* pixel = frame.At(int32_t(float(frame.width) / 2.0f + at.x * pixelsPerUnit), int32_t(float(frame.height) / 2.0f + at.y * pixelsPerUnit));
        if (near(pixel, kGameHeartFullColour) && full == i)
            ++full;
        else if (!near(pixel, kGameHeartEmptyColour))
            return -1;
    }
    return full;
}

// A probe's "PREFIX F X Y [NAME]" lines by frame: the screen point and the
// name after it, if any.
struct Sight
{
    float x = 0.0f, y = 0.0f;
    std::string name;
};
std::map<int, Sight> Sights(const std::string& output, const std::string& prefix)
{
    std::map<int, Sight> sights;
    for (const std::string& line : LinesStartingWith(output, prefix))
    {
        int frame = 0;
        Sight sight;
        char name[64] = {};
        if (std::sscanf(line.c_str(), "%d %f %f %63s", &frame, &sight.x, &sight.y, name) >= 3)
        {
            sight.name = name;
            sights[frame] = sight;
        }
    }
    return sights;
}

// The most particles any system of the name held after each frame's
// particle update, from the test build's "particles F NAME N" lines.
std::map<int, int> ParticleCounts(const std::string& output, const std::string& system)
{
    std::map<int, int> counts;
    for (const std::string& line : LinesStartingWith(output, "particles "))
    {
        int frame = 0, count = 0;
        char name[64] = {};
        if (std::sscanf(line.c_str(), "%d %63s %d", &frame, name, &count) == 3 && system == name)
            counts[frame] = std::max(counts[frame], count);
    }
    return counts;
}

bool Near(const uint8_t* pixel, const uint8_t (&colour)[4], int tolerance)
{
    return std::abs(pixel[0] - colour[0]) <= tolerance && std::abs(pixel[1] - colour[1]) <= tolerance && std::abs(pixel[2] - colour[2]) <= tolerance;
}

// The pixels within radius of the point that the test calls true in the
// frame and that differ (by more than 40 over the channels) from the same
// pixel of the other frame.
template<class Test>
int ChangedPixelsNear(const CapturedFrame& frame, const CapturedFrame& other, const Sight& at, int32_t radius, Test test)
{
    int count = 0;
    for (int32_t y = int32_t(at.y) - radius; y <= int32_t(at.y) + radius; ++y)
        for (int32_t x = int32_t(at.x) - radius; x <= int32_t(at.x) + radius; ++x)
        {
            if (x < 0 || y < 0 || x >= frame.width || y >= frame.height || (x - at.x) * (x - at.x) + (y - at.y) * (y - at.y) > float(radius * radius))
                continue;
            const uint8_t* now = frame.At(x, y);
            const uint8_t* then = other.At(x, y);
            const int change = std::abs(now[0] - then[0]) + std::abs(now[1] - then[1]) + std::abs(now[2] - then[2]);
            count += test(now) && change > 40 ? 1 : 0;
        }
    return count;
}

// The player's walk frames while it walks to its post: each captured frame
// whose logged sprite is a walk frame shows that frame's colour at the
// body's logged point, and both frames are seen.
void CheckWalkFrames(const std::string& captures, const std::map<int, Sight>& player)
{
    std::set<std::string> seen;
    for (int frame = kWalkFrames.first; frame <= kWalkFrames.last; ++frame)
    {
        const auto sight = player.find(frame);
        ASSERT_NE(player.end(), sight) << "no player at frame " << frame;
        const CapturedFrame captured = ReadCapturedFrame(CapturedFramePath(captures, frame));
        ASSERT_FALSE(captured.pixels.empty()) << frame;
        for (int32_t walk : { kGameActorFrameWalkA, kGameActorFrameWalkB })
            if (sight->second.name == kGamePlayerFrameNames[walk])
            {
                const uint8_t* centre = captured.At(int32_t(sight->second.x), int32_t(sight->second.y));
                EXPECT_TRUE(Near(centre, kGamePlayerFrameColors[walk], 12))
                    << sight->second.name << " at frame " << frame << ": " << int(centre[0]) << " " << int(centre[1]) << " " << int(centre[2]);
                seen.insert(sight->second.name);
            }
    }
    EXPECT_EQ(2u, seen.size()) << "both walk frames between frames " << kWalkFrames.first << " and " << kWalkFrames.last;
}

// The first shot's muzzle flash: on the first frame of the run whose flash
// holds particles, light yellow to white pixels round the muzzle's logged
// point (not the bullet's, not the body's shot frame) that a later frame of
// the same pose, the flash gone, does not show.
void CheckMuzzleFlash(const std::string& captures, const std::string& output, const std::map<int, Sight>& player)
{
    const std::map<int, Sight> muzzle = Sights(output, "muzzle ");
    const std::map<int, int> flash = ParticleCounts(output, kGameMuzzleFlashName);
    const auto shooting = [&](int frame, bool lit) {
        const auto pose = player.find(frame);
        const auto count = flash.find(frame);
        return pose != player.end() && pose->second.name == kGamePlayerFrameNames[kGameActorFrameShot] && count != flash.end() && (count->second > 0) == lit;
    };
    int lit = -1, gone = -1;
    for (int frame = kShotFrames.first; frame <= kShotFrames.last; ++frame)
    {
        if (lit < 0 && shooting(frame, true))
            lit = frame;
        else if (lit >= 0 && gone < 0 && shooting(frame, false))
            gone = frame;
    }
    ASSERT_TRUE(lit >= 0 && gone >= 0 && muzzle.count(lit) == 1) << "a shot's flash and its end between frames " << kShotFrames.first << " and " << kShotFrames.last;
    const CapturedFrame flashed = ReadCapturedFrame(CapturedFramePath(captures, lit));
    const CapturedFrame after = ReadCapturedFrame(CapturedFramePath(captures, gone));
    ASSERT_TRUE(!flashed.pixels.empty() && !after.pixels.empty());
    const int pixels = ChangedPixelsNear(flashed, after, muzzle.at(lit), 16, [](const uint8_t* pixel) {
        return pixel[0] >= 220 && pixel[1] >= 200 && pixel[2] >= 90 && !Near(pixel, kGameSpriteColors[kGameSpritePlayerBullet], 12);
    });
    EXPECT_GE(pixels, 10) << "the flash at frame " << lit << " against frame " << gone;
}

// The walled-in enemy's death: two frames on, the fireball's and glow's
// yellow to white over a quarter of the disc round the explosion's logged
// point, which the frame before the death did not show there (the XP
// popup's text there covers far fewer pixels).
void CheckDeathExplosion(const std::string& captures, const std::string& output)
{
    const std::map<int, Sight> blast = Sights(output, "blast ");
    ASSERT_EQ(0u, blast.count(kDeathFrames.first)) << "the death comes after frame " << kDeathFrames.first;
    const auto start = blast.upper_bound(kDeathFrames.first);
    ASSERT_TRUE(start != blast.end() && start->first + 2 <= kDeathFrames.last) << "a death between frames " << kDeathFrames.first << " and " << kDeathFrames.last;
    const int shown = start->first + 2;
    ASSERT_EQ(1u, blast.count(shown));
    const CapturedFrame fire = ReadCapturedFrame(CapturedFramePath(captures, shown));
    const CapturedFrame before = ReadCapturedFrame(CapturedFramePath(captures, kDeathFrames.first));
    ASSERT_TRUE(!fire.pixels.empty() && !before.pixels.empty());
    constexpr int32_t kRadius = 20;
    const int pixels = ChangedPixelsNear(fire, before, blast.at(shown), kRadius, [](const uint8_t* pixel) { return pixel[0] >= 240 && pixel[1] >= 200; });
    EXPECT_GE(pixels, int(3.14159f * kRadius * kRadius / 4.0f)) << "fire at frame " << shown;
}

// The level's end: the results panel in its fill beside its labels, and
// its preview showing the level as the capture took it (the panel left
// out): on a grid over the preview's rect most pixels are those of the
// level frame just before the panel, scaled into the rect; so are those
// where the preview reaches over the HUD's minimap (the panel's canvas
// draws after the HUD's).
void CheckResultsPanel(const std::string& captures)
{
    const CapturedFrame results = ReadCapturedFrame(CapturedFramePath(captures, kResultsFrame));
    const CapturedFrame level = ReadCapturedFrame(CapturedFramePath(captures, kBeforeResultsFrame));
    ASSERT_TRUE(!results.pixels.empty() && !level.pixels.empty());
    const ScreenRect panel = Place(kScreen, kGameLevelEndPanelLayout);
    const ColorRGBA32& fill = kFrontCellColours[kFrontButtonPressed];
    const uint8_t* inside = results.At(int32_t(panel.x + 16.0f), int32_t(panel.y + panel.height / 2.0f));
    EXPECT_TRUE(std::abs(inside[0] - fill.r) <= 12 && std::abs(inside[1] - fill.g) <= 12 && std::abs(inside[2] - fill.b) <= 12)
        << "the results panel: " << int(inside[0]) << " " << int(inside[1]) << " " << int(inside[2]);
    const ScreenRect preview = Place(kScreen, kGameScreenshotPreviewLayout);
    const ScreenRect minimap = Place(kScreen, { Vector2f(1.0f, 1.0f), kGameMinimapPosition, Vector2f(kGameMinimapSide, kGameMinimapSide) });
    int samples = 0, alike = 0, overMinimap = 0, alikeOverMinimap = 0;
    for (int32_t j = 1; j < 9; ++j)
        for (int32_t i = 1; i < 16; ++i)
        {
            const float x = preview.x + preview.width * float(i) / 16.0f, y = preview.y + preview.height * float(j) / 9.0f;
            const uint8_t* shown = results.At(int32_t(x), int32_t(y));
            const uint8_t* was = level.At(int32_t(kScreenWidth * float(i) / 16.0f), int32_t(kScreenHeight * float(j) / 9.0f));
            const bool same = std::abs(shown[0] - was[0]) + std::abs(shown[1] - was[1]) + std::abs(shown[2] - was[2]) <= 48;
            const bool onMinimap = x >= minimap.x && y >= minimap.y && y < minimap.y + minimap.height;
            ++samples;
            alike += same ? 1 : 0;
            overMinimap += onMinimap ? 1 : 0;
            alikeOverMinimap += onMinimap && same ? 1 : 0;
        }
    EXPECT_GT(alike, samples * 3 / 4) << alike << " of " << samples << " preview pixels show the level";
    EXPECT_GT(overMinimap, 0);
    EXPECT_GT(alikeOverMinimap, overMinimap * 3 / 4) << alikeOverMinimap << " of the " << overMinimap << " over the minimap";
}

// The title's text, light, against its outline: its edge pixels (light
// ones beside one that is not) in the screen's upper half, and those of
// them with a pixel darker than the clear colour (which the text's soft
// edge alone never is) within kReach. Read round each stroke rather than
// along the screen's rows, so it holds at any angle the logo swings to: a
// row along a turned letter's soft edge can stay grey for longer than the
// reach.
struct OutlinedEdge
{
    int pixels = 0, outlined = 0;
};
OutlinedEdge TitleTextEdge(const CapturedFrame& title)
{
    constexpr int32_t kReach = 12;
    const auto light = [&title](int32_t x, int32_t y) { return *std::min_element(title.At(x, y), title.At(x, y) + 3) > 200; };
    const auto dark = [&title](int32_t x, int32_t y) {
        const uint8_t* pixel = title.At(x, y);
        return pixel[0] + 2 < kGameClearColor[0] && pixel[1] + 2 < kGameClearColor[1] && pixel[2] + 2 < kGameClearColor[2];
    };
    const auto darkNear = [&](int32_t x, int32_t y) {
        for (int32_t v = std::max(0, y - kReach); v <= std::min(title.height - 1, y + kReach); ++v)
            for (int32_t u = std::max(0, x - kReach); u <= std::min(title.width - 1, x + kReach); ++u)
                if ((u - x) * (u - x) + (v - y) * (v - y) <= kReach * kReach && dark(u, v))
                    return true;
        return false;
    };
    OutlinedEdge edge;
    for (int32_t y = title.height / 2; y + 1 < title.height; ++y)
        for (int32_t x = 1; x + 1 < title.width; ++x)
            if (light(x, y) && !(light(x - 1, y) && light(x + 1, y) && light(x, y - 1) && light(x, y + 1)))
            {
                ++edge.pixels;
                edge.outlined += darkNear(x, y) ? 1 : 0;
            }
    return edge;
}

// The pixels of a frame that differ by more than 1 in a channel between
// the two runs' captures outside the rectangle (grown by a pixel for its
// blended edge); -1 when either capture is missing or they differ in size.
int PixelsDifferingOutside(const std::string& expectedFolder, const std::string& actualFolder, int32_t frame, const ScreenRect& mask)
{
    const CapturedFrame expected = ReadCapturedFrame(CapturedFramePath(expectedFolder, frame));
    const CapturedFrame actual = ReadCapturedFrame(CapturedFramePath(actualFolder, frame));
    if (expected.pixels.empty() || expected.width != actual.width || expected.height != actual.height)
        return -1;
    int differing = 0;
    for (int32_t y = 0; y < expected.height; ++y)
        for (int32_t x = 0; x < expected.width; ++x)
        {
            if (float(x) >= mask.x - 1.0f && float(x) <= mask.x + mask.width && float(y) >= mask.y - 1.0f && float(y) <= mask.y + mask.height)
                continue;
            const uint8_t* a = expected.At(x, y);
            const uint8_t* b = actual.At(x, y);
            differing += std::abs(a[0] - b[0]) > 1 || std::abs(a[1] - b[1]) > 1 || std::abs(a[2] - b[2]) > 1 || std::abs(a[3] - b[3]) > 1 ? 1 : 0;
        }
    return differing;
}

int64_t Preference(const UserDefaultsEntries& preferences, const std::string& key)
{
    const auto found = preferences.find(core::string(key.c_str()));
    return found != preferences.end() ? found->second.integer : -1;
}

// The "scene F INDEX" lines: the build index of each scene that started.
std::vector<std::pair<int, int>> SceneStarts(const std::string& output)
{
    std::vector<std::pair<int, int>> starts;
    for (const std::string& line : LinesStartingWith(output, "scene "))
    {
        int frame = 0, index = 0;
        if (std::sscanf(line.c_str(), "%d %d", &frame, &index) == 2)
            starts.push_back({ frame, index });
    }
    return starts;
}

// The probe's "running F" and "loading F" marks: the stretches of frames
// [first, end) its scenes ran whole in.
std::vector<std::pair<int, int>> RunningStretches(const std::string& output)
{
    std::vector<std::pair<int, int>> stretches;
    std::vector<int> loading;
    for (const std::string& line : LinesStartingWith(output, "loading "))
        loading.push_back(std::stoi(line));
    for (const std::string& line : LinesStartingWith(output, "running "))
    {
        const int first = std::stoi(line);
        const auto end = std::upper_bound(loading.begin(), loading.end(), first);
        stretches.push_back({ first, end != loading.end() ? *end : INT32_MAX });
    }
    return stretches;
}

// Each captured frame is one the probe marked running, in the scene the
// checks read it for (the title, the menu and the progression screen by
// their frames, the level for the rest), and its file is there; the
// level's first frame, a scene's loading, is held back.
void CheckCapturedFramesRunning(const MilestoneRun& m, const ScriptedBuild& build)
{
    const std::vector<std::pair<int, int>> stretches = RunningStretches(m.run.output);
    const std::vector<std::pair<int, int>> starts = SceneStarts(m.run.output);
    std::string marks;
    for (const auto& [first, end] : stretches)
        marks += " " + std::to_string(first) + "-" + std::to_string(end);
    const std::map<int32_t, std::string> scenes = { { kTitleFrame, GameTexts::kTitleSceneName }, { kPlayTap - 10, GameTexts::kMenuSceneName },
        { kGradeUpFrame, GameTexts::kProgressionSceneName }, { kProgressionBefore, GameTexts::kProgressionSceneName },
        { kProgressionAfter, GameTexts::kProgressionSceneName }, { kLastFrame - 5, GameTexts::kMenuSceneName } };
    for (int32_t frame : MilestoneFrames())
    {
        const bool running = std::any_of(stretches.begin(), stretches.end(), [frame](const auto& s) { return frame >= s.first && frame < s.second; });
        const auto start = std::find_if(starts.rbegin(), starts.rend(), [frame](const auto& s) { return s.first <= frame; });
        const std::string path = start != starts.rend() && size_t(start->second) < build.scenePaths.size() ? build.scenePaths[size_t(start->second)].c_str() : "";
        const auto expected = scenes.find(frame);
        const std::string scene = expected != scenes.end() ? expected->second : kGameLevelSceneName;
        EXPECT_TRUE(running && path.find("/" + scene + ".tarvo") != std::string::npos)
            << "frame " << frame << " is not a running frame of " << scene << " (" << path << "); the probe marked running:" << marks;
        EXPECT_FALSE(ReadFileBytes(CapturedFramePath(m.captures, frame)).empty()) << "frame " << frame << " was not captured";
    }
    EXPECT_TRUE(ReadFileBytes(CapturedFramePath(m.captures, kLevelStart)).empty()) << "the level's first frame was captured";
    EXPECT_EQ(1, CountOccurrences(m.run.output, "Frames of -capture-frames not captured: " + std::to_string(kLevelStart) + ": a scene was loading.\n"))
        << m.run.output;
}

// The root mean square of the mix's left side over [begin, end).
double Loudness(const StereoCapture& capture, size_t begin, size_t end)
{
    double power = 0.0;
    for (size_t i = begin; i < end; ++i)
        power += double(capture.left[i]) * capture.left[i];
    return end > begin ? std::sqrt(power / double(end - begin)) : 0.0;
}

// The same of the change from sample to sample: the high end of the mix,
// where a burst of noise stands out from the tunes and tones.
double Hiss(const StereoCapture& capture, size_t begin, size_t end)
{
    double power = 0.0;
    for (size_t i = std::max<size_t>(begin, 1); i < end; ++i)
    {
        const double step = double(capture.left[i]) - capture.left[i - 1];
        power += step * step;
    }
    return end > begin + 1 ? std::sqrt(power / double(end - begin)) : 0.0;
}

// The game's preferences, without the engine's analytics session keys
// (their times are the wall clock's).
std::map<std::string, int64_t> GamePreferences(const UserDefaultsEntries& preferences)
{
    std::map<std::string, int64_t> game;
    for (const auto& [key, value] : preferences)
        if (std::string(key.c_str()).rfind("tarvo.", 0) != 0)
            game[key.c_str()] = value.type == kUserDefaultsInteger ? value.integer : int64_t(value.floatValue * 1000.0f);
    return game;
}

// The keys whose values differ or that only one side has, with both
// values; empty when the two are equal.
std::string PreferenceDifferences(const std::map<std::string, int64_t>& a, const std::map<std::string, int64_t>& b)
{
    std::string differences;
    for (const auto& [key, value] : a)
        if (const auto other = b.find(key); other == b.end() || other->second != value)
            differences += key + " " + std::to_string(value) + " against " + (other == b.end() ? "none" : std::to_string(other->second)) + "\n";
    for (const auto& [key, value] : b)
        if (a.count(key) == 0)
            differences += key + " none against " + std::to_string(value) + "\n";
    return differences;
}

class PlayableGameMilestone : public testing::Test
{
protected:
    MilestoneRun first;
    MilestoneRun second;
    MilestoneRun windowed;
};

TEST_F(PlayableGameMilestone, FromTheTitleThroughTheLevelToTheMenuAgainWithItsPreferencesPixelsAndSoundTwiceAlikeAndInAWindow)
{
    ASSERT_TRUE(RunMilestone(first));
    const std::string& output = first.run.output;
    ASSERT_FALSE(first.run.timedOut) << output;
    ASSERT_EQ(0, first.run.exitStatus) << output;

    // Scenes: the title, the menu, level select, the level, its follow-up
    // scene and the menu again, each once; the level's end comes from the
    // goal (the level won), well before the run's end.
    const ScriptedBuild build = GameBuild();
    std::vector<std::string> names;
    for (const auto& [frame, index] : SceneStarts(output))
    {
        ASSERT_TRUE(index >= 0 && size_t(index) < build.scenePaths.size()) << index;
        const std::string path = build.scenePaths[size_t(index)].c_str();
        names.push_back(path.substr(path.rfind('/') + 1, path.size() - path.rfind('/') - 1 - std::string(".tarvo").size()));
    }
    EXPECT_EQ((std::vector<std::string>{ GameTexts::kTitleSceneName, GameTexts::kMenuSceneName, GameTexts::kLevelSelectSceneName, kGameLevelSceneName,
                  GameTexts::kProgressionSceneName, GameTexts::kMenuSceneName }),
        names)
        << output;
    const std::vector<std::pair<int, int>> starts = SceneStarts(output);
    ASSERT_EQ(6u, starts.size()) << output;
    EXPECT_EQ(kLevelStart, starts[3].first) << "the route counts from the level's first frame";
    const size_t won = output.find("Level 1 statistics sent as LevelWon.");
    ASSERT_NE(std::string::npos, won) << "the level was not won:\n" << output;
    EXPECT_LT(won, output.find(std::string("scene ") + std::to_string(starts[4].first) + " ")) << "the progression screen follows the goal";
    EXPECT_LT(starts[4].first, kUpgradeTap) << "the progression screen is up before its taps";
    EXPECT_LT(starts[5].first, kLastFrame - 5);
    CheckCapturedFramesRunning(first, build);
    CheckCleanRun(first);
    // The level's end follows its goal: reached while the level runs, then
    // the level won, then its follow-up scene; not the run's frame cap.
    const std::vector<std::string> goals = LinesStartingWith(output, "goal ");
    ASSERT_EQ(1u, goals.size()) << "the goal reached once:\n" << output;
    const size_t goal = output.find("\ngoal ");
    const int goalFrame = std::stoi(goals[0]);
    EXPECT_TRUE(goalFrame > starts[3].first && goalFrame < starts[4].first) << goalFrame;
    EXPECT_LT(goal, won) << "the level won after its goal";
    // Every time the checks read comes from the run's own frame rate: the
    // 60 frames a second the title sets.
    const int framesPerSecond = FramesPerSecond(output);
    ASSERT_EQ(kFramesPerSecond, framesPerSecond) << "the run's frame rate";

    // Preferences, from the file the run left: level 1 done and the highest,
    // the difficulty the menu's default stored, character 0 unlocked and
    // selected with the point spent on its first skill (one level up from
    // its start, 1), the lifetime kills the level counted, and the volumes
    // the sliders stored.
    const UserDefaultsEntries& kept = first.preferences;
    ASSERT_FALSE(kept.empty()) << "no preferences were kept";
    EXPECT_EQ(1, Preference(kept, "Level1Completed"));
    EXPECT_EQ(1, Preference(kept, GameTexts::kHighestLevelKey));
    EXPECT_EQ(2, Preference(kept, GameTexts::kDifficultyKey));
    EXPECT_EQ(0, Preference(kept, GameTexts::kSelectedCharacterKey));
    EXPECT_EQ(1, Preference(kept, "Character0Unlocked"));
    EXPECT_EQ(1, Preference(kept, "Character0PointsSpent"));
    EXPECT_EQ(2, Preference(kept, "Character0Skill1"));
    EXPECT_EQ(0, Preference(kept, "Character0Skill2"));
    // The lifetime kills, those the level's statistics added (none before:
    // a fresh home), are the level's kill counter: the armed enemies shot.
    const std::vector<std::string> kills = LinesStartingWith(output, "Lifetime kills: ");
    ASSERT_EQ(1u, kills.size()) << output;
    int levelKills = -1;
    for (const auto& [frame, count] : LoggedValues(output, "kills "))
        if (frame >= starts[3].first && frame < starts[4].first)
            levelKills = int(count);
    EXPECT_GE(levelKills, 1) << "the armed enemy was shot";
    EXPECT_EQ(levelKills, std::stoi(kills[0]));
    EXPECT_EQ(levelKills, Preference(kept, GameTexts::kLifetimeKillsKey));
    // The selected character's XP, the level's XP total: the counter's last
    // value the probe logged while the level ran.
    int levelXp = -1;
    for (const std::string& line : LinesStartingWith(output, "xp "))
    {
        int frame = 0, xp = 0;
        if (std::sscanf(line.c_str(), "%d %d", &frame, &xp) == 2 && frame >= starts[3].first && frame < starts[4].first)
            levelXp = xp;
    }
    EXPECT_GT(levelXp, 0) << "the level's kills gave XP:\n" << output;
    EXPECT_EQ(levelXp, Preference(kept, "Character0Xp"));
    // Its grade, each of the roster's thresholds from grade 1 on that the XP
    // passes, and the points earned: its start's and the grade-up panel's
    // for each grade gained.
    int grade = 0;
    while (grade + 1 < kGameRosterGradeCount && levelXp > kGameGradeThresholds[grade + 1])
        ++grade;
    EXPECT_GT(grade, 0) << "the level's XP passes the first grade";
    EXPECT_EQ(grade, Preference(kept, "Character0Level"));
    EXPECT_EQ(GameRosterStartPoints(0) + grade * kGameGradeUpPoints, Preference(kept, "Character0PointsEarned"));
    // The rate prompt opens by itself on the menu's second visit once the
    // lifetime kills reach its threshold, and keeps that it was shown (the
    // script's "Not now" declines it); below the threshold it stays shut
    // and keeps nothing.
    const bool asked = levelKills >= kGameRateKillThreshold;
    EXPECT_EQ(asked ? 1 : 0, CountOccurrences(output, "Rate prompt visible: True")) << levelKills << " kills";
    EXPECT_EQ(asked ? 1 : -1, Preference(kept, GameTexts::kRatingShownKey));
    EXPECT_EQ(asked ? 1 : -1, Preference(kept, GameTexts::kRatingDeclinedKey));
    // The volumes the options panel's sliders stored: the music slider's
    // where the tap a quarter along its track put it, the effects slider's
    // as the panel found it (the default, full).
    const auto lastSlider = [&output](const char* name) {
        float value = 1.0f;
        for (const std::string& line : LinesStartingWith(output, "slider "))
        {
            char logged[64] = {};
            float at = 0.0f;
            if (std::sscanf(line.c_str(), "%*d %63s %f", logged, &at) == 2 && std::string(logged) == name)
                value = at;
        }
        return value;
    };
    const float music = lastSlider(kGameMusicSliderName);
    EXPECT_TRUE(music > -80.0f && music < -40.0f) << "the music slider after its tap: " << music;
    EXPECT_EQ(0.0f, lastSlider(kGameEffectsSliderName));
    for (const auto& [key, slider] : { std::pair(GameTexts::kMusicVolumeKey, kGameMusicSliderName), std::pair(GameTexts::kEffectsVolumeKey, kGameEffectsSliderName) })
    {
        const auto stored = kept.find(core::string(key));
        ASSERT_TRUE(stored != kept.end() && stored->second.type == kUserDefaultsFloat) << key;
        EXPECT_EQ(lastSlider(slider), stored->second.floatValue) << key;
    }
    const int startHealth = LoggedBefore(output, "health ", kLevelStart + 60);
    const int hurtHealth = LoggedBefore(output, "health ", kHurtFrame);
    EXPECT_EQ(kGameHeartCount, startHealth) << "a heart per point of the start's health";
    EXPECT_TRUE(hurtHealth > 0 && hurtHealth < startHealth) << "the armed enemies' hits before the hurt frame: " << hurtHealth;

    // The pause button's and the resume button's taps act on the frame
    // they lift on: no controller debounce holds a UI tap back.
    const std::vector<std::pair<int, float>> scales = LoggedValues(output, "timescale ");
    const auto paused = std::find_if(scales.begin(), scales.end(), [](const auto& scale) { return scale.second == 0.0f; });
    ASSERT_TRUE(paused != scales.end() && paused + 1 != scales.end()) << output;
    EXPECT_EQ(kPauseTap + 1, paused->first);
    EXPECT_EQ(kResumeTap + 1, (paused + 1)->first);
    EXPECT_EQ(1.0f, (paused + 1)->second);

    // Pixels: while paused the level stands still (two frames a second
    // apart are the same); the held stick's knob follows the drag;
    // on the progression screen the first row's second level pip lights
    // with the upgrade, its first stays lit.
    const CapturedFrame pausedFirst = ReadCapturedFrame(CapturedFramePath(first.captures, kPausedFrames[0]));
    const CapturedFrame pausedLater = ReadCapturedFrame(CapturedFramePath(first.captures, kPausedFrames[1]));
    ASSERT_FALSE(pausedFirst.pixels.empty());
    EXPECT_EQ(framesPerSecond, kPausedFrames[1] - kPausedFrames[0]);
    EXPECT_TRUE(pausedFirst.pixels == pausedLater.pixels) << "the paused level moved";
    // The tap on the pause button left the moving stick alone: its knob
    // rests, released, at the stick's middle.
    const uint8_t* restingKnob = pausedFirst.At(int32_t(kMoveStick.x), int32_t(kMoveStick.y));
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(float(kGameSpriteColors[kGameSpriteStickKnob][c]) * kGameTouchReleasedShade, float(restingKnob[c]), 2.0f)
            << "the moving stick's knob, channel " << c;
    // The pause panel over the level, as the layout places it: its rim at
    // its left edge, and beside its buttons its fill with the level seen
    // through it a little (at most its missing alpha's share).
    const ScreenRect panel = Place(kScreen, kGamePausePanelLayout);
    const int32_t panelMiddle = int32_t(panel.y + panel.height / 2.0f);
    const uint8_t* rim = pausedFirst.At(int32_t(panel.x + 2.0f), panelMiddle);
    const uint8_t* inside = pausedFirst.At(int32_t(panel.x + 30.0f), panelMiddle);
    const ColorRGBA32& edge = kGameUiPanelEdge;
    EXPECT_TRUE(std::abs(rim[0] - edge.r) <= 12 && std::abs(rim[1] - edge.g) <= 12 && std::abs(rim[2] - edge.b) <= 12) << int(rim[0]) << " " << int(rim[2]);
    const ColorRGBA32& panelFill = kGameUiPanelFill;
    const int seeThrough = 255 - panelFill.a;
    const int fillChannels[3] = { panelFill.r, panelFill.g, panelFill.b };
    for (int c = 0; c < 3; ++c)
    {
        const int covered = fillChannels[c] * panelFill.a / 255;
        EXPECT_TRUE(inside[c] >= covered - 3 && inside[c] <= covered + seeThrough + 3) << "the panel's inside, channel " << c << ": " << int(inside[c]);
    }
    // The minimap follows the player, its marker (bright green) in the
    // frame's middle; beside it the fog lets the map show through its green
    // tint where the player has been, and 60 units below (twelve world
    // units off the route) it is black.
    const Spot mapMiddle = Centre(Place(kScreen, { Vector2f(1.0f, 1.0f), kGameMinimapPosition, Vector2f(kGameMinimapSide, kGameMinimapSide) }));
    const uint8_t* marker = pausedFirst.At(int32_t(mapMiddle.x), int32_t(mapMiddle.y));
    const uint8_t* revealed = pausedFirst.At(int32_t(mapMiddle.x + 14.0f * CanvasScale()), int32_t(mapMiddle.y));
    const uint8_t* unseen = pausedFirst.At(int32_t(mapMiddle.x), int32_t(mapMiddle.y - 60.0f * CanvasScale()));
    EXPECT_GT(int(marker[1]), 200) << "the player's marker";
    EXPECT_TRUE(revealed[1] < 200 && revealed[1] > revealed[0] + 24 && revealed[1] > revealed[2] + 24)
        << "revealed: " << int(revealed[0]) << " " << int(revealed[1]) << " " << int(revealed[2]);
    EXPECT_LT(int(*std::max_element(unseen, unseen + 3)), 8) << "the fog far from the route";
    const CapturedFrame running = ReadCapturedFrame(CapturedFramePath(first.captures, kLevelStart + 60));
    // Analytics, off in the shipped data (no endpoint): the manager hands
    // the level flow's events and the grade-up panel's to the connect
    // client, once each, and the client holds them: it never fetches its
    // configuration or dispatches (its state stays below fetching), the
    // only ways it opens a connection.
    std::map<std::string, int> events;
    for (const std::string& line : LinesStartingWith(output, "analytics "))
        ++events[line.substr(line.find(' ') + 1)];
    const std::string levelEvent = GameTexts::kLevelEventPrefix + std::to_string(kGameLevelNumber);
    for (const std::string& name : { std::string(GameTexts::kLevelWonEventName), levelEvent + GameTexts::kWonEventSuffix,
             levelEvent + GameTexts::kWonDifficultyPart + "2", levelEvent + GameTexts::kWonCharacterPart + "0", std::string(GameTexts::kGradeUpEventName) })
        EXPECT_EQ(1, events[name]) << name << "\n" << output;
    const std::vector<std::string> states = LinesStartingWith(output, "connect ");
    EXPECT_FALSE(states.empty());
    for (const std::string& line : states)
        EXPECT_LT(std::stoi(line.substr(line.find(' ') + 1)), int(TarvoEngine::Connect::kClientStateFetchingConfig)) << line;

    // The player's walk frames, its muzzle flash and an enemy's explosion
    // where the probe saw them on the screen.
    const std::map<int, Sight> player = Sights(output, "player ");
    CheckWalkFrames(first.captures, player);
    CheckMuzzleFlash(first.captures, output, player);
    CheckDeathExplosion(first.captures, output);
    CheckResultsPanel(first.captures);
    // The HUD's hearts: all full at the start, one dimmed per point lost.
    const CapturedFrame hurt = ReadCapturedFrame(CapturedFramePath(first.captures, kHurtFrame));
    ASSERT_TRUE(!running.pixels.empty() && !hurt.pixels.empty());
    EXPECT_EQ(startHealth, FullHearts(running));
    EXPECT_EQ(hurtHealth, FullHearts(hurt));
    const CapturedFrame before = ReadCapturedFrame(CapturedFramePath(first.captures, kProgressionBefore));
    const CapturedFrame after = ReadCapturedFrame(CapturedFramePath(first.captures, kProgressionAfter));
    ASSERT_TRUE(!running.pixels.empty() && !before.pixels.empty() && !after.pixels.empty());
    // The menu's play button, selected when the menu opens, in its
    // highlighted fill beside its label, the next button in the normal one;
    // on the menu's second visit, its sprites read again from their file
    // after the level's load dropped them, both in the normal fill (the
    // options panel's taps took the selection).
    const CapturedFrame menu = ReadCapturedFrame(CapturedFramePath(first.captures, kPlayTap - 10));
    const CapturedFrame menuAgain = ReadCapturedFrame(CapturedFramePath(first.captures, kLastFrame - 5));
    ASSERT_TRUE(!menu.pixels.empty() && !menuAgain.pixels.empty());
    FrontEndLayoutRect next = kGameMenuPlayLayout;
    next.position.y -= kGameMenuButtonStep;
    for (const CapturedFrame* shown : { &menu, &menuAgain })
        for (const auto& [rect, state] : { std::pair(kGameMenuPlayLayout, shown == &menu ? kFrontButtonHighlighted : kFrontButtonNormal),
                 std::pair(next, kFrontButtonNormal) })
        {
            const ScreenRect placed = Place(kScreen, rect);
            const uint8_t* pixel = shown->At(int32_t(placed.x + 16.0f), int32_t(placed.y + placed.height / 2.0f));
            const ColorRGBA32& colour = kFrontCellColours[state];
            EXPECT_TRUE(std::abs(pixel[0] - colour.r) <= 12 && std::abs(pixel[1] - colour.g) <= 12 && std::abs(pixel[2] - colour.b) <= 12)
                << (shown == &menu ? "the menu" : "the menu again") << ", button state " << int(state) << ": " << int(pixel[0]) << " " << int(pixel[1]) << " "
                << int(pixel[2]);
        }

    // The menu's camera clears the screen: of the title's own pixels (those
    // off the clear colour) the menu keeps almost none; drawn over the
    // title's last frame it would keep its text, outline and portraits.
    const CapturedFrame title = ReadCapturedFrame(CapturedFramePath(first.captures, kTitleFrame));
    ASSERT_EQ(title.pixels.size(), menu.pixels.size());
    size_t titlePixels = 0, leftOver = 0;
    for (size_t i = 0; i < title.pixels.size(); i += 4)
        if (!std::equal(kGameClearColor, kGameClearColor + 3, title.pixels.begin() + i))
        {
            ++titlePixels;
            leftOver += std::equal(title.pixels.begin() + i, title.pixels.begin() + i + 3, menu.pixels.begin() + i) ? 1 : 0;
        }
    EXPECT_GT(titlePixels, 10000u) << "the title drew little";
    EXPECT_LT(leftOver, titlePixels / 50) << "of " << titlePixels << " title pixels the menu kept " << leftOver;
    // The title's text, light, with its outline's dark copies around it,
    // at whatever angle the logo has swung to.
    const OutlinedEdge logo = TitleTextEdge(title);
    EXPECT_GT(logo.pixels, 400) << "the title's text";
    EXPECT_GT(logo.outlined, logo.pixels * 19 / 20) << logo.outlined << " of " << logo.pixels << " of the text's edge pixels outlined";

    // The left stick, held to the left on the running frame: its knob
    // (pressed, the light one) under the finger toward the drag, its ring
    // around the stick's resting middle on both sides.
    const Spot finger = { kMoveStick.x - TravelFor(1.0f), kMoveStick.y };
    const uint8_t* knob = running.At(int32_t(finger.x), int32_t(finger.y));
    const uint8_t* middle = running.At(int32_t(kMoveStick.x), int32_t(kMoveStick.y));
    const uint8_t* across = running.At(int32_t(2.0f * kMoveStick.x - finger.x), int32_t(kMoveStick.y));
    EXPECT_TRUE(std::equal(middle, middle + 4, across)) << "the ring on both sides of the middle";
    EXPECT_GT(int(knob[0]), int(middle[0]) + 64) << "the knob moved toward the drag";
    const ScreenRect row = Place(kScreen, kGameSkillRowLayout);
    const auto pip = [&row](int k) {
        FrontEndLayoutRect rect = kGameSkillPipLayout;
        rect.position.x += kGameSkillPipStep * float(k);
        const Spot spot = Centre(Place(row, rect));
        return std::pair<int32_t, int32_t>(int32_t(spot.x), int32_t(spot.y));
    };
    const auto same = [](const CapturedFrame& a, const CapturedFrame& b, std::pair<int32_t, int32_t> at) {
        return std::equal(a.At(at.first, at.second), a.At(at.first, at.second) + 4, b.At(at.first, at.second));
    };
    // The grade-up panel over the skill rows until its continue, hidden by
    // the upgrade's tap: its fill inside its rim.
    const CapturedFrame gradeUp = ReadCapturedFrame(CapturedFramePath(first.captures, kGradeUpFrame));
    ASSERT_FALSE(gradeUp.pixels.empty());
    const ScreenRect window = Place(kScreen, kGameGradeUpPanelLayout);
    const std::pair<int32_t, int32_t> windowSpot(int32_t(window.x + 16.0f), int32_t(window.y + window.height / 2.0f));
    const ColorRGBA32& windowFill = kFrontCellColours[kFrontButtonPressed];
    const uint8_t* shown = gradeUp.At(windowSpot.first, windowSpot.second);
    EXPECT_TRUE(std::abs(shown[0] - windowFill.r) <= 12 && std::abs(shown[1] - windowFill.g) <= 12 && std::abs(shown[2] - windowFill.b) <= 12)
        << "the grade-up panel: " << int(shown[0]) << " " << int(shown[1]) << " " << int(shown[2]);
    EXPECT_FALSE(same(gradeUp, before, windowSpot)) << "the grade-up panel hides after its continue";
    EXPECT_TRUE(same(before, after, pip(0))) << "the first pip stays lit";
    EXPECT_FALSE(same(before, after, pip(1))) << "the second pip lights";
    EXPECT_TRUE(same(before, after, pip(2))) << "the third stays dark";

    // Sound: the title loop from the capture's start to the level's load,
    // on across the menu's and level select's loads without a restart (in
    // the middle of each note, the note of the time since the title began)
    // or a break (no block of the mix silent); then the level's loop from
    // the level's load.
    const StereoCapture capture = ReadStereoCapture(first.wav);
    const GameAudioClipDescription& loop = FrontEndTitleLoop();
    const GameAudioClipDescription& theme = *FindGameAudioClip(kGameThemeClipName);
    const std::vector<PlayingLine> playing = PlayingLines(output);
    const std::vector<PlayingLine> onsets = Onsets(playing);
    const auto levelLoop = std::find_if(playing.begin(), playing.end(), [](const PlayingLine& line) { return line.source == kGameMusicName; });
    ASSERT_NE(playing.end(), levelLoop) << output;
    EXPECT_EQ(kGameThemeClipName, levelLoop->clip);
    EXPECT_TRUE(levelLoop->frame == starts[3].first || levelLoop->frame == starts[3].first + 1) << "the level's loop from frame " << levelLoop->frame;
    const size_t levelClock = levelLoop->clock;
    ASSERT_GT(levelClock, 0u) << output;
    ASSERT_GT(capture.left.size(), levelClock + size_t(2 * kCaptureRate));
    constexpr size_t kWindow = 4096;
    const size_t note = size_t(0.5 * kCaptureRate);
    for (size_t middle = note / 2; middle + kWindow < levelClock; middle += note)
        EXPECT_GT(ToneAmplitude(capture.left, middle - kWindow / 2, kWindow, GameSoundPitchAt(loop, middle / kCaptureRate)), 0.2) << "title loop at " << middle;
    // The loop starts in the first frame, whose mix is the capture's second
    // block.
    constexpr size_t kBlock = 1024;
    for (size_t begin = kBlock; begin + kBlock < levelClock - kBlock; begin += kBlock)
        EXPECT_GT(Loudness(capture, begin, begin + kBlock), 0.05) << "a silent block at " << begin;
    for (size_t middle = levelClock + note / 2; middle + kWindow < levelClock + size_t(4 * kCaptureRate); middle += note)
        EXPECT_GT(ToneAmplitude(capture.left, middle - kWindow / 2, kWindow, GameSoundPitchAt(theme, (middle - levelClock) / kCaptureRate)), 0.2)
            << "level loop at " << middle;

    // Each of the player's shots sounds from its frame (a frame's samples
    // from the logged frame rate), each explosion is a burst above the
    // mix before it within 50 ms, and the level's end plays its clip on the
    // level's music source.
    const double shotPitch = FindGameAudioClip(kGamePlayerShotClipName)->notes[0];
    const size_t burst = size_t(0.05 * kCaptureRate);
    const size_t kFrameSamples = size_t(kCaptureRate) / size_t(framesPerSecond);
    int shots = 0, steadyShots = 0, explosions = 0;
    for (const PlayingLine& onset : onsets)
    {
        if (onset.clock < burst + kFrameSamples || onset.clock + 4 * kBlock > capture.left.size())
            continue;
        if (onset.source == GameTexts::kPlayerObjectName && onset.clip == kGamePlayerShotClipName)
        {
            EXPECT_GT(StereoToneNear(capture, onset.clock, kFrameSamples, kBlock, shotPitch), 0.1) << "shot at frame " << onset.frame;
            // Its pitch stands out of the running level over the 50 ms
            // from the frame that started it, where no other sound started
            // in the 50 ms before (a hit's sound there shares the pitch).
            const size_t start = onset.clock - kFrameSamples;
            const bool steady = std::none_of(onsets.begin(), onsets.end(), [&](const PlayingLine& other) {
                return &other != &onset && other.clock + burst > start && other.clock <= onset.clock;
            });
            if (steady)
            {
                EXPECT_GT(StereoToneAmplitude(capture, start, burst, shotPitch), 1.5 * StereoToneAmplitude(capture, start - burst, burst, shotPitch))
                    << "shot at frame " << onset.frame;
                ++steadyShots;
            }
            ++shots;
        }
        // The death blast plays its near or far explosion as a one-shot.
        if (onset.source.rfind(kGameEnemyDeathBlastName, 0) == 0)
        {
            // The probe sees it from the frame after the one that started it.
            const size_t start = onset.clock - kFrameSamples;
            EXPECT_GT(Hiss(capture, start, start + burst), 2.0 * Hiss(capture, start - burst, start)) << "explosion at frame " << onset.frame;
            ++explosions;
        }
    }
    EXPECT_GT(shots, 0) << output;
    EXPECT_GE(2 * steadyShots, shots) << "most shots over a steady level";
    EXPECT_GT(explosions, 0) << output;
    const auto complete = std::find_if(playing.begin(), playing.end(),
        [](const PlayingLine& line) { return line.source == kGameMusicName && line.clip == kGameLevelCompleteClipName; });
    ASSERT_NE(playing.end(), complete) << output;
    EXPECT_GT(StereoToneAmplitude(capture, complete->clock, 2 * kBlock, FindGameAudioClip(kGameLevelCompleteClipName)->notes[0]), 0.2) << "the level's end";

    // Repeatability: the same seed and script give the same frames, the
    // same mix and the same game preferences.
    ASSERT_TRUE(RunMilestone(second));
    ASSERT_EQ(0, second.run.exitStatus) << second.run.output;
    CheckCapturedFramesRunning(second, build);
    CheckCleanRun(second);
    for (int32_t frame : MilestoneFrames())
        EXPECT_TRUE(ReadFileBytes(CapturedFramePath(first.captures, frame)) == ReadFileBytes(CapturedFramePath(second.captures, frame))) << "frame " << frame;
    EXPECT_TRUE(ReadFileBytes(first.wav) == ReadFileBytes(second.wav)) << "the mix differs";
    EXPECT_EQ("", PreferenceDifferences(GamePreferences(first.preferences), GamePreferences(second.preferences)));

    // The same run in a desktop window: the same scenes on the same frames,
    // the same preferences, and frames equal to the headless ones within
    // the rasteriser's tolerance; on the front end's frames where the mouse
    // rests after the last tap (a pointer stays where a finger lifts) the
    // control under it shows hovered, and only its rectangle may differ:
    // the menu's statistics button below the title's page taps, the first
    // character button of the progression screen below the route's last
    // touch, and the menu's quit button below the options panel's close.
    ASSERT_TRUE(RunMilestone(windowed, true));
    if (CountOccurrences(windowed.run.output, "HostWindow: ") > 0)
        GTEST_SKIP() << "no offscreen SDL window here:\n" << windowed.run.output;
    ASSERT_FALSE(windowed.run.timedOut) << windowed.run.output;
    ASSERT_EQ(0, windowed.run.exitStatus) << windowed.run.output;
    EXPECT_EQ(SceneStarts(output), SceneStarts(windowed.run.output)) << windowed.run.output;
    CheckCapturedFramesRunning(windowed, build);
    CheckCleanRun(windowed);
    EXPECT_EQ("", PreferenceDifferences(GamePreferences(first.preferences), GamePreferences(windowed.preferences)));
    FrontEndLayoutRect statistics = kGameMenuPlayLayout;
    statistics.position.y -= 2.0f * kGameMenuButtonStep;
    FrontEndLayoutRect quit = kGameMenuPlayLayout;
    quit.position.y -= 3.0f * kGameMenuButtonStep;
    const std::map<int32_t, ScreenRect> hovered = { { kPlayTap - 10, Place(kScreen, statistics) },
        { kGradeUpFrame, Place(kScreen, kGameCharacterSelectLayout) }, { kLastFrame - 5, Place(kScreen, quit) } };
    for (int32_t frame : MilestoneFrames())
    {
        const auto mask = hovered.find(frame);
        if (mask == hovered.end())
            EXPECT_TRUE(CapturedFramesAgree(first.captures, windowed.captures, { frame }, 1));
        else
            EXPECT_EQ(0, PixelsDifferingOutside(first.captures, windowed.captures, frame, mask->second)) << "frame " << frame;
    }

}
}
