// The explosion bench scene in the player's test build (headless, OpenGL
// ES): a tap on the scene places the bench's first explosion where it hits,
// a tap on the panel's first button selects the next one (and places
// nothing), so the following taps place the heatwave's and then the
// debris's explosion, whose spray throws its debris; the fire columns burn
// and nothing logs an error.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Platform/Host/Window/HostWindow.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/PlayerTestBuild/BlastProbe.h"
#include "tools/DataBuilder/ExplosionBenchScene.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"

namespace ExplosionBenchTests
{
// A tap on the scene, one on the panel's next button, and so on: the taps
// after the first two wait for the explosion before them to be placed.
constexpr int kFirstTap = 20;
constexpr int kTapStride = 10;
// Each placed copy is looked for two frames after its tap, and every copy
// before its tap.
constexpr int kLookAfter = 3;
constexpr int kRunFrames = kFirstTap + 5 * kTapStride + kLookAfter + 2;
// The panel's first button, in GUI points from the top left: inside the
// bench's area at (7, height - 180), a little below its top.
constexpr float kNextButtonX = 60.0f;
constexpr float kNextButtonY = float(HostWindow::kDefaultHeight) - 180.0f + 10.0f;

const char* const kProbeObjects[] = { "BenchProbeA", "BenchProbeB", "BenchProbeC", "BenchProbeDebris" };

std::string CopyName(const char* prefab) { return std::string(prefab) + "(Clone)"; }

ScriptedBuild BenchBuild()
{
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    build.scenes.push_back(ExplosionBenchScene());
    ScriptedLevel& scene = build.scenes[0];
    for (const char* probe : kProbeObjects)
    {
        scene.objects.push_back({ probe, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
        scene.behaviours.push_back({ probe, "PlayerTests.BlastProbe", true });
    }
    const auto fill = scene.fill;
    scene.fill = [fill](const ScriptedLevelContents& contents) {
        if (!fill(contents))
            return false;
        ScriptFrameScope frame;
        const std::string names[] = { CopyName(kBenchExplosionNames[0]), CopyName(kBenchExplosionNames[1]), CopyName(kBenchExplosionNames[2]),
            CopyName(kBenchDebrisName) };
        // Scene taps come at the first, third and fifth tap.
        const int placedAt[] = { kFirstTap, kFirstTap + 2 * kTapStride, kFirstTap + 4 * kTapStride, kFirstTap + 4 * kTapStride };
        for (size_t i = 0; i < 4; ++i)
        {
            Ref<PlayerTests::BlastProbe> probe = BehaviourOf<PlayerTests::BlastProbe>(contents, kProbeObjects[i], "PlayerTests.BlastProbe");
            if (probe == nullptr)
                return false;
            probe->blast = String::NewFromUTF8(names[i].c_str());
            probe->frames = Array<int32_t>::New(2);
            // The debris's probe looks a frame apart from its explosion's.
            const int apart = i == 3 ? 1 : 0;
            (*probe->frames)[0] = placedAt[i] - 1 - apart;
            (*probe->frames)[1] = placedAt[i] + kLookAfter + apart;
        }
        return true;
    };
    return build;
}

// A tap of one frame at the GUI point, lifted the next frame.
std::string TapAt(int frame, float x, float y)
{
    return std::to_string(frame) + " touches 0 " + std::to_string(int(x)) + " " + std::to_string(HostWindow::kDefaultHeight - int(y)) + "\n" +
        std::to_string(frame + 1) + " touches\n";
}

TEST(ExplosionBenchProcess, TapsPlaceTheCurrentExplosionAndThePanelsButtonSelectsTheNext)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), BenchBuild()));
    const float centreX = float(HostWindow::kDefaultWidth) / 2.0f, centreY = float(HostWindow::kDefaultHeight) / 2.0f;
    std::string lines;
    for (int tap = 0; tap < 5; ++tap)
        lines += tap % 2 == 0 ? TapAt(kFirstTap + tap * kTapStride, centreX, centreY) : TapAt(kFirstTap + tap * kTapStride, kNextButtonX, kNextButtonY);
    const std::string script = bundle.DataFolder() + "/../input.txt";
    FILE* file = fopen(script.c_str(), "w");
    ASSERT_NE(nullptr, file);
    const bool written = fputs(lines.c_str(), file) >= 0;
    ASSERT_TRUE(fclose(file) == 0 && written);
    const ChildProcessResult result = bundle.Run(TARVO_PLAYER_TEST_BUILD, kRunFrames, { "-input-script", script });
    ASSERT_FALSE(result.timedOut) << result.output;
    ASSERT_EQ(0, result.exitStatus) << result.output;
    EXPECT_TRUE(OnlyToleratedErrors(result.output)) << result.output;
    const int placedAt[] = { kFirstTap, kFirstTap + 2 * kTapStride, kFirstTap + 4 * kTapStride };
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(kBenchExplosionNames[i]);
        EXPECT_EQ(std::vector<std::string>{ "none" }, LinesStartingWith(result.output, "blast " + std::to_string(placedAt[i] - 1) + " ")) << result.output;
        EXPECT_EQ(1u, LinesStartingWith(result.output, "blast " + std::to_string(placedAt[i] + kLookAfter) + " at ").size()) << result.output;
    }
    EXPECT_EQ(std::vector<std::string>{ "none" }, LinesStartingWith(result.output, "blast " + std::to_string(placedAt[2] - 2) + " ")) << result.output;
    EXPECT_EQ(1u, LinesStartingWith(result.output, "blast " + std::to_string(placedAt[2] + kLookAfter + 1) + " at ").size())
        << "the debris thrown by the spray: " << result.output;
}
}
