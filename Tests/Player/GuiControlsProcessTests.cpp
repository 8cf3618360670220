// The immediate-mode GUI in the whole player: a probe in the follow-up
// scene draws in the default skin the builder wrote, scripted touches
// press its button, toggle and slider, and captured frames show the skin's
// state fills, the label's text and the tinted texture where the probe put
// them, clipped to its group or rect. A second probe with the automatic layout off gets no Layout event; a
// third lays its controls out in a column inside an area.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <string>
#include <vector>
#include "Platform/Host/Window/HostWindow.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/GuiTouchLines.h"
#include "Tests/Player/OverlaySceneParts.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/PlayerTestBuild/GuiProbe.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace GuiControlsTests
{
using namespace GuiTouchLines;
using PlayerTests::GuiProbeLayout;

constexpr const char* kProbeClass = "PlayerTests.GuiProbe";
constexpr int kRunFrames = 40;
// Captured: before any touch, and while the button is held.
constexpr int kIdleFrame = 3;
constexpr int kHeldFrame = 7;

ScriptedBuild GuiBuild()
{
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    build.scenes.push_back(GameFollowUpScene());
    ScriptedLevel& scene = build.scenes[0];
    scene.objects.push_back({ "GuiOn", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.objects.push_back({ "GuiOff", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ "GuiOn", kProbeClass, true });
    scene.behaviours.push_back({ "GuiOff", kProbeClass, true });
    scene.objects.push_back({ "GuiLayout", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ "GuiLayout", "PlayerTests.GuiLayoutProbe", true });
    scene.fill = [](const ScriptedLevelContents& contents) {
        ScriptFrameScope frame;
        Ref<PlayerTests::GuiProbe> off = BehaviourOf<PlayerTests::GuiProbe>(contents, "GuiOff", kProbeClass);
        if (off == nullptr)
            return false;
        off->controls = false;
        return true;
    };
    return build;
}

// The captured pixel at a GUI point (rows from the top).
const uint8_t* PixelAt(const CapturedFrame& frame, float x, float y) { return frame.At(int32_t(x), frame.height - 1 - int32_t(y)); }

// Near-white text pixels in the 60 points right of a rect, its height.
int32_t TextPixelsRightOf(const CapturedFrame& frame, const float (&r)[4])
{
    int32_t count = 0;
    for (float y = r[1]; y < r[1] + r[3]; ++y)
        for (float x = r[0] + r[2] + 1; x < r[0] + r[2] + 60; ++x)
            count += PixelAt(frame, x, y)[0] > 200 ? 1 : 0;
    return count;
}

TEST(GuiControls, TheProbesControlsReactToTouchesAndDrawInTheDefaultSkin)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), GuiBuild()));
    const float buttonX = CentreX(GuiProbeLayout::kButton), buttonY = CentreY(GuiProbeLayout::kButton);
    const float thumbX = GuiProbeLayout::kSlider[0] + 5, sliderY = CentreY(GuiProbeLayout::kSlider);
    std::string lines = Tap(6, 8, buttonX, buttonY) + Tap(11, 11, buttonX, buttonY) + Tap(14, 14, CentreX(GuiProbeLayout::kToggle), CentreY(GuiProbeLayout::kToggle));
    // The thumb, grabbed at value 0, dragged 105 points (5 values) then to
    // the far end.
    lines += TouchAt(17, thumbX, sliderY) + TouchAt(18, thumbX + 105, sliderY) + TouchAt(19, thumbX + 400, sliderY) + "20 touches\n";
    // The layout probe's button, laid out at (0, 24, 300, 20) in its area.
    lines += Tap(22, 23, GuiProbeLayout::kArea[0] + 150, GuiProbeLayout::kArea[1] + 34);
    const std::string script = WriteInputFile(bundle.DataFolder() + "/../input.txt", lines.c_str());
    const std::string folder = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kRunFrames,
        { "-input-script", script, "-capture-frames", std::to_string(kIdleFrame) + "," + std::to_string(kHeldFrame), "-capture-dir", folder });
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus);

    // The lines after "gui click ", "gui toggle " and "gui slider ": one
    // click per tap, at the release; the toggle's and the slider's new
    // values as they change, the slider's during the drag.
    EXPECT_EQ((std::vector<std::string>{ "9", "12" }), LinesStartingWith(run.output, "gui click "));
    EXPECT_EQ((std::vector<std::string>{ "15 on" }), LinesStartingWith(run.output, "gui toggle "));
    EXPECT_EQ((std::vector<std::string>{ "18 5", "19 10" }), LinesStartingWith(run.output, "gui slider "));
    // Only the probe with the automatic layout gets Layout events.
    EXPECT_FALSE(LinesStartingWith(run.output, "gui layout GuiOn ").empty());
    EXPECT_TRUE(LinesStartingWith(run.output, "gui layout GuiOff ").empty());
    EXPECT_TRUE(OnlyToleratedErrors(run.output));
    // The layout probe's column inside its area: label, button, toggle, text
    // field and slider stacked 4 points apart (their margins), the space 10
    // high, the flexible space down to the area's bottom; a tap on the
    // button clicks.
    EXPECT_EQ((std::vector<std::string>{ "0 0 0 300 20", "1 0 24 300 20", "2 0 48 300 20", "3 0 72 300 20", "4 0 96 300 12", "5 -4 108 0 10",
                  "6 -4 118 0 282" }),
        LinesStartingWith(run.output, "layout rect "));
    EXPECT_EQ((std::vector<std::string>{ "24" }), LinesStartingWith(run.output, "layout click "));

    const CapturedFrame idle = ReadCapturedFrame(CapturedFramePath(folder, kIdleFrame));
    const CapturedFrame held = ReadCapturedFrame(CapturedFramePath(folder, kHeldFrame));
    ASSERT_EQ(HostWindow::kDefaultWidth, idle.width);
    ASSERT_EQ(HostWindow::kDefaultWidth, held.width);
    // The button's fill beside its text: the normal state's, then the
    // active state's while the finger is down.
    const float fillX = GuiProbeLayout::kButton[0] + 10;
    EXPECT_TRUE(PixelIs(idle, int32_t(fillX), held.height - 1 - int32_t(buttonY), 150, 150, 150));
    EXPECT_TRUE(PixelIs(held, int32_t(fillX), held.height - 1 - int32_t(buttonY), 230, 200, 40));
    // The texture's tint at its centre.
    const float (&texture)[4] = GuiProbeLayout::kTexture;
    EXPECT_TRUE(PixelIs(idle, int32_t(CentreX(texture)), idle.height - 1 - int32_t(CentreY(texture)), 255, 0, 255));
    // The label's near-white text inside its rect, and only the box's fill
    // right of it.
    const float (&label)[4] = GuiProbeLayout::kLabel;
    int32_t textInside = 0, textRight = 0;
    for (float y = label[1]; y < label[1] + label[3]; ++y)
    {
        for (float x = label[0]; x < label[0] + label[2]; ++x)
            textInside += PixelAt(idle, x, y)[0] > 200 ? 1 : 0;
        for (float x = label[0] + label[2]; x < GuiProbeLayout::kBox[0] + GuiProbeLayout::kBox[2] - 4; ++x)
            textRight += PixelAt(idle, x, y)[0] != 150 ? 1 : 0;
    }
    EXPECT_GT(textInside, 20);
    EXPECT_EQ(0, textRight);
    // Clipping: the box three times as wide as its group shows only inside
    // it; the clipped label's text stops at its rect, the overflowing one's
    // goes on past it.
    const float (&group)[4] = GuiProbeLayout::kGroup;
    const float groupY = CentreY(group);
    EXPECT_TRUE(PixelIs(idle, int32_t(group[0] + 10), idle.height - 1 - int32_t(groupY), 150, 150, 150));
    for (float x = group[0] + group[2] + 2; x < group[0] + group[2] * 3; x += 4)
        EXPECT_EQ(0, PixelAt(idle, x, groupY)[0]) << "box past its group at x " << x;
    EXPECT_EQ(0, TextPixelsRightOf(idle, GuiProbeLayout::kClippedLabel));
    EXPECT_GT(TextPixelsRightOf(idle, GuiProbeLayout::kOverflowLabel), 20);
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
