// The controls demo scene in the player's test build (headless, OpenGL ES),
// driven by key lines through the engine's input manager and by scripted
// touches: the arrow keys walk both characters and shift makes the walker
// run (its clips move its body, higher when running), space makes both
// jump, the main camera and a ring follow the walker, the platform sways, the
// spinner turns its fixed angle a frame, a tap on the selection bar picks
// its third text, and a finger moving in the track area moves the touch
// device's right stick while a short touch there taps its control for one
// frame; nothing logs an error.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "Platform/Host/Window/HostWindow.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/PlayerTestBuild/ControlsDemoProbe.h"
#include "tools/DataBuilder/ControlsDemoScene.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"

namespace ControlsDemoTests
{
constexpr int kWalkFrom = 21;
constexpr int kRunFrom = 81;
constexpr int kJumpAt = 141;
constexpr int kKeysOff = 151;
constexpr int kBarTap = 171;
constexpr int kDragFrom = 191;
constexpr int kDragTo = 200;
constexpr int kTrackTap = 221;
constexpr int kRunFrames = 240;
// Pixels a frame: the drag goes farther than a tap may move.
constexpr int kDragStep = 12;
const char kProbeName[] = "DemoProbe";

ScriptedBuild DemoBuild()
{
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    build.scenes.push_back(ControlsDemoScene());
    ScriptedLevel& scene = build.scenes[0];
    scene.objects.push_back({ kProbeName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ kProbeName, "PlayerTests.ControlsDemoProbe", true });
    const auto fill = scene.fill;
    scene.fill = [fill](const ScriptedLevelContents& contents) {
        if (!fill(contents))
            return false;
        ScriptFrameScope frame;
        Ref<PlayerTests::ControlsDemoProbe> probe = BehaviourOf<PlayerTests::ControlsDemoProbe>(contents, kProbeName, "PlayerTests.ControlsDemoProbe");
        if (probe == nullptr)
            return false;
        probe->frames = Array<int32_t>::New(kRunFrames);
        for (int32_t i = 0; i < kRunFrames; ++i)
            (*probe->frames)[i] = i + 1;
        return true;
    };
    return build;
}

// A touch line of finger 0 at the GUI point (from the top left).
std::string TouchAt(int frame, int x, int guiY) { return std::to_string(frame) + " touches 0 " + std::to_string(x) + " " + std::to_string(HostWindow::kDefaultHeight - guiY) + "\n"; }
std::string Lift(int frame) { return std::to_string(frame) + " touches\n"; }

std::string InputLines()
{
    std::string lines = std::to_string(kWalkFrom) + " keys up\n" + std::to_string(kRunFrom) + " keys up \"left shift\"\n" + std::to_string(kJumpAt) +
        " keys up space\n" + std::to_string(kKeysOff) + " keys\n";
    // The bar's third cell: the bar starts 175 left of the middle, its ten
    // cells are 80 wide, and it lies 50 above the bottom.
    const int barX = HostWindow::kDefaultWidth / 2 - 175 + 2 * 80 + 40;
    const int barY = HostWindow::kDefaultHeight - 50 + 12;
    lines += TouchAt(kBarTap, barX, barY) + Lift(kBarTap + 1);
    // The track area is the right half's middle.
    const int trackX = HostWindow::kDefaultWidth * 3 / 4, trackY = HostWindow::kDefaultHeight / 2;
    for (int frame = kDragFrom; frame <= kDragTo; ++frame)
        lines += TouchAt(frame, trackX + kDragStep * (frame - kDragFrom), trackY);
    lines += Lift(kDragTo + 1);
    lines += TouchAt(kTrackTap, trackX, trackY) + Lift(kTrackTap + 2);
    return lines;
}

// The probe's lines of one kind, by frame: their numbers after the kind.
std::map<int, std::vector<float>> Lines(const std::string& output, const std::string& kind)
{
    std::map<int, std::vector<float>> lines;
    for (int frame = 1; frame <= kRunFrames; ++frame)
        for (const std::string& line : LinesStartingWith(output, "demo " + std::to_string(frame) + " " + kind + " "))
        {
            std::istringstream numbers(line);
            std::vector<float> values;
            float value = 0;
            while (numbers >> value)
                values.push_back(value);
            lines[frame] = values;
        }
    return lines;
}

float Distance2D(const std::vector<float>& a, const std::vector<float>& b) { return std::hypot(a[0] - b[0], a[2] - b[2]); }

TEST(ControlsDemoProcess, KeysDriveBothCharactersAndTouchesReachTheBarAndTheTrackArea)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), DemoBuild()));
    const std::string script = WriteInputFile(bundle.DataFolder() + "/../input.txt", InputLines().c_str());
    const ChildProcessResult result = bundle.Run(TARVO_PLAYER_TEST_BUILD, kRunFrames, { "-input-script", script });
    ASSERT_FALSE(result.timedOut) << result.output;
    ASSERT_EQ(0, result.exitStatus) << result.output;
    EXPECT_TRUE(OnlyToleratedErrors(result.output)) << result.output;
    const auto motor = Lines(result.output, "motor"), walker = Lines(result.output, "walker"), camera = Lines(result.output, "camera");
    const auto platform = Lines(result.output, "platform"), spinner = Lines(result.output, "spinner"), bar = Lines(result.output, "bar");
    const auto track = Lines(result.output, "track");
    ASSERT_EQ(size_t(kRunFrames), motor.size());
    ASSERT_EQ(size_t(kRunFrames), track.size());
    // walker: x y z yaw state body-height.
    auto bodyPeak = [&walker](int from, int to) {
        float peak = 0;
        for (int frame = from; frame <= to; ++frame)
            peak = std::max(peak, walker.at(frame)[5]);
        return peak;
    };
    EXPECT_LT(Distance2D(walker.at(1), walker.at(kWalkFrom - 1)), 1e-3f) << "nothing moves before a key";
    EXPECT_LT(Distance2D(motor.at(1), motor.at(kWalkFrom - 1)), 1e-3f);
    // Up walks both away from the camera (+z); the walker walks at 2 m/s,
    // bobbing its body a tenth high, and runs at 6 with shift, bobbing 0.2.
    EXPECT_EQ(1, walker.at(kRunFrom - 1)[4]);
    EXPECT_EQ(3, walker.at(kJumpAt - 1)[4]);
    const float walked = walker.at(kRunFrom - 1)[2] - walker.at(kRunFrom - 31)[2];
    const float ran = walker.at(kJumpAt - 1)[2] - walker.at(kJumpAt - 31)[2];
    EXPECT_GT(walked, 0.5f);
    EXPECT_GT(ran, 2.5f * walked);
    EXPECT_NEAR(0.1f, bodyPeak(kWalkFrom + 20, kRunFrom - 1), 0.01f) << "the walk clip plays";
    EXPECT_NEAR(0.2f, bodyPeak(kRunFrom + 20, kJumpAt - 1), 0.02f) << "the run clip plays";
    EXPECT_GT(motor.at(kRunFrom)[2] - motor.at(kWalkFrom)[2], 2.0f);
    EXPECT_NEAR(motor.at(1)[0], motor.at(kKeysOff)[0], 0.05f) << "the motor moves along the camera's view";
    // Space: both leave the ground; the walker in its jump state.
    float walkerTop = 0, motorTop = 0;
    bool jumping = false;
    for (int frame = kJumpAt; frame < kJumpAt + 30; ++frame)
    {
        walkerTop = std::max(walkerTop, walker.at(frame)[1]);
        motorTop = std::max(motorTop, motor.at(frame)[1]);
        jumping = jumping || walker.at(frame)[4] == 4;
    }
    EXPECT_TRUE(jumping);
    EXPECT_GT(walkerTop, walker.at(kJumpAt - 1)[1] + 0.3f);
    EXPECT_GT(motorTop, motor.at(kJumpAt - 1)[1] + 0.3f);
    // The camera keeps behind the walker at its distance of 7.
    const int settled = kBarTap;
    EXPECT_NEAR(walker.at(settled)[0], camera.at(settled)[0], 0.05f);
    EXPECT_NEAR(7.0f, walker.at(settled)[2] - camera.at(settled)[2], 0.3f);
    // The ring stands where the walker stood when the ring's Update ran:
    // after the walker's move of the frame or before it.
    const auto ring = Lines(result.output, "ring");
    for (const int frame : { kWalkFrom + 10, kRunFrom + 10, kKeysOff - 1 })
        EXPECT_LT(std::min(Distance2D(walker.at(frame), ring.at(frame)), Distance2D(walker.at(frame - 1), ring.at(frame))), 1e-3f) << frame;
    EXPECT_GT(ring.at(kKeysOff)[2] - ring.at(kWalkFrom)[2], 5.0f);
    // The platform sways 3 either way of -10; the spinner turns 1.75° a frame.
    float left = 0, right = -100;
    for (const auto& [frame, values] : platform)
    {
        left = std::min(left, values[0]);
        right = std::max(right, values[0]);
    }
    EXPECT_NEAR(-13.0f, left, 0.1f);
    EXPECT_NEAR(-7.0f, right, 0.1f);
    EXPECT_NEAR(40 * 1.75f, spinner.at(60)[0] - spinner.at(20)[0], 1e-2f);
    EXPECT_EQ(-1, bar.at(kBarTap - 1)[0]);
    EXPECT_EQ(2, bar.at(kBarTap + 2)[0]) << "the tap picks the third of ten cells";
    // The drag moves the right stick by its view percent each frame and
    // taps nothing; the short touch taps control 19 for one frame.
    const float step = 100.0f * float(kDragStep) / float(HostWindow::kDefaultWidth);
    int taps = 0;
    for (int frame = kDragFrom + 1; frame <= kDragTo; ++frame)
        EXPECT_NEAR(step, track.at(frame)[0], 1e-3f) << frame;
    EXPECT_EQ(0, track.at(kDragTo + 2)[0]);
    for (int frame = kDragFrom; frame <= kTrackTap + 10; ++frame)
        taps += track.at(frame)[2] == 1 ? (frame >= kTrackTap ? 1 : 100) : 0;
    EXPECT_EQ(1, taps);
}
}
