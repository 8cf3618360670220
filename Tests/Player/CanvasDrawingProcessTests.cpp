// The follow-up scene with an Overlay canvas of quads the test build's
// canvas quad probe fills through the script API: the captured frame shows
// each colour over the rect the probe logs, the quad under a half-alpha
// group blended over the background, a nested canvas drawn where it lies
// among its parent's elements and one that overrides sorting drawn over
// them; a World canvas's quad is drawn by the camera with the scene. The
// draw calls show one per texture run, and one more once a quad of the
// other texture is moved over a later quad of the first.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>
#include "Platform/Host/Window/HostWindow.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/Transform.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/OverlaySceneParts.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/PlayerTestBuild/CanvasQuadProbe.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace
{
constexpr const char* kCanvasQuadClass = "PlayerTests.CanvasQuadProbe";
constexpr int32_t kCapturedFrame = 3;
constexpr int32_t kMoveFrame = 5;
// Frames well before and after the move, whatever frame the probe and the
// report count from.
constexpr int32_t kFrameBeforeMove = kMoveFrame - 2;
constexpr int32_t kFrameAfterMove = kMoveFrame + 2;
constexpr int32_t kFramesRun = kFrameAfterMove + 1;

struct QuadPlan
{
    const char* name;
    const char* parent;
    float x;
    TarvoEngine::Color color;
    bool ownTexture;
    // Along x at kMoveFrame; 0 stays.
    float moveBy;
};

// In their parent's order: red and magenta of the white texture with blue
// of another between them, under the half-alpha group, overlapping neither
// until it moves onto magenta; green in the nested canvas; white in the
// canvas overriding sorting, which lies before yellow in its parent; yellow
// after both, over green's right half and under white's left half.
const QuadPlan kQuads[] = {
    { "Red", "QuadCanvas", -350.0f, TarvoEngine::Color(1, 0, 0, 1), false, 0.0f },
    { "Blue", "Half", -200.0f, TarvoEngine::Color(0, 0, 1, 1), true, 150.0f },
    { "Magenta", "QuadCanvas", -50.0f, TarvoEngine::Color(1, 0, 1, 1), false, 0.0f },
    { "Green", "Nested", 100.0f, TarvoEngine::Color(0, 1, 0, 1), false, 0.0f },
    { "White", "Sorted", 200.0f, TarvoEngine::Color(1, 1, 1, 1), false, 0.0f },
    { "Yellow", "QuadCanvas", 150.0f, TarvoEngine::Color(1, 1, 0, 1), false, 0.0f },
    { "Cyan", "WorldCanvas", 0.0f, TarvoEngine::Color(0, 1, 1, 1), false, 0.0f },
};
// The World canvas: 3 units above the camera's axis, 100 canvas units to
// the world unit; the camera shows 10 units over the frame's height.
constexpr float kWorldCanvasHeight = 3.0f;
constexpr float kWorldCanvasScale = 0.01f;
constexpr float kPixelsPerUnit = float(HostWindow::kDefaultHeight) / 10.0f;
constexpr float kQuadSize = 100.0f;

bool FillQuadScene(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    for (const QuadPlan& quad : kQuads)
    {
        Ref<TarvoEngine::RectTransform> rect = As<TarvoEngine::RectTransform>(TransformOf(contents, quad.name));
        Ref<PlayerTests::CanvasQuadProbe> probe = BehaviourOf<PlayerTests::CanvasQuadProbe>(contents, quad.name, kCanvasQuadClass);
        if (rect == nullptr || probe == nullptr)
            return false;
        rect->set_sizeDelta(TarvoEngine::Vector2(kQuadSize, kQuadSize));
        probe->color = quad.color;
        probe->ownTexture = quad.ownTexture;
        probe->moveAtFrame = quad.moveBy != 0.0f ? kMoveFrame : 0;
        probe->moveBy = quad.moveBy;
    }
    Ref<TarvoEngine::Transform> world = TransformOf(contents, "WorldCanvas");
    if (world == nullptr)
        return false;
    world->set_localScale(TarvoEngine::Vector3(kWorldCanvasScale, kWorldCanvasScale, kWorldCanvasScale));
    return true;
}

ScriptedBuild QuadBuild()
{
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    build.scenes.push_back(GameFollowUpScene());
    ScriptedLevel& scene = build.scenes[0];
    // A camera clearing to a known colour each frame, drawn before the
    // overlays.
    AddBackdropCamera(scene);
    auto addRect = [&scene](const char* name, const char* parent, float x) {
        ScriptedLevelObject object = { name, parent, true, Vector3f(x, 0.0f, 0.0f) };
        object.rectTransform = true;
        scene.objects.push_back(object);
    };
    // The quads in the order of kQuads, each where its parent's children
    // list needs it.
    size_t nextQuad = 0;
    auto addNextQuad = [&] {
        const QuadPlan& quad = kQuads[nextQuad++];
        addRect(quad.name, quad.parent, quad.x);
        scene.components.push_back({ quad.name, &TypeRecords::CanvasRenderer, nullptr });
        scene.behaviours.push_back({ quad.name, kCanvasQuadClass, true });
    };
    addRect("QuadCanvas", nullptr, 0.0f);
    scene.components.push_back({ "QuadCanvas", &TypeRecords::Canvas, [](Object& canvas) {
                                    static_cast<UI::Canvas&>(canvas).SetStoredRenderMode(UI::kCanvasOverlay);
                                    return true;
                                } });
    addNextQuad();
    addRect("Half", "QuadCanvas", 0.0f);
    scene.components.push_back({ "Half", &TypeRecords::CanvasGroup, [](Object& group) {
                                    static_cast<UI::CanvasGroup&>(group).SetAlpha(0.5f);
                                    return true;
                                } });
    addNextQuad();
    addNextQuad();
    addRect("Nested", "QuadCanvas", 0.0f);
    scene.components.push_back({ "Nested", &TypeRecords::Canvas, nullptr });
    addNextQuad();
    // Over its parent's elements, wherever it lies among them.
    addRect("Sorted", "QuadCanvas", 0.0f);
    scene.components.push_back({ "Sorted", &TypeRecords::Canvas, [](Object& canvas) {
                                    static_cast<UI::Canvas&>(canvas).SetStoredOverrideSorting(true);
                                    static_cast<UI::Canvas&>(canvas).SetStoredSortingOrder(1);
                                    return true;
                                } });
    addNextQuad();
    addNextQuad();
    scene.objects.push_back({ "WorldCanvas", nullptr, true, Vector3f(0.0f, kWorldCanvasHeight, 0.0f), true });
    scene.components.push_back({ "WorldCanvas", &TypeRecords::Canvas, [](Object& canvas) {
                                    static_cast<UI::Canvas&>(canvas).SetStoredRenderMode(UI::kCanvasWorld);
                                    return true;
                                } });
    addNextQuad();
    scene.fill = &FillQuadScene;
    return build;
}

struct LoggedQuad
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The probe's "quad 1 NAME x0 y0 x1 y1" line of the quad.
bool FindLoggedQuad(const std::string& output, const char* name, LoggedQuad& quad)
{
    const std::vector<std::string> lines = LinesStartingWith(output, std::string("quad 1 ") + name + " ");
    if (lines.size() != 1)
        return false;
    std::istringstream words(lines[0]);
    return bool(words >> quad.x0 >> quad.y0 >> quad.x1 >> quad.y1);
}

// The report's draw calls of the frame: the device's with an empty canvas
// name, else the canvas's; -1 when the frame has no such line.
int32_t DrawCallsAt(const std::string& output, int32_t frame, const std::string& canvas = "")
{
    const std::string prefix = canvas.empty() ? "draw calls " + std::to_string(frame) + " " : "canvas draw calls " + std::to_string(frame) + " " + canvas + " ";
    const std::vector<std::string> lines = LinesStartingWith(output, prefix);
    return lines.size() == 1 ? std::atoi(lines[0].c_str()) : -1;
}


TEST(CanvasDrawing, AnOverlayCanvasDrawsItsQuadsOverTheirRectsWithGroupAlphaAndTheNestedCanvasInPlace)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), QuadBuild()));
    const std::string folder = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const ChildProcessResult run =
        bundle.Run(TARVO_PLAYER_TEST_BUILD, kFramesRun, { "-capture-frames", std::to_string(kCapturedFrame), "-capture-dir", folder, "-report-draw-calls" });
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(0, run.exitStatus) << run.output;
    const CapturedFrame frame = ReadCapturedFrame(CapturedFramePath(folder, kCapturedFrame));
    ASSERT_EQ(HostWindow::kDefaultWidth, frame.width) << run.output;
    ASSERT_EQ(HostWindow::kDefaultHeight, frame.height);

    LoggedQuad red, blue, magenta, green, white, yellow;
    ASSERT_TRUE(FindLoggedQuad(run.output, "Red", red)) << run.output;
    ASSERT_TRUE(FindLoggedQuad(run.output, "Blue", blue));
    ASSERT_TRUE(FindLoggedQuad(run.output, "Magenta", magenta));
    ASSERT_TRUE(FindLoggedQuad(run.output, "Green", green));
    ASSERT_TRUE(FindLoggedQuad(run.output, "White", white));
    ASSERT_TRUE(FindLoggedQuad(run.output, "Yellow", yellow));
    // Pixels on the Overlay canvas: centred on the screen, 100 wide.
    EXPECT_EQ(HostWindow::kDefaultWidth / 2 - 400, int32_t(red.x0));
    EXPECT_EQ(100, int32_t(red.x1 - red.x0));
    const int32_t midY = int32_t((red.y0 + red.y1) / 2);

    EXPECT_TRUE(PixelIs(frame, int32_t(red.x0) + 50, midY, 255, 0, 0));
    EXPECT_TRUE(PixelIs(frame, int32_t(magenta.x0) + 50, midY, 255, 0, 255)) << "the other texture between does not hide it";
    EXPECT_TRUE(PixelIs(frame, int32_t(green.x0) + 25, midY, 0, 255, 0)) << "green where yellow does not reach";
    EXPECT_TRUE(PixelIs(frame, int32_t(yellow.x0) + 25, midY, 255, 255, 0)) << "yellow, after the nested canvas, over green";
    EXPECT_TRUE(PixelIs(frame, int32_t(yellow.x1) - 10, midY, 255, 255, 255)) << "white, overriding sorting, over yellow";
    EXPECT_TRUE(PixelIs(frame, int32_t(white.x1) - 10, midY, 255, 255, 255));
    // The World canvas's quad, drawn by the camera with the scene.
    LoggedQuad cyan;
    ASSERT_TRUE(FindLoggedQuad(run.output, "Cyan", cyan));
    EXPECT_FLOAT_EQ(1.0f, cyan.x1 - cyan.x0) << "one world unit";
    const int32_t cyanX = HostWindow::kDefaultWidth / 2 + int32_t((cyan.x0 + cyan.x1) / 2 * kPixelsPerUnit);
    const int32_t cyanY = HostWindow::kDefaultHeight / 2 + int32_t((cyan.y0 + cyan.y1) / 2 * kPixelsPerUnit);
    EXPECT_TRUE(PixelIs(frame, cyanX, cyanY, 0, 255, 255));
    // The camera's clear colour around the quads; half of the blue byte
    // over it.
    const uint8_t* behind = frame.At(int32_t(blue.x0) + 50, int32_t(blue.y1) + 5);
    EXPECT_TRUE(PixelIs(frame, int32_t(blue.x0) + 50, int32_t(blue.y1) + 5, 51, 102, 153));
    EXPECT_TRUE(PixelIs(frame, int32_t(blue.x0) + 50, midY, (behind[0] * 127 + 64) / 255, (behind[1] * 127 + 64) / 255, (128 * 255 + behind[2] * 127 + 64) / 255));

    // Red and magenta in one draw call, blue's texture in another, yellow
    // after the nested canvas in a third; the sorted canvas draws its own.
    EXPECT_EQ(3, DrawCallsAt(run.output, kFrameBeforeMove, "QuadCanvas"));
    EXPECT_EQ(1, DrawCallsAt(run.output, kFrameBeforeMove, "Sorted"));
    ASSERT_EQ(1u, LinesStartingWith(run.output, "quad moved " + std::to_string(kMoveFrame) + " Blue").size());
    // Over blue, magenta goes deeper and draws after it on its own.
    EXPECT_EQ(4, DrawCallsAt(run.output, kFrameAfterMove, "QuadCanvas"));
    const int32_t before = DrawCallsAt(run.output, kFrameBeforeMove);
    ASSERT_LT(0, before);
    EXPECT_EQ(before + 1, DrawCallsAt(run.output, kFrameAfterMove));
    EXPECT_TRUE(OnlyToleratedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
