// The game's level rendered by the player's test build as a child process
// (headless, OpenGL ES), its presented frames captured on frames where the
// level probe finds the level running: the clear colour outside the map,
// tile cells in their atlas colours at the screen positions the camera's own
// projection gives (from the camera's logged position), no atlas border
// anywhere, the player's and the lookout's sprites over the floor with the
// floor showing through their clear corners, the player before and after it
// moves, a bullet in flight; two runs give byte-identical PNG files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Files/FileContents.h"
#include "Scripts/Game/GameTexts.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/GameLevelProbeLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Support/FrameComparison.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelMap.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"
#include "tools/DataBuilder/GameLevelScene.h"
#include "tools/DataBuilder/GameLevelVisuals.h"

namespace
{
// A few seconds of play: the player aims right and fires from the first
// frame, stands, then walks right.
constexpr int kRenderedFrames = 120;
constexpr int kFiringFrame = 3;
constexpr int kStandingFrame = 30;
constexpr int kMovedFrame = 100;
const char kRenderedInputScript[] = "1 0 0 1 0 1\n40 1 0 1 0 1\n";
const char kRenderedSeed[] = "131";
const char kFirstBullet[] = "PlayerBullet(Clone)001";

bool AddRenderedLevelProbe(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<PlayerTests::LevelProbe> probe = BehaviourOf<PlayerTests::LevelProbe>(contents, "LevelProbe", "PlayerTests.LevelProbe");
    if (probe == nullptr)
        return false;
    probe->frames = Array<int32_t>::New(3);
    (*probe->frames)[0] = kFiringFrame;
    (*probe->frames)[1] = kStandingFrame;
    (*probe->frames)[2] = kMovedFrame;
    probe->objects = New<List<Ref<String>>>();
    for (const char* name : { GameTexts::kPlayerObjectName, kGameLookoutName, kGameCameraName, kFirstBullet })
        probe->objects->Add(String::NewFromUTF8(name));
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

// The game's camera as the level sets it up, where the probe found it; the
// view size follows the pixel camera at the reference resolution, one
// texel a pixel.
class RenderedLevelMilestone : public CameraTest
{
protected:
    Camera& PlaceCamera(const ProbePosition& at)
    {
        Camera& camera = AddCamera(0.0f, Vector3f(at.x, at.y, at.z));
        EXPECT_TRUE(SetUpGameCamera(camera));
        camera.SetOrthographicSize(float(kGameReferenceHeight) * 0.5f / kGamePixelsPerUnit);
        return camera;
    }

    // The frame's pixel under the world point; null off the screen.
    static const uint8_t* PixelAt(const CapturedFrame& frame, const Camera& camera, float x, float y)
    {
        const Vector3f screen = camera.WorldToScreenPoint(Vector3f(x, y, 0.0f));
        const int32_t px = int32_t(std::floor(screen.x)), py = int32_t(std::floor(screen.y));
        if (px < 0 || py < 0 || px >= frame.width || py >= frame.height)
            return nullptr;
        return frame.At(px, py);
    }
};
}

// The game level with the probe in the bundle's data folder, and the input
// script beside it; the script's path, empty when something failed.
std::string WriteRenderedLevel(const PlayerBundle& bundle)
{
    ScriptedBuild build = GameLevelBuild();
    ScriptedLevel& level = build.scenes[0];
    level.objects.push_back({ "LevelProbe", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.behaviours.push_back({ "LevelProbe", "PlayerTests.LevelProbe", true });
    const auto fill = level.fill;
    level.fill = [fill](const ScriptedLevelContents& contents) { return fill(contents) && AddRenderedLevelProbe(contents); };
    if (!BuildScriptedData(core::string(bundle.DataFolder().c_str()), build))
        return std::string();
    const std::string script = bundle.DataFolder() + "/../rendered.txt";
    FILE* file = fopen(script.c_str(), "w");
    if (file == nullptr)
        return std::string();
    const bool written = fputs(kRenderedInputScript, file) >= 0;
    return fclose(file) == 0 && written ? script : std::string();
}

TEST_F(RenderedLevelMilestone, CapturedFramesShowTheLevelWhereTheCameraPutsIt)
{
    PlayerBundle bundle;
    const std::string script = WriteRenderedLevel(bundle);
    ASSERT_FALSE(script.empty());

    const std::string frames = std::to_string(kFiringFrame) + "," + std::to_string(kStandingFrame) + "," + std::to_string(kMovedFrame);
    std::vector<core::string> pngs[2];
    std::string lastFolder;
    std::vector<ProbeFrame> probes;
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
        std::string error;
        ASSERT_TRUE(ReadProbeFrames(result.output, probes, error)) << error;
        for (int number : { kFiringFrame, kStandingFrame, kMovedFrame })
            pngs[run].push_back(ReadBytes(CapturedFramePath(folder, number)));
        lastFolder = folder;
    }
    // Two runs, the same bytes.
    ASSERT_EQ(3u, pngs[0].size());
    for (size_t i = 0; i < pngs[0].size(); ++i)
    {
        EXPECT_FALSE(pngs[0][i].empty()) << i;
        EXPECT_TRUE(pngs[0][i] == pngs[1][i]) << "frame " << i << " differs between the runs";
    }

    // The probe's frames of the last run: the level runs in both (the
    // player is there), and the player has moved between them.
    std::vector<const ProbeFrame*> captured;
    for (const ProbeFrame& probe : probes)
        if (probe.frame == kStandingFrame || probe.frame == kFiringFrame || probe.frame == kMovedFrame)
            captured.push_back(&probe);
    ASSERT_EQ(3u, captured.size());
    const ProbeFrame& firing = *captured[0];
    const ProbeFrame& standing = *captured[1];
    const ProbeFrame& moved = *captured[2];
    for (const ProbeFrame* probe : { &standing, &firing, &moved })
    {
        ASSERT_TRUE(probe->objects.at(GameTexts::kPlayerObjectName).has_value()) << "the level runs on frame " << probe->frame;
        ASSERT_TRUE(probe->objects.at(kGameCameraName).has_value()) << probe->frame;
    }
    const ProbePosition playerBefore = *standing.objects.at(GameTexts::kPlayerObjectName);
    const ProbePosition playerAfter = *moved.objects.at(GameTexts::kPlayerObjectName);
    EXPECT_GT(playerAfter.x, playerBefore.x + 1.0f);

    for (const ProbeFrame* checked : { &standing, &moved })
    {
        const ProbeFrame& probe = *checked;
        SCOPED_TRACE(probe.frame);
        const CapturedFrame frame = ReadCapturedFrame(CapturedFramePath(lastFolder, probe.frame));
        ASSERT_FALSE(frame.pixels.empty());
        const Camera& camera = PlaceCamera(*probe.objects.at(kGameCameraName));
        // The map's cells: row 0 is the top, its top-left corner at the map
        // object's position.
        auto cellPixel = [&](int32_t row, int32_t column) {
            return PixelAt(frame, camera, kGameMapPosition.x + float(column) + 0.5f, kGameMapPosition.y - float(row) - 0.5f);
        };
        const struct
        {
            int32_t row, column;
            GameTile tile;
        } cells[] = { { 0, 2, kGameTileWall }, { kGameMapRows - 1, 3, kGameTileWall }, { 3, 0, kGameTileWall }, { 2, kGameMapInnerWallColumn, kGameTileWall },
            { 2, 2, kGameTileFloor }, { kGameMapRows - 3, 14, kGameTileFloor }, { kGameMapGapRow, kGameMapInnerWallColumn, kGameTileFloor } };
        for (const auto& cell : cells)
        {
            const uint8_t* pixel = cellPixel(cell.row, cell.column);
            ASSERT_NE(nullptr, pixel) << cell.row << "," << cell.column << " is on the screen";
            EXPECT_TRUE(Near(pixel, kGameTileColors[cell.tile])) << cell.row << "," << cell.column << ": " << int(pixel[0]) << " " << int(pixel[1]) << " "
                                                                << int(pixel[2]);
        }
        // Left of the map, the clear colour.
        const uint8_t* outside = PixelAt(frame, camera, kGameMapPosition.x - 2.0f, kGameMapPosition.y - 5.0f);
        ASSERT_NE(nullptr, outside);
        EXPECT_TRUE(Near(outside, kGameClearColor));
        // No atlas border anywhere.
        size_t border = 0;
        for (int32_t y = 0; y < frame.height; ++y)
            for (int32_t x = 0; x < frame.width; ++x)
                border += Near(frame.At(x, y), kGameAtlasBorderColor);
        EXPECT_EQ(0u, border);
        // The player's sprite over the floor; standing unturned (aiming
        // right), its clear corner shows the floor beneath.
        const ProbePosition& player = *probe.objects.at(GameTexts::kPlayerObjectName);
        const uint8_t* centre = PixelAt(frame, camera, player.x, player.y);
        ASSERT_NE(nullptr, centre);
        EXPECT_TRUE(Near(centre, kGameSpriteColors[kGameSpritePlayer])) << int(centre[0]) << " " << int(centre[1]) << " " << int(centre[2]);
        if (&probe == &standing)
        {
            const uint8_t* corner = PixelAt(frame, camera, player.x - 0.45f, player.y - 0.45f);
            ASSERT_NE(nullptr, corner);
            EXPECT_TRUE(Near(corner, kGameTileColors[kGameTileFloor]));
        }
        // The lookout likewise.
        ASSERT_TRUE(probe.objects.at(kGameLookoutName).has_value());
        const ProbePosition& lookout = *probe.objects.at(kGameLookoutName);
        const uint8_t* enemy = PixelAt(frame, camera, lookout.x, lookout.y);
        ASSERT_NE(nullptr, enemy);
        EXPECT_TRUE(Near(enemy, kGameSpriteColors[kGameSpriteUnarmedEnemy]));
    }
    // The first bullet in flight, just after it was fired.
    ASSERT_TRUE(firing.objects.at(kFirstBullet).has_value());
    const CapturedFrame frame = ReadCapturedFrame(CapturedFramePath(lastFolder, kFiringFrame));
    ASSERT_FALSE(frame.pixels.empty());
    const ProbePosition& bullet = *firing.objects.at(kFirstBullet);
    const uint8_t* pixel = PixelAt(frame, PlaceCamera(*firing.objects.at(kGameCameraName)), bullet.x, bullet.y);
    ASSERT_NE(nullptr, pixel);
    EXPECT_TRUE(Near(pixel, kGameSpriteColors[kGameSpritePlayerBullet])) << int(pixel[0]) << " " << int(pixel[1]) << " " << int(pixel[2]);
}

// The same run in a desktop window (SDL's offscreen driver) draws the
// headless run's frames: the level's player settings fix the headless
// screen's landscape shape, so the window opens 1136 x 640 too.
TEST(RenderedLevelMilestoneInWindow, CapturedFramesAreTheHeadlessOnes)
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
    ASSERT_FALSE(captures.headless.timedOut) << captures.headless.output;
    ASSERT_EQ(0, captures.headless.exitStatus) << captures.headless.output;
    ASSERT_FALSE(captures.window.timedOut) << captures.window.output;
    if (captures.windowUnavailable)
        GTEST_SKIP() << "no offscreen SDL window here:\n" << captures.window.output;
    ASSERT_EQ(0, captures.window.exitStatus) << captures.window.output;
    EXPECT_TRUE(OnlyToleratedErrors(captures.window.output)) << captures.window.output;
    EXPECT_TRUE(CapturedFramesAgree(captures.headlessFolder, captures.windowFolder, frames, kTolerance));
}
