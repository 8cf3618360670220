// Laid-out controls and a window in the whole player: the layout probe's
// column stacks its controls in its area, a drag on the window's title bar
// moves the window for good (the probe declares the rect each declaration
// gives back), a tap clicks the laid-out button beside it, and the
// captured frame shows the window's background, in the focused fill, over
// the column where the window now lies.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <string>
#include <vector>
#include "Platform/Host/Window/HostWindow.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/GuiTouchLines.h"
#include "Tests/Player/OverlaySceneParts.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/PlayerTestBuild/GuiProbe.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace GuiLayoutAndWindowsTests
{
using namespace GuiTouchLines;
using PlayerTests::GuiProbeLayout;

constexpr int kRunFrames = 16;
// After the drag, before the tap beside the window takes its focus.
constexpr int kCapturedFrame = 8;

ScriptedBuild LayoutBuild()
{
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    build.scenes.push_back(GameFollowUpScene());
    ScriptedLevel& scene = build.scenes[0];
    scene.objects.push_back({ "Layout", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ "Layout", "PlayerTests.GuiLayoutProbe", true });
    return build;
}

// The captured pixel at a GUI point (rows from the top).
testing::AssertionResult GuiPixelIs(const CapturedFrame& frame, float x, float y, int32_t r, int32_t g, int32_t b)
{
    return PixelIs(frame, int32_t(x), frame.height - 1 - int32_t(y), r, g, b);
}

TEST(GuiLayoutAndWindows, ADraggedWindowStaysWhereItWasDraggedOverTheLaidOutColumn)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), LayoutBuild()));
    const float (&window)[4] = GuiProbeLayout::kWindow;
    const float (&area)[4] = GuiProbeLayout::kArea;
    // The title bar pressed, dragged by (50, 30) over two frames, released;
    // then the button, laid out at (0, 24, 300, 20) in the area, tapped.
    const float grabX = window[0] + 120, grabY = window[1] + 10;
    std::string lines = TouchAt(4, grabX, grabY) + TouchAt(5, grabX + 25, grabY + 15) + TouchAt(6, grabX + 50, grabY + 30) + "7 touches\n";
    lines += Tap(10, 11, area[0] + 100, area[1] + 34);
    const std::string script = WriteInputFile(bundle.DataFolder() + "/../input.txt", lines.c_str());
    const std::string folder = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kRunFrames,
        { "-input-script", script, "-capture-frames", std::to_string(kCapturedFrame), "-capture-dir", folder });
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus);

    // Label, button, toggle, text field and slider stacked 4 points apart
    // (their margins), the space 10 high, the flexible space down to the
    // area's bottom.
    EXPECT_EQ((std::vector<std::string>{ "0 0 0 300 20", "1 0 24 300 20", "2 0 48 300 20", "3 0 72 300 20", "4 0 96 300 12", "5 -4 108 0 10",
                  "6 -4 118 0 282" }),
        LinesStartingWith(run.output, "layout rect "))
        << run.output;
    // The window follows the finger while it drags, then keeps its place.
    EXPECT_EQ((std::vector<std::string>{ "5 625 75", "6 650 90" }), LinesStartingWith(run.output, "layout window "));
    EXPECT_EQ((std::vector<std::string>{ "12" }), LinesStartingWith(run.output, "layout click "));
    EXPECT_TRUE(OnlyToleratedErrors(run.output));

    const CapturedFrame frame = ReadCapturedFrame(CapturedFramePath(folder, kCapturedFrame));
    ASSERT_EQ(HostWindow::kDefaultWidth, frame.width);
    // The text field's row, left of the window in the field's grey, under
    // it in the focused window's green; below the window's old bottom edge
    // inside its new rect, green too.
    const float fieldY = area[1] + 72 + 10;
    EXPECT_TRUE(GuiPixelIs(frame, 640, fieldY, 150, 150, 150));
    const uint8_t* over = frame.At(675, frame.height - 1 - int32_t(fieldY));
    EXPECT_EQ(40, over[0]);
    EXPECT_GE(over[1], 190);
    const uint8_t* moved = frame.At(780, frame.height - 1 - int32_t(window[1] + window[3] + 20));
    EXPECT_EQ(40, moved[0]);
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
