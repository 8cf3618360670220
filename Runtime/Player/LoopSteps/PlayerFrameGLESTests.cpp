// The player's whole frame on the OpenGL ES device over a headless context
// with a 1136 × 640 back buffer: cameras culled and rendered by the render
// manager, mesh renderers drawn by the forward loop, the pixels read back
// from the back buffer and written as a PNG beside the test executable.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Camera/RenderLoops/RenderLoopPngTestSupport.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Player/LoopSteps/PlayerFrameGLESTestSupport.h"
#include "Runtime/Player/LoopSteps/PlayerRendering.h"

namespace
{
const uint32_t kTransparentLayer = 8;

using PlayerFrameOnGLES = PlayerFrameGLESTest;
}

TEST_F(PlayerFrameOnGLES, TwoCamerasDrawTheirClearsAndQuadsIntoTheirViewports)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    // The scissored device clear stands for the drawn clear quad, whose
    // built-in shader the test does not load.
    GetGraphicsCaps().clearHonorsViewport = true;
    // The first camera: red opaque on the left half, half-transparent white
    // over the middle half, on blue. The second clears the right half green
    // and draws the white quad alone.
    AddQuad(MakeMaterial("Fixture/FrameOpaque", false, ColorRGBAf(1, 0, 0, 1)), -1.0f, 0.0f, 0);
    AddQuad(MakeMaterial("Fixture/FrameTransparent", true, ColorRGBAf(1, 1, 1, 0.5f)), -0.5f, 0.5f, kTransparentLayer);
    AddCamera(0.0f, ColorRGBAf(0, 0, 1, 1), Rectf(0, 0, 1, 1), ~0u);
    AddCamera(1.0f, ColorRGBAf(0, 1, 0, 1), Rectf(0.5f, 0, 0.5f, 1), 1u << kTransparentLayer);

    PlayerRenderAllDisplays(false);
    const std::vector<uint8_t> pixels = ReadBackBuffer();
    const std::string path = PathBesideExecutable("tarvo_player_frame.png");
    EXPECT_TRUE(WriteTestPng(path, pixels, kPlayerFrameWidth, kPlayerFrameHeight));

    // Left camera (up to x 568): red | white over red. Right camera:
    // green | white over green | green.
    ExpectPixels(pixels,
        {
            { 10, 10, 255, 0, 0 },
            { 280, 600, 255, 0, 0 },
            { 290, 320, 255, 128, 128 },
            { 565, 5, 255, 128, 128 },
            { 600, 40, 0, 255, 0 },
            { 700, 320, 0, 255, 0 },
            { 720, 320, 128, 255, 128 },
            { 990, 630, 128, 255, 128 },
            { 1000, 320, 0, 255, 0 },
            { 1135, 639, 0, 255, 0 },
        });
}
