// Text fields and the selection grid in the whole player: the target has an
// on-screen keyboard, so a tap on a field opens the shell's keyboard for it,
// what is typed there reaches the field cut to its length, Return ends the
// edit, and a tap on another field drops the first one's keyboard; a
// password field draws its typed text masked; a tap on a grid cell selects
// it and the captured frame shows it in the skin's on fill.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstdlib>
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

namespace GuiTextFieldTests
{
using namespace GuiTouchLines;
using PlayerTests::TextFieldProbeLayout;

constexpr int kRunFrames = 28;
constexpr int kPasswordFrame = 14;
constexpr int kGridFrame = 25;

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

// The ink inside a field's border (GUI points from the top left): pixels
// far from the field's fill, sampled at its right end.
struct FieldInk
{
    // The runs of ink along its topmost row: one per '*', whose arms touch
    // the next one's lower down.
    int32_t topRuns = 0;
    // The lowest inked row, in GUI points from the top.
    int32_t bottom = -1;
};

FieldInk InkIn(const CapturedFrame& frame, const float (&r)[4])
{
    const int32_t left = int32_t(r[0]) + 2, right = int32_t(r[0] + r[2]) - 3, top = int32_t(r[1]) + 2, bottom = int32_t(r[1] + r[3]) - 3;
    const uint8_t* fill = frame.At(right, frame.height - 1 - (top + bottom) / 2);
    const auto inked = [&](int32_t x, int32_t y) {
        const uint8_t* p = frame.At(x, frame.height - 1 - y);
        return std::abs(p[0] - fill[0]) > 60 || std::abs(p[1] - fill[1]) > 60 || std::abs(p[2] - fill[2]) > 60;
    };
    FieldInk ink;
    int32_t topRow = -1;
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x)
            if (inked(x, y))
            {
                topRow = topRow < 0 ? y : topRow;
                ink.bottom = y;
            }
    for (int32_t x = left; topRow >= 0 && x <= right; ++x)
        ink.topRuns += inked(x, topRow) && !inked(x - 1, topRow) ? 1 : 0;
    return ink;
}

TEST(GuiTextField, TapsOpenOneFieldsKeyboardAtATimeAndSelectAGridCell)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), TextFieldBuild()));
    const float (&name)[4] = TextFieldProbeLayout::kName;
    const float (&password)[4] = TextFieldProbeLayout::kPassword;
    const float (&grid)[4] = TextFieldProbeLayout::kGrid;
    // Cell 3 of the 2 x 2 grid: the right one of the lower row.
    const float cellX = grid[0] + grid[2] * 0.75f, cellY = grid[1] + grid[3] * 0.75f;
    const std::string lines = Tap(4, 5, CentreX(name), CentreY(name)) + "7 type hello world\n8 return\n" +
        Tap(10, 11, CentreX(password), CentreY(password)) + "13 type abc\n" + Tap(16, 17, CentreX(name), CentreY(name)) + Tap(20, 21, cellX, cellY);
    const std::string script = WriteInputFile(bundle.DataFolder() + "/../input.txt", lines.c_str());
    const std::string folder = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kRunFrames,
        { "-input-script", script, "-capture-frames", std::to_string(kPasswordFrame) + "," + std::to_string(kGridFrame), "-capture-dir", folder });
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus);
    // The typing reaches the name field cut to 8 units at the next repaint;
    // Return reports the change once and drops the keyboard. The field
    // tapped later opens its keyboard in its own call, and the other sees
    // its keyboard gone at its next call.
    EXPECT_EQ((std::vector<std::string>{ "name open 4", "name text 7 hello wo", "name changed 8", "name closed 8", "password open 10",
                  "password text 13 abc", "name open 16", "password closed 16" }),
        LinesStartingWith(run.output, "field ")) << run.output;
    EXPECT_EQ((std::vector<std::string>{ "22 3" }), LinesStartingWith(run.output, "grid "));
    EXPECT_TRUE(OnlyToleratedErrors(run.output));

    // Three typed characters, three masks and nothing more: the '*'s stay
    // high on the line, where letters would reach the name's baseline.
    const CapturedFrame typed = ReadCapturedFrame(CapturedFramePath(folder, kPasswordFrame));
    ASSERT_EQ(HostWindow::kDefaultWidth, typed.width);
    const FieldInk masked = InkIn(typed, password), shown = InkIn(typed, name);
    EXPECT_EQ(3, masked.topRuns);
    ASSERT_GE(shown.bottom, 0) << "the name field shows its text";
    EXPECT_LT(masked.bottom - password[1], shown.bottom - name[1] - 3);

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
