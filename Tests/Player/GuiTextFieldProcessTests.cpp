// Text fields and the selection grid in the whole player: the target has an
// on-screen keyboard, so a tap on a field opens the shell's keyboard for it
// and a tap on another field drops the first one's; a tap on a grid cell
// selects it and the captured frame shows it in the skin's on fill.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <string>
#include <vector>
#include "Platform/Host/Window/HostWindow.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/OverlaySceneParts.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/PlayerTestBuild/GuiProbe.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace GuiTextFieldTests
{
using PlayerTests::TextFieldProbeLayout;

constexpr int kRunFrames = 24;
constexpr int kGridFrame = 21;

ScriptedBuild TextFieldBuild()
{
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    build.scenes.push_back(GameFollowUpScene());
    ScriptedLevel& scene = build.scenes[0];
    scene.objects.push_back({ "Fields", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ "Fields", "PlayerTests.TextFieldProbe", true });
    return build;
}

// A touch at the GUI point (rows from the top) for the frames from..to,
// released after.
std::string Tap(int from, int to, float x, float y)
{
    std::string lines;
    for (int frame = from; frame <= to; ++frame)
        lines += std::to_string(frame) + " touches 0 " + std::to_string(int(x)) + " " + std::to_string(HostWindow::kDefaultHeight - int(y)) + "\n";
    return lines + std::to_string(to + 1) + " touches\n";
}

float CentreX(const float (&r)[4]) { return r[0] + r[2] / 2; }
float CentreY(const float (&r)[4]) { return r[1] + r[3] / 2; }

TEST(GuiTextField, TapsOpenOneFieldsKeyboardAtATimeAndSelectAGridCell)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), TextFieldBuild()));
    const float (&name)[4] = TextFieldProbeLayout::kName;
    const float (&password)[4] = TextFieldProbeLayout::kPassword;
    const float (&grid)[4] = TextFieldProbeLayout::kGrid;
    // Cell 3 of the 2 x 2 grid: the right one of the lower row.
    const float cellX = grid[0] + grid[2] * 0.75f, cellY = grid[1] + grid[3] * 0.75f;
    const std::string lines = Tap(4, 5, CentreX(name), CentreY(name)) + Tap(8, 9, CentreX(password), CentreY(password)) +
        Tap(12, 13, CentreX(name), CentreY(name)) + Tap(16, 17, cellX, cellY);
    const std::string script = WriteInputFile(bundle.DataFolder() + "/../input.txt", lines.c_str());
    const std::string folder = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kRunFrames,
        { "-input-script", script, "-capture-frames", std::to_string(kGridFrame), "-capture-dir", folder });
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus);
    // The field tapped second opens its keyboard in its own call, and the
    // first sees its keyboard gone at its next call.
    EXPECT_EQ((std::vector<std::string>{ "name open 4", "password open 8", "name closed 8", "name open 12", "password closed 12" }),
        LinesStartingWith(run.output, "field ")) << run.output;
    EXPECT_EQ((std::vector<std::string>{ "18 3" }), LinesStartingWith(run.output, "grid "));
    EXPECT_TRUE(OnlyToleratedErrors(run.output));

    const CapturedFrame frame = ReadCapturedFrame(CapturedFramePath(folder, kGridFrame));
    ASSERT_EQ(HostWindow::kDefaultWidth, frame.width);
    // The selected cell in the on state's green (hovered or not: the finger
    // left it there), the first cell in the normal grey.
    const uint8_t* on = frame.At(int32_t(cellX) + 20, frame.height - 1 - int32_t(cellY));
    EXPECT_EQ(40, on[0]);
    EXPECT_GE(on[1], 190);
    EXPECT_TRUE(PixelIs(frame, int32_t(grid[0] + 10), frame.height - 1 - int32_t(grid[1] + 10), 150, 150, 150));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
