// Grab passes on the OpenGL ES device (level 2, headless, gamma space): what
// a pass drew reaches a later pass through the grab texture, read back
// exactly, and a named grab is copied once for the camera; a camera whose
// viewport starts half way across grabs all of it.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/opengles/TextureReadbackTestSupport.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/GrabPasses.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Rendering/ShaderRendering/GrabTextures.h"
#include "Runtime/Rendering/ShaderRendering/ShaderRenderingModule.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
// Checks grab passes by drawing or clearing known colours, grabbing them and reading the pixels
// back. The fixture installs a fixed screen, starts the camera and shader rendering modules and
// makes one camera current, since a grab depends on the current camera. The first test applies a
// grab between two draws and counts the copies; the second compares the prepared and the immediate
// route for a camera covering half the screen. Grab textures are released inside each test, before
// the fixture shuts the modules down.
const float kGrabRed[4] = { 1.0f, 0.0f, 0.0f, 1.0f };
const float kGrabClear[4] = { 0.0f, 0.0f, 0.0f, 0.0f };

// A 64 x 64 screen and a rendering camera over it.
class GrabPassOnGLES : public ShaderDrawingGLESTest
{
protected:
    void SetUp() override
    {
        ShaderDrawingGLESTest::SetUp();
        m_Screen.width = m_Screen.height = 64;
        SetScreenManager(&m_Screen);
        // The modules start after the screen is installed and before the camera object is created;
        // TearDown takes them down around the camera's destruction.
        CameraModuleInitialize();
        ShaderRenderingModuleInitialize();
        m_Camera = CreateGameObject("Camera", { "Transform", "Camera" });
        GetRenderManager().SetCurrentCamera(static_cast<Camera*>(m_Camera->FindComponentOfType(Camera::GetStaticTypeRecord())), nullptr);
    }
    void TearDown() override
    {
        ShaderRenderingModuleCleanup();
        // The render manager holds a plain pointer to the camera, so it is cleared before the
        // object is destroyed.
        GetRenderManager().SetCurrentCamera(nullptr, nullptr);
        DestroyObjectImmediate(m_Camera);
        GetRenderBufferManager()->Cleanup();
        CameraModuleCleanup();
        SetScreenManager(nullptr);
        ShaderDrawingGLESTest::TearDown();
    }

    // Follows the pointers without checks, so the shader must have loaded with at least one
    // subshader and one pass.
    static Varnith::Pass& FirstPass(Shader& shader) { return *shader.GetRuntimeShader()->subShaders[0]->passes[0]; }

    TarvoFixedScreen m_Screen;
    GameObject* m_Camera = nullptr;
};

TEST_F(GrabPassOnGLES, WhatWasDrawnReachesALaterPassThroughTheGrab)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    SerializedShader solidForm;
    BuildOnePassShaderForm(solidForm, "Fixture/GrabSolid", "P", 4, kNoProgramBlobIndex, kGrabRed);
    Shader* solid = objects.Load(solidForm);
    SerializedShader samplingForm;
    BuildMainTexShaderForm(samplingForm, "Fixture/GrabSampling");
    Shader* sampling = objects.Load(samplingForm);
    ASSERT_TRUE(solid->IsSupported());
    ASSERT_TRUE(sampling->IsSupported());
    // Grabs into the texture the sampling pass reads.
    Varnith::Pass* grab = Varnith::Pass::Create();
    grab->kind = Varnith::Pass::kGrab;
    grab->grabTextureName = Varnith::MakeFastPropertyName("_MainTex");

    ShaderPassContext context;
    // The same context goes to both draws and to the grab, which is how the sampling pass finds
    // the texture that the grab published.
    context.CopyFrom(*ShaderPassContext::GetGlobal());
    ShaderPropertySheet* solidProperties = solid->GetRuntimeShader()->CreateDefaultPropertySheet(kMemShader);
    QuadTargetGLES target(*device);
    // The camera renders into a texture of the pool.
    RenderTexture* cameraTarget = GetRenderBufferManager()->GetTempBuffer(64, 64, 0, RenderTexture::kFormatDefault, 0, kTempBufferReadWriteDefault, 0, 1);
    ASSERT_NE(nullptr, cameraTarget);
    RenderTexture::SetActive(cameraTarget, 0, -1, 0, 0);
    target.Draw(FirstPass(*solid).ApplyPass(0, solidProperties, context, solid, nullptr));
    // Confirms the red before grabbing, so a wrong result at the end points to the grab or the
    // sampling and not to the first draw.
    ASSERT_EQ(SolidPixels(kGrabRed), target.Pixels());
    // Zeroed after the draw so that the count covers the two grabs alone. The second one finds the
    // named texture already copied for this camera, hence one copy.
    device->GetFrameStats().counters.targetCopies = 0;
    for (int grabs = 0; grabs < 2; ++grabs)
        grab->ApplyPass(0, nullptr, context, nullptr, nullptr);
    EXPECT_EQ(1, device->GetFrameStats().counters.targetCopies);

    // Wipes the red from the target. If it reappears after the sampling draw, it can only have
    // come from the grabbed copy.
    device->Clear(kGfxClearColor, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    ASSERT_EQ(SolidPixels(kGrabClear), target.Pixels());
    // No material values: a declared default ("white") would win over the
    // global grab texture.
    target.Draw(FirstPass(*sampling).ApplyPass(0, nullptr, context, sampling, nullptr));
    EXPECT_EQ(SolidPixels(kGrabRed), target.Pixels());

    // The texture is deactivated before it goes back to the pool, so the device is not left
    // rendering into a buffer that may be handed out again.
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
    GetRenderBufferManager()->ReleaseTempBuffer(cameraTarget);
    ReleaseGrabTextures();
    grab->Release();
    solidProperties->Release(kMemShader);
}

TEST_F(GrabPassOnGLES, ACameraWhoseViewportStartsHalfWayAcrossGrabsEveryColumnOfIt)
{
    Camera& camera = *static_cast<Camera*>(m_Camera->FindComponentOfType(Camera::GetStaticTypeRecord()));
    // On the 64 x 64 screen this is the rectangle from column 32, 32 wide and 64 high.
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    QuadTargetGLES target(*device);
    // Red outside the viewport, green in it.
    device->Clear(kGfxClearColor, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    // The clear obeys the scissor, so green covers columns 32 to 63 and red stays in 0 to 31. A
    // grab that ignored the viewport's start would pick up red.
    device->SetScissorRect(RectInt{ 32, 0, 32, 64 });
    device->Clear(kGfxClearColor, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f), 1.0f, 0);
    device->DisableScissor();
    // Requires a surface 32 wide whose 2048 texels are all green. Alpha is not compared.
    auto expectGreen = [](RenderSurfaceBase* surface) {
        ASSERT_NE(nullptr, surface);
        const TextureRecordGLES* record = FindTextureRecordGLES(surface->textureID);
        ASSERT_NE(nullptr, record);
        ASSERT_EQ(32, surface->width);
        const std::vector<uint8_t> texels = ReadTextureLevelBytes(record->name, 0, 32, 64);
        int wrong = 0;
        // Four bytes per texel; the comparison adds 0 or 1, so the total counts wrong texels and
        // not wrong channels.
        for (size_t i = 0; i < texels.size(); i += 4)
            wrong += texels[i] != 0 || texels[i + 1] != 255 || texels[i + 2] != 0;
        EXPECT_EQ(0, wrong) << "of 2048 texels";
    };

    Varnith::Pass* grab = Varnith::Pass::Create();
    grab->kind = Varnith::Pass::kGrab;
    grab->grabTextureName = Varnith::MakeFastPropertyName("_Behind");
    GrabPassMap* map = CreateGrabMap(kMemTempAlloc);
    // The prepared route has two steps: the copy is put into the map for a given camera, then
    // ApplyPreparedGrab publishes it from there. The map must therefore live until the checks are
    // done.
    ASSERT_TRUE(PrepareGrabPass(*map, *grab, camera));
    ShaderPassContext context;
    context.CopyFrom(*ShaderPassContext::GetGlobal());
    grab->ApplyPreparedGrab(context, *map);
    {
        SCOPED_TRACE("prepared");
        // One grab was prepared, so the first entry of the map is the one to inspect.
        expectGreen(map->sheets.begin()->second->surface);
    }
    {
        SCOPED_TRACE("at once");
        // This route is given no camera and relies on the current one set in SetUp. The name
        // differs from "_Behind", which keeps the two grabs apart.
        RenderTexture* now = GrabTextureNow(Varnith::MakeFastPropertyName("_GrabTexture"), true);
        ASSERT_NE(nullptr, now);
        expectGreen(now->GetColorSurface());
    }
    ReleaseGrabTextures();
    DestroyGrabMap(map);
    grab->Release();
}
}
