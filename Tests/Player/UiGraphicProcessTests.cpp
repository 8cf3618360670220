// The follow-up scene with an Overlay canvas and its graphic raycaster over
// three quad graphics of the test build: the captured frame shows the later
// quad over the earlier one where they overlap and the outline's four offset
// copies around the third; a scripted tap on the overlap clicks only the
// quad on top, or the one beneath once the top one is no raycast target.
// The game level's HUD draws its images from their sprites' texels.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sstream>
#include <string>
#include <vector>
#include "Platform/Host/Window/HostWindow.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/UI/Core/MeshEffects.h"
#include "Scripts/UI/Events/StandaloneInputModule.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/OverlaySceneParts.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/PlayerTestBuild/UiGraphicProbes.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelHudImages.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace UiGraphicProcessCases
{
namespace TE = TarvoEngine;

constexpr const char* kQuadClass = "PlayerTests.UiQuadGraphic";
constexpr const char* kClickClass = "PlayerTests.UiClickProbe";
constexpr const char* kCanvasName = "QuadCanvas";
constexpr int32_t kCapturedFrame = 3;
constexpr int kRunFrames = 8;
constexpr float kQuadSize = 100.0f;
constexpr float kOutlineDistance = 6.0f;

struct QuadPlan
{
    const char* name;
    float x;
    TE::Color color;
};

// "Under" first, "Over" after it across the middle of the screen (20
// pixels overlap), "Framed" with its outline on the left.
const QuadPlan kQuads[] = {
    { "Under", -40.0f, TE::Color(1, 0, 0, 1) },
    { "Over", 40.0f, TE::Color(0, 0, 1, 1) },
    { "Framed", -300.0f, TE::Color(0, 1, 0, 1) },
};

bool s_TopIsTarget = true;

bool FillGraphicScene(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    for (const QuadPlan& quad : kQuads)
    {
        Ref<TE::RectTransform> rect = As<TE::RectTransform>(TransformOf(contents, quad.name));
        Ref<PlayerTests::UiQuadGraphic> graphic = BehaviourOf<PlayerTests::UiQuadGraphic>(contents, quad.name, kQuadClass);
        if (rect == nullptr || graphic == nullptr)
            return false;
        rect->set_sizeDelta(TE::Vector2(kQuadSize, kQuadSize));
        graphic->m_Color = quad.color;
        graphic->m_RaycastTarget = s_TopIsTarget || std::string(quad.name) != "Over";
    }
    Ref<TarvoUI::Outline> outline = BehaviourOf<TarvoUI::Outline>(contents, "Framed", "TarvoUI.Outline");
    Ref<TarvoUI::StandaloneInputModule> module =
        BehaviourOf<TarvoUI::StandaloneInputModule>(contents, GameTexts::kEventSystemObjectName, "TarvoUI.StandaloneInputModule");
    if (outline == nullptr || module == nullptr)
        return false;
    outline->m_EffectColor = TE::Color(1, 1, 0, 1);
    outline->m_EffectDistance = TE::Vector2(kOutlineDistance, kOutlineDistance);
    module->set_forceModuleActive(true);
    return true;
}

ScriptedBuild GraphicBuild()
{
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    build.scenes.push_back(GameFollowUpScene());
    ScriptedLevel& scene = build.scenes[0];
    AddBackdropCamera(scene);
    AddOverlayCanvas(scene, kCanvasName);
    scene.behaviours.push_back({ kCanvasName, kGameGraphicRaycasterClass, true });
    for (const QuadPlan& quad : kQuads)
    {
        ScriptedLevelObject object = { quad.name, kCanvasName, true, Vector3f(quad.x, 0.0f, 0.0f) };
        object.rectTransform = true;
        scene.objects.push_back(object);
        scene.components.push_back({ quad.name, &TypeRecords::CanvasRenderer, nullptr });
        scene.behaviours.push_back({ quad.name, kQuadClass, true });
        scene.behaviours.push_back({ quad.name, kClickClass, true });
    }
    scene.behaviours.push_back({ "Framed", "TarvoUI.Outline", true });
    scene.fill = &FillGraphicScene;
    return build;
}

struct TapRun
{
    ChildProcessResult run;
    std::string folder;
};

// A tap in the middle of the screen at frames 3 to 4, frame 3 captured.
TapRun RunTap(PlayerBundle& bundle, bool topIsTarget)
{
    s_TopIsTarget = topIsTarget;
    TapRun tap;
    if (!BuildScriptedData(core::string(bundle.DataFolder().c_str()), GraphicBuild()))
        return tap;
    tap.folder = bundle.DataFolder() + "/../captures";
    mkdir(tap.folder.c_str(), 0755);
    const std::string middle = std::to_string(HostWindow::kDefaultWidth / 2) + " " + std::to_string(HostWindow::kDefaultHeight / 2);
    const std::string script = WriteInputFile(bundle.DataFolder() + "/../input.txt", ("3 touches 0 " + middle + "\n4 touches\n").c_str());
    tap.run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kRunFrames,
        { "-input-script", script, "-capture-frames", std::to_string(kCapturedFrame), "-capture-dir", tap.folder });
    return tap;
}

TEST(UiGraphicProcess, TheLaterQuadDrawsOverTheOverlapAndTheOutlineFramesTheThird)
{
    PlayerBundle bundle;
    const TapRun tap = RunTap(bundle, true);
    ASSERT_FALSE(tap.run.timedOut);
    ASSERT_EQ(0, tap.run.exitStatus) << tap.run.output;
    const CapturedFrame frame = ReadCapturedFrame(CapturedFramePath(tap.folder, kCapturedFrame));
    ASSERT_EQ(HostWindow::kDefaultWidth, frame.width) << tap.run.output;

    LoggedQuad under, over, framed;
    ASSERT_TRUE(FindLoggedQuad(tap.run.output, "Under", under)) << tap.run.output;
    ASSERT_TRUE(FindLoggedQuad(tap.run.output, "Over", over));
    ASSERT_TRUE(FindLoggedQuad(tap.run.output, "Framed", framed));
    const int32_t midY = (under.y0 + under.y1) / 2;
    EXPECT_TRUE(PixelIs(frame, under.x0 + 10, midY, 255, 0, 0)) << "the earlier quad outside the overlap";
    EXPECT_TRUE(PixelIs(frame, over.x1 - 10, midY, 0, 0, 255)) << "the later quad outside the overlap";
    EXPECT_TRUE(PixelIs(frame, (over.x0 + under.x1) / 2, midY, 0, 0, 255)) << "the later quad over the overlap";

    // Each corner just outside the third quad is reached by one offset
    // copy only; the quad itself stays green over its copies.
    const int32_t d = int32_t(kOutlineDistance) / 2;
    EXPECT_TRUE(PixelIs(frame, framed.x1 + d, framed.y1 + d, 255, 255, 0));
    EXPECT_TRUE(PixelIs(frame, framed.x1 + d, framed.y0 - d, 255, 255, 0));
    EXPECT_TRUE(PixelIs(frame, framed.x0 - d, framed.y1 + d, 255, 255, 0));
    EXPECT_TRUE(PixelIs(frame, framed.x0 - d, framed.y0 - d, 255, 255, 0));
    EXPECT_TRUE(PixelIs(frame, (framed.x0 + framed.x1) / 2, (framed.y0 + framed.y1) / 2, 0, 255, 0));
    EXPECT_TRUE(PixelIs(frame, framed.x1 + int32_t(kOutlineDistance) + 3, midY, kBackdropRed, kBackdropGreen, kBackdropBlue)) << "nothing past the copies";

    EXPECT_EQ(std::vector<std::string>{ "4 Over" }, LinesStartingWith(tap.run.output, "uiclick "));
    EXPECT_TRUE(OnlyToleratedErrors(tap.run.output));
    if (HasFailure())
        ADD_FAILURE() << tap.run.output;
}

TEST(UiGraphicProcess, ATapPassesToTheQuadBeneathWhenTheTopOneIsNoRaycastTarget)
{
    PlayerBundle bundle;
    const TapRun tap = RunTap(bundle, false);
    ASSERT_FALSE(tap.run.timedOut);
    ASSERT_EQ(0, tap.run.exitStatus) << tap.run.output;
    EXPECT_EQ(std::vector<std::string>{ "4 Under" }, LinesStartingWith(tap.run.output, "uiclick "));
    EXPECT_TRUE(OnlyToleratedErrors(tap.run.output));
    if (HasFailure())
        ADD_FAILURE() << tap.run.output;
}

// Every image of the HUD samples its own texels, not one texel for all: the
// sliced panel shows its rim at its edge and its dark fill inside, and the
// portrait its square's colour in the middle of the round mask, with the
// panel beyond the disc in the mask rect's corner.
TEST(UiGraphicProcess, TheHudImagesShowTheirSpritesTexels)
{
    constexpr int32_t kHudFrame = 10;
    PlayerBundle bundle;
    ScriptedBuild build = GameLevelBuild();
    for (const char* name : { kGameHudBackPanelName, kGameHudPortraitMaskName })
        GameBuildScene(build, kGameLevelSceneName).behaviours.push_back({ name, kClickClass, true });
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), build));
    const std::string folder = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const ChildProcessResult run =
        bundle.Run(TARVO_PLAYER_TEST_BUILD, kHudFrame + 2, { "-capture-frames", std::to_string(kHudFrame), "-capture-dir", folder });
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(0, run.exitStatus) << run.output;
    const CapturedFrame frame = ReadCapturedFrame(CapturedFramePath(folder, kHudFrame));
    ASSERT_EQ(HostWindow::kDefaultWidth, frame.width) << run.output;

    LoggedQuad panel, mask;
    ASSERT_TRUE(FindLoggedQuad(run.output, kGameHudBackPanelName, panel)) << run.output;
    ASSERT_TRUE(FindLoggedQuad(run.output, kGameHudPortraitMaskName, mask));
    const int32_t midY = (mask.y0 + mask.y1) / 2;
    const ColorRGBA32 rim = kGameUiPanelEdge, square = kGameUiSquareColour;
    EXPECT_TRUE(PixelIs(frame, panel.x0 + 1, midY, rim.r, rim.g, rim.b)) << "the panel's rim";
    const int32_t insideX = panel.x1 - 2 * int32_t(kGameUiPanelBorder);
    ASSERT_TRUE(insideX >= 0 && insideX < frame.width);
    const uint8_t* fill = frame.At(insideX, midY);
    EXPECT_TRUE(fill[0] < 100 && fill[1] < 100 && fill[2] < 100) << "the panel's fill inside its border: " << int(fill[0]) << " " << int(fill[1]) << " "
                                                                 << int(fill[2]);
    EXPECT_TRUE(PixelIs(frame, (mask.x0 + mask.x1) / 2, midY, square.r, square.g, square.b)) << "the portrait in the disc";
    EXPECT_FALSE(PixelIs(frame, mask.x0 + 2, mask.y0 + 2, square.r, square.g, square.b)) << "the portrait beyond the disc";
    EXPECT_TRUE(OnlyToleratedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}

// The rim's run of pixels from (x, y) inwards along (dx, dy).
int32_t RimRun(const CapturedFrame& frame, int32_t x, int32_t y, int32_t dx, int32_t dy)
{
    const ColorRGBA32 rim = kGameUiPanelEdge;
    int32_t run = 0;
    while (run < 64 && PixelIs(frame, x + dx * run, y + dy * run, rim.r, rim.g, rim.b))
        ++run;
    return run;
}

// The sliced panel's corners stay unstretched at both window sizes: its rim
// is as thick across the left edge as across the lower one, and in a window
// of half the reference size half as thick as headless.
TEST(UiGraphicProcess, TheHudPanelsCornersStayUnstretchedAtTwoWindowSizes)
{
    constexpr int32_t kHudFrame = 10;
    PlayerBundle bundle;
    ScriptedBuild build = GameLevelBuild();
    GameBuildScene(build, kGameLevelSceneName).behaviours.push_back({ kGameHudBackPanelName, kClickClass, true });
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), build));
    const struct
    {
        std::vector<std::string> backEnd;
        int32_t width, height;
    } sizes[] = { { { "-headless" }, HostWindow::kDefaultWidth, HostWindow::kDefaultHeight }, { { "-window", "-window-size", "568", "320" }, 568, 320 } };
    int32_t thickness[2] = { 0, 0 };
    for (int32_t s = 0; s < 2; ++s)
    {
        const std::string folder = bundle.DataFolder() + "/../captures" + std::to_string(s);
        ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
        std::vector<std::string> arguments = sizes[s].backEnd;
        for (const std::string& a : { std::string("-frames"), std::to_string(kHudFrame + 2), std::string("-capture-frames"), std::to_string(kHudFrame),
                 std::string("-capture-dir"), folder })
            arguments.push_back(a);
        const ChildProcessResult run = bundle.RunWithArguments(TARVO_PLAYER_TEST_BUILD, arguments, s == 0 ? std::vector<std::pair<std::string, std::string>>()
                                                                                                          : OffscreenWindowEnvironment());
        ASSERT_FALSE(run.timedOut);
        if (s == 1 && CountOccurrences(run.output, "HostWindow: ") > 0)
            GTEST_SKIP() << "no offscreen SDL window here:\n" << run.output;
        ASSERT_EQ(0, run.exitStatus) << run.output;
        const CapturedFrame frame = ReadCapturedFrame(CapturedFramePath(folder, kHudFrame));
        ASSERT_EQ(sizes[s].width, frame.width) << run.output;
        ASSERT_EQ(sizes[s].height, frame.height) << run.output;
        LoggedQuad panel;
        ASSERT_TRUE(FindLoggedQuad(run.output, kGameHudBackPanelName, panel)) << run.output;
        const int32_t across = RimRun(frame, panel.x0, (panel.y0 + panel.y1) / 2, 1, 0);
        const int32_t down = RimRun(frame, (panel.x0 + panel.x1) / 2, panel.y0, 0, 1);
        EXPECT_GT(across, 0) << "the rim at the left edge, size " << frame.width;
        EXPECT_NEAR(across, down, 1) << "the rim is as thick across both edges, size " << frame.width;
        thickness[s] = across;
        if (HasFailure())
            ADD_FAILURE() << run.output;
    }
    EXPECT_NEAR(thickness[0], 2 * thickness[1], 1) << "half as thick in half the window";
}
}
