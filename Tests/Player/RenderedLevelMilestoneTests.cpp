// The game's level rendered by the player's test build as a child process
// (headless, OpenGL ES), its presented frames captured on frames where the
// level probe finds the level running: the clear colour outside the map,
// tile cells in their atlas colours at the screen positions the main
// camera's own projection gives (logged by the screen probe in the player),
// no atlas border anywhere, the player's and the lookout's sprites over the
// floor with the floor showing through their clear corners, the player
// before and after it moves, a bullet in flight, sparks where it hit, the
// goal light's halo added to the goal tiles by the lights' formulas, the
// floor strip's bands where its scrolled material puts them; two
// runs give byte-identical PNG files, and a run in a desktop window the
// same frames.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Files/FileContents.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextureContent.h"
#include "Runtime/Lighting/Lights/SharedLightData.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Scripts/Game/GameTexts.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/GameLevelProbeLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Support/FrameComparison.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelEffectPlacements.h"
#include "tools/DataBuilder/GameLevelLights.h"
#include "tools/DataBuilder/GameLevelMap.h"
#include "tools/DataBuilder/GameLevelParticles.h"
#include "tools/DataBuilder/GameLevelAnimators.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"
#include "tools/DataBuilder/GameLevelScene.h"
#include "tools/DataBuilder/GameLevelVisuals.h"
#include "Tests/PlayerTestBuild/GameLevelProbes.h"

namespace
{
// A few seconds of play: the player aims right and fires from the first
// frame, stands, then walks right.
constexpr int kRenderedFrames = 122;
constexpr int kFiringFrame = 3;
// The first bullet hits something a tile from the player two frames after
// it was fired; a frame later its sparks are out.
constexpr int kImpactFrame = 6;
constexpr int kStandingFrame = 30;
// The muzzle flash measured at two shots, each in the frame of the shot and
// the next: the first while the player stands, one while it runs right.
constexpr int32_t kFlashMeanFrames[4] = { kFiringFrame - 1, kFiringFrame, 66, 67 };
constexpr int kMovedFrame = 100;
// The particle probes turn the camera to the spawn point's crystals, then
// to the goal's embers.
constexpr int kCrystalFrame = 80;
constexpr int kEmberFrame = 110;
const char kRenderedInputScript[] = "1 0 0 1 0 1\n40 1 0 1 0 1\n";
// A seed under which no enemy shot reaches the player at the checked frames
// (its hit effect would cover the sprite's centre).
const char kRenderedSeed[] = "132";
const char kFirstBullet[] = "PlayerBullet(Clone)001";
// The player's bullets' explosion, a new copy where the bullet hit.
const char kFirstImpact[] = "ImpactBlast(Clone)";

// The map's cells checked, row 0 at the top, and the point left of the map
// where the clear colour shows; the screen probe logs their screen
// positions in this order, the outside point last.
const struct
{
    int32_t row, column;
    GameTile tile;
} kCheckedCells[] = { { 0, 2, kGameTileWall }, { kGameMapRows - 1, 3, kGameTileWall }, { 3, 0, kGameTileWall }, { 2, kGameMapInnerWallColumn, kGameTileWall },
    { 2, 2, kGameTileFloor }, { kGameMapRows - 3, 14, kGameTileFloor }, { kGameMapGapRow, kGameMapInnerWallColumn, kGameTileFloor } };
constexpr size_t kCheckedCellCount = sizeof(kCheckedCells) / sizeof(kCheckedCells[0]);
// After the outside point: the goal light's centre, then the goal tiles
// beside it beyond its halo.
constexpr size_t kHaloPoint = kCheckedCellCount + 1;
constexpr size_t kHaloBackgroundPoint = kCheckedCellCount + 2;
// Then a floor point near the western floor light, this far from the point
// under it along both axes.
constexpr size_t kLitPoint = kCheckedCellCount + 3;
constexpr float kLitOffset = 0.3f;
// Then points along the floor strip's middle, evenly spread, a number that
// does not divide the texture's repeats, so they fall at many places of
// its bands.
constexpr size_t kStripPoint = kCheckedCellCount + 4;
constexpr size_t kStripPointCount = 13;
constexpr size_t kScreenPointCount = kStripPoint + kStripPointCount;
// The scenes' halo strength.
constexpr float kHaloStrength = 0.5f;

// The halo's bytes at its centre in the gamma colour space: the light's
// final colour (the intensity times the colour, taken to linear) back in
// gamma, times the gamma form of the halo strength; the fall-off texture
// is full there.
int32_t HaloByte(float component)
{
    const float gamma = LinearToGammaSpace(GammaToLinearSpace(kGameGoalLightIntensity * component)) * LinearToGammaSpace(kHaloStrength);
    return int32_t(std::min(std::max(gamma, 0.0f), 1.0f) * 255.0f + 0.5f);
}

// A sprite's lower-left corner, clear in every disc texture.
const float kCornerOffset = -0.45f;

// The strip's points' world x.
float StripPointX(size_t i)
{
    return kGameFloorStripCorner.x + (float(i) + 0.5f) * kGameFloorStripLength / float(kStripPointCount);
}

Ref<Array<int32_t>> CapturedFrameNumbers()
{
    Ref<Array<int32_t>> frames = Array<int32_t>::New(4);
    (*frames)[0] = kFiringFrame;
    (*frames)[1] = kImpactFrame;
    (*frames)[2] = kStandingFrame;
    (*frames)[3] = kMovedFrame;
    return frames;
}

Ref<List<Ref<String>>> NamedObjects()
{
    Ref<List<Ref<String>>> objects = New<List<Ref<String>>>();
    for (const char* name : { GameTexts::kPlayerObjectName, kGameLookoutName, kFirstBullet, kFirstImpact })
        objects->Add(String::NewFromUTF8(name));
    return objects;
}

bool AddRenderedLevelProbes(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<PlayerTests::LevelProbe> probe = BehaviourOf<PlayerTests::LevelProbe>(contents, "LevelProbe", "PlayerTests.LevelProbe");
    Ref<PlayerTests::ScreenProbe> screen = BehaviourOf<PlayerTests::ScreenProbe>(contents, "LevelProbe", "PlayerTests.ScreenProbe");
    Ref<PlayerTests::ParticleProbe> embers = BehaviourOf<PlayerTests::ParticleProbe>(contents, "LevelProbe", "PlayerTests.ParticleProbe");
    Ref<PlayerTests::ParticleProbe> crystals = BehaviourOf<PlayerTests::ParticleProbe>(contents, "CrystalProbe", "PlayerTests.ParticleProbe");
    Ref<PlayerTests::ParticleProbe> flash = BehaviourOf<PlayerTests::ParticleProbe>(contents, "FlashProbe", "PlayerTests.ParticleProbe");
    if (probe == nullptr || screen == nullptr || embers == nullptr || crystals == nullptr || flash == nullptr)
        return false;
    flash->frame = kFiringFrame;
    flash->system = String::NewFromUTF8(kGameMuzzleFlashName);
    flash->moveCamera = false;
    flash->meanFrames = Array<int32_t>::New(4);
    for (int32_t k = 0; k < 4; ++k)
        (*flash->meanFrames)[k] = kFlashMeanFrames[k];
    embers->frame = kEmberFrame;
    embers->system = String::NewFromUTF8(kGameEmbersName);
    crystals->frame = kCrystalFrame;
    crystals->system = String::NewFromUTF8(kGameCrystalsName);
    probe->frames = CapturedFrameNumbers();
    probe->objects = NamedObjects();
    // The player's body: which frame its animator shows.
    probe->objects->Add(String::NewFromUTF8(GameActorBodyName(kGamePlayerCharacterName)));
    probe->objects->Add(String::NewFromUTF8(kGameHudCanvasName));
    screen->frames = CapturedFrameNumbers();
    screen->objects = NamedObjects();
    screen->offsets = Array<TarvoEngine::Vector3>::New(1);
    (*screen->offsets)[0] = TarvoEngine::Vector3(kCornerOffset, kCornerOffset, 0.0f);
    screen->points = Array<TarvoEngine::Vector3>::New(int64_t(kScreenPointCount));
    for (size_t i = 0; i < kCheckedCellCount; ++i)
        (*screen->points)[int64_t(i)] = TarvoEngine::Vector3(kGameMapPosition.x + float(kCheckedCells[i].column) + 0.5f,
            kGameMapPosition.y - float(kCheckedCells[i].row) - 0.5f, 0.0f);
    (*screen->points)[int64_t(kCheckedCellCount)] = TarvoEngine::Vector3(kGameMapPosition.x - 2.0f, kGameMapPosition.y - 5.0f, 0.0f);
    (*screen->points)[int64_t(kHaloPoint)] = TarvoEngine::Vector3(kGameGoalPosition.x, kGameGoalPosition.y, 0.0f);
    (*screen->points)[int64_t(kHaloBackgroundPoint)] =
        TarvoEngine::Vector3(kGameGoalPosition.x + kGameGoalLightRange * kHaloStrength + 0.75f, kGameGoalPosition.y, 0.0f);
    (*screen->points)[int64_t(kLitPoint)] = TarvoEngine::Vector3(
        kGameMapPosition.x + kGameFloorLightColumn + kLitOffset, kGameMapPosition.y - kGameFloorLightRow + kLitOffset, 0.0f);
    for (size_t i = 0; i < kStripPointCount; ++i)
        (*screen->points)[int64_t(kStripPoint + i)] = TarvoEngine::Vector3(StripPointX(i), kGameFloorStripCorner.y + kGameFloorStripWidth * 0.5f, 0.0f);
    Ref<PlayerTests::EffectProbe> strip = BehaviourOf<PlayerTests::EffectProbe>(contents, "LevelProbe", "PlayerTests.EffectProbe");
    if (strip == nullptr)
        return false;
    strip->frames = CapturedFrameNumbers();
    strip->objects = New<List<Ref<String>>>();
    strip->objects->Add(String::NewFromUTF8(kGameFloorStripName));
    return true;
}

// The screen probe's positions of one frame, in pixels from the bottom left.
struct ScreenPoint
{
    float x = 0.0f, y = 0.0f;
};
struct ScreenFrame
{
    std::map<std::string, std::optional<ScreenPoint>> objects;
    std::map<std::string, std::vector<ScreenPoint>> offsets;
    std::vector<ScreenPoint> points;
};

bool ReadScreenPoint(const char* x, const char* y, ScreenPoint& point)
{
    uint32_t bits[2] = {};
    const char* texts[2] = { x, y };
    for (int32_t k = 0; k < 2; ++k)
    {
        char* end = nullptr;
        bits[k] = uint32_t(strtoul(texts[k], &end, 16));
        if (strlen(texts[k]) != 8 || *end != '\0')
            return false;
    }
    point.x = std::bit_cast<float>(bits[0]);
    point.y = std::bit_cast<float>(bits[1]);
    return true;
}

// "screen F ..." lines by frame; false, with the line in error, when one
// does not read or a frame has no main camera.
bool ReadScreenFrames(const std::string& output, std::map<int, ScreenFrame>& frames, std::string& error)
{
    for (const std::string& line : LinesStartingWith(output, "screen "))
    {
        char kind[16] = {}, name[64] = {}, x[16] = {}, y[16] = {}, z[16] = {};
        int frame = 0, index = 0;
        bool read = false;
        ScreenPoint point;
        if (sscanf(line.c_str(), "%d %15s", &frame, kind) == 2)
        {
            ScreenFrame& screen = frames[frame];
            if (strcmp(kind, "object") == 0)
            {
                const int fields = sscanf(line.c_str(), "%*d object %63s %15s %15s %15s", name, x, y, z);
                if (fields == 2 && strcmp(x, "none") == 0)
                {
                    screen.objects[name] = std::nullopt;
                    read = true;
                }
                else if (fields == 4 && ReadScreenPoint(x, y, point))
                {
                    screen.objects[name] = point;
                    read = true;
                }
            }
            else if (strcmp(kind, "offset") == 0)
            {
                read = sscanf(line.c_str(), "%*d offset %63s %d %15s %15s %15s", name, &index, x, y, z) == 5 && ReadScreenPoint(x, y, point)
                    && size_t(index) == screen.offsets[name].size();
                if (read)
                    screen.offsets[name].push_back(point);
            }
            else if (strcmp(kind, "point") == 0)
            {
                read = sscanf(line.c_str(), "%*d point %d %15s %15s %15s", &index, x, y, z) == 4 && ReadScreenPoint(x, y, point)
                    && size_t(index) == screen.points.size();
                if (read)
                    screen.points.push_back(point);
            }
        }
        if (!read)
        {
            error = "screen " + line;
            return false;
        }
    }
    return true;
}

// The file's bytes; empty when it cannot be read.
core::string ReadBytes(const std::string& path)
{
    core::string bytes;
    ReadTextFile(bytes, core::string(path.c_str()));
    return bytes;
}

bool Near(const uint8_t* pixel, const uint8_t (&colour)[4])
{
    for (int32_t k = 0; k < 3; ++k)
        if (std::abs(int32_t(pixel[k]) - int32_t(colour[k])) > 2)
            return false;
    return true;
}

// The frame's pixel under the screen position; null off the screen.
const uint8_t* PixelAt(const CapturedFrame& frame, const ScreenPoint& screen)
{
    const int32_t px = int32_t(std::floor(screen.x)), py = int32_t(std::floor(screen.y));
    if (px < 0 || py < 0 || px >= frame.width || py >= frame.height)
        return nullptr;
    return frame.At(px, py);
}

// How many pixels within a few pixels of the screen position show the
// colour, nearly opaque (a young spark is a little way towards its second
// key).
// Within 4 pixels of the point: with colour, those near it; without, the
// warm and bright ones (red at least 200 and 40 above blue) that differ
// from the earlier frame's, as an explosion's glow adds them over the floor
// and the walls.
int32_t PixelsNearOfColour(const CapturedFrame& frame, const ScreenPoint& screen, const ColorRGBA32* colour, const CapturedFrame* earlier = nullptr)
{
    const int32_t kReach = 4;
    int32_t count = 0;
    for (int32_t dy = -kReach; dy <= kReach; ++dy)
        for (int32_t dx = -kReach; dx <= kReach; ++dx)
        {
            const uint8_t* pixel = PixelAt(frame, ScreenPoint{ screen.x + float(dx), screen.y + float(dy) });
            if (pixel == nullptr)
                continue;
            if (colour == nullptr)
            {
                const uint8_t* before = PixelAt(*earlier, ScreenPoint{ screen.x + float(dx), screen.y + float(dy) });
                int32_t change = 0;
                for (int32_t k = 0; k < 3; ++k)
                    change += std::abs(int32_t(pixel[k]) - int32_t(before[k]));
                count += pixel[0] >= 200 && int32_t(pixel[0]) >= int32_t(pixel[2]) + 40 && change > 60;
                continue;
            }
            const int32_t channels[3] = { colour->r, colour->g, colour->b };
            bool near = true;
            for (int32_t k = 0; k < 3; ++k)
                near = near && std::abs(int32_t(pixel[k]) - channels[k]) <= 24;
            count += near;
        }
    return count;
}
}

namespace
{
// The HUD canvas of the probe's frame has the screen's size, centre and scale 1.
testing::AssertionResult CoversTheScreen(const ProbeFrame& frame, float width, float height)
{
    const auto it = frame.rects.find(kGameHudCanvasName);
    if (it == frame.rects.end())
        return testing::AssertionFailure() << "no rectangle of " << kGameHudCanvasName;
    const ProbeRect& rect = it->second;
    if (rect.width != width || rect.height != height || rect.position.x != width / 2.0f || rect.position.y != height / 2.0f || rect.position.z != 0.0f
        || rect.scale != 1.0f)
        return testing::AssertionFailure() << "size " << rect.width << " x " << rect.height << ", position (" << rect.position.x << ", " << rect.position.y
                                           << ", " << rect.position.z << "), scale " << rect.scale;
    return testing::AssertionSuccess();
}
}

// The game level with the probe in the bundle's data folder, and the input
// script beside it; the script's path, empty when something failed.
std::string WriteRenderedLevel(const PlayerBundle& bundle)
{
    ScriptedBuild build = GameLevelBuild();
    ScriptedLevel& level = GameBuildScene(build, kGameLevelSceneName);
    level.objects.push_back({ "LevelProbe", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.behaviours.push_back({ "LevelProbe", "PlayerTests.LevelProbe", true });
    // The screen probe projects after the camera has followed the player.
    level.behaviours.push_back({ "LevelProbe", "PlayerTests.ScreenProbe", true });
    level.orders.push_back({ "PlayerTests.ScreenProbe", 1000 });
    level.behaviours.push_back({ "LevelProbe", "PlayerTests.ParticleProbe", true });
    level.behaviours.push_back({ "LevelProbe", "PlayerTests.EffectProbe", true });
    level.objects.push_back({ "CrystalProbe", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.behaviours.push_back({ "CrystalProbe", "PlayerTests.ParticleProbe", true });
    level.objects.push_back({ "FlashProbe", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.behaviours.push_back({ "FlashProbe", "PlayerTests.ParticleProbe", true });
    level.orders.push_back({ "PlayerTests.ParticleProbe", 1000 });
    level.objects.push_back({ "LightsProbe", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.behaviours.push_back({ "LightsProbe", "PlayerTests.ParticleLightsProbe", true });
    const auto fill = level.fill;
    level.fill = [fill](const ScriptedLevelContents& contents) { return fill(contents) && AddRenderedLevelProbes(contents); };
    if (!BuildScriptedData(core::string(bundle.DataFolder().c_str()), build))
        return std::string();
    const std::string script = bundle.DataFolder() + "/../rendered.txt";
    FILE* file = fopen(script.c_str(), "w");
    if (file == nullptr)
        return std::string();
    const bool written = fputs(kRenderedInputScript, file) >= 0;
    return fclose(file) == 0 && written ? script : std::string();
}

TEST(RenderedLevelMilestone, CapturedFramesShowTheLevelWhereTheCameraPutsIt)
{
    PlayerBundle bundle;
    const std::string script = WriteRenderedLevel(bundle);
    ASSERT_FALSE(script.empty());

    const std::string frames =
        std::to_string(kFiringFrame) + "," + std::to_string(kImpactFrame) + "," + std::to_string(kStandingFrame) + "," + std::to_string(kMovedFrame) + "," +
        std::to_string(kCrystalFrame) + "," + std::to_string(kEmberFrame);
    std::vector<core::string> pngs[2];
    std::string lastFolder, lastOutput;
    std::vector<ProbeFrame> probes;
    std::map<int, ScreenFrame> screens;
    ProbeEffects effects;
    for (int32_t run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        const std::string folder = bundle.DataFolder() + "/../captures" + std::to_string(run);
        ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
        const ChildProcessResult result = bundle.Run(TARVO_PLAYER_TEST_BUILD, kRenderedFrames,
            { "-random-seed", kRenderedSeed, "-input-script", script, "-capture-frames", frames, "-capture-dir", folder });
        ASSERT_FALSE(result.timedOut) << result.output;
        ASSERT_EQ(0, result.exitStatus) << result.output;
        EXPECT_TRUE(OnlyToleratedErrors(result.output)) << result.output;
        EXPECT_EQ(std::string::npos, result.output.find("Unsupported light type"));
        std::string error;
        ASSERT_TRUE(ReadProbeFrames(result.output, probes, error)) << error;
        screens.clear();
        ASSERT_TRUE(ReadScreenFrames(result.output, screens, error)) << error;
        ASSERT_TRUE(ReadEffectLines(result.output, effects, error)) << error;
        for (int number : { kFiringFrame, kImpactFrame, kStandingFrame, kMovedFrame })
            pngs[run].push_back(ReadBytes(CapturedFramePath(folder, number)));
        lastFolder = folder;
        lastOutput = result.output;
    }
    // Two runs, the same bytes.
    ASSERT_EQ(4u, pngs[0].size());
    for (size_t i = 0; i < pngs[0].size(); ++i)
    {
        EXPECT_FALSE(pngs[0][i].empty()) << i;
        EXPECT_TRUE(pngs[0][i] == pngs[1][i]) << "frame " << i << " differs between the runs";
    }

    // The probe's frames of the last run: the level runs in each (the
    // player is there), and the player has moved between them.
    std::map<int, const ProbeFrame*> captured;
    for (const ProbeFrame& probe : probes)
        captured[probe.frame] = &probe;
    for (int number : { kFiringFrame, kImpactFrame, kStandingFrame, kMovedFrame })
    {
        ASSERT_EQ(1u, captured.count(number)) << number;
        ASSERT_TRUE(captured[number]->objects.at(GameTexts::kPlayerObjectName).has_value()) << "the level runs on frame " << number;
        ASSERT_EQ(1u, screens.count(number)) << "the screen probe logs frame " << number;
        ASSERT_EQ(kScreenPointCount, screens[number].points.size()) << number;
    }
    EXPECT_GT(captured[kMovedFrame]->objects.at(GameTexts::kPlayerObjectName)->x,
        captured[kStandingFrame]->objects.at(GameTexts::kPlayerObjectName)->x + 1.0f);
    // The user interface's Overlay canvas covers the headless screen at
    // scale 1 from the first frame on.
    for (int number : { kFiringFrame, kStandingFrame, kMovedFrame })
        EXPECT_TRUE(CoversTheScreen(*captured[number], 1136.0f, 640.0f)) << number;

    for (int number : { kStandingFrame, kMovedFrame })
    {
        SCOPED_TRACE(number);
        const ScreenFrame& screen = screens[number];
        const CapturedFrame frame = ReadCapturedFrame(CapturedFramePath(lastFolder, number));
        ASSERT_FALSE(frame.pixels.empty());
        for (size_t i = 0; i < kCheckedCellCount; ++i)
        {
            const auto& cell = kCheckedCells[i];
            const uint8_t* pixel = PixelAt(frame, screen.points[i]);
            ASSERT_NE(nullptr, pixel) << cell.row << "," << cell.column << " is on the screen";
            EXPECT_TRUE(Near(pixel, kGameTileColors[cell.tile])) << cell.row << "," << cell.column << ": " << int(pixel[0]) << " " << int(pixel[1]) << " "
                                                                << int(pixel[2]);
        }
        // Left of the map, the sky: the render settings' skybox in the game's
        // background colour (under a skybox the camera clears to black).
        const uint8_t* outside = PixelAt(frame, screen.points[kCheckedCellCount]);
        ASSERT_NE(nullptr, outside);
        EXPECT_TRUE(Near(outside, kGameClearColor));
        // No atlas border anywhere, and the screen opaque everywhere.
        size_t border = 0, seeThrough = 0;
        for (int32_t y = 0; y < frame.height; ++y)
            for (int32_t x = 0; x < frame.width; ++x)
            {
                border += Near(frame.At(x, y), kGameAtlasBorderColor);
                seeThrough += frame.At(x, y)[3] != 255;
            }
        EXPECT_EQ(0u, border);
        EXPECT_EQ(0u, seeThrough);
        // The goal light's halo adds its colour to the goal tiles.
        const uint8_t* halo = PixelAt(frame, screen.points[kHaloPoint]);
        const uint8_t* beside = PixelAt(frame, screen.points[kHaloBackgroundPoint]);
        ASSERT_NE(nullptr, halo);
        ASSERT_NE(nullptr, beside);
        const float lightColour[3] = { kGameGoalLightColor.r, kGameGoalLightColor.g, kGameGoalLightColor.b };
        for (int32_t k = 0; k < 3; ++k)
        {
            const int32_t expected = std::min(int32_t(beside[k]) + HaloByte(lightColour[k]), 255);
            EXPECT_NEAR(expected, int32_t(halo[k]), 3) << "channel " << k << " over " << int(beside[k]);
        }
        // The floor light adds its colour to the floor's, attenuated by its
        // curve at the squared distance over the squared range; out of every
        // light's reach the floor keeps its colour (above).
        const uint8_t* lit = PixelAt(frame, screen.points[kLitPoint]);
        ASSERT_NE(nullptr, lit);
        const float distance2 = 2.0f * kLitOffset * kLitOffset + kGameFloorLightDepth * kGameFloorLightDepth;
        const float attenuation = LightAttenuationCurve(distance2 / (kGameFloorLightRange * kGameFloorLightRange));
        const float floorLight[3] = { kGameFloorLightColor.r, kGameFloorLightColor.g, kGameFloorLightColor.b };
        const uint8_t (&floor)[4] = kGameTileColors[kGameTileFloor];
        for (int32_t k = 0; k < 3; ++k)
        {
            const float light = LinearToGammaSpace(GammaToLinearSpace(kGameFloorLightIntensity * floorLight[k]));
            EXPECT_NEAR(float(floor[k]) * (1.0f + light * attenuation), float(lit[k]), 3.0f) << "channel " << k;
        }
        EXPECT_GT(int32_t(lit[1]), int32_t(floor[1]) + 5) << "the light reaches the floor";
        // The player's sprite over the floor; standing unturned (aiming
        // right), its clear corner shows the floor beneath.
        ASSERT_TRUE(screen.objects.at(GameTexts::kPlayerObjectName).has_value());
        const uint8_t* centre = PixelAt(frame, *screen.objects.at(GameTexts::kPlayerObjectName));
        ASSERT_NE(nullptr, centre);
        // It shows the frame its animator chose, as the probe logged it: the
        // idle frame (in the player's colour) while it stands, a walk frame
        // or, when a shot has just left, the shot frame while it walks.
        const std::map<std::string, std::string>& sprites = captured[number]->sprites;
        ASSERT_EQ(1u, sprites.count(GameActorBodyName(kGamePlayerCharacterName)));
        const std::string& shown = sprites.at(GameActorBodyName(kGamePlayerCharacterName));
        const int32_t pose = int32_t(std::find(std::begin(kGamePlayerFrameNames), std::end(kGamePlayerFrameNames), shown) - std::begin(kGamePlayerFrameNames));
        ASSERT_LT(pose, kGameActorFrameCount) << shown;
        EXPECT_EQ(number == kStandingFrame, pose == kGameActorFrameIdle) << shown;
        EXPECT_TRUE(Near(centre, kGamePlayerFrameColors[pose])) << shown << ": " << int(centre[0]) << " " << int(centre[1]) << " " << int(centre[2]);
        EXPECT_TRUE(pose != kGameActorFrameIdle || Near(centre, kGameSpriteColors[kGameSpritePlayer]));
        if (number == kStandingFrame)
        {
            ASSERT_EQ(1u, screen.offsets.at(GameTexts::kPlayerObjectName).size());
            const uint8_t* corner = PixelAt(frame, screen.offsets.at(GameTexts::kPlayerObjectName)[0]);
            ASSERT_NE(nullptr, corner);
            EXPECT_TRUE(Near(corner, kGameTileColors[kGameTileFloor]));
        }
        // The lookout likewise.
        ASSERT_TRUE(screen.objects.at(kGameLookoutName).has_value());
        const uint8_t* enemy = PixelAt(frame, *screen.objects.at(kGameLookoutName));
        ASSERT_NE(nullptr, enemy);
        EXPECT_TRUE(Near(enemy, kGameSpriteColors[kGameSpriteUnarmedEnemy]));
        // The floor strip shows its bands where its material's offset, as
        // the effect probe logged it, moves them: the texture coordinate
        // along it plus the offset picks the band (points near a texel's
        // edge left out).
        ASSERT_EQ(1u, effects.count(number));
        ASSERT_TRUE(effects[number][kGameFloorStripName].hasMesh);
        const float offset = effects[number][kGameFloorStripName].offsetX;
        int32_t banded = 0;
        for (size_t i = 0; i < kStripPointCount; ++i)
        {
            const float u = (StripPointX(i) - kGameFloorStripCorner.x) / kGameFloorStripLength * kGameFloorStripRepeats + offset;
            const float texel = (u - std::floor(u)) * float(kGameStripTexels);
            if (std::fabs(texel - std::round(texel)) < 0.2f)
                continue;
            const ColorRGBA32& band = kGameFloorStripColors[int32_t(texel) < kGameStripTexels / 2 ? 0 : 1];
            const uint8_t colour[4] = { band.r, band.g, band.b, band.a };
            const uint8_t* shown = PixelAt(frame, screen.points[kStripPoint + i]);
            ASSERT_NE(nullptr, shown) << i;
            EXPECT_TRUE(Near(shown, colour)) << "strip point " << i << " at u " << u << ": " << int(shown[0]) << " " << int(shown[1]) << " " << int(shown[2]);
            ++banded;
        }
        EXPECT_GE(banded, int32_t(kStripPointCount) / 2);
    }
    // The strip has scrolled between the two frames by its speed.
    const float scrolled = kGameFloorStripScrollSpeed * float(kMovedFrame - kStandingFrame) / 30.0f;
    EXPECT_NEAR(scrolled - std::floor(scrolled),
        effects[kMovedFrame][kGameFloorStripName].offsetX - effects[kStandingFrame][kGameFloorStripName].offsetX +
            (effects[kMovedFrame][kGameFloorStripName].offsetX < effects[kStandingFrame][kGameFloorStripName].offsetX ? 1.0f : 0.0f),
        1e-3f);
    // The first bullet in flight, just after it was fired.
    ASSERT_TRUE(screens[kFiringFrame].objects.at(kFirstBullet).has_value());
    const CapturedFrame frame = ReadCapturedFrame(CapturedFramePath(lastFolder, kFiringFrame));
    ASSERT_FALSE(frame.pixels.empty());
    const uint8_t* pixel = PixelAt(frame, *screens[kFiringFrame].objects.at(kFirstBullet));
    ASSERT_NE(nullptr, pixel);
    EXPECT_TRUE(Near(pixel, kGameSpriteColors[kGameSpritePlayerBullet])) << int(pixel[0]) << " " << int(pixel[1]) << " " << int(pixel[2]);

    // The glow where it hit a frame after the impact, new since the bullet
    // was fired.
    ASSERT_FALSE(screens[kFiringFrame].objects.at(kFirstImpact).has_value()) << "no impact yet when the bullet is fired";
    ASSERT_TRUE(screens[kImpactFrame].objects.at(kFirstImpact).has_value());
    const ScreenPoint impact = *screens[kImpactFrame].objects.at(kFirstImpact);
    const CapturedFrame sparks = ReadCapturedFrame(CapturedFramePath(lastFolder, kImpactFrame));
    ASSERT_FALSE(sparks.pixels.empty());
    EXPECT_GE(PixelsNearOfColour(sparks, impact, nullptr, &frame), 4) << "at " << impact.x << ", " << impact.y;

    // The first shot emitted into the centre muzzle's flash, which plays
    // only when a shot emits.
    const std::vector<std::string> flash = LinesStartingWith(lastOutput, "particle " + std::to_string(kFiringFrame) + " ");
    ASSERT_EQ(1u, flash.size()) << lastOutput;
    EXPECT_NE("none", flash[0]);
    // The flash inherits half the player's velocity: a frame after a shot
    // fired on the run its particles lie further right of where the muzzle
    // fired than after a shot fired standing, by about half the muzzle's
    // step over that frame.
    std::map<int, std::vector<float>> means;
    for (const std::string& line : LinesStartingWith(lastOutput, "particle-mean "))
    {
        std::istringstream in(line);
        int number = 0;
        std::vector<float> values(6);
        in >> number;
        for (float& value : values)
            in >> value;
        if (!in.fail())
            means[number] = values;
    }
    for (int32_t number : kFlashMeanFrames)
        ASSERT_EQ(1u, means.count(number)) << "the flash at frame " << number << "\n" << lastOutput;
    const float standing = means[kFlashMeanFrames[1]][0] - means[kFlashMeanFrames[0]][3];
    const float running = means[kFlashMeanFrames[3]][0] - means[kFlashMeanFrames[2]][3];
    const float step = means[kFlashMeanFrames[3]][3] - means[kFlashMeanFrames[2]][3];
    EXPECT_GT(step, 0.05f) << "the player runs right";
    EXPECT_NEAR(0.0f, means[kFlashMeanFrames[1]][3] - means[kFlashMeanFrames[0]][3], 1e-4f) << "the player stands";
    EXPECT_GT(running - standing, 0.25f * step) << "running " << running << ", standing " << standing;

    // Its lights reach the camera's light culling with each shot (the first
    // in frame 2), four at most, and none before the first.
    std::map<int, int> pointLights;
    for (const std::string& line : LinesStartingWith(lastOutput, "particle-lights "))
    {
        int number = 0, type = 0, count = 0;
        ASSERT_EQ(3, sscanf(line.c_str(), "%d %d %d", &number, &type, &count)) << line;
        if (type == kLightTypePoint)
            pointLights[number] = std::max(pointLights[number], count);
    }
    ASSERT_EQ(1u, pointLights.count(1)) << "the culling runs from the first frame";
    EXPECT_EQ(0, pointLights[1]);
    for (int number : { 2, 3 })
        EXPECT_TRUE(pointLights[number] >= 1 && pointLights[number] <= 4) << "frame " << number << ": " << pointLights[number];
    EXPECT_EQ(0, pointLights[12]) << "the lights go with their particles, before the next shot";
    for (const auto& [number, count] : pointLights)
        EXPECT_LE(count, 4) << "frame " << number;

    // The goal's embers drawn as billboards and the spawn point's crystals
    // as gem meshes: the oldest one's colour where the camera projects it.
    const struct
    {
        int frame;
        ColorRGBA32 colour;
    } oldest[] = { { kCrystalFrame, kGameCrystalColor }, { kEmberFrame, kGameEmberColor } };
    for (const auto& o : oldest)
    {
        SCOPED_TRACE(o.frame);
        const std::vector<std::string> lines = LinesStartingWith(lastOutput, "particle " + std::to_string(o.frame) + " ");
        ASSERT_EQ(1u, lines.size()) << lastOutput;
        char x[16] = {}, y[16] = {};
        ScreenPoint point;
        ASSERT_EQ(2, sscanf(lines[0].c_str(), "%8s %8s", x, y)) << lines[0];
        ASSERT_TRUE(ReadScreenPoint(x, y, point)) << lines[0];
        const CapturedFrame shown = ReadCapturedFrame(CapturedFramePath(lastFolder, o.frame));
        ASSERT_FALSE(shown.pixels.empty());
        EXPECT_GE(PixelsNearOfColour(shown, point, &o.colour), 4) << "at " << point.x << ", " << point.y;
    }
}

// The same run in a desktop window (SDL's offscreen driver) draws the
// headless run's frames: the level's player settings fix the headless
// screen's landscape shape, so the window opens 1136 x 640 too.
TEST(RenderedLevelMilestone, InADesktopWindowTheCapturedFramesAreTheHeadlessOnes)
{
    PlayerBundle bundle;
    const std::string script = WriteRenderedLevel(bundle);
    ASSERT_FALSE(script.empty());
    const std::string folder = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    // Both back ends draw with the one software rasteriser into the
    // engine's own target; one level per channel leaves room for its
    // rounding of the sprites' blends to differ between the two EGL
    // platforms' contexts. A frame out of step differs by far more: a
    // sprite a pixel aside swaps its colour for the floor's.
    const int32_t kTolerance = 1;
    const std::vector<int32_t> frames = { kFiringFrame, kStandingFrame, kMovedFrame };
    const HeadlessAndWindowCaptures captures = CaptureHeadlessAndInWindow(
        [&](const std::vector<std::string>& arguments, const std::vector<std::pair<std::string, std::string>>& environment) {
            return bundle.RunWithArguments(TARVO_PLAYER_TEST_BUILD, arguments, environment);
        },
        folder, kRenderedFrames, frames, { "-random-seed", kRenderedSeed, "-input-script", script });
    ASSERT_TRUE(CapturesRanToTheEnd(captures));
    if (captures.windowUnavailable)
        GTEST_SKIP() << "no offscreen SDL window here:\n" << captures.window.output;
    EXPECT_TRUE(OnlyToleratedErrors(captures.window.output)) << captures.window.output;
    EXPECT_TRUE(CapturedFramesAgree(captures.headlessFolder, captures.windowFolder, frames, kTolerance));
    // The canvas is sized to the window's screen.
    std::vector<ProbeFrame> probes;
    std::string error;
    ASSERT_TRUE(ReadProbeFrames(captures.window.output, probes, error)) << error;
    ASSERT_FALSE(probes.empty());
    EXPECT_TRUE(CoversTheScreen(probes.back(), 1136.0f, 640.0f));
}
