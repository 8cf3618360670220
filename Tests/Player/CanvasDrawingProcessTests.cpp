// The follow-up scene with an Overlay canvas of quads the test build's
// canvas quad probe fills through the script API: the captured frame shows
// each colour over the rect the probe logs, the quad under a half-alpha
// group blended over the background, and a nested canvas drawn where it
// lies among its parent's elements; a World canvas's quad is drawn by the
// camera with the scene.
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

struct QuadPlan
{
    const char* name;
    const char* parent;
    float x;
    TarvoEngine::Color color;
};

// Red first; blue under the half-alpha group; green in the nested canvas;
// yellow after the nested canvas, over green's right half.
const QuadPlan kQuads[] = {
    { "Red", "QuadCanvas", -300.0f, TarvoEngine::Color(1, 0, 0, 1) },
    { "Blue", "Half", -100.0f, TarvoEngine::Color(0, 0, 1, 1) },
    { "Green", "Nested", 100.0f, TarvoEngine::Color(0, 1, 0, 1) },
    { "Yellow", "QuadCanvas", 150.0f, TarvoEngine::Color(1, 1, 0, 1) },
    { "Cyan", "WorldCanvas", 0.0f, TarvoEngine::Color(0, 1, 1, 1) },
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
    addRect("QuadCanvas", nullptr, 0.0f);
    scene.components.push_back({ "QuadCanvas", &TypeRecords::Canvas, [](Object& canvas) {
                                    static_cast<UI::Canvas&>(canvas).SetStoredRenderMode(UI::kCanvasOverlay);
                                    return true;
                                } });
    addRect("Half", "QuadCanvas", 0.0f);
    scene.components.push_back({ "Half", &TypeRecords::CanvasGroup, [](Object& group) {
                                    static_cast<UI::CanvasGroup&>(group).SetAlpha(0.5f);
                                    return true;
                                } });
    addRect("Nested", "QuadCanvas", 0.0f);
    scene.components.push_back({ "Nested", &TypeRecords::Canvas, nullptr });
    scene.objects.push_back({ "WorldCanvas", nullptr, true, Vector3f(0.0f, kWorldCanvasHeight, 0.0f), true });
    scene.components.push_back({ "WorldCanvas", &TypeRecords::Canvas, [](Object& canvas) {
                                    static_cast<UI::Canvas&>(canvas).SetStoredRenderMode(UI::kCanvasWorld);
                                    return true;
                                } });
    for (const QuadPlan& quad : kQuads)
    {
        // Yellow goes after the nested canvas in its parent's order.
        addRect(quad.name, quad.parent, quad.x);
        scene.components.push_back({ quad.name, &TypeRecords::CanvasRenderer, nullptr });
        scene.behaviours.push_back({ quad.name, kCanvasQuadClass, true });
    }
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


TEST(CanvasDrawing, AnOverlayCanvasDrawsItsQuadsOverTheirRectsWithGroupAlphaAndTheNestedCanvasInPlace)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), QuadBuild()));
    const std::string folder = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 4, { "-capture-frames", std::to_string(kCapturedFrame), "-capture-dir", folder });
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(0, run.exitStatus) << run.output;
    const CapturedFrame frame = ReadCapturedFrame(CapturedFramePath(folder, kCapturedFrame));
    ASSERT_EQ(HostWindow::kDefaultWidth, frame.width) << run.output;
    ASSERT_EQ(HostWindow::kDefaultHeight, frame.height);

    LoggedQuad red, blue, green, yellow;
    ASSERT_TRUE(FindLoggedQuad(run.output, "Red", red)) << run.output;
    ASSERT_TRUE(FindLoggedQuad(run.output, "Blue", blue));
    ASSERT_TRUE(FindLoggedQuad(run.output, "Green", green));
    ASSERT_TRUE(FindLoggedQuad(run.output, "Yellow", yellow));
    // Pixels on the Overlay canvas: centred on the screen, 100 wide.
    EXPECT_EQ(HostWindow::kDefaultWidth / 2 - 350, int32_t(red.x0));
    EXPECT_EQ(100, int32_t(red.x1 - red.x0));
    const int32_t midY = int32_t((red.y0 + red.y1) / 2);

    EXPECT_TRUE(PixelIs(frame, int32_t(red.x0) + 50, midY, 255, 0, 0));
    EXPECT_TRUE(PixelIs(frame, int32_t(green.x0) + 25, midY, 0, 255, 0)) << "green where yellow does not reach";
    EXPECT_TRUE(PixelIs(frame, int32_t(yellow.x0) + 25, midY, 255, 255, 0)) << "yellow, after the nested canvas, over green";
    EXPECT_TRUE(PixelIs(frame, int32_t(yellow.x1) - 10, midY, 255, 255, 0));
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
    EXPECT_TRUE(OnlyToleratedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
