// The front end's demo scenes in the player's test build (headless).
// The pool demo: the creation logger names the pool made half a second in;
// the row demos' shapes, the particle demos' puffs and the sound loop's
// blips are each spawned and despawned by their pools, which the shapes'
// loggers name. The input test: the point focused at start glides the
// camera up, a tap on the point's box glides it to that point's marker
// (the touch's message and the click both reach the point; the second
// focus starts no second move), while both test panels and the frame-rate
// window draw and the frame-rate label writes into its text. The join
// demo: a controller's action button gives it a player cube at the first
// place. Nothing logs an error.
#include <gtest/gtest.h>
#include <cmath>
#include <fstream>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/GameLevelProbeLog.h"
#include "Tests/Player/GuiTouchLines.h"
#include "Tests/Player/LevelProbeSetUp.h"
#include "Tests/Player/CaptureAnalysis.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/ScorchDecalChecks.h"
#include "Tests/Support/StatsOverlayPixels.h"
#include "Tests/PlayerTestBuild/SceneSwitchProbe.h"
#include "Scripts/Game/Scene/SceneMotion.h"
#include "Scripts/Game/Showcase/CameraOrbit.h"
#include "Scripts/Game/Showcase/EffectShowcase.h"
#include "Scripts/Game/Showcase/MotionComponents.h"
#include "tools/DataBuilder/DemoSceneParts.h"
#include "tools/DataBuilder/EffectStageScenes.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelScene.h"
#include "tools/DataBuilder/GameLevelVisuals.h"
#include "tools/DataBuilder/InputTestScene.h"
#include "tools/DataBuilder/JoinDemoScene.h"
#include "tools/DataBuilder/PoolDemoScene.h"
#include "tools/DataBuilder/StatsBenchmarkScene.h"
#include "tools/DataBuilder/TileEffectsDemoScene.h"

namespace FrontEndDemoProcessCases
{
// Five seconds at 60 frames a second.
constexpr int32_t kPoolRunFrames = 300;
constexpr int32_t kInputRunFrames = 160;
constexpr int32_t kTapFrom = 30, kTapTo = 33;
constexpr int32_t kPushFrom = 60;
constexpr int32_t kJoinRunFrames = 80;
constexpr int32_t kJoinPressFrom = 20, kJoinPressTo = 30;

size_t Occurrences(const std::string& output, const std::string& text)
{
    size_t count = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size()))
        ++count;
    return count;
}

// The scene alone in a build, with a level probe naming the objects every
// frame, run for the frames under the input script; false, with the test
// failed, when it could not be built, run or read.
bool RunProbedScene(ScriptedLevel scene, int32_t runFrames, std::vector<std::string> probed, const std::string& inputScript, ChildProcessResult& run,
    std::vector<ProbeFrame>& frames, std::vector<std::string> moreArguments = {})
{
    static const char kProbe[] = "DemoProbe";
    PlayerBundle bundle;
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    scene.objects.push_back({ kProbe, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ kProbe, "PlayerTests.LevelProbe", true });
    const auto fill = scene.fill;
    scene.fill = [fill, runFrames, probed](const ScriptedLevelContents& contents) {
        if (!fill(contents) || !ProbeEveryFrame(contents, kProbe, runFrames - 2, {}))
            return false;
        ScriptFrameScope frame;
        Ref<PlayerTests::LevelProbe> probe = BehaviourOf<PlayerTests::LevelProbe>(contents, kProbe, "PlayerTests.LevelProbe");
        for (const std::string& name : probed)
            probe->objects->Add(String::NewFromUTF8(name.c_str()));
        return true;
    };
    build.scenes.push_back(std::move(scene));
    EXPECT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), build));
    const std::string script = bundle.DataFolder() + "/../input.txt";
    {
        std::ofstream out(script);
        out << inputScript;
        EXPECT_TRUE(out.good());
    }
    moreArguments.insert(moreArguments.begin(), { "-input-script", script });
    run = bundle.Run(TARVO_PLAYER_TEST_BUILD, runFrames, moreArguments);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus) << run.output;
    std::string error;
    EXPECT_TRUE(ReadProbeFrames(run.output, frames, error)) << error;
    return !testing::Test::HasFailure();
}

TEST(PoolDemoProcess, EveryPoolSpawnsAndTakesBackItsInstancesAndTheLatePoolsCreationIsLogged)
{
    PlayerBundle bundle;
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    build.scenes.push_back(PoolDemoScene());
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), build));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kPoolRunFrames, {});
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(0, run.exitStatus) << run.output;

    EXPECT_EQ(1u, Occurrences(run.output, "Pool created: Delayed")) << run.output;
    EXPECT_EQ(0u, Occurrences(run.output, "Pool created: Row")) << "only the watched name is logged";
    const struct
    {
        const char* pool;
        size_t spawned, despawned;
    } pools[] = {
        // The front end's row of six, all back after 3 s.
        { "Row", 6, 6 },
        // The actors' row of eight in a prefab pool of at most five.
        { "Delayed", 8, 1 },
        // The front end's first puff and the particle test's first.
        { "Effects", 2, 1 },
        // A blip every half second, back once it has played.
        { "Sounds", 8, 1 },
    };
    for (const auto& pool : pools)
    {
        SCOPED_TRACE(pool.pool);
        EXPECT_GE(Occurrences(run.output, std::string(" spawned by pool ") + pool.pool), pool.spawned);
        EXPECT_GE(Occurrences(run.output, std::string(" despawned by pool ") + pool.pool), pool.despawned);
    }
    EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
    if (HasFailure())
        ADD_FAILURE() << run.output;
}

TEST(InputTestProcess, TheStartPointAndATapOnTheClickedPointGlideTheCameraWhileThePanelsDraw)
{
    // The tap, and the pad's left stick pushed right over ten frames.
    const std::string script = GuiTouchLines::Tap(kTapFrom, kTapTo, kInputTestPointScreenX, kInputTestPointScreenY) + "1 0 0 0 0 0\n" +
        std::to_string(kPushFrom) + " 1 0 0 0 0\n" + std::to_string(kPushFrom + 10) + " 0 0 0 0 0\n";
    ChildProcessResult run;
    std::vector<ProbeFrame> frames;
    ASSERT_TRUE(RunProbedScene(InputTestScene(), kInputRunFrames, { kInputTestCameraName, kInputTestMotorName, kInputTestDeviceName }, script, run, frames));
    ASSERT_GT(frames.size(), size_t(kTapTo + 60)) << run.output;
    const auto cameraAt = [&frames](int frame) -> std::optional<ProbePosition> {
        for (const ProbeFrame& probed : frames)
            if (probed.frame == frame)
                return probed.objects.at(kInputTestCameraName);
        return std::nullopt;
    };
    const std::optional<ProbePosition> beforeTap = cameraAt(kTapFrom - 1);
    const std::optional<ProbePosition> atEnd = cameraAt(frames.back().frame);
    ASSERT_TRUE(beforeTap && atEnd);
    EXPECT_NEAR(kInputTestStartView.x, beforeTap->x, 1e-3f);
    EXPECT_NEAR(kInputTestStartView.y, beforeTap->y, 1e-3f) << "the start point's glide is over before the tap";
    EXPECT_NEAR(kInputTestStartView.z, beforeTap->z, 1e-3f) << "the start point's marker took the camera's depth";
    EXPECT_NEAR(kInputTestPointView.x, atEnd->x, 1e-3f);
    EXPECT_NEAR(kInputTestPointView.y, atEnd->y, 1e-3f);
    EXPECT_NEAR(kInputTestPointView.z, atEnd->z, 1e-3f);
    // The device's box turns about the world's down axis while the stick
    // is pushed, and only then.
    const auto turnOf = [&frames](int frame) {
        for (const ProbeFrame& probed : frames)
            if (probed.frame == frame)
                return probed.rotations.at(kInputTestDeviceName);
        return ProbeRotation();
    };
    const ProbeRotation before = turnOf(kPushFrom - 1), after = turnOf(kPushFrom + 20), later = turnOf(kPushFrom + 40);
    EXPECT_FLOAT_EQ(1.0f, std::fabs(before.w)) << "unturned before the push";
    EXPECT_GT(std::fabs(after.y), 0.1f) << "turned about y";
    EXPECT_FLOAT_EQ(after.y, later.y) << "still once the stick is back";
    // The start, the touch's message and the click each focus once; the
    // busy mover's error would count as an error below.
    EXPECT_EQ(3u, Occurrences(run.output, "Camera point of interest: moving there.")) << run.output;
    EXPECT_EQ(0u, Occurrences(run.output, "FrameRateLabel needs a GUIText")) << "the label has its text";
    EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
    if (HasFailure())
        ADD_FAILURE() << run.output;
}

TEST(JoinDemoProcess, AControllersActionButtonGivesItAPlayerCubeAtTheFirstPlace)
{
    const std::string clone = std::string(kJoinDemoCubeName) + "(Clone)";
    const std::string script = "1 0 0 0 0 0\n" + std::to_string(kJoinPressFrom) + " 0 0 0 0 1\n" + std::to_string(kJoinPressTo) + " 0 0 0 0 0\n";
    ChildProcessResult run;
    std::vector<ProbeFrame> frames;
    ASSERT_TRUE(RunProbedScene(JoinDemoScene(), kJoinRunFrames, { clone }, script, run, frames));
    ASSERT_GT(frames.size(), size_t(kJoinPressTo + 10)) << run.output;
    EXPECT_FALSE(frames.front().objects.at(clone)) << "no player before the press";
    const std::optional<ProbePosition> joined = frames.back().objects.at(clone);
    ASSERT_TRUE(joined) << "the press made a player";
    EXPECT_FLOAT_EQ(-1.0f, joined->x);
    EXPECT_FLOAT_EQ(1.0f, joined->y);
    EXPECT_FLOAT_EQ(-10.0f, joined->z);
    EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}

namespace FrontEndDemoProcessCases
{
// The benchmark's summary opens 4 s in and freezes the game; a tap on the
// Objects tab turns the page, one on the restart button lets the game run.
// A slowly turning object shows game time. The overlay runs on the
// probe's stepped clock and the host's frames come every 1/30 s of its
// virtual clock, so every run draws and sounds the same.
constexpr int32_t kStatsRunFrames = 420;
constexpr int32_t kStatsLiveFrame = 60, kStatsTimesFrame = 200, kStatsObjectsFrame = 260, kStatsAgainFrame = 360;
constexpr int32_t kStatsObjectsFrom = 230, kStatsObjectsTo = 233;
constexpr int32_t kStatsRestartFrom = 330, kStatsRestartTo = 333;
const char kStatsTurnerName[] = "StatsTurner";
const char kStatsClockName[] = "StatsClock";

struct StatsPageLine
{
    int32_t page = -1;
    int32_t frame = 0;
    float totals[3] = {};
};

// The probe's "stats page P frame F totals A B C" lines.
std::vector<StatsPageLine> StatsPageLines(const std::string& output)
{
    std::vector<StatsPageLine> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
    {
        StatsPageLine read;
        if (std::sscanf(line.c_str(), "stats page %d frame %d totals %f %f %f", &read.page, &read.frame, &read.totals[0], &read.totals[1], &read.totals[2]) == 5)
            lines.push_back(read);
    }
    return lines;
}

using namespace StatsOverlayPixels;
const Rgb kClear = { float(kGameClearColor[0]), float(kGameClearColor[1]), float(kGameClearColor[2]) };
// The live graph at the bottom left: its plot starts (640 - 200) - (640 -
// 214) = 14 rows above the bottom edge.
constexpr int32_t kStatsGraphOriginY = 14;

// The live graph on the stepped clock: every recorded frame 20 ms, so the
// plot's top is 1/30 s and the labels read 30, 60 and 90; a recorded
// column stacks 9 rows of band 2, 12 of band 1 and 39 of band 0.
void ExpectLiveGraph(const CapturedFrame& frame)
{
    ASSERT_EQ(HostWindow::kDefaultWidth, frame.width);
    const Graph graph{ frame, kStatsGraphOriginY };
    namespace Bitmaps = TarvoGame::StatsBitmaps;
    EXPECT_EQ("30", graph.Number({ 1, 5, 9 }, 93));
    EXPECT_EQ("60", graph.Number({ 1, 5, 9 }, 48));
    EXPECT_EQ("90", graph.Number({ 1, 5, 9 }, 23));
    for (int32_t row : { 23, 48, 93 })
        EXPECT_EQ(0, graph.BitmapMisses(14, row, 11, 4, &Bitmaps::RateUnitCell)) << "the unit after the label of row " << row;
    EXPECT_EQ(0, graph.BitmapMisses(111, -7, 9, 4, &Bitmaps::MemoryUnitCell)) << "the unit after the memory";
    EXPECT_EQ(0, graph.BitmapMisses(0, -7, Bitmaps::kLegendColumns, 5, &Bitmaps::LegendCell)) << "the legend's words";
    // What the quads leave of the clear colour behind them.
    const Rgb panel = Over(kBlack, 0.25f, kClear);
    EXPECT_TRUE(graph.Near(30, -6, panel)) << "the panel between the legend's words";
    EXPECT_TRUE(graph.Near(26, 92, Over(kBlack, 0.5f, panel))) << "a label box";
    // The oldest columns are still flat: the lines lie on the panel.
    for (int32_t row : Bitmaps::kLineRows)
        EXPECT_TRUE(graph.Near(35, row, Over(kWhite, 0.25f, panel))) << "the line at row " << row;
    for (int32_t k = 0; k < 3; ++k)
    {
        SCOPED_TRACE("band " + std::to_string(k));
        const int32_t swatch = Bitmaps::kSwatchColumns[k];
        EXPECT_TRUE(graph.Near(swatch + 2, -5, kBandColours[k])) << "the swatch";
        EXPECT_TRUE(graph.Near(swatch + 4, -6, Over(Scaled(kBandColours[k], 0.7f), 0.7f, panel))) << "its shadow";
    }
    // The newest column (the rightmost is this frame's, not yet whole).
    EXPECT_EQ(2, graph.Band(118, 4));
    EXPECT_EQ(1, graph.Band(118, 15));
    EXPECT_EQ(0, graph.Band(118, 40));
    EXPECT_TRUE(graph.Near(118, 62, panel)) << "above the column's 60 rows";
}

// The grid's nearest layer of cubes, seen from 60 units before it through
// the 60° field of view: the face of the cube at (24, 24, 0) spans columns
// 550-558 and rows 302-310 from one edge, and the cube at (24, 27, 0) the
// same rows from the other. Its default material draws it lit by the
// scene's white ambient, never in the error shader's magenta.
void ExpectLitCube(const CapturedFrame& frame)
{
    ASSERT_EQ(HostWindow::kDefaultWidth, frame.width);
    EXPECT_TRUE(PixelNear(frame, 554, 306, kWhite)) << "a cube of the grid";
}

// The summary's first page: the dark panel, the pie of the band totals
// slice by slice counter-clockwise from the right, the highlighted box
// behind the tab of the other page and the restart box.
void ExpectTimesPage(const CapturedFrame& frame, const StatsPageLine& opened)
{
    ASSERT_EQ(HostWindow::kDefaultWidth, frame.width);
    const float w = float(frame.width), h = float(frame.height);
    EXPECT_TRUE(PixelNear(frame, int32_t(0.07f * w), int32_t(0.5f * h), Over(kBlack, 0.8f, kClear))) << "the panel";
    const float total = opened.totals[0] + opened.totals[1] + opened.totals[2];
    const float ends[3] = { opened.totals[0] / total, (opened.totals[0] + opened.totals[1]) / total, 1.0f };
    // Beyond the slices' labels, which stand within about 0.6R of the centre.
    const float radius = 0.15f * w * 0.85f;
    const auto bandAt = [&](float turn) {
        const float a = turn * 6.2831853f;
        return BandOf(frame, int32_t(0.7f * w + radius * std::cos(a)), int32_t(0.5f * h + radius * std::sin(a)));
    };
    for (int32_t k = 0; k < 3; ++k)
    {
        const float begin = k == 0 ? 0.0f : ends[k - 1];
        EXPECT_EQ(k, bandAt(begin + 0.01f)) << "slice " << k << " from " << begin << " of the circle";
        EXPECT_EQ(k, bandAt(ends[k] - 0.01f)) << "slice " << k << " to " << ends[k];
    }
    // The boxes are bottom-left based: the tab row is 0.84h-0.95h up.
    EXPECT_EQ(1, BandOf(frame, int32_t(0.55f * w), int32_t(0.86f * h))) << "behind the Objects tab";
    EXPECT_EQ(-1, BandOf(frame, int32_t(0.07f * w), int32_t(0.86f * h))) << "not behind the Times tab";
    EXPECT_EQ(1, BandOf(frame, int32_t(0.39f * w), int32_t(0.1f * h))) << "behind the restart caption";
}

// The second page: the box moved behind the Times tab.
void ExpectObjectsPage(const CapturedFrame& frame)
{
    ASSERT_EQ(HostWindow::kDefaultWidth, frame.width);
    const float w = float(frame.width), h = float(frame.height);
    EXPECT_EQ(1, BandOf(frame, int32_t(0.07f * w), int32_t(0.86f * h))) << "behind the Times tab";
    EXPECT_EQ(-1, BandOf(frame, int32_t(0.55f * w), int32_t(0.86f * h))) << "not behind the Objects tab";
    EXPECT_TRUE(PixelNear(frame, int32_t(0.8f * w), int32_t(0.5f * h), Over(kBlack, 0.8f, kClear))) << "no pie on this page";
}

TEST(StatsBenchmarkProcess, TheSummaryFreezesTheGameOverTheGridAndRestartLetsItRun)
{
    ScriptedLevel scene = StatsBenchmarkScene();
    scene.objects.push_back({ kStatsTurnerName, nullptr, true, Vector3f(-5.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ kStatsTurnerName, "TarvoGame.Rotator", true });
    scene.objects.push_back({ kStatsClockName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ kStatsClockName, "PlayerTests.StatsClockProbe", true });
    const auto fill = scene.fill;
    scene.fill = [fill](const ScriptedLevelContents& contents) {
        if (!fill(contents))
            return false;
        ScriptFrameScope frame;
        Ref<TarvoGame::Rotator> turner = BehaviourOf<TarvoGame::Rotator>(contents, kStatsTurnerName, "TarvoGame.Rotator");
        if (turner == nullptr)
            return false;
        turner->speedZ = 10.0f;
        return true;
    };
    const float w = float(HostWindow::kDefaultWidth), h = float(HostWindow::kDefaultHeight);
    // The Objects tab's button (0.5w, 0.05h, 0.45w, 0.15h) and the restart
    // button (0.3w, 0.8h, 0.4w, 0.15h), from the top left.
    const std::string script = GuiTouchLines::Tap(kStatsObjectsFrom, kStatsObjectsTo, 0.725f * w, 0.125f * h) +
        GuiTouchLines::Tap(kStatsRestartFrom, kStatsRestartTo, 0.5f * w, 0.875f * h);
    const std::string lastCube = std::string(GameTexts::kBenchmarkCubePrefix) + "5831";
    TemporaryFolder captures;
    const std::string frameList = std::to_string(kStatsLiveFrame) + "," + std::to_string(kStatsTimesFrame) + "," + std::to_string(kStatsObjectsFrame) + "," +
        std::to_string(kStatsAgainFrame);
    ChildProcessResult run;
    std::vector<ProbeFrame> frames;
    ASSERT_TRUE(RunProbedScene(std::move(scene), kStatsRunFrames, { kStatsTurnerName, lastCube }, script, run, frames,
        { "-capture-frames", frameList, "-capture-dir", captures.Path(), "-capture-audio", captures / "tone.wav" }));
    const std::optional<ProbePosition> corner = frames.back().objects.at(lastCube);
    ASSERT_TRUE(corner) << "18 cubes a side: the last is number 5831";
    EXPECT_FLOAT_EQ(51.0f, corner->x);
    EXPECT_FLOAT_EQ(51.0f, corner->y);
    EXPECT_FLOAT_EQ(51.0f, corner->z);

    // The pages as the probe saw them change, with the band totals.
    std::vector<StatsPageLine> pages = StatsPageLines(run.output);
    ASSERT_EQ(3u, pages.size()) << run.output;
    EXPECT_EQ(1, pages[0].page);
    EXPECT_LT(pages[0].frame, kStatsTimesFrame) << "the summary opened 4 s in";
    EXPECT_EQ(2, pages[1].page);
    EXPECT_EQ(0, pages[2].page);
    EXPECT_GT(pages[2].frame, kStatsRestartFrom);
    EXPECT_LT(pages[2].frame, kStatsAgainFrame);

    // The turn about z grows with game time: it stops at 40 degrees (the
    // sine of the half angle 0.342, a frame late at most) while the
    // summary shows, and goes on after the restart.
    const auto turnAt = [&frames](int frame) {
        for (const ProbeFrame& probed : frames)
            if (probed.frame == frame && probed.rotations.count(kStatsTurnerName))
                return std::fabs(probed.rotations.at(kStatsTurnerName).z);
        ADD_FAILURE() << "no turner in frame " << frame;
        return 0.0f;
    };
    const float frozen = turnAt(kStatsRestartFrom - 1);
    EXPECT_LT(turnAt(5), frozen) << "the game runs before the summary";
    EXPECT_NEAR(std::sin(20.0f * 3.14159265f / 180.0f), frozen, 0.01f);
    EXPECT_FLOAT_EQ(turnAt(pages[0].frame + 2), frozen) << "the summary holds the game still";
    EXPECT_LT(turnAt(kStatsRestartTo + 2), turnAt(kStatsRunFrames - 5)) << "restart lets it run again";

    for (int32_t live : { kStatsLiveFrame, kStatsAgainFrame })
    {
        SCOPED_TRACE("live graph at frame " + std::to_string(live));
        const CapturedFrame frame = ReadCapturedFrame(CapturedFramePath(captures.Path(), live));
        ExpectLiveGraph(frame);
        ExpectLitCube(frame);
    }
    ExpectTimesPage(ReadCapturedFrame(CapturedFramePath(captures.Path(), kStatsTimesFrame)), pages[0]);
    ExpectObjectsPage(ReadCapturedFrame(CapturedFramePath(captures.Path(), kStatsObjectsFrame)));

    // The tone: ten periods of 1071 samples at 44 100 a second, at the pitch
    // of a 20 ms frame (1.1), at the overlay's volume 0.5; stopped by the
    // summary and started again after the restart's four warm-up frames.
    const StereoCapture tone = ReadStereoCapture(captures / "tone.wav");
    const double pitched = 44100.0 * 10.0 / 1071.0 * 1.1;
    const auto toneAt = [&tone](double seconds, double frequency) {
        return StereoToneAmplitude(tone, size_t(seconds * kCaptureRate), 4800, frequency);
    };
    for (double seconds : { 1.0, 3.5, 5.0, 6.0 })
    {
        EXPECT_NEAR(0.125, toneAt(seconds, pitched), 0.01) << seconds << " s in";
        EXPECT_LT(toneAt(seconds, 44100.0 * 10.0 / 1071.0), 0.01) << seconds << " s in: not at the unchanged pitch";
    }
    EXPECT_LT(toneAt(4.0, pitched), 0.02) << "silent from the summary until the restart's first recorded frame";
    EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}

namespace FrontEndDemoProcessCases
{
// Ten seconds at 30 frames a second.
constexpr int32_t kTileDemoRunFrames = 300;
constexpr int32_t kTileDemoFramesPerSecond = 30;

// The frames of the lines "<object> Messenger.<message> ... frame N".
std::vector<int32_t> MessengerFrames(const std::string& output, const std::string& object, const std::string& message)
{
    std::vector<int32_t> frames;
    const std::string head = object + " Messenger." + message;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
    {
        const size_t at = line.rfind(" frame ");
        if (line.rfind(head, 0) == 0 && at != std::string::npos)
            frames.push_back(std::atoi(line.c_str() + at + 7));
    }
    return frames;
}

// The drifter pushed into the inner wall goes within the check's half
// second of entering it, the marker on the floor stays; the gated spawner
// in the wall makes a spark in front of itself every 2.5 to 6 s, each gone
// 3 s after it came, and the spawners on the floor and on the flagged tile
// make none; the two enemies reaching the hazard within 2 s of each other
// cost the player one health point, with the effect for a second where the
// player stands. Messengers on the sparks, the effect and the drifter log
// when they come and go.
TEST(TileEffectsDemoProcess, BlockedTilesRemoveTheDrifterGateTheSparksAndTheHazardCostsOnePoint)
{
    ScriptedLevel scene = TileEffectsDemoScene();
    for (const char* object : { kTileDemoDrifterName, kTileDemoFreeSparkName, kTileDemoWallSparkName, kTileDemoQuietSparkName, kTileDemoPenaltyEffectName })
        scene.behaviours.push_back({ object, "PlayerTests.Messenger", true });
    const std::string wallSpark = std::string(kTileDemoWallSparkName) + "(Clone)";
    ChildProcessResult run;
    std::vector<ProbeFrame> frames;
    ASSERT_TRUE(RunProbedScene(std::move(scene), kTileDemoRunFrames, { kTileDemoSitterName, kTileDemoDrifterName, wallSpark }, "", run, frames));
    ASSERT_GT(frames.size(), size_t(kTileDemoRunFrames / 2)) << run.output;
    EXPECT_TRUE(frames.back().objects.at(kTileDemoSitterName)) << "the marker on the floor stays";

    // The frame in which the drifter's centre crosses into the wall (x 20):
    // the one after it was last seen outside. The check's phase is random,
    // so it may go in that very frame, before any probe sees it inside.
    int32_t lastOutside = -1;
    float lastX = 0.0f;
    for (const ProbeFrame& probed : frames)
    {
        const std::optional<ProbePosition> at = probed.objects.at(kTileDemoDrifterName);
        if (at && at->x < 20.0f)
        {
            lastOutside = probed.frame;
            lastX = at->x;
        }
    }
    ASSERT_GT(lastOutside, 0) << run.output;
    EXPECT_GT(lastX, 19.95f) << "it went at the wall, not before: " << run.output;
    const int32_t inside = lastOutside + 1;
    const std::vector<int32_t> drifterGone = MessengerFrames(run.output, kTileDemoDrifterName, "OnDestroy");
    ASSERT_EQ(1u, drifterGone.size()) << run.output;
    EXPECT_GE(drifterGone[0], inside);
    EXPECT_LE(drifterGone[0] - inside, kTileDemoFramesPerSecond / 2 + 1) << "within the check's half second";

    EXPECT_TRUE(MessengerFrames(run.output, std::string(kTileDemoFreeSparkName) + "(Clone)", "Awake").empty()) << "nothing spawns on the floor";
    EXPECT_TRUE(MessengerFrames(run.output, std::string(kTileDemoQuietSparkName) + "(Clone)", "Awake").empty()) << "nor on the flagged tile";
    const std::vector<int32_t> came = MessengerFrames(run.output, wallSpark, "Awake");
    const std::vector<int32_t> went = MessengerFrames(run.output, wallSpark, "OnDestroy");
    ASSERT_GE(came.size(), 2u) << run.output;
    EXPECT_LE(came[0], 5 * kTileDemoFramesPerSecond / 2 + 2) << "the first within 2.5 s";
    for (size_t i = 1; i < came.size(); ++i)
    {
        EXPECT_GE(came[i] - came[i - 1], 5 * kTileDemoFramesPerSecond / 2 - 1) << "spark " << i;
        EXPECT_LE(came[i] - came[i - 1], 6 * kTileDemoFramesPerSecond + 1) << "spark " << i;
    }
    // The run's end removes the last.
    for (size_t i = 0; i < went.size() && went[i] < kTileDemoRunFrames; ++i)
        EXPECT_NEAR(3 * kTileDemoFramesPerSecond, went[i] - came[i], 1) << "spark " << i << " lives 3 s";
    for (const ProbeFrame& probed : frames)
        if (const std::optional<ProbePosition> spark = probed.objects.at(wallSpark))
        {
            EXPECT_FLOAT_EQ(kTileDemoWallSpawnerPosition.x, spark->x);
            EXPECT_FLOAT_EQ(kTileDemoWallSpawnerPosition.y, spark->y);
            EXPECT_FLOAT_EQ(kTileDemoWallSpawnerPosition.z - 1.0f, spark->z) << "in front of the spawner";
        }

    ASSERT_TRUE(frames.front().player) << run.output;
    EXPECT_EQ(7, frames.front().health) << "6 at difficulty 0, times 1.3";
    EXPECT_EQ(6, frames.back().health) << "one point for both enemies";
    EXPECT_EQ(1u, Occurrences(run.output, "An enemy reached the hazard: the player loses a health point.")) << run.output;
    EXPECT_EQ(1u, Occurrences(run.output, "The player stands at ")) << run.output;
    const std::string flash = std::string(kTileDemoPenaltyEffectName) + "(Clone)";
    const std::vector<int32_t> flashed = MessengerFrames(run.output, flash, "Awake"), faded = MessengerFrames(run.output, flash, "OnDestroy");
    ASSERT_EQ(1u, flashed.size()) << run.output;
    ASSERT_EQ(1u, faded.size()) << run.output;
    EXPECT_GT(flashed[0], 2 * kTileDemoFramesPerSecond) << "not before the hazard's cool-down from the start";
    EXPECT_NEAR(kTileDemoFramesPerSecond, faded[0] - flashed[0], 1) << "the effect lasts a second";
    EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}

namespace EffectStageProcessCases
{
using FrontEndDemoProcessCases::Occurrences;
using FrontEndDemoProcessCases::RunProbedScene;

// What the stages' cameras look at in these runs: off the origin, so a
// placement at the clicked point differs from one at the prefab's own.
const Vector3f kLookAt(2.0f, 0.0f, 1.0f);

// A tap in the screen's middle: on the ground where the camera looks.
std::string TapMiddle(int from)
{
    return GuiTouchLines::Tap(from, from + 2, float(HostWindow::kDefaultWidth) / 2, float(HostWindow::kDefaultHeight) / 2);
}

std::string KeyFor1Frame(int frame, const char* key)
{
    return std::to_string(frame) + " keys " + key + "\n" + std::to_string(frame + 1) + " keys\n";
}

bool AimCamera(const ScriptedLevelContents& contents)
{
    Ref<TarvoEngine::Transform> camera = TransformOf(contents, kStageCameraName);
    if (camera == nullptr)
        return false;
    camera->set_position(TarvoEngine::Vector3(kLookAt.x, kLookAt.y + kStageCameraRise, kLookAt.z - kStageCameraBack));
    return true;
}

std::optional<ProbePosition> At(const std::vector<ProbeFrame>& frames, int frame, const std::string& name)
{
    for (const ProbeFrame& probed : frames)
        if (probed.frame == frame)
            return probed.objects.at(name);
    ADD_FAILURE() << "no frame " << frame;
    return std::nullopt;
}

void ExpectAt(const std::optional<ProbePosition>& at, float x, float y, float z)
{
    ASSERT_TRUE(at);
    EXPECT_NEAR(x, at->x, 0.02f);
    EXPECT_NEAR(y, at->y, 0.02f);
    EXPECT_NEAR(z, at->z, 0.02f);
}

// The scorch placed first: opaque, then gone, a second after it came.
constexpr int32_t kScorchShownFrame = 8, kScorchFadedFrame = 45;
const char kDecalProbeName[] = "DecalProbe";

TEST(EffectShowcaseProcess, TheLoopSweepsAClickPlacesAtTheGroundAndAnAttachedEffectStaysAtItsPlace)
{
    // The loop's first placement, then its interval "x" ends it.
    ScriptedLevel scene = EffectShowcaseScene();
    const std::string scorch = std::string(kShowcaseEffectNames[0]) + "(Clone)";
    scene.objects.push_back({ kDecalProbeName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ kDecalProbeName, "PlayerTests.EffectProbe", true });
    const auto fill = scene.fill;
    scene.fill = [fill, scorch](const ScriptedLevelContents& contents) {
        if (!fill(contents))
            return false;
        ScriptFrameScope frame;
        Ref<TarvoGame::EffectShowcase> showcase = BehaviourOf<TarvoGame::EffectShowcase>(contents, kShowcaseObjectName, "TarvoGame.EffectShowcase");
        Ref<TarvoGame::SpriteSheetDecal> decal = BehaviourOf<TarvoGame::SpriteSheetDecal>(contents, kShowcaseEffectNames[0], "TarvoGame.SpriteSheetDecal");
        if (showcase == nullptr || decal == nullptr || !AimCamera(contents) ||
            ProbeNamesAt<PlayerTests::EffectProbe>(contents, kDecalProbeName, "PlayerTests.EffectProbe", { kScorchShownFrame, kScorchFadedFrame }, { scorch.c_str() }) ==
                nullptr)
            return false;
        showcase->spawnIntervalText = String::NewFromUTF8("x");
        showcase->orbitCamera = false;
        // Short-lived, so its fade is over within the run.
        decal->lifetime = 1.0f;
        decal->fadePercent = 50.0f;
        return true;
    };
    // Right to the fountain, a click; left twice (past the first, to the
    // last: the attached glow), a click.
    const std::string script = KeyFor1Frame(10, "right") + TapMiddle(20) + KeyFor1Frame(30, "left") + KeyFor1Frame(34, "left") + TapMiddle(40);
    const std::string fountain = std::string(kShowcaseEffectNames[1]) + "(Clone)";
    const std::string glow = std::string(kShowcaseEffectNames[5]) + "(Clone)";
    ChildProcessResult run;
    std::vector<ProbeFrame> frames;
    TemporaryFolder captures;
    ASSERT_TRUE(RunProbedScene(std::move(scene), 60, { scorch, fountain, glow }, script, run, frames,
        { "-capture-frames", std::to_string(kScorchShownFrame) + "," + std::to_string(kScorchFadedFrame), "-capture-dir", captures.Path() }));
    // The sweep's first place, beside the showcase's own (its top at 0).
    ExpectAt(At(frames, 5, scorch), -5.0f, -0.49f, 0.0f);
    // It shows one tile of its sheet, then fades out.
    ProbeEffects effects;
    std::string error;
    ASSERT_TRUE(ReadEffectLines(run.output, effects, error)) << error;
    ExpectScorchTileThenFade(effects, scorch.c_str(), kScorchShownFrame, ReadCapturedFrame(CapturedFramePath(captures.Path(), kScorchShownFrame)),
        kScorchFadedFrame, ReadCapturedFrame(CapturedFramePath(captures.Path(), kScorchFadedFrame)));
    EXPECT_FALSE(At(frames, 18, fountain)) << "nothing placed before the click";
    // The clicked point plus the prefab's own offset.
    ExpectAt(At(frames, 28, fountain), kLookAt.x, kLookAt.y + 0.2f, kLookAt.z);
    ExpectAt(At(frames, 50, glow), 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(1u, Occurrences(run.output, "logged error: FormatException")) << run.output;
    if (HasFailure())
        ADD_FAILURE() << run.output;
}

TEST(PrefabBrowserProcess, APlacedLoopingEffectEndsByItselfAndDeleteClearsWhatWasPlaced)
{
    ScriptedLevel scene = PrefabBrowserScene();
    const auto fill = scene.fill;
    scene.fill = [fill](const ScriptedLevelContents& contents) {
        if (!fill(contents))
            return false;
        ScriptFrameScope frame;
        Ref<TarvoEngine::Transform> pivot = TransformOf(contents, kPrefabPivotName);
        if (pivot == nullptr || !AimCamera(contents))
            return false;
        pivot->set_position(TarvoEngine::Vector3(kLookAt.x, kLookAt.y, kLookAt.z));
        return true;
    };
    const std::string fountain = std::string(kBrowserPrefabNames[0]) + "(Clone)";
    const std::string puff = std::string(kBrowserPrefabNames[1]) + "(Clone)";
    // The camera orbits the pivot it looks at: the middle stays on it.
    const std::string script = TapMiddle(20) + KeyFor1Frame(400, "right") + TapMiddle(410) + KeyFor1Frame(440, "delete");
    ChildProcessResult run;
    std::vector<ProbeFrame> frames;
    ASSERT_TRUE(RunProbedScene(std::move(scene), 460, { fountain, puff }, script, run, frames));
    ExpectAt(At(frames, 30, fountain), kLookAt.x, kLookAt.y + 0.5f, kLookAt.z);
    // It stops emitting at 2.5 s and goes once its last sparks (1 s) are
    // out (30 frames a second).
    EXPECT_TRUE(At(frames, 20 + 90, fountain)) << "still there at 3 s";
    EXPECT_FALSE(At(frames, 20 + 150, fountain)) << "gone by 5 s";
    // The puff does not loop: it stays until Delete clears it.
    ExpectAt(At(frames, 435, puff), kLookAt.x, kLookAt.y + 0.5f, kLookAt.z);
    EXPECT_FALSE(At(frames, 445, puff));
    EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}

namespace FrontEndDemoProcessCases
{
// The wall spawner's first spark outlives the demo: the scene is left as
// soon as it is there, the follow-up scene loads with it, and it goes 3 s
// after it came, in the follow-up scene; no spark comes after the demo.
TEST(TileEffectsDemoProcess, ASparkAliveWhenTheSceneIsLeftFinishesItsLifeInTheNextOne)
{
    const std::string spark = std::string(kTileDemoWallSparkName) + "(Clone)";
    static const char kSwitcher[] = "DemoSwitcher";
    ScriptedLevel scene = TileEffectsDemoScene();
    scene.behaviours.push_back({ kTileDemoWallSparkName, "PlayerTests.Messenger", true });
    scene.objects.push_back({ kSwitcher, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ kSwitcher, "PlayerTests.SceneSwitchProbe", true });
    const auto fill = scene.fill;
    scene.fill = [fill, spark](const ScriptedLevelContents& contents) {
        if (!fill(contents))
            return false;
        ScriptFrameScope frame;
        Ref<PlayerTests::SceneSwitchProbe> switcher = BehaviourOf<PlayerTests::SceneSwitchProbe>(contents, kSwitcher, "PlayerTests.SceneSwitchProbe");
        if (switcher == nullptr)
            return false;
        switcher->waitFor = String::NewFromUTF8(spark.c_str());
        switcher->sceneIndex = 1;
        return true;
    };
    PlayerBundle bundle;
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    build.scenes.push_back(std::move(scene));
    build.scenes.push_back(GameFollowUpScene());
    build.scenePaths = { GameScenePath(GameTexts::kTileEffectsDemoSceneName), "Assets/Scenes/FollowUp.tarvo" };
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), build));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kTileDemoRunFrames, {});
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(0, run.exitStatus) << run.output;

    int32_t switched = -1;
    {
        const size_t at = run.output.find("switching ");
        ASSERT_NE(std::string::npos, at) << run.output;
        switched = std::atoi(run.output.c_str() + at + 10);
    }
    const std::vector<int32_t> came = MessengerFrames(run.output, spark, "Awake");
    const std::vector<int32_t> went = MessengerFrames(run.output, spark, "OnDestroy");
    ASSERT_EQ(1u, came.size()) << "none after the demo: " << run.output;
    ASSERT_EQ(1u, went.size()) << run.output;
    EXPECT_LE(switched - came[0], 1);
    EXPECT_GT(went[0], switched + 1) << "it lived on in the next scene";
    // Its 3 s of game time: the load's frames add none.
    EXPECT_GE(went[0] - came[0], 3 * kTileDemoFramesPerSecond - 1);
    EXPECT_LE(went[0] - came[0], 3 * kTileDemoFramesPerSecond + 3) << "gone once its time is over";
    EXPECT_EQ(1u, Occurrences(run.output, "GameObject " + spark + " under (root)")) << "the follow-up scene loaded with it";
    EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}

namespace BindingsDemoProcessCases
{
using FrontEndDemoProcessCases::Occurrences;
using FrontEndDemoProcessCases::RunProbedScene;

// The first action's add button below its three default bindings: (20,
// 76 + 22 + 3 × 22 + 3, 20, 17), and below four once one is added.
constexpr float kAddX = 30.0f;
constexpr float kAddYThree = 175.5f;
constexpr float kAddYFour = 197.5f;

TEST(BindingsDemoProcess, EscapeCancelsListeningAKeyIsAddedTheLimitHoldsAndTheMoveActionTurnsTheBox)
{
    ScriptedLevel scene;
    AddClearingCamera(scene, "BindingsCamera");
    scene.objects.push_back({ kInputTestBindingsName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ kInputTestBindingsName, "TarvoGame.BindingsDemo", true });
    scene.fill = [](const ScriptedLevelContents&) { return true; };
    const std::string script = GuiTouchLines::Tap(10, 12, kAddX, kAddYThree) + "20 keys escape\n21 keys\n" + GuiTouchLines::Tap(30, 32, kAddX, kAddYThree) +
        "40 keys a\n41 keys\n" + GuiTouchLines::Tap(50, 52, kAddX, kAddYFour) + "60 keys b\n61 keys\n" + "70 keys right\n76 keys\n";
    ChildProcessResult run;
    std::vector<ProbeFrame> frames;
    ASSERT_TRUE(RunProbedScene(std::move(scene), 90, { kInputTestBindingsName }, script, run, frames));
    EXPECT_EQ(1u, Occurrences(run.output, "Binding added: ")) << "Escape bound nothing";
    EXPECT_EQ(1u, Occurrences(run.output, "Binding added: Keyboard: A")) << run.output;
    EXPECT_EQ(1u, Occurrences(run.output, "Binding rejected: the action has its most bindings")) << run.output;
    const auto turnAt = [&frames](int frame) {
        for (const ProbeFrame& probed : frames)
            if (probed.frame == frame)
                return probed.rotations.at(kInputTestBindingsName);
        ADD_FAILURE() << "no frame " << frame;
        return ProbeRotation();
    };
    // Held six frames of 1/30 s: 500 x 0.2 = 100 degrees about the world's
    // down axis (the taps' pointer motion turned it some before).
    const ProbeRotation before = turnAt(69), after = turnAt(80);
    const float dot = before.x * after.x + before.y * after.y + before.z * after.z + before.w * after.w;
    EXPECT_NEAR(100.0f, 2.0f * std::acos(std::min(1.0f, std::fabs(dot))) * 57.29578f, 3.0f);
    EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
