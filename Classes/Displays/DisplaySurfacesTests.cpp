/*
 * Recreates the main display in different buffer layouts and checks both the GL objects that exist
 * afterwards and the pixels that reach the displayed buffer. ExpectLayoutPresents does this for
 * the table of layouts and for the case without extensions: it clears through the engine's device,
 * presents, and reads the system framebuffer back with plain GL. The other tests follow one
 * surface through a requested resolution and through the game view's own recreation.
 */
#include <gtest/gtest.h>
#include <GLES3/gl3.h>
#include <vector>
#include "Classes/Displays/DisplayLayer.h"
#include "Classes/Displays/DisplaySurfaceGLES.h"
#include "Classes/Displays/DisplayTestSupport.h"
#include "Classes/Displays/MainScreen.h"
#include "Classes/Displays/RenderSurfacesGLES.h"
#include "Classes/UI/TarvoView.h"
#include "Runtime/Core/Math/Color.h"

namespace
{
struct SurfaceCase
{
    const char* name;
    GLESDisplayFlags flags;
    RenderingSurfaceParams params;
    // What the layout must yield: a separate target, a multisampled framebuffer, a resolved
    // surface (only with both), and a real depth buffer.
    bool target, msaa, resolved, depth;
    uint32_t depthFormat;
};

// The main display over the shell's own OpenGL ES 3 device, on the headless
// screen.
class DisplaySurfacesTest : public MainDisplayGLESTest
{
protected:
    void SetUp() override
    {
        MainDisplayGLESTest::SetUp();
        // Puts the flags back to all true, since SetGLESDisplayFlags in an earlier test changes
        // them for the whole process.
        InitRenderingGLES(3);
    }

    TarvoDisplaySurfaceGLES& Recreate(const RenderingSurfaceParams& params)
    {
        DisplayConnection& display = DisplayManager::Instance().MainDisplay();
        display.RecreateSurface(params);
        TarvoDisplaySurfaceGLES& surface = *display.GetSurface();
        // The device gets the new engine surfaces as its back buffer, so the next clear lands in
        // them and not in those of the previous layout.
        TarvoSetBackBuffer(surface.engineColorBuffer, surface.engineDepthBuffer);
        return surface;
    }

    // The displayed buffer's pixel, read from its framebuffer.
    std::vector<uint8_t> SystemPixel(const TarvoDisplaySurfaceGLES& surface, int32_t x, int32_t y)
    {
        // The filler differs from the expected red, so a read that writes nothing fails the
        // comparison.
        std::vector<uint8_t> pixel(4, 0x11);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.systemFB);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // The read binding was changed without going through the device, so the state it tracks
        // has to be dropped.
        device->InvalidateState();
        return pixel;
    }

    void ExpectLayoutPresents(const SurfaceCase& c);
};

// The case's layout of buffers, then a frame cleared by the engine reaches
// the whole displayed buffer through it.
void DisplaySurfacesTest::ExpectLayoutPresents(const SurfaceCase& c)
{
    SCOPED_TRACE(c.name);
    // Set before the recreation, because the create steps decide on multisampling and depth format
    // from the flags.
    SetGLESDisplayFlags(c.flags);
    TarvoDisplaySurfaceGLES& surface = Recreate(c.params);
    EXPECT_EQ(uint32_t(kHeadlessScreenWidth), surface.systemW);
    EXPECT_EQ(uint32_t(kHeadlessScreenHeight), surface.systemH);
    EXPECT_EQ(c.params.renderW > 0 ? uint32_t(c.params.renderW) : surface.systemW, surface.targetW);
    EXPECT_EQ(c.target, surface.targetFB != 0 && surface.targetColorRT != 0);
    EXPECT_EQ(c.msaa, surface.msaaFB != 0);
    EXPECT_EQ(c.target || c.msaa, surface.systemColorBuffer != nullptr && surface.systemDepthBuffer != nullptr);
    EXPECT_EQ(c.resolved, surface.resolvedColorBuffer != nullptr);
    EXPECT_EQ(c.depth, surface.depthRB != 0);
    if (c.depth)
    {
        EXPECT_EQ(c.depthFormat, surface.depthFormat);
    }
    EXPECT_EQ(c.params.renderW > 0 ? c.params.renderW : kHeadlessScreenWidth, GetScreenManagerIPhone()->GetWidth())
        << "the screen takes the engine surface's size";
    ASSERT_NE(nullptr, surface.engineColorBuffer);
    EXPECT_EQ(int32_t(surface.targetW), surface.engineColorBuffer->width);

    device->Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf(1, 0, 0, 1), 1.0f, 0);
    DisplayManager::Instance().Present();
    // Two opposite corners and an inner point. Column 700 lies beyond a 568-wide target, so the
    // copy has to stretch the frame to bring red there.
    for (const auto& [x, y] : { std::pair{ 0, 0 }, std::pair{ kHeadlessScreenWidth - 1, kHeadlessScreenHeight - 1 }, std::pair{ 700, 300 } })
        EXPECT_EQ((std::vector<uint8_t>{ 255, 0, 0, 255 }), SystemPixel(surface, x, y)) << x << ", " << y;
}

// One display recreated through each layout in turn.
TEST_F(DisplaySurfacesTest, EachLayoutPresentsTheEnginesFrameOnTheWholeScreen)
{
    const GLESDisplayFlags es3 = { true, true, true };
    // Each row gives samples, width, height, srgb, disabled depth and texture cache, then the
    // expected target, msaa, resolved and depth. In the third, 568 x 320 differs from the screen
    // and 4 exceeds 1, so both framebuffers and the resolved surface exist.
    const SurfaceCase cases[] = {
        { "screen size, no anti-aliasing: the system buffer only", es3, { 0, 0, 0, 0, 0, 0 }, false, false, false, true, GL_DEPTH24_STENCIL8 },
        { "anti-aliasing 4 at screen size: resolved straight into the system buffer", es3, { 4, 0, 0, 0, 0, 0 }, false, true, false, true,
            GL_DEPTH24_STENCIL8 },
        { "anti-aliasing 4 at half size: resolved into the target, copied", es3, { 4, 568, 320, 0, 0, 0 }, true, true, true, true, GL_DEPTH24_STENCIL8 },
        { "half size without anti-aliasing: the target copied", es3, { 0, 568, 320, 0, 0, 0 }, true, false, false, true, GL_DEPTH24_STENCIL8 },
        { "no depth and stencil: a dummy depth surface", es3, { 0, 0, 0, 0, 1, 0 }, false, false, false, false, 0 },
    };
    // The display is not reset between cases, so each one must also remove what the last left: the
    // fourth drops the multisampled framebuffer, the fifth the target and the depth buffer.
    for (const SurfaceCase& c : cases)
        ExpectLayoutPresents(c);
}

// The flags are the process's from start-up, so this device starts with them.
TEST_F(DisplaySurfacesTest, WithoutExtensionsThereIsNoMultisamplingAndDepthIsUnpacked)
{
    // Four samples are asked for, but without support UsesMSAA is false and the engine draws into
    // the system buffer; depth falls back to 24 bits without stencil.
    ExpectLayoutPresents({ "no extensions", { false, false, false }, { 4, 0, 0, 0, 0, 0 }, false, false, false, true, GL_DEPTH_COMPONENT24 });
}

// A requested resolution takes effect after the next present, and the
// surfaces follow it without a new system buffer.
TEST_F(DisplaySurfacesTest, ARequestedResolutionRecreatesTheTargetAfterThePresent)
{
    TarvoDisplaySurfaceGLES& surface = Recreate({ 0, 0, 0, 0, 0, 0 });
    const uint32_t systemFB = surface.systemFB;
    DisplayConnection& display = DisplayManager::Instance().MainDisplay();
    display.RequestRenderingResolution(284, 160);
    EXPECT_EQ(0u, surface.targetFB) << "nothing changes before the present";
    display.Present();
    EXPECT_EQ(284u, surface.targetW);
    EXPECT_EQ(160u, surface.targetH);
    EXPECT_NE(0u, surface.targetFB);
    EXPECT_EQ(systemFB, surface.systemFB) << "the screen's size did not change";
    // GL may hand out a deleted name again, so the equal name above is not proof enough; the
    // layer's count shows that its storage was made once.
    EXPECT_EQ(1, surface.layer->GetStorageCount());
}
}

namespace
{
// The game view makes the surfaces once rendering has started, then follows
// a script's smaller resolution while the displayed buffer keeps the
// screen's size.
TEST_F(DisplaySurfacesTest, TheGameViewRecreatesTheSurfacesWhenTheSettingsAskForIt)
{
    TarvoView& view = m_Controller.GetTarvoView();
    view.InitFromMainScreen();
    view.LayoutSubviews(kHeadlessScreenWidth / 2, kHeadlessScreenHeight);
    EXPECT_TRUE(view.IsRecreateNeeded());
    view.RecreateGLESSurface();
    EXPECT_FALSE(view.IsRecreateNeeded()) << "before rendering starts the flag is only cleared";
    // The surface struct exists by now, but its GL buffers do not.
    EXPECT_EQ(0u, DisplayManager::Instance().MainDisplay().GetSurface()->systemFB);
    view.LayoutSubviews(kHeadlessScreenWidth, kHeadlessScreenHeight);

    m_Controller.CallbackGfxInited();
    const TarvoDisplaySurfaceGLES& surface = *DisplayManager::Instance().MainDisplay().GetSurface();
    EXPECT_EQ(uint32_t(kHeadlessScreenWidth), surface.targetW);
    EXPECT_EQ(1, surface.allowScreenshot);
    EXPECT_EQ(surface.engineColorBuffer->width, GetGfxDevice().GetBackBufferColorSurface()->width);

    GetScreenManagerIPhone()->RequestResolution(568, 320, 1, 60);
    view.RecreateGLESSurfaceIfNeeded();
    EXPECT_EQ(568u, surface.targetW);
    EXPECT_EQ(320u, surface.targetH);
    EXPECT_EQ(uint32_t(kHeadlessScreenWidth), surface.systemW);
    // Kept to show that a second call with the same settings leaves the target alone.
    const uint32_t targetFB = surface.targetFB;
    view.RecreateGLESSurfaceIfNeeded();
    EXPECT_EQ(targetFB, surface.targetFB) << "nothing changed: nothing is recreated";
}
}
