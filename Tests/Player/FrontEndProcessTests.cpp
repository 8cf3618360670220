// The front end's scenes in the shipped player: each starts and runs
// without an error as the first scene of a build; on the menu the arrow
// keys (the navigation axis) move the selection between its buttons and a pointer click on the play
// button loads level select; taps through the title's pages load the menu
// while the title loop plays on (the menu shares its clip: no restart);
// on the statistics screen a tap on the
// legacy back arrow loads the menu and the status panel lives on into it; the options panel's slider sets and stores a
// volume and the rate prompt opens the store link after a high rating.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Scripts/Game/GameTexts.h"
#include "Tests/Player/CaptureAnalysis.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayableGameScript.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/FrontEndMenuPanels.h"
#include "tools/DataBuilder/FrontEndMusic.h"
#include "tools/DataBuilder/FrontEndScenes.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelVisuals.h"
#include "tools/DataBuilder/GameSoundSynthesis.h"

namespace
{
// The title first and the menu second, as the title loads build index 1.
constexpr size_t kFrontEndSceneCount = 5;
constexpr size_t kMenuFirst = 1;
constexpr size_t kStatisticsFirst = 4;
const char* const kFrontEndScenes[kFrontEndSceneCount] = { GameTexts::kTitleSceneName, GameTexts::kMenuSceneName, GameTexts::kLevelSelectSceneName,
    GameTexts::kProgressionSceneName, GameTexts::kStatisticsSceneName };

// The front end's scenes with the one of the index first.
ScriptedBuild FrontEndBuild(size_t first)
{
    std::vector<const char*> names;
    for (size_t k = 0; k < kFrontEndSceneCount; ++k)
        names.push_back(kFrontEndScenes[(first + k) % kFrontEndSceneCount]);
    return GameBuild(names);
}
}

TEST(FrontEndProcess, EveryFrontEndSceneStartsAndRunsWithoutAnError)
{
    for (size_t first = 0; first < kFrontEndSceneCount; ++first)
    {
        SCOPED_TRACE(kFrontEndScenes[first]);
        PlayerBundle bundle;
        ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), FrontEndBuild(first)));
        const ChildProcessResult run = bundle.Run(TARVO_PLAYER, 12);
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(0, run.exitStatus) << run.output;
        EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
        EXPECT_EQ(std::string::npos, run.output.find("Exception")) << run.output;
        const std::vector<std::string> closing = LinesStartingWith(run.output, "Run ended ");
        ASSERT_EQ(1u, closing.size()) << run.output;
        EXPECT_EQ(std::string(" s, level 0 \"") + kFrontEndScenes[first] + "\" loaded", closing[0].substr(closing[0].find(" s, "))) << closing[0];
    }
}

namespace FrontEndMenuCases
{
// The frames of the script: Down and then Up, then a tap on the
// play button at its place on the 1136 x 640 screen (the canvas's reference
// size): centred, 150 units above the middle.
constexpr int kDownKey = 20;
constexpr int kUpKey = 26;
constexpr int kPlayTap = 32;
constexpr int kMenuLastFrame = 50;
constexpr float kPlayX = 568.0f, kPlayY = 470.0f;

std::string MenuInputScript()
{
    char text[256];
    std::snprintf(text, sizeof(text), "%d keys down\n%d keys\n%d keys up\n%d keys\n%d touches 0 %g %g\n%d touches\n", kDownKey, kDownKey + 1, kUpKey, kUpKey + 1, kPlayTap,
        kPlayX, kPlayY, kPlayTap + 1);
    return text;
}

// The frames of the lines "ui F select NAME" for the name.
std::vector<int> SelectFrames(const std::string& output, const char* name)
{
    std::vector<int> frames;
    for (const std::string& line : LinesStartingWith(output, "ui "))
    {
        int frame = 0;
        char what[32] = {}, object[64] = {};
        if (std::sscanf(line.c_str(), "%d %31s %63s", &frame, what, object) == 3 && std::string(what) == "select" && std::string(object) == name)
            frames.push_back(frame);
    }
    return frames;
}

TEST(FrontEndProcess, TheArrowKeysMoveTheMenuSelectionAndAClickOnPlayLoadsLevelSelect)
{
    ScriptedBuild build = FrontEndBuild(kMenuFirst);
    ScriptedLevel& menu = GameBuildScene(build, GameTexts::kMenuSceneName);
    for (const char* name : { kGameMenuPlayName, kGameMenuProgressionName })
        menu.behaviours.push_back({ name, "PlayerTests.UiSelectionProbe", true });
    GameBuildScene(build, GameTexts::kLevelSelectSceneName).behaviours.push_back({ kGameLevelSelectFirstName, "PlayerTests.UiControlProbe", true });
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), build));
    const std::string script = bundle.DataFolder() + "/../menu.txt";
    FILE* file = std::fopen(script.c_str(), "w");
    ASSERT_TRUE(file != nullptr);
    std::fputs(MenuInputScript().c_str(), file);
    std::fclose(file);
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kMenuLastFrame, { "-input-script", script });
    ASSERT_FALSE(run.timedOut) << run.output;
    ASSERT_EQ(0, run.exitStatus) << run.output;

    // Play starts selected; Down moves to the button below it and Up back
    // to play.
    const std::vector<int> play = SelectFrames(run.output, kGameMenuPlayName);
    const std::vector<int> below = SelectFrames(run.output, kGameMenuProgressionName);
    ASSERT_EQ(2u, play.size()) << run.output;
    ASSERT_EQ(1u, below.size()) << run.output;
    EXPECT_LT(play[0], kDownKey);
    EXPECT_GE(below[0], kDownKey);
    EXPECT_LT(below[0], kUpKey);
    EXPECT_GE(play[1], kUpKey);
    EXPECT_LT(play[1], kPlayTap);

    // The click on play loads level select, whose first button starts after it.
    int started = -1;
    for (const std::string& line : LinesStartingWith(run.output, "uicontrol "))
        if (line.find(std::string(" start ") + kGameLevelSelectFirstName) != std::string::npos)
            started = std::stoi(line);
    EXPECT_GT(started, kPlayTap) << run.output;
    EXPECT_LT(started, kMenuLastFrame);
    EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
}

// Screen spots of the menu's panels on the 1136 x 640 screen: the right
// column's Options and Rate buttons; the options panel (560 x 340,
// centred) with the music slider's track from x 484 to 792 at y 372 and
// Close at its bottom; the rate panel (640 x 400, centred) with star i at
// x 316 + 56 i, y 414, and the store part's button; the column's website
// button below Rate.
struct MenuSpot
{
    int frame;
    float x, y;
};
constexpr MenuSpot kOptionsTap = { 20, 972.0f, 242.0f };
constexpr MenuSpot kSliderTap = { 26, 638.0f, 372.0f };
constexpr MenuSpot kCloseTap = { 32, 568.0f, 204.0f };
constexpr MenuSpot kRateTap = { 36, 972.0f, 170.0f };
constexpr MenuSpot kStarTap = { 40, 652.0f, 414.0f };
constexpr MenuSpot kStoreTap = { 44, 568.0f, 270.0f };
constexpr MenuSpot kWebsiteTap = { 48, 972.0f, 98.0f };
constexpr int kPanelsLastFrame = 56;

TEST(FrontEndProcess, TheOptionsSliderSetsAVolumeAndAHighRatingAndTheWebsiteButtonOpenTheirLinks)
{
    ScriptedBuild build = FrontEndBuild(kMenuFirst);
    GameBuildScene(build, GameTexts::kMenuSceneName).behaviours.push_back({ kGameMusicSliderName, "PlayerTests.UiControlProbe", true });
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), build));
    std::string text;
    for (const MenuSpot& spot : { kOptionsTap, kSliderTap, kCloseTap, kRateTap, kStarTap, kStoreTap, kWebsiteTap })
    {
        char line[96];
        std::snprintf(line, sizeof(line), "%d touches 0 %g %g\n%d touches\n", spot.frame, spot.x, spot.y, spot.frame + 1);
        text += line;
    }
    const std::string script = bundle.DataFolder() + "/../panels.txt";
    FILE* file = std::fopen(script.c_str(), "w");
    ASSERT_TRUE(file != nullptr);
    std::fputs(text.c_str(), file);
    std::fclose(file);
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kPanelsLastFrame, { "-input-script", script });
    ASSERT_FALSE(run.timedOut) << run.output;
    ASSERT_EQ(0, run.exitStatus) << run.output;

    // The panel's start writes the stored volumes back; the tap halfway
    // along the music track sets -40 dB.
    EXPECT_NE(std::string::npos, run.output.find("Effects volume: 0")) << run.output;
    int sliderFrame = -1;
    std::string lastValue;
    for (const std::string& line : LinesStartingWith(run.output, "uicontrol "))
        if (line.find(std::string(" value ") + kGameMusicSliderName) != std::string::npos)
        {
            sliderFrame = std::stoi(line);
            lastValue = line.substr(line.rfind(' ') + 1);
        }
    EXPECT_EQ("-40.000", lastValue) << run.output;
    EXPECT_GE(sliderFrame, kSliderTap.frame);

    // The prompt starts hidden, the Rate button shows it, star 7 of 10
    // (3.5 of 5) shows the store part, whose button opens the store link.
    const size_t hidden = run.output.find("Rate prompt visible: False");
    const size_t shown = run.output.find("Rate prompt visible: True");
    const size_t opened = run.output.find("Opening URL https://store-a.tarvo.invalid/app/");
    ASSERT_NE(std::string::npos, hidden) << run.output;
    ASSERT_NE(std::string::npos, shown) << run.output;
    ASSERT_NE(std::string::npos, opened) << run.output;
    EXPECT_LT(hidden, shown);
    EXPECT_LT(shown, opened);
    EXPECT_NE(std::string::npos, run.output.find("Opening URL https://www.tarvo.invalid/", opened)) << "the column's website button";
    EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
}

TEST(FrontEndProcess, TapsThroughTheTitlePagesLoadTheMenuWhileTheTitleLoopPlaysOn)
{
    constexpr int kTitleLastFrame = 260;
    ScriptedBuild build = FrontEndBuild(0);
    GameBuildScene(build, GameTexts::kTitleSceneName).behaviours.push_back({ kGameTitleMusicName, "PlayerTests.MusicProbe", true });
    GameBuildScene(build, GameTexts::kMenuSceneName).behaviours.push_back({ kGameMenuPlayName, "PlayerTests.UiControlProbe", true });
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), build));
    const std::string script = WriteInputFile(bundle.DataFolder() + "/../title.txt", PlayableGameScript::TitlePageTaps().c_str());
    const std::string wav = bundle.DataFolder() + "/../title.wav";
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kTitleLastFrame, { "-input-script", script, "-capture-audio", wav });
    ASSERT_FALSE(run.timedOut) << run.output;
    ASSERT_EQ(0, run.exitStatus) << run.output;

    // The menu starts half a second after the last page's tap, not before.
    int menuStart = -1;
    for (const std::string& line : LinesStartingWith(run.output, "uicontrol "))
        if (line.find(std::string(" start ") + kGameMenuPlayName) != std::string::npos)
            menuStart = std::stoi(line);
    EXPECT_GT(menuStart, PlayableGameScript::kTitleTaps[3]) << run.output;
    EXPECT_LT(menuStart, kTitleLastFrame);

    // The title's player plays its loop in every frame, on into the menu.
    int before = 0, after = 0;
    for (const std::string& line : LinesStartingWith(run.output, "music "))
    {
        const int frame = std::stoi(line);
        EXPECT_EQ(std::string(" ") + kGameTitleMusicName + " Title Loop playing", line.substr(line.find(' '))) << line;
        (frame < menuStart ? before : after) += 1;
    }
    EXPECT_GT(before, 100);
    EXPECT_GT(after, 10) << "the persistent player outlives the title";

    // The menu's player has the title's clip object, so the loop plays on
    // without a restart: in the middle of each of its notes after the load,
    // the note is the one of the time since the title began (the capture's
    // start, 60 frames a second), where a restart would sound another.
    const StereoCapture capture = ReadStereoCapture(wav);
    const GameAudioClipDescription& loop = FrontEndTitleLoop();
    const double menuSeconds = menuStart / 60.0;
    constexpr size_t kWindow = 4096;
    int compared = 0;
    for (double middle = 0.25; middle + 0.25 < kTitleLastFrame / 60.0; middle += 0.5)
    {
        const double onward = GameSoundPitchAt(loop, middle);
        const double restarted = GameSoundPitchAt(loop, middle - menuSeconds);
        if (middle < menuSeconds + 0.1 || onward == restarted)
            continue;
        const size_t begin = size_t(middle * kCaptureRate) - kWindow / 2;
        EXPECT_GT(ToneAmplitude(capture.left, begin, kWindow, onward), 0.2) << middle << " s";
        EXPECT_LT(ToneAmplitude(capture.left, begin, kWindow, restarted), 0.05) << middle << " s";
        ++compared;
    }
    EXPECT_GE(compared, 2);

    // The title fixed the frame rate at 60 for the run: 160 frames take
    // 160 / 60 s of game time.
    const std::vector<std::string> closing = LinesStartingWith(run.output, "Run ended after ");
    ASSERT_EQ(1u, closing.size()) << run.output;
    const size_t at = closing[0].find("game time ");
    ASSERT_NE(std::string::npos, at) << closing[0];
    EXPECT_NEAR(kTitleLastFrame / 60.0, std::atof(closing[0].c_str() + at + 10), 0.05) << closing[0];
    EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
}

TEST(FrontEndProcess, ATapOnTheStatisticsBackArrowLoadsTheMenuAndTheStatusPanelLivesOnIntoIt)
{
    // The arrow's texture is inset 16 to 112 across and 16 to 80 down from
    // the upper-left corner, sized by its inset alone; a tap anywhere on the
    // screen loads the menu as well.
    constexpr int kArrowTap = 20;
    constexpr int32_t kShownFrame = kArrowTap - 2;
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), FrontEndBuild(kStatisticsFirst)));
    const std::string script = bundle.DataFolder() + "/../arrow.txt";
    const std::string captures = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(captures.c_str(), 0755));
    FILE* file = std::fopen(script.c_str(), "w");
    ASSERT_TRUE(file != nullptr);
    const int32_t arrowX = 64, arrowY = int32_t(PlayableGameScript::kScreenHeight) - 48;
    std::fprintf(file, "%d touches 0 %d %d\n%d touches\n", kArrowTap, arrowX, arrowY, kArrowTap + 1);
    std::fclose(file);
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 50,
        { "-input-script", script, "-capture-frames", std::to_string(kShownFrame), "-capture-dir", captures });
    ASSERT_FALSE(run.timedOut) << run.output;
    ASSERT_EQ(0, run.exitStatus) << run.output;
    // The arrow shows inside its inset and nowhere below it: left
    // of the table's captions the screen keeps its clear colour (at a
    // scale of the whole viewport the sheet would cover the lower left).
    const CapturedFrame shown = ReadCapturedFrame(CapturedFramePath(captures, kShownFrame));
    ASSERT_FALSE(shown.pixels.empty());
    int arrowPixels = 0;
    for (int32_t y = shown.height - 80; y < shown.height - 16; ++y)
        for (int32_t x = 16; x < 112; ++x)
            arrowPixels += std::equal(kGameClearColor, kGameClearColor + 3, shown.At(x, y)) ? 0 : 1;
    EXPECT_GT(arrowPixels, 96 * 64 / 4) << "the arrow";
    // It is an arrow, not a whole sheet squeezed into the inset: its tip and
    // shaft on the middle row, the clear colour above and below the shaft.
    const auto clearAt = [&](int32_t x, int32_t fromTop) { return std::equal(kGameClearColor, kGameClearColor + 3, shown.At(x, shown.height - fromTop)); };
    EXPECT_FALSE(clearAt(16 + 2, 48)) << "the arrow's tip";
    EXPECT_FALSE(clearAt(16 + 70, 48)) << "the arrow's shaft";
    for (const int32_t fromTop : { 20, 76 })
    {
        EXPECT_TRUE(clearAt(16 + 2, fromTop)) << "beside the tip, " << fromTop << " from the top";
        EXPECT_TRUE(clearAt(16 + 70, fromTop)) << "beside the shaft, " << fromTop << " from the top";
    }
    for (const auto& [x, y] : { std::pair(64, 300), std::pair(200, 200), std::pair(64, 100) })
        EXPECT_TRUE(std::equal(kGameClearColor, kGameClearColor + 3, shown.At(x, y))) << x << ", " << y;
    EXPECT_NE(std::string::npos, run.output.find("\"Menu\" loaded")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("Loading scene Menu")) << run.output;
    // The menu's listing of the objects after its load holds the panel's.
    const size_t menu = run.output.find("GameObject MenuCanvas under (root)");
    ASSERT_NE(std::string::npos, menu) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("GameObject StatusCanvas under (root)", menu)) << run.output;
    EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
}
}
