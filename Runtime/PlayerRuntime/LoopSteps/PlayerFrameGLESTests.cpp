// The player's whole frame on the OpenGL ES device over a headless context
// with a 1136 × 640 back buffer: cameras culled and rendered by the render
// manager, mesh renderers drawn by the forward loop, the pixels read back
// from the back buffer and written as a PNG beside the test executable.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Rendering/Blit/Blit.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferEventTable.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferTestRecorder.h"
#include "Runtime/Rendering/RenderLoops/CameraEvents.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopPngTestSupport.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerFrameGLESTestSupport.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerRendering.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"

namespace
{
const uint32_t kTransparentLayer = 8;

using PlayerFrameOnGLES = PlayerFrameGLESTest;

// The built-in clear shader the drawn clears find.
class ClearShaderResources : public IBuiltinResourceManager
{
public:
    Object* GetResource(const TypeRecord*, const char* name) override { return std::string(name) == "Internal-Clear.shader" ? clearShader : nullptr; }
    Object* clearShader = nullptr;
};

// The frame with the clear shader fixture as the built-in one, full-screen
// blit shaders, and a back buffer filled as a previous frame left it.
class PlayerFrameDrawingOnGLES : public PlayerFrameGLESTest
{
protected:
    void TearDown() override
    {
        SetBuiltinResourceManager(nullptr);
        PlayerFrameGLESTest::TearDown();
    }

    void LoadClearShader()
    {
        SerializedShader form;
        BuildClearShaderForm(form, "Hidden/Internal-Clear");
        m_Resources.clearShader = objects.Load(form);
        EXPECT_TRUE(static_cast<Shader*>(m_Resources.clearShader)->IsSupported());
        SetBuiltinResourceManager(&m_Resources);
    }

    // Drawn through the matrices, never depth-tested.
    Shader* LoadBlitShader(const char* name)
    {
        SerializedShader form;
        BuildSpriteShaderForm(form, name);
        form.m_SubShaders[0].m_Passes[0].m_State.zTest = SerializedShaderFloatValue(8.0f);
        form.m_SubShaders[0].m_Passes[0].m_State.zWrite = SerializedShaderFloatValue(0.0f);
        return objects.Load(form);
    }

    // The back buffer's rectangle (all of it by default) in one colour.
    static void FillBackBuffer(float r, float g, float b, const RectInt& rect = RectInt{ 0, 0, kPlayerFrameWidth, kPlayerFrameHeight })
    {
        glBindFramebuffer(GL_FRAMEBUFFER, TestContextBridge::Get().context->GetFramebuffer());
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect.x, rect.y, rect.width, rect.height);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }

    ClearShaderResources m_Resources;
};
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

// With the device's clear and, where the device clear would fill the whole
// target, with the drawn clear quad.
TEST_F(PlayerFrameDrawingOnGLES, ACameraOnTheLeftHalfClearsOnlyTheLeftHalf)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    LoadClearShader();
    for (bool deviceClear : { true, false })
    {
        SCOPED_TRACE(deviceClear ? "device clear" : "drawn clear");
        GetGraphicsCaps().clearHonorsViewport = deviceClear;
        FillBackBuffer(0.5f, 0.5f, 0.5f);
        Camera& camera = AddCamera(0.0f, ColorRGBAf(1, 0, 0, 1), Rectf(0, 0, 0.5f, 1), 0u);
        PlayerRenderAllDisplays(false);
        const std::vector<uint8_t> pixels = ReadBackBuffer();
        if (!deviceClear)
        {
            EXPECT_TRUE(WriteTestPng(TestPngPath("PlayerFrameDrawnClear"), pixels, kPlayerFrameWidth, kPlayerFrameHeight));
        }
        ExpectPixels(pixels, { { 0, 0, 255, 0, 0 }, { 567, 639, 255, 0, 0 }, { 569, 0, 128, 128, 128 }, { 1135, 639, 128, 128, 128 } });
        DestroyObjectImmediate(camera.GetGameObject());
    }
}

// A buffer before the opaque objects takes a temporary, clears it green and
// blits it into the camera's target under the scene; one after the camera
// clears a 16 x 16 viewport red, through the drawn clear quad.
TEST_F(PlayerFrameDrawingOnGLES, CameraCommandBuffersDrawUnderTheSceneAndAfterIt)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    LoadClearShader();
    GetGraphicsCaps().clearHonorsViewport = false;
    Material* blit = Material::CreateMaterial(LoadBlitShader("Fixture/FrameBlit"), 0);
    m_Assets.push_back(blit);
    AddQuad(MakeMaterial("Fixture/FrameOpaque", false, ColorRGBAf(0, 0, 1, 1)), 0.0f, 1.0f, 0);
    Camera& camera = AddCamera(0.0f, ColorRGBAf(1, 1, 1, 1), Rectf(0, 0, 1, 1), ~0u);

    const int32_t green = Varnith::MakeFastPropertyName("_TarvoGreen");
    RenderingCommandBuffer* under = new RenderingCommandBuffer(kMemRenderer);
    under->SetName("tarvo_under");
    CommandBufferTestRecorder record(*under);
    record.Words(kCommandGetTemporaryRT, 56, { green, 64, 64, 1, 1, RenderTexture::kFormatDefault, 0, kTexDim2D, 0, 0, 0, 1 });
    record.Words(kCommandSetRenderTarget, 28, { 0, 0, green, 0, -1, 0 });
    record.Words(kCommandClearRenderTarget, 32, {}).PutFloats(4, { 0, 1, 0, 1 }).Put<int32_t>(20, kGfxClearColor).Put(24, 1.0f);
    record.Words(kCommandSetGlobalTexture, 20, { green, 0, 0, green });
    record.Words(kCommandBlit, 36, { 0, 0, green, 0, 2, -1, blit->GetInstanceID() }).Put<int16_t>(32, -1);
    camera.GetCommandBuffers().AddBuffer(kCameraEventBeforeForwardOpaque, under, 0xFFFFFFFFu);
    under->Release();
    RenderingCommandBuffer* after = new RenderingCommandBuffer(kMemRenderer);
    after->SetName("tarvo_after");
    CommandBufferTestRecorder recordAfter(*after);
    recordAfter.Words(kCommandSetViewport, 20, { 0, 0, 16, 16 });
    recordAfter.Words(kCommandClearRenderTarget, 32, {}).PutFloats(4, { 1, 0, 0, 1 }).Put<int32_t>(20, kGfxClearColor).Put(24, 1.0f);
    camera.GetCommandBuffers().AddBuffer(kCameraEventAfterCameraRender, after, 0xFFFFFFFFu);
    after->Release();

    PlayerRenderAllDisplays(false);
    const std::vector<uint8_t> pixels = ReadBackBuffer();
    EXPECT_TRUE(WriteTestPng(TestPngPath("CommandBufferScene"), pixels, kPlayerFrameWidth, kPlayerFrameHeight));
    // Red square | green under the scene | the scene's blue quad.
    ExpectPixels(pixels, { { 0, 0, 255, 0, 0 }, { 15, 15, 255, 0, 0 }, { 16, 16, 0, 255, 0 }, { 16, 0, 0, 255, 0 }, { 300, 600, 0, 255, 0 },
                           { 567, 320, 0, 255, 0 }, { 569, 320, 0, 0, 255 }, { 1135, 639, 0, 0, 255 } });
}

// The copy is grabbed from under the viewport and lands there again: a
// stripe inside the viewport stays where it was.
TEST_F(PlayerFrameDrawingOnGLES, ADepthOnlyFirstCameraStartsFromTheScreenUnderItsViewport)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    ScopedGlobalManager<ScriptMapper> mapper{ kScriptMapperSlot, &TypeRecords::ScriptMapper };
    Shader* copy = LoadBlitShader("Hidden/BlitCopy");
    mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ copy->GetInstanceID() }, core::string("Hidden/BlitCopy"));
    mapper->m_Shaders.RebuildNameToObject();
    FillBackBuffer(0.5f, 0.5f, 0.5f);
    FillBackBuffer(1, 1, 0, RectInt{ 568, 0, 568, kPlayerFrameHeight });
    FillBackBuffer(0, 1, 1, RectInt{ 800, 0, 100, kPlayerFrameHeight });
    Camera& camera = AddCamera(0.0f, ColorRGBAf(1, 0, 0, 1), Rectf(0.5f, 0, 0.5f, 1), 0u);
    camera.SetClearFlags(kCameraClearDepthOnly);
    camera.SetForceIntoRT(true);

    PlayerRenderAllDisplays(false);
    const std::vector<uint8_t> pixels = ReadBackBuffer();
    EXPECT_TRUE(WriteTestPng(TestPngPath("PlayerFrameDepthOnlyCopy"), pixels, kPlayerFrameWidth, kPlayerFrameHeight));
    ExpectPixels(pixels, { { 300, 320, 128, 128, 128 }, { 570, 10, 255, 255, 0 }, { 799, 320, 255, 255, 0 }, { 801, 320, 0, 255, 255 },
                           { 898, 630, 0, 255, 255 }, { 901, 320, 255, 255, 0 }, { 1135, 639, 255, 255, 0 } });
    Material* cached = GetBlitCopyMaterial(false);
    ForgetBlitMaterials();
    if (cached != nullptr)
        DestroySingleObject(cached);
}
