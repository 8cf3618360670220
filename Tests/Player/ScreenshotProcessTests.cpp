// The level's screenshot panel in the shipped player: the end panel's
// capture reads back the frame it was taken in (without the panel, which
// shows again in the next frame), its preview expands over the darkened
// level, and sharing it writes the capture's PNG under the data folder and
// hands the same bytes and the share text to the share sheet's outbox. A
// second capture releases the first.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fstream>
#include <iterator>
#include <string>
#include "Platform/Host/Window/HostWindow.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Game/GameTexts.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/PlayerTestBuild/ScreenshotProbe.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/FrontEndSceneKit.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace ScreenshotProcessCases
{
constexpr int32_t kOpenFrame = 30, kExpandFrame = 90, kShareFrame = 120, kRetakeFrame = 130, kLastFrame = 150;
constexpr int32_t kBeforeFrame = 25, kShownFrame = 80, kExpandedFrame = 112;
// Frames the capture may read: the end panel opens on the invoker's
// delayed call, its capture starts on the panel's first frame (and is
// announced once the flash has faded).
constexpr int32_t kFirstCaptureFrame = kOpenFrame, kLastCaptureFrame = kOpenFrame + 4;

// The end panel's centre and a block of the level left of it, in the
// captured frame (rows bottom first) at the layout's reference size.
const int32_t kPanelX = HostWindow::kDefaultWidth / 2 - 120, kPanelY = HostWindow::kDefaultHeight / 2;
const int32_t kLevelX = 40, kLevelY = HostWindow::kDefaultHeight / 2 - 60;

std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool IsPanel(const uint8_t* p)
{
    const ColorRGBA32& fill = kFrontCellColours[kFrontButtonPressed];
    return std::abs(p[0] - fill.r) <= 4 && std::abs(p[1] - fill.g) <= 4 && std::abs(p[2] - fill.b) <= 4;
}

// The colour sum of a 40-pixel block of the level.
int64_t LevelBlockSum(const CapturedFrame& frame)
{
    int64_t sum = 0;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x)
            for (int32_t c = 0; c < 3; ++c)
                sum += frame.At(kLevelX + x, kLevelY + y)[c];
    return sum;
}

ScriptedBuild ProbedLevel()
{
    ScriptedBuild build = GameBuild({ kGameLevelSceneName });
    ScriptedLevel& level = build.scenes[0];
    level.objects.push_back({ "ScreenshotProbe", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.behaviours.push_back({ "ScreenshotProbe", "PlayerTests.ScreenshotProbe", true });
    const auto fill = level.fill;
    level.fill = [fill](const ScriptedLevelContents& contents) {
        ScriptFrameScope frame;
        Ref<PlayerTests::ScreenshotProbe> probe = BehaviourOf<PlayerTests::ScreenshotProbe>(contents, "ScreenshotProbe", "PlayerTests.ScreenshotProbe");
        if (!fill(contents) || probe == nullptr)
            return false;
        probe->openFrame = kOpenFrame;
        probe->expandFrame = kExpandFrame;
        probe->shareFrame = kShareFrame;
        probe->retakeFrame = kRetakeFrame;
        return true;
    };
    return build;
}

TEST(ScreenshotProcess, TheCaptureReadsItsFrameBackAndTheShareHandsOnTheSameBytes)
{
    PlayerBundle bundle;
    const std::string home = bundle.DataFolder() + "/../..", folder = bundle.DataFolder() + "/../captures";
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), ProbedLevel()));
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    std::string frames = std::to_string(kBeforeFrame) + "," + std::to_string(kShownFrame) + "," + std::to_string(kExpandedFrame);
    for (int32_t frame = kFirstCaptureFrame; frame <= kLastCaptureFrame + 1; ++frame)
        frames += "," + std::to_string(frame);
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kLastFrame, { "-capture-frames", frames, "-capture-dir", folder });
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(0, run.exitStatus) << run.output;

    const std::vector<std::string> taken = LinesStartingWith(run.output, "screenshot probe: taken at frame ");
    ASSERT_EQ(taken.size(), 2u) << run.output;
    const std::string size = " size " + std::to_string(HostWindow::kDefaultWidth) + "x" + std::to_string(HostWindow::kDefaultHeight);
    EXPECT_NE(taken[0].find(size), std::string::npos) << taken[0] << ": the whole screen";
    EXPECT_EQ(CountOccurrences(run.output, "screenshot probe: the replaced capture is destroyed"), 1) << "the second capture released the first";
    EXPECT_EQ(CountOccurrences(run.output, "screenshot probe: acted at " + std::to_string(kExpandFrame) + " in mode 1"), 1) << "previewed before the click";
    EXPECT_EQ(CountOccurrences(run.output, "screenshot probe: acted at " + std::to_string(kShareFrame) + " in mode 2"), 1) << "expanded before the share";

    // The PNG the share handed on (the file it wrote, which the later
    // capture removed) is one of the frames presented as the panel opened,
    // pixel for pixel: the one the capture read.
    const std::string outbox = home + "/Library/Caches/ShareOutbox";
    const CapturedFrame read = ReadCapturedFrame(outbox + "/1.png");
    ASSERT_EQ(read.width, HostWindow::kDefaultWidth) << run.output;
    ASSERT_EQ(read.height, HostWindow::kDefaultHeight);
    int32_t captureFrame = 0;
    for (int32_t frame = kFirstCaptureFrame; frame <= kLastCaptureFrame && captureFrame == 0; ++frame)
    {
        const CapturedFrame presented = ReadCapturedFrame(CapturedFramePath(folder, frame));
        int32_t differing = 0;
        for (size_t i = 0; i < read.pixels.size() && i < presented.pixels.size(); i += 4)
            for (size_t c = 0; c < 3; ++c)
                differing += std::abs(int32_t(read.pixels[i + c]) - int32_t(presented.pixels[i + c])) > 2 ? 1 : 0;
        if (differing == 0 && presented.pixels.size() == read.pixels.size())
            captureFrame = frame;
    }
    ASSERT_NE(captureFrame, 0) << "the capture is a presented frame's pixels";
    const CapturedFrame flashed = ReadCapturedFrame(CapturedFramePath(folder, captureFrame + 1));
    const CapturedFrame shown = ReadCapturedFrame(CapturedFramePath(folder, kShownFrame));
    EXPECT_FALSE(IsPanel(read.At(kPanelX, kPanelY))) << "the end panel is hidden while the screen is read";
    const uint8_t* flash = flashed.At(kLevelX, kLevelY);
    EXPECT_TRUE(flash[0] > 200 && flash[1] > 200 && flash[2] > 200) << "the flash covers the next frame: " << int(flash[0]) << " " << int(flash[1]) << " " << int(flash[2]);
    const uint8_t* panel = shown.At(kPanelX, kPanelY);
    EXPECT_TRUE(IsPanel(panel)) << "the end panel shows again: " << int(panel[0]) << " " << int(panel[1]) << " " << int(panel[2]);

    const CapturedFrame before = ReadCapturedFrame(CapturedFramePath(folder, kBeforeFrame));
    const CapturedFrame expanded = ReadCapturedFrame(CapturedFramePath(folder, kExpandedFrame));
    EXPECT_LT(LevelBlockSum(expanded) * 2, LevelBlockSum(before)) << "the backdrop darkens the level behind the expanded preview";

    EXPECT_EQ(ReadBytes(outbox + "/2.txt"), GameTexts::kCaptureShareText);
    EXPECT_EQ(CountOccurrences(run.output, "PanelManager: deleting the old screenshot "), 1) << "the shared file, removed by the retake";
    struct stat written;
    EXPECT_NE(0, stat((home + "/Documents/" + GameTexts::kScreenshotFileName).c_str(), &written)) << "the new capture removed the shared file";
    EXPECT_EQ(CountOccurrences(run.output, "Dismissing loading sprite"), 1);
    EXPECT_TRUE(OnlyToleratedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
