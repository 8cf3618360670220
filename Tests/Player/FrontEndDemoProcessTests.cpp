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
#include <string>
#include <vector>
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/GameLevelProbeLog.h"
#include "Tests/Player/GuiTouchLines.h"
#include "Tests/Player/LevelProbeSetUp.h"
#include "Tests/Player/PlayerBundle.h"
#include "Scripts/Game/Scene/SceneMotion.h"
#include "Scripts/Game/Showcase/CameraOrbit.h"
#include "Scripts/Game/Showcase/EffectShowcase.h"
#include "tools/DataBuilder/DemoSceneParts.h"
#include "tools/DataBuilder/EffectStageScenes.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/InputTestScene.h"
#include "tools/DataBuilder/JoinDemoScene.h"
#include "tools/DataBuilder/PoolDemoScene.h"
#include "tools/DataBuilder/StatsBenchmarkScene.h"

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
    std::vector<ProbeFrame>& frames)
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
    run = bundle.Run(TARVO_PLAYER_TEST_BUILD, runFrames, { "-input-script", script });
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
// restart button lets it run again. A slowly turning object shows game time.
constexpr int32_t kStatsRunFrames = 420;
constexpr int32_t kStatsRestartFrom = 330, kStatsRestartTo = 333;
const char kStatsTurnerName[] = "StatsTurner";

TEST(StatsBenchmarkProcess, TheSummaryFreezesTheGameOverTheGridAndRestartLetsItRun)
{
    ScriptedLevel scene = StatsBenchmarkScene();
    scene.objects.push_back({ kStatsTurnerName, nullptr, true, Vector3f(-5.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ kStatsTurnerName, "TarvoGame.Rotator", true });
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
    // The restart button's middle: (0.3w, 0.8h, 0.4w, 0.15h) from the top left.
    const std::string script = GuiTouchLines::Tap(kStatsRestartFrom, kStatsRestartTo, 0.5f * w, 0.875f * h);
    const std::string lastCube = std::string(GameTexts::kBenchmarkCubePrefix) + "5831";
    ChildProcessResult run;
    std::vector<ProbeFrame> frames;
    ASSERT_TRUE(RunProbedScene(std::move(scene), kStatsRunFrames, { kStatsTurnerName, lastCube }, script, run, frames));
    // The turn about z: the rotation's z part grows with game time.
    const auto turnAt = [&frames](int frame) {
        for (const ProbeFrame& probed : frames)
            if (probed.frame == frame && probed.rotations.count(kStatsTurnerName))
                return std::fabs(probed.rotations.at(kStatsTurnerName).z);
        ADD_FAILURE() << "no turner in frame " << frame;
        return 0.0f;
    };
    const std::optional<ProbePosition> corner = frames.back().objects.at(lastCube);
    ASSERT_TRUE(corner) << "18 cubes a side: the last is number 5831";
    EXPECT_FLOAT_EQ(51.0f, corner->x);
    EXPECT_FLOAT_EQ(51.0f, corner->y);
    EXPECT_FLOAT_EQ(51.0f, corner->z);
    // The frames take real time; the summary comes after 4 s of game time,
    // 40 degrees of turn, the half angle's sine about 0.342 (a frame late
    // at most).
    const float frozen = turnAt(kStatsRestartFrom - 1);
    EXPECT_LT(turnAt(5), frozen) << "the game runs before the summary";
    EXPECT_NEAR(std::sin(20.0f * 3.14159265f / 180.0f), frozen, 0.03f);
    EXPECT_FLOAT_EQ(turnAt(kStatsRestartFrom - 30), frozen) << "the summary holds the game still";
    EXPECT_LT(turnAt(kStatsRestartTo + 2), turnAt(kStatsRunFrames - 5)) << "restart lets it run again";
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

TEST(EffectShowcaseProcess, TheLoopSweepsAClickPlacesAtTheGroundAndAnAttachedEffectStaysAtItsPlace)
{
    // The loop's first placement, then its interval "x" ends it.
    ScriptedLevel scene = EffectShowcaseScene();
    const auto fill = scene.fill;
    scene.fill = [fill](const ScriptedLevelContents& contents) {
        if (!fill(contents))
            return false;
        ScriptFrameScope frame;
        Ref<TarvoGame::EffectShowcase> showcase = BehaviourOf<TarvoGame::EffectShowcase>(contents, kShowcaseObjectName, "TarvoGame.EffectShowcase");
        if (showcase == nullptr || !AimCamera(contents))
            return false;
        showcase->spawnIntervalText = String::NewFromUTF8("x");
        showcase->orbitCamera = false;
        return true;
    };
    // Right to the fountain, a click; left twice (past the first, to the
    // last: the attached glow), a click.
    const std::string script = KeyFor1Frame(10, "right") + TapMiddle(20) + KeyFor1Frame(30, "left") + KeyFor1Frame(34, "left") + TapMiddle(40);
    const std::string scorch = std::string(kShowcaseEffectNames[0]) + "(Clone)";
    const std::string fountain = std::string(kShowcaseEffectNames[1]) + "(Clone)";
    const std::string glow = std::string(kShowcaseEffectNames[5]) + "(Clone)";
    ChildProcessResult run;
    std::vector<ProbeFrame> frames;
    ASSERT_TRUE(RunProbedScene(std::move(scene), 60, { scorch, fountain, glow }, script, run, frames));
    // The sweep's first place, beside the showcase's own (its top at 0).
    ExpectAt(At(frames, 5, scorch), -5.0f, -0.49f, 0.0f);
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
