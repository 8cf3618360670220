#pragma once
// Parts of the follow-up scenes that draw on an Overlay canvas: a camera
// clearing to a known colour before the overlays, the canvas root, a
// captured pixel's check within the rasteriser's tolerance, and the screen
// rect a click probe logs for its object.
#include <gtest/gtest.h>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>
#include "Tests/Player/GameLevelLog.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/UI/Canvas.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/GameLevelContents.h"

// The clear colour's bytes.
constexpr int32_t kBackdropRed = 51, kBackdropGreen = 102, kBackdropBlue = 153;

// "Backdrop": an orthographic camera ten units back clearing to the colour
// above each frame.
inline void AddBackdropCamera(ScriptedLevel& scene)
{
    scene.objects.push_back({ "Backdrop", nullptr, true, Vector3f(0.0f, 0.0f, -10.0f) });
    scene.components.push_back({ "Backdrop", &TypeRecords::Camera, [](Object& object) {
                                    Camera& camera = static_cast<Camera&>(object);
                                    camera.SetOrthographic(true);
                                    camera.SetClearFlags(kCameraClearSolidColor);
                                    camera.SetBackgroundColor(ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));
                                    return true;
                                } });
}

// A root rect transform with an Overlay canvas.
inline void AddOverlayCanvas(ScriptedLevel& scene, const char* name)
{
    ScriptedLevelObject object = { name, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) };
    object.rectTransform = true;
    scene.objects.push_back(object);
    scene.components.push_back({ name, &TypeRecords::Canvas, [](Object& canvas) {
                                    static_cast<UI::Canvas&>(canvas).SetStoredRenderMode(UI::kCanvasOverlay);
                                    return true;
                                } });
}

inline testing::AssertionResult PixelIs(const CapturedFrame& frame, int32_t x, int32_t y, int32_t r, int32_t g, int32_t b)
{
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
        return testing::AssertionFailure() << "(" << x << ", " << y << ") is outside the frame";
    const uint8_t* p = frame.At(x, y);
    constexpr int32_t kTolerance = 3;
    if (std::abs(p[0] - r) > kTolerance || std::abs(p[1] - g) > kTolerance || std::abs(p[2] - b) > kTolerance)
        return testing::AssertionFailure() << "(" << x << ", " << y << ") is " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]) << ", not " << r << " "
                                           << g << " " << b;
    return testing::AssertionSuccess();
}

// The lower-left and upper-right corners, in screen pixels.
struct LoggedQuad
{
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The click probe's "uiquad NAME x0 y0 x1 y1" line of the object; false
// unless there is exactly one.
inline bool FindLoggedQuad(const std::string& output, const char* name, LoggedQuad& quad)
{
    const std::vector<std::string> lines = LinesStartingWith(output, std::string("uiquad ") + name + " ");
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (lines.size() != 1 || !(std::istringstream(lines[0]) >> x0 >> y0 >> x1 >> y1))
        return false;
    quad = { int32_t(x0), int32_t(y0), int32_t(x1), int32_t(y1) };
    return true;
}
