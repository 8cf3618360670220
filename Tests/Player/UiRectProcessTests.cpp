// The follow-up scene with a rect transform under a 300 x 100 frame: the
// test build's rect probe places and sizes it through the script API, reads
// its world corners and tests points against it, and hears the engine ask
// for its driven properties when it is deactivated.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/RectTransform.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/PlayerTestBuild/UiRectProbe.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace
{
constexpr const char* kRectProbeClass = "PlayerTests.UiRectProbe";

bool FillRectScene(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<TarvoEngine::RectTransform> frameRect = As<TarvoEngine::RectTransform>(TransformOf(contents, "Frame"));
    Ref<PlayerTests::UiRectProbe> probe = BehaviourOf<PlayerTests::UiRectProbe>(contents, "Panel", kRectProbeClass);
    if (frameRect == nullptr || probe == nullptr)
        return false;
    frameRect->set_sizeDelta(TarvoEngine::Vector2(300, 100));
    probe->points = Array<TarvoEngine::Vector2>::New(3);
    (*probe->points)[0] = TarvoEngine::Vector2(125, 0);
    (*probe->points)[1] = TarvoEngine::Vector2(140, 40);
    (*probe->points)[2] = TarvoEngine::Vector2(141, 0);
    return true;
}

TEST(UiRectTransform, TheScriptApiPlacesARectAgainstItsParentAndTheEngineAsksForItsDrivenProperties)
{
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    build.scenes.push_back(GameFollowUpScene());
    ScriptedLevel& scene = build.scenes[0];
    ScriptedLevelObject frame = { "Frame", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) };
    frame.rectTransform = true;
    ScriptedLevelObject panel = { "Panel", "Frame", true, Vector3f(0.0f, 0.0f, 0.0f) };
    panel.rectTransform = true;
    scene.objects.push_back(frame);
    scene.objects.push_back(panel);
    scene.behaviours.push_back({ "Panel", kRectProbeClass, true });
    scene.fill = &FillRectScene;
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), build));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 4);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus);
    // On the right edge 10 in, 30 wide and 80 high: x 110 to 140, y -40 to
    // 40; a corner is inside, a point past the edge is not. The engine asks
    // again for the frame when the scene goes at the end of the run.
    EXPECT_EQ((std::vector<std::string>{ "1 placed 1 0.5 1 0.5 30 80 -25 0", "1 corners 110 -40 110 40 140 40 140 -40", "1 contains 1 1 0",
                  "1 reapply Panel", "4 reapply Frame" }),
        LinesStartingWith(run.output, "rect "));
    EXPECT_TRUE(OnlyToleratedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
