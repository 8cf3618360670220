// The projectile showcase scene in the player's test build (headless,
// OpenGL ES): a tap on the scene fires the first projectile, whose burst
// on the wall leaves a ring of shards; a tap on the panel's previous button
// selects the last projectile (and fires nothing), which the next tap fires
// and whose impact is an explosion; the object under the remove tag is gone
// from the start, and the banner a moment later; the keyboard-and-mouse
// device turns the device tests' objects; nothing logs an error.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Platform/Host/Window/HostWindow.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/PlayerTestBuild/BlastProbe.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/ProjectileShowcaseScene.h"

namespace ProjectileShowcaseTests
{
constexpr int kFirstShot = 20;
constexpr int kPanelTap = 100;
constexpr int kSecondShot = 110;
constexpr int kRunFrames = 185;
// Up held over these frames turns the device tests' objects.
constexpr int kKeysFrom = 30;
constexpr int kKeysTo = 50;
const char* const kTurnedObjects[2] = { "VirtualLeftStick", "ControllerTestCube" };
// The panel's previous button in GUI points: its reference rectangle
// (40, 40, 160, 80) of 1920 × 1080 scaled to the 1136 × 640 screen.
constexpr float kPreviousButtonX = 70.0f;
constexpr float kPreviousButtonY = 47.0f;

struct ProbeSpec
{
    const char* object;
    std::string copy;
    std::vector<int32_t> frames;
};

// Each probe looks at frames of its own, so their lines never share one.
std::vector<ProbeSpec> Probes()
{
    std::vector<int32_t> shardFrames, blastFrames;
    for (int32_t frame = 30; frame <= 90; frame += 2)
        shardFrames.push_back(frame);
    for (int32_t frame = 121; frame <= 181; frame += 2)
        blastFrames.push_back(frame);
    return { { "ShellProbe", std::string(kShowcaseProjectileNames[0]) + "(Clone)", { kFirstShot - 1, kFirstShot + 3 } },
        { "MineProbe", std::string(kShowcaseProjectileNames[2]) + "(Clone)", { kSecondShot - 1, kSecondShot + 3 } },
        { "ShardProbe", std::string(kShowcaseShardName) + "(Clone)", shardFrames }, { "BlastProbe", "ShowcaseBlast(Clone)", blastFrames },
        { "ClutterProbe", kShowcaseClutterName, { 2 } } };
}

ScriptedBuild ShowcaseBuild()
{
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    build.scenes.push_back(ProjectileShowcaseScene());
    ScriptedLevel& scene = build.scenes[0];
    for (const ProbeSpec& probe : Probes())
    {
        scene.objects.push_back({ probe.object, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
        scene.behaviours.push_back({ probe.object, "PlayerTests.BlastProbe", true });
    }
    scene.objects.push_back({ "LevelProbe", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ "LevelProbe", "PlayerTests.LevelProbe", true });
    const auto fill = scene.fill;
    scene.fill = [fill](const ScriptedLevelContents& contents) {
        if (!fill(contents))
            return false;
        ScriptFrameScope frame;
        Ref<PlayerTests::LevelProbe> turns = BehaviourOf<PlayerTests::LevelProbe>(contents, "LevelProbe", "PlayerTests.LevelProbe");
        if (turns == nullptr)
            return false;
        turns->frames = Array<int32_t>::New(3);
        (*turns->frames)[0] = 2;
        (*turns->frames)[1] = kKeysFrom - 1;
        (*turns->frames)[2] = kKeysTo;
        turns->objects = New<List<Ref<String>>>();
        for (const char* name : kTurnedObjects)
            turns->objects->Add(String::NewFromUTF8(name));
        turns->objects->Add(String::NewFromUTF8(kShowcaseBannerName));
        for (const ProbeSpec& spec : Probes())
        {
            Ref<PlayerTests::BlastProbe> probe = BehaviourOf<PlayerTests::BlastProbe>(contents, spec.object, "PlayerTests.BlastProbe");
            if (probe == nullptr)
                return false;
            probe->blast = String::NewFromUTF8(spec.copy.c_str());
            probe->frames = Array<int32_t>::New(int32_t(spec.frames.size()));
            for (size_t i = 0; i < spec.frames.size(); ++i)
                (*probe->frames)[int32_t(i)] = spec.frames[i];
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

// How many of the frames show the copy.
size_t FramesShowing(const std::string& output, const std::vector<int32_t>& frames)
{
    size_t count = 0;
    for (int32_t frame : frames)
        count += LinesStartingWith(output, "blast " + std::to_string(frame) + " at ").size();
    return count;
}

TEST(ProjectileShowcaseProcess, TapsFireTheSelectedProjectileAndThePanelsButtonSelectsWithoutFiring)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), ShowcaseBuild()));
    const float centreX = float(HostWindow::kDefaultWidth) / 2.0f, centreY = float(HostWindow::kDefaultHeight) / 2.0f;
    const std::string lines = TapAt(kFirstShot, centreX, centreY) + TapAt(kPanelTap, kPreviousButtonX, kPreviousButtonY) + TapAt(kSecondShot, centreX, centreY) +
        std::to_string(kKeysFrom) + " keys up\n" + std::to_string(kKeysTo) + " keys\n";
    const std::string script = bundle.DataFolder() + "/../input.txt";
    FILE* file = fopen(script.c_str(), "w");
    ASSERT_NE(nullptr, file);
    const bool written = fputs(lines.c_str(), file) >= 0;
    ASSERT_TRUE(fclose(file) == 0 && written);
    const ChildProcessResult result = bundle.Run(TARVO_PLAYER_TEST_BUILD, kRunFrames, { "-input-script", script });
    ASSERT_FALSE(result.timedOut) << result.output;
    ASSERT_EQ(0, result.exitStatus) << result.output;
    EXPECT_TRUE(OnlyToleratedErrors(result.output)) << result.output;
    const std::vector<ProbeSpec> probes = Probes();
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(probes[i].copy);
        EXPECT_EQ(std::vector<std::string>{ "none" }, LinesStartingWith(result.output, "blast " + std::to_string(probes[i].frames[0]) + " ")) << result.output;
        EXPECT_EQ(1u, FramesShowing(result.output, { probes[i].frames[1] })) << result.output;
    }
    EXPECT_GE(FramesShowing(result.output, probes[2].frames), 3u) << "the shell's burst leaves its ring of shards: " << result.output;
    EXPECT_GE(FramesShowing(result.output, probes[3].frames), 3u) << "the mine's impact is an explosion: " << result.output;
    EXPECT_EQ(std::vector<std::string>{ "none" }, LinesStartingWith(result.output, "blast 2 ")) << "the tagged clutter is removed at the start";
    EXPECT_EQ(1, CountOccurrences(result.output, GameTexts::kTaggedRemovedLog)) << result.output;
    // The banner stands at the start and is gone 0.5 to 1 s later.
    EXPECT_EQ(1u, LinesStartingWith(result.output, std::string("probe 2 object ") + kShowcaseBannerName + " ").size()) << result.output;
    EXPECT_EQ(std::vector<std::string>{ "none" }, LinesStartingWith(result.output, "probe " + std::to_string(kKeysTo) + " object " + kShowcaseBannerName + " "));
    // The keyboard-and-mouse device, attached at the kit's set-up, becomes
    // the active device with up held: the pair's left object and the
    // controller test's cube turn with its left stick.
    for (const char* name : kTurnedObjects)
    {
        SCOPED_TRACE(name);
        const std::vector<std::string> before = LinesStartingWith(result.output, "probe " + std::to_string(kKeysFrom - 1) + " rotation " + name + " ");
        const std::vector<std::string> after = LinesStartingWith(result.output, "probe " + std::to_string(kKeysTo) + " rotation " + name + " ");
        EXPECT_EQ(std::vector<std::string>{ "00000000 00000000 00000000 3f800000" }, before) << result.output;
        ASSERT_EQ(1u, after.size()) << result.output;
        EXPECT_NE(before, after);
    }
}
}
