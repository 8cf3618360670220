// The level's pause menu in the shipped player's flow, driven by scripted
// touches and keys: a tap on the pause button pauses and shows the panel
// with Resume selected and tinted highlighted in the captured frame; Options
// shows the panel's second page and its Back hides it again; Resume
// resumes; paused once more, the Down key moves the selection to Exit and
// Return presses it, which loads the follow-up scene. While paused, a probe
// slider dragged along its track reports each value, and a probe toggle
// pair in one group keeps one toggle on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/UI/Controls/Slider.h"
#include "Scripts/UI/Controls/Toggle.h"
#include "Scripts/UI/Controls/ToggleGroup.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelHudImages.h"
#include "tools/DataBuilder/GameLevelPauseMenu.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace PauseMenuProcessCases
{
namespace TE = TarvoEngine;

constexpr const char* kControlProbe = "PlayerTests.UiControlProbe";
constexpr const char* kSelectionProbe = "PlayerTests.UiSelectionProbe";
constexpr const char* kLayoutProbe = "PlayerTests.UiLayoutProbe";
const char kProbeSlider[] = "ProbeSlider";
const char kProbeFillArea[] = "ProbeFillArea";
const char kProbeFill[] = "ProbeFill";
const char kProbeHandleArea[] = "ProbeHandleArea";
const char kProbeHandle[] = "ProbeHandle";
const char kProbeGroup[] = "ProbeToggleGroup";
const char* const kProbeToggles[] = { "ProbeToggleA", "ProbeToggleB" };
const char* const kProbeChecks[] = { "ProbeToggleACheck", "ProbeToggleBCheck" };

// Screen pixels, origin at the lower left, at the canvas's reference size:
// the pause button hangs 80 units below the upper left corner, the panel's
// column from its top (Back where Options is, on the page above it), the
// probes at the left middle.
struct Spot
{
    float x, y;
};
constexpr Spot kPauseSpot = { 52.0f, 524.0f };
constexpr Spot kResumeSpot = { 568.0f, 420.0f };
constexpr Spot kOptionsSpot = { 568.0f, 220.0f };
// The slider's sliding area runs from x 130 to 310 at y 320.
constexpr float kTrackStart = 130.0f, kTrackLength = 180.0f, kTrackY = 320.0f;
constexpr Spot kToggleSpots[] = { { 144.0f, 240.0f }, { 244.0f, 240.0f } };

// The frames of the script and the captures.
constexpr int kPauseTap = 20;
constexpr int kPausedCapture = 25;
constexpr int kOptionsTap = 27;
constexpr int kPageCapture = 31;
constexpr int kBackTap = 33;
constexpr int kPageGoneCapture = 37;
constexpr int kSliderPress = 39;
constexpr int kToggleTaps[] = { 45, 48, 51 };
constexpr int kResumeTap = 54;
constexpr int kSecondPauseTap = 58;
constexpr int kDownKey = 62;
constexpr int kReturnKey = 66;
constexpr int kLastFrame = 80;

// Rects of the whole parent less sizeDelta, or of a size at an anchor.
std::function<bool(Object&)> Stretch(Vector2f sizeDelta)
{
    return [sizeDelta](Object& component) {
        GameObject* object = static_cast<Tarvo::Component&>(component).GetGameObject();
        RectTransform* rect = object != nullptr ? static_cast<RectTransform*>(object->FindComponentOfType(&TypeRecords::RectTransform)) : nullptr;
        if (rect == nullptr)
            return false;
        rect->SetAnchorMin(Vector2f(0.0f, 0.0f));
        rect->SetAnchorMax(Vector2f(1.0f, 1.0f));
        rect->SetSizeDelta(sizeDelta);
        return true;
    };
}

void AddUiObject(ScriptedLevel& level, const char* name, const char* parent, std::function<bool(Object&)> place, const char* graphic)
{
    level.objects.push_back({ name, parent, true, Vector3f(0.0f, 0.0f, 0.0f), true, kGameUILayer });
    level.components.push_back({ name, &TypeRecords::CanvasRenderer, std::move(place) });
    if (graphic != nullptr)
        level.behaviours.push_back({ name, graphic, true });
}

// The probe slider (a background image, a fill and a 20-unit handle) and
// the toggle pair with their check marks and group; toggle A starts on.
void AddProbeControls(ScriptedLevel& level)
{
    AddUiObject(level, kProbeSlider, kGameHudCanvasName, PlaceGameHudRect({ kProbeSlider, kGameHudCanvasName, Vector2f(0.0f, 0.5f), Vector2f(120.0f, 0.0f), Vector2f(200.0f, 24.0f) }),
        "TarvoUI.Image");
    level.behaviours.push_back({ kProbeSlider, "TarvoUI.Slider", true });
    AddUiObject(level, kProbeFillArea, kProbeSlider, Stretch(Vector2f(0.0f, 0.0f)), nullptr);
    AddUiObject(level, kProbeFill, kProbeFillArea, Stretch(Vector2f(0.0f, 0.0f)), "TarvoUI.Image");
    AddUiObject(level, kProbeHandleArea, kProbeSlider, Stretch(Vector2f(-20.0f, 0.0f)), nullptr);
    AddUiObject(level, kProbeHandle, kProbeHandleArea, Stretch(Vector2f(20.0f, 0.0f)), "TarvoUI.Image");
    AddUiObject(level, kProbeGroup, kGameHudCanvasName, nullptr, nullptr);
    level.behaviours.push_back({ kProbeGroup, "TarvoUI.ToggleGroup", true });
    for (int i = 0; i < 2; ++i)
    {
        const Vector2f position(120.0f + 100.0f * float(i), -80.0f);
        AddUiObject(level, kProbeToggles[i], kGameHudCanvasName, PlaceGameHudRect({ kProbeToggles[i], kGameHudCanvasName, Vector2f(0.0f, 0.5f), position, Vector2f(48.0f, 48.0f) }),
            "TarvoUI.Image");
        level.behaviours.push_back({ kProbeToggles[i], "TarvoUI.Toggle", true });
        AddUiObject(level, kProbeChecks[i], kProbeToggles[i], Stretch(Vector2f(-16.0f, -16.0f)), "TarvoUI.Image");
    }
    for (const char* probed : { kProbeSlider, kProbeToggles[0], kProbeToggles[1] })
        level.behaviours.push_back({ probed, kControlProbe, true });
}

bool FillProbeControls(const ScriptedLevelContents& contents)
{
    Ref<TarvoUI::Slider> slider = BehaviourOf<TarvoUI::Slider>(contents, kProbeSlider, "TarvoUI.Slider");
    Ref<TarvoUI::ToggleGroup> group = BehaviourOf<TarvoUI::ToggleGroup>(contents, kProbeGroup, "TarvoUI.ToggleGroup");
    if (slider == nullptr || group == nullptr)
        return false;
    slider->m_FillRect = As<TE::RectTransform>(TransformOf(contents, kProbeFill));
    slider->m_HandleRect = As<TE::RectTransform>(TransformOf(contents, kProbeHandle));
    for (int i = 0; i < 2; ++i)
    {
        Ref<TarvoUI::Toggle> toggle = BehaviourOf<TarvoUI::Toggle>(contents, kProbeToggles[i], "TarvoUI.Toggle");
        Ref<TarvoUI::Image> check = BehaviourOf<TarvoUI::Image>(contents, kProbeChecks[i], "TarvoUI.Image");
        if (toggle == nullptr || check == nullptr)
            return false;
        toggle->graphic = check;
        toggle->m_Group = group;
        toggle->m_IsOn = i == 0;
    }
    return slider->m_FillRect != nullptr && slider->m_HandleRect != nullptr;
}

// The game level with the menu's buttons and the probes watched, and the
// follow-up scene's object announcing its start.
bool BuildPauseMenuLevel(const PlayerBundle& bundle, std::string& folder)
{
    ScriptedBuild build = GameLevelBuild();
    ScriptedLevel& level = GameBuildScene(build, kGameLevelSceneName);
    for (const char* name : { kGamePauseResumeName, kGamePauseExitName, kGamePauseOptionsName, kGamePauseBackName })
        level.behaviours.push_back({ name, kSelectionProbe, true });
    for (const char* name : { kGamePauseResumeName, kGamePauseExitName })
    {
        level.behaviours.push_back({ name, kControlProbe, true });
        level.behaviours.push_back({ name, kLayoutProbe, true });
    }
    AddProbeControls(level);
    const auto fill = level.fill;
    level.fill = [fill](const ScriptedLevelContents& contents) { return fill(contents) && FillProbeControls(contents); };
    GameBuildScene(build, GameTexts::kProgressionSceneName).behaviours.push_back({ kGameFollowUpObjectName, kControlProbe, true });
    folder = bundle.DataFolder() + "/../captures";
    return BuildScriptedData(core::string(bundle.DataFolder().c_str()), build) && mkdir(folder.c_str(), 0755) == 0;
}

std::string Tap(int frame, Spot spot)
{
    char text[96];
    std::snprintf(text, sizeof(text), "%d touches 0 %g %g\n%d touches\n", frame, spot.x, spot.y, frame + 1);
    return text;
}

// The taps, the slider's press at a quarter of its track and its drag to a
// half and three quarters, and the keys.
std::string InputScriptText()
{
    std::string text = Tap(kPauseTap, kPauseSpot) + Tap(kOptionsTap, kOptionsSpot) + Tap(kBackTap, kOptionsSpot);
    char drag[256];
    std::snprintf(drag, sizeof(drag), "%d touches 0 %g %g\n%d touches 0 %g %g\n%d touches 0 %g %g\n%d touches\n", kSliderPress, kTrackStart + 0.25f * kTrackLength, kTrackY,
        kSliderPress + 1, kTrackStart + 0.5f * kTrackLength, kTrackY, kSliderPress + 2, kTrackStart + 0.75f * kTrackLength, kTrackY, kSliderPress + 3);
    text += drag;
    text += Tap(kToggleTaps[0], kToggleSpots[0]) + Tap(kToggleTaps[1], kToggleSpots[1]) + Tap(kToggleTaps[2], kToggleSpots[1]);
    text += Tap(kResumeTap, kResumeSpot) + Tap(kSecondPauseTap, kPauseSpot);
    text += std::to_string(kDownKey) + " keys down\n" + std::to_string(kDownKey + 1) + " keys\n";
    text += std::to_string(kReturnKey) + " keys return\n" + std::to_string(kReturnKey + 1) + " keys\n";
    return text;
}

struct LoggedRect
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The last "uirect" of the name.
bool LastRect(const std::string& output, const char* name, LoggedRect& rect)
{
    bool found = false;
    for (const std::string& line : LinesStartingWith(output, "uirect "))
    {
        std::istringstream in(line);
        int frame = 0;
        std::string logged;
        LoggedRect read;
        if (in >> frame >> logged >> read.x0 >> read.y0 >> read.x1 >> read.y1 && logged == name)
        {
            rect = read;
            found = true;
        }
    }
    return found;
}

// The blue of the button's left rim, halfway up: the panel sprite's rim
// is (200, 210, 240), times the button's tint.
int RimBlue(const CapturedFrame& frame, const LoggedRect& rect)
{
    const uint8_t* p = frame.At(int32_t(rect.x0) + 2, int32_t((rect.y0 + rect.y1) / 2));
    return p[2];
}

// The events of the lines "uicontrol F what NAME ..." without the frame.
std::vector<std::string> ControlEvents(const std::string& output, const std::string& what)
{
    std::vector<std::string> events;
    for (const std::string& line : LinesStartingWith(output, "uicontrol "))
    {
        const size_t at = line.find(' ');
        if (at != std::string::npos && line.compare(at + 1, what.size() + 1, what + " ") == 0)
            events.push_back(line.substr(at + 1));
    }
    return events;
}

// The frame of the first line equal to text after its frame word (-1 when
// none), among the lines with the prefix.
int FrameOf(const std::string& output, const std::string& prefix, const std::string& text)
{
    for (const std::string& line : LinesStartingWith(output, prefix))
    {
        const size_t at = line.find(' ');
        if (at != std::string::npos && line.substr(at + 1) == text)
            return std::stoi(line.substr(0, at));
    }
    return -1;
}

TEST(PauseMenuProcess, TheMenuPausesSwitchesPagesNavigatesByKeysAndLeavesTheLevel)
{
    PlayerBundle bundle;
    std::string folder;
    ASSERT_TRUE(BuildPauseMenuLevel(bundle, folder));
    const std::string script = bundle.DataFolder() + "/../pause.txt";
    FILE* file = std::fopen(script.c_str(), "w");
    ASSERT_TRUE(file != nullptr);
    std::fputs(InputScriptText().c_str(), file);
    std::fclose(file);
    const std::string captures = std::to_string(kPausedCapture) + "," + std::to_string(kPageCapture) + "," + std::to_string(kPageGoneCapture);
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kLastFrame, { "-input-script", script, "-capture-frames", captures, "-capture-dir", folder });
    ASSERT_FALSE(run.timedOut) << run.output;
    ASSERT_EQ(0, run.exitStatus) << run.output;

    // The pause button's tap selects Resume, which shows it highlighted.
    const int selected = FrameOf(run.output, "ui ", "select " + std::string(kGamePauseResumeName));
    EXPECT_GT(selected, kPauseTap) << "after the tap";
    EXPECT_LT(selected, kPausedCapture);
    LoggedRect resume, exit;
    ASSERT_TRUE(LastRect(run.output, kGamePauseResumeName, resume)) << run.output;
    ASSERT_TRUE(LastRect(run.output, kGamePauseExitName, exit)) << run.output;
    const CapturedFrame paused = ReadCapturedFrame(CapturedFramePath(folder, kPausedCapture));
    ASSERT_GT(paused.width, 0) << run.output;
    EXPECT_LT(RimBlue(paused, resume), 120) << "Resume's rim is tinted highlighted";
    EXPECT_GT(RimBlue(paused, exit), 200) << "Exit's rim keeps its own colour";

    // The options page covers the column while it shows, and Back hides it.
    const CapturedFrame page = ReadCapturedFrame(CapturedFramePath(folder, kPageCapture));
    const CapturedFrame pageGone = ReadCapturedFrame(CapturedFramePath(folder, kPageGoneCapture));
    ASSERT_GT(page.width, 0);
    ASSERT_GT(pageGone.width, 0);
    EXPECT_LT(RimBlue(page, exit), 120) << "the page's dark fill lies over Exit's rim";
    EXPECT_GT(RimBlue(pageGone, exit), 200) << "Exit shows again once Back hid the page";
    EXPECT_GT(FrameOf(run.output, "ui ", "select " + std::string(kGamePauseBackName)), kOptionsTap);
    EXPECT_NE(std::string::npos, run.output.find("Effects volume: 0")) << "the page's volume settings start with it";

    // The slider reports its values, the toggles keep one on.
    EXPECT_EQ((std::vector<std::string>{ "value ProbeSlider 0.250", "value ProbeSlider 0.500", "value ProbeSlider 0.750" }), ControlEvents(run.output, "value"));
    EXPECT_EQ((std::vector<std::string>{ "toggle ProbeToggleA on", "toggle ProbeToggleA off", "toggle ProbeToggleB on", "toggle ProbeToggleB on" }),
        ControlEvents(run.output, "toggle"))
        << "the only toggle on stays on; B turns A off; B, the only one on, stays on";

    // Paused again, Down highlights Exit and Return leaves the level.
    const int exitSelected = FrameOf(run.output, "ui ", "select " + std::string(kGamePauseExitName));
    EXPECT_GE(exitSelected, kDownKey);
    EXPECT_LT(exitSelected, kReturnKey);
    const int followUp = FrameOf(run.output, "uicontrol ", "start " + std::string(kGameFollowUpObjectName));
    EXPECT_GT(followUp, kReturnKey) << "the follow-up scene starts after Return";
    EXPECT_LT(followUp, kLastFrame);
    EXPECT_TRUE(OnlyToleratedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
