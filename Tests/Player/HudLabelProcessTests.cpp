// The game level's HUD labels in the shipped player's flow: headless at the
// canvas's reference size the scale factor is 1, the counters sit in their
// row one spacing apart, each label draws its colour inside its laid-out
// rect and none just outside it, and the message panel, padding only while
// the line is empty, widens around the level's start text. In a window of
// half the reference size the factor is a half and the labels still draw
// inside their rects.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "Platform/Host/Window/HostWindow.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelHudLabels.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace HudLabelProcessCases
{
constexpr const char* kLayoutProbeClass = "PlayerTests.UiLayoutProbe";
// Before the start text (half a second in, at 30 frames a second) and while
// it shows.
constexpr int32_t kEmptyLineFrame = 8;
constexpr int32_t kMessageFrame = 30;

struct LoggedRect
{
    int32_t frame = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, scale = 0;
    float Width() const { return x1 - x0; }
};

// Every "uirect" line of the name, in frame order.
std::vector<LoggedRect> RectsOf(const std::string& output, const char* name)
{
    std::vector<LoggedRect> rects;
    for (const std::string& line : LinesStartingWith(output, "uirect "))
    {
        std::istringstream in(line);
        LoggedRect rect;
        std::string logged;
        if (in >> rect.frame >> logged >> rect.x0 >> rect.y0 >> rect.x1 >> rect.y1 >> rect.scale && logged == name)
            rects.push_back(rect);
    }
    return rects;
}

// The rect drawn in the captured frame: the probe's late update of the
// next frame reads the layout that frame drew with.
bool RectAt(const std::vector<LoggedRect>& rects, int32_t frame, LoggedRect& found)
{
    bool any = false;
    for (const LoggedRect& rect : rects)
        if (rect.frame <= frame + 1)
        {
            found = rect;
            any = true;
        }
    return any;
}

bool IsTextColour(const CapturedFrame& frame, int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
        return false;
    const uint8_t* p = frame.At(x, y);
    const ColorRGBA32 c = kGameHudTextColour;
    auto near = [](uint8_t a, uint8_t b) { return (a > b ? a - b : b - a) <= 40; };
    return near(p[0], c.r) && near(p[1], c.g) && near(p[2], c.b);
}

// Text-coloured pixels inside the rect, and in a band from 6 to 12 pixels
// outside it: a glyph's descender reaches up to 5 pixels below the line's
// box at these sizes.
void CountTextPixels(const CapturedFrame& frame, const LoggedRect& rect, int& inside, int& outside)
{
    inside = outside = 0;
    const int32_t x0 = int32_t(rect.x0), y0 = int32_t(rect.y0), x1 = int32_t(rect.x1), y1 = int32_t(rect.y1);
    for (int32_t y = y0 - 12; y < y1 + 12; ++y)
        for (int32_t x = x0 - 12; x < x1 + 12; ++x)
        {
            const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
            const bool band = x < x0 - 6 || x >= x1 + 6 || y < y0 - 6 || y >= y1 + 6;
            if (!IsTextColour(frame, x, y))
                continue;
            if (in)
                ++inside;
            else if (band)
                ++outside;
        }
}

const char* const kProbedHudObjects[] = { kGameHudKillsName, kGameHudPrisonersName, kGameHudDifficultyName, kGameHudMessagePanelName,
    kGameHudMessageName };

// The game level with the layout probe on the HUD's objects, and the
// folder the frames go to.
bool BuildProbedHud(const PlayerBundle& bundle, std::string& folder)
{
    ScriptedBuild build = GameLevelBuild();
    for (const char* name : kProbedHudObjects)
        GameBuildScene(build, kGameLevelSceneName).behaviours.push_back({ name, kLayoutProbeClass, true });
    folder = bundle.DataFolder() + "/../captures";
    return BuildScriptedData(core::string(bundle.DataFolder().c_str()), build) && mkdir(folder.c_str(), 0755) == 0;
}

TEST(HudLabelProcess, TheLabelsDrawInsideTheirLaidOutRectsAndTheMessagePanelWidensWithItsText)
{
    PlayerBundle bundle;
    std::string folder;
    ASSERT_TRUE(BuildProbedHud(bundle, folder));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kMessageFrame + 2,
        { "-capture-frames", std::to_string(kEmptyLineFrame) + "," + std::to_string(kMessageFrame), "-capture-dir", folder });
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(0, run.exitStatus) << run.output;
    const CapturedFrame frame = ReadCapturedFrame(CapturedFramePath(folder, kMessageFrame));
    ASSERT_EQ(HostWindow::kDefaultWidth, frame.width) << run.output;

    std::map<std::string, LoggedRect> shown;
    for (const char* name : kProbedHudObjects)
    {
        const std::vector<LoggedRect> rects = RectsOf(run.output, name);
        ASSERT_TRUE(RectAt(rects, kMessageFrame, shown[name])) << name << "\n" << run.output;
        for (const LoggedRect& rect : rects)
            EXPECT_FLOAT_EQ(1.0f, rect.scale) << name << " at frame " << rect.frame << ": the reference size";
    }
    const LoggedRect kills = shown[kGameHudKillsName], prisoners = shown[kGameHudPrisonersName];
    EXPECT_GT(kills.Width(), 0.0f);
    EXPECT_NEAR(kills.x1 + 24.0f, prisoners.x0, 0.5f) << "the row keeps one spacing between its counters";
    EXPECT_FLOAT_EQ(kills.y0, prisoners.y0);

    for (const char* name : { kGameHudKillsName, kGameHudPrisonersName, kGameHudDifficultyName, kGameHudMessageName })
    {
        int inside = 0, outside = 0;
        CountTextPixels(frame, shown[name], inside, outside);
        EXPECT_GT(inside, 0) << name << " draws inside its rect";
        EXPECT_EQ(0, outside) << name << " draws nothing beyond its rect";
    }

    LoggedRect emptyPanel;
    ASSERT_TRUE(RectAt(RectsOf(run.output, kGameHudMessagePanelName), kEmptyLineFrame, emptyPanel));
    const LoggedRect panel = shown[kGameHudMessagePanelName], message = shown[kGameHudMessageName];
    EXPECT_FLOAT_EQ(24.0f, emptyPanel.Width()) << "only the padding while the line is empty";
    EXPECT_NEAR(message.Width() + 24.0f, panel.Width(), 0.5f) << "the panel fits its text and padding";
    EXPECT_GT(message.Width(), 100.0f) << "the start text is on the line";
    EXPECT_NEAR(HostWindow::kDefaultWidth / 2.0f, (panel.x0 + panel.x1) / 2, 0.5f) << "widened about the top centre";
    EXPECT_TRUE(OnlyToleratedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}

TEST(HudLabelProcess, InAWindowOfHalfTheReferenceSizeTheCanvasScalesByAHalf)
{
    PlayerBundle bundle;
    std::string folder;
    ASSERT_TRUE(BuildProbedHud(bundle, folder));
    const ChildProcessResult run = bundle.RunWithArguments(TARVO_PLAYER_TEST_BUILD,
        { "-window", "-window-size", "568", "320", "-frames", std::to_string(kMessageFrame + 2), "-capture-frames", std::to_string(kMessageFrame),
            "-capture-dir", folder },
        OffscreenWindowEnvironment());
    ASSERT_FALSE(run.timedOut);
    if (CountOccurrences(run.output, "HostWindow: ") > 0)
        GTEST_SKIP() << "no offscreen SDL window here:\n" << run.output;
    ASSERT_EQ(0, run.exitStatus) << run.output;
    const CapturedFrame frame = ReadCapturedFrame(CapturedFramePath(folder, kMessageFrame));
    ASSERT_EQ(568, frame.width) << run.output;
    ASSERT_EQ(320, frame.height) << run.output;
    std::map<std::string, LoggedRect> shown;
    for (const char* name : kProbedHudObjects)
    {
        const std::vector<LoggedRect> rects = RectsOf(run.output, name);
        ASSERT_TRUE(RectAt(rects, kMessageFrame, shown[name])) << name << "\n" << run.output;
        EXPECT_FLOAT_EQ(0.5f, shown[name].scale) << name;
    }
    EXPECT_NEAR(shown[kGameHudKillsName].x1 + 12.0f, shown[kGameHudPrisonersName].x0, 0.5f) << "half the spacing";
    for (const char* name : { kGameHudKillsName, kGameHudPrisonersName, kGameHudDifficultyName, kGameHudMessageName })
    {
        int inside = 0, outside = 0;
        CountTextPixels(frame, shown[name], inside, outside);
        EXPECT_GT(inside, 0) << name << " draws inside its rect";
        EXPECT_EQ(0, outside) << name << " draws nothing beyond its rect";
    }
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
