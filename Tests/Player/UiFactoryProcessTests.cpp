// The standard control factory in the shipped player: at its first frame a
// probe builds every control on an overlay canvas of the follow-up scene
// from the builder's UI sprites, the dropdown at the canvas's bottom edge.
// A tap opens the dropdown's list above it (there is no room below); a tap
// on the third option picks it, the caption shows it, and the list goes
// 0.15 s of real time later; opened again, a tap beside the list closes it
// through the blocker without a value event.
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/OverlaySceneParts.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/PlayerTestBuild/UiInputProbe.h"
#include "tools/DataBuilder/FrontEndSceneKit.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace UiFactoryProcessCases
{
const char kCanvas[] = "FactoryCanvas";
constexpr const char* kFactoryProbe = "PlayerTests.UiFactoryProbe";

// Screen pixels, origin at the lower left: the dropdown (160 × 30, 10 above
// the bottom edge, centred), the third option of its list once it opens
// above it (the list shrinks to its three 20-unit items and 4-unit margins:
// 38 to 106, the third item centred at 52), and a point beside the list.
constexpr float kDropdownX = 568.0f, kDropdownY = 25.0f;
constexpr float kThirdOptionY = 52.0f;
constexpr float kBesideX = 900.0f, kBesideY = 300.0f;

constexpr int kOpenTap = 5;
constexpr int kPickTap = 10;
constexpr int kSecondOpenTap = 40;
constexpr int kBesideTap = 45;
constexpr int kLastFrame = 75;

ScriptedBuild FactoryBuild()
{
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    build.scenes.push_back(GameFollowUpScene());
    ScriptedLevel& scene = build.scenes[0];
    AddBackdropCamera(scene);
    FrontEndSceneKit kit(scene, kCanvas);
    scene.behaviours.push_back({ kCanvas, kFactoryProbe, true });
    kit.Finish();
    const auto fill = scene.fill;
    scene.fill = [fill, kit](const ScriptedLevelContents& contents) {
        if (!fill(contents))
            return false;
        Ref<PlayerTests::UiFactoryProbe> probe = BehaviourOf<PlayerTests::UiFactoryProbe>(contents, kCanvas, kFactoryProbe);
        if (probe == nullptr)
            return false;
        probe->standard = kit.SpriteOf(kFrontButtonNormal);
        probe->knob = kit.SpriteOf(kFrontLevelPip);
        probe->checkmark = kit.SpriteOf(kFrontCapPip);
        return true;
    };
    return build;
}

std::string Tap(int frame, float x, float y)
{
    std::ostringstream text;
    text << frame << " touches 0 " << x << " " << y << "\n" << frame + 1 << " touches\n";
    return text.str();
}

// The probe's lines "WHAT ..." with their frames.
std::vector<std::pair<int, std::string>> FactoryEvents(const std::string& output)
{
    std::vector<std::pair<int, std::string>> events;
    for (const std::string& line : LinesStartingWith(output, "uifactory "))
    {
        std::istringstream in(line);
        int frame = 0;
        std::string rest;
        in >> frame;
        std::getline(in, rest);
        events.emplace_back(frame, rest.empty() ? rest : rest.substr(1));
    }
    return events;
}

float Field(const std::string& text, int index)
{
    std::istringstream in(text);
    std::string word;
    for (int i = 0; i <= index && (in >> word); ++i)
        if (i == index)
            return std::stof(word);
    return -1e9f;
}

TEST(UiFactoryProcess, TheFactorysDropdownOpensAboveTheBottomEdgePicksAnOptionAndClosesThroughItsBlocker)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), FactoryBuild()));
    const std::string lines = Tap(kOpenTap, kDropdownX, kDropdownY) + Tap(kPickTap, kDropdownX, kThirdOptionY) +
        Tap(kSecondOpenTap, kDropdownX, kDropdownY) + Tap(kBesideTap, kBesideX, kBesideY);
    const std::string script = WriteInputFile(bundle.DataFolder() + "/../input.txt", lines.c_str());
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kLastFrame, { "-input-script", script });
    ASSERT_FALSE(run.timedOut) << run.output;
    ASSERT_EQ(0, run.exitStatus) << run.output;

    std::vector<std::string> what;
    std::vector<std::pair<int, std::string>> opens, closes;
    int pickFrame = 0;
    float pickTime = 0;
    for (const auto& [frame, text] : FactoryEvents(run.output))
    {
        if (text.rfind("value ", 0) == 0)
        {
            pickFrame = frame;
            pickTime = Field(text, 2);
            what.push_back(text.substr(0, text.rfind(' ')));
        }
        else if (text.rfind("list open", 0) == 0)
            opens.emplace_back(frame, text);
        else if (text.rfind("list closed", 0) == 0)
            closes.emplace_back(frame, text);
        else
            what.push_back(text);
    }
    EXPECT_EQ((std::vector<std::string>{ "built 11", "caption Option A", "value 2", "caption Option C" }), what);
    ASSERT_EQ(2u, opens.size()) << run.output;
    ASSERT_EQ(2u, closes.size()) << run.output;
    // "list open T X0 Y0 X1 Y1": above the dropdown's top (40).
    EXPECT_GE(Field(opens[0].second, 4), 38.0f) << opens[0].second;
    EXPECT_GT(opens[0].first, kOpenTap);
    EXPECT_LT(opens[0].first, kPickTap);
    // Gone once 0.15 s of real time passed after the pick, and soon after.
    EXPECT_GT(closes[0].first, pickFrame);
    EXPECT_GE(Field(closes[0].second, 2) - pickTime, 0.15f);
    EXPECT_LT(Field(closes[0].second, 2) - pickTime, 0.3f);
    EXPECT_GT(closes[1].first, kBesideTap) << "the blocker's tap closes it";
    EXPECT_TRUE(OnlyToleratedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
