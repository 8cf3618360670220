// The player's whole frame on the OpenGL ES device over a headless context
// with a 1136 × 640 back buffer: cameras culled and rendered by the render
// manager, mesh renderers drawn by the forward loop, the pixels read back
// from the back buffer and written as a PNG beside the test executable.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "Runtime/Camera/Blit/Blit.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/CommandBuffers/CommandBufferEventTable.h"
#include "Runtime/Camera/CommandBuffers/CommandBufferTestRecorder.h"
#include "Runtime/Camera/RenderLoops/CameraEvents.h"
#include "Runtime/Camera/RenderBufferManager.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPngTestSupport.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Graphics/Mesh/Components/MeshFilter.h"
#include "Runtime/Graphics/Mesh/Components/MeshRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderer/RendererScene.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/Player/LoopSteps/PlayerRendering.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
const int32_t kFrameWidth = 1136;
const int32_t kFrameHeight = 640;
const uint32_t kTransparentLayer = 8;

// The built-in clear shader the drawn clears find.
class ClearShaderResources : public IBuiltinResourceManager
{
public:
    Object* GetResource(const TypeRecord*, const char* name) override { return std::string(name) == "Internal-Clear.shader" ? clearShader : nullptr; }
    Object* clearShader = nullptr;
};

struct PixelProbe
{
    int32_t x;
    int32_t y;
    int r, g, b;
};

// The fixture's programs draw positions unchanged: a quad's vertices are
// where it lands in the viewport of the camera that draws it.
class PlayerFrameOnGLES : public ShaderDrawingGLESTest
{
protected:
    void SetUp() override
    {
        ShaderDrawingGLESTest::SetUp();
        ResizeBackBuffer();
        SetScreenManager(&m_Screen);
        CameraModuleInitialize();
    }
    void TearDown() override
    {
        for (int32_t id : m_Objects)
            if (Object* object = InstanceIDToObject(id))
                DestroyObjectImmediate(object);
        GetRendererScene().ApplyPendingChanges();
        for (Object* object : m_Assets)
            DestroySingleObject(object);
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        GetRenderManager().SetCurrentCamera(nullptr, nullptr);
        GetRenderBufferManager()->Cleanup();
        CameraModuleCleanup();
        SetScreenManager(nullptr);
        SetBuiltinResourceManager(nullptr);
        ShaderDrawingGLESTest::TearDown();
    }

    // The headless context's framebuffer is the device's back buffer.
    void ResizeBackBuffer()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, TestContextBridge::Get().context->GetFramebuffer());
        const GLenum attachments[2] = { GL_COLOR_ATTACHMENT0, GL_DEPTH_STENCIL_ATTACHMENT };
        const GLenum formats[2] = { GL_RGBA8, GL_DEPTH24_STENCIL8 };
        for (int i = 0; i < 2; ++i)
        {
            GLint renderbuffer = 0;
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachments[i], GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &renderbuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbuffer));
            glRenderbufferStorage(GL_RENDERBUFFER, formats[i], kFrameWidth, kFrameHeight);
        }
        for (RenderSurfaceBase* surface : { device->GetBackBufferColorSurface(), device->GetBackBufferDepthSurface() })
        {
            surface->width = kFrameWidth;
            surface->height = kFrameHeight;
        }
    }

    // One pass of the solid-colour program: depth-tested and written, or
    // blended over what is there.
    Material* MakeMaterial(const char* name, bool transparent, const ColorRGBAf& colour)
    {
        SerializedShader form;
        const float white[4] = { 1, 1, 1, 1 };
        BuildOnePassShaderForm(form, name, "P", 4, kNoProgramBlobIndex, white);
        SerializedShaderState& state = form.m_SubShaders[0].m_Passes[0].m_State;
        state.zTest = SerializedShaderFloatValue(transparent ? 8.0f : 4.0f);
        state.zWrite = SerializedShaderFloatValue(transparent ? 0.0f : 1.0f);
        if (transparent)
        {
            state.rtBlend[0].srcBlend = SerializedShaderFloatValue(5.0f);
            state.rtBlend[0].destBlend = SerializedShaderFloatValue(10.0f);
        }
        Shader* shader = objects.Load(form);
        EXPECT_TRUE(shader->IsSupported());
        Material* material = Material::CreateMaterial(shader, 0);
        material->SetColor(Varnith::MakeFastPropertyName("_Color"), colour);
        material->SetCustomRenderQueue(transparent ? 3000 : 2000);
        m_Assets.push_back(material);
        return material;
    }

    // A mesh renderer of a quad spanning x0..x1 of the viewport's -1..1.
    void AddQuad(Material* material, float x0, float x1, uint32_t layer)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
        m_Assets.push_back(mesh);
        const Vector3f corners[4] = { Vector3f(x0, -1, 0), Vector3f(x1, -1, 0), Vector3f(x1, 1, 0), Vector3f(x0, 1, 0) };
        mesh->SetVertices(corners, 4);
        const uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
        EXPECT_TRUE(mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles));
        GameObject* gameObject = CreateGameObject("Quad", { "Transform", "MeshFilter", "MeshRenderer" });
        m_Objects.push_back(gameObject->GetInstanceID());
        gameObject->SetLayer(layer);
        static_cast<MeshFilter*>(gameObject->FindComponentOfType(MeshFilter::GetStaticTypeRecord()))->SetSharedMesh(mesh->GetInstanceID());
        MeshRenderer& renderer = *static_cast<MeshRenderer*>(gameObject->FindComponentOfType(MeshRenderer::GetStaticTypeRecord()));
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Material>(material->GetInstanceID()), 0);
    }

    // An orthographic camera ten units back, looking at the quads.
    Camera& AddCamera(float depth, const ColorRGBAf& background, const Rectf& viewport, uint32_t cullingMask)
    {
        GameObject* gameObject = CreateGameObject("Camera", { "Transform", "Camera" });
        m_Objects.push_back(gameObject->GetInstanceID());
        gameObject->FindTransform()->SetPosition(Vector3f(0, 0, -10));
        Camera& camera = *static_cast<Camera*>(gameObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(5.0f);
        camera.SetClearFlags(kCameraClearSolidColor);
        camera.SetBackgroundColor(background);
        camera.SetNormalizedViewportRect(viewport);
        camera.SetCullingMask(cullingMask);
        camera.SetDepth(depth);
        camera.SetEnabled(false);
        camera.SetEnabled(true);
        return camera;
    }

    // The clear shader fixture, found as the built-in one.
    void LoadClearShader()
    {
        SerializedShader form;
        BuildClearShaderForm(form, "Hidden/Internal-Clear");
        m_Resources.clearShader = objects.Load(form);
        EXPECT_TRUE(static_cast<Shader*>(m_Resources.clearShader)->IsSupported());
        SetBuiltinResourceManager(&m_Resources);
    }

    // A full-screen blit material's shader: drawn through the matrices,
    // never depth-tested.
    Shader* LoadBlitShader(const char* name)
    {
        SerializedShader form;
        BuildSpriteShaderForm(form, name);
        form.m_SubShaders[0].m_Passes[0].m_State.zTest = SerializedShaderFloatValue(8.0f);
        form.m_SubShaders[0].m_Passes[0].m_State.zWrite = SerializedShaderFloatValue(0.0f);
        return objects.Load(form);
    }

    // Fills the back buffer's rectangle (all of it by default) with one
    // colour, as a previous frame would.
    static void FillBackBuffer(float r, float g, float b, const RectInt& rect = RectInt{ 0, 0, kFrameWidth, kFrameHeight })
    {
        glBindFramebuffer(GL_FRAMEBUFFER, TestContextBridge::Get().context->GetFramebuffer());
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect.x, rect.y, rect.width, rect.height);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }

    // Each probe's colour within 2.
    static void ExpectPixels(const std::vector<uint8_t>& pixels, std::initializer_list<PixelProbe> probes)
    {
        for (const PixelProbe& probe : probes)
        {
            const uint8_t* pixel = &pixels[(size_t(probe.y) * kFrameWidth + size_t(probe.x)) * 4];
            const int wrong = std::abs(pixel[0] - probe.r) > 2 || std::abs(pixel[1] - probe.g) > 2 || std::abs(pixel[2] - probe.b) > 2;
            EXPECT_EQ(0, wrong) << "at " << probe.x << ", " << probe.y << ": " << int(pixel[0]) << " " << int(pixel[1]) << " " << int(pixel[2]);
        }
    }

    std::vector<uint8_t> ReadBackBuffer()
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, TestContextBridge::Get().context->GetFramebuffer());
        std::vector<uint8_t> pixels(size_t(kFrameWidth) * kFrameHeight * 4, 0x11);
        glReadPixels(0, 0, kFrameWidth, kFrameHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    TarvoFixedScreen m_Screen;
    ClearShaderResources m_Resources;
    std::vector<int32_t> m_Objects;
    std::vector<Object*> m_Assets;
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
    const std::string path = (std::filesystem::canonical("/proc/self/exe").parent_path() / "tarvo_player_frame.png").string();
    EXPECT_TRUE(WriteTestPng(path, pixels, kFrameWidth, kFrameHeight));

    // Left camera (up to x 568): red | white over red. Right camera:
    // green | white over green | green.
    ExpectPixels(pixels, {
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
TEST_F(PlayerFrameOnGLES, ACameraOnTheLeftHalfClearsOnlyTheLeftHalf)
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
            EXPECT_TRUE(WriteTestPng(TestPngPath("PlayerFrameDrawnClear"), pixels, kFrameWidth, kFrameHeight));
        }
        ExpectPixels(pixels, { { 0, 0, 255, 0, 0 }, { 567, 639, 255, 0, 0 }, { 569, 0, 128, 128, 128 }, { 1135, 639, 128, 128, 128 } });
        DestroyObjectImmediate(camera.GetGameObject());
    }
}

// A buffer before the opaque objects takes a temporary, clears it green and
// blits it into the camera's target under the scene; one after the camera
// clears a 16 x 16 viewport red, through the drawn clear quad.
TEST_F(PlayerFrameOnGLES, CameraCommandBuffersDrawUnderTheSceneAndAfterIt)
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
    EXPECT_TRUE(WriteTestPng(TestPngPath("CommandBufferScene"), pixels, kFrameWidth, kFrameHeight));
    // Red square | green under the scene | the scene's blue quad.
    ExpectPixels(pixels, { { 0, 0, 255, 0, 0 }, { 15, 15, 255, 0, 0 }, { 16, 16, 0, 255, 0 }, { 16, 0, 0, 255, 0 }, { 300, 600, 0, 255, 0 },
                           { 567, 320, 0, 255, 0 }, { 569, 320, 0, 0, 255 }, { 1135, 639, 0, 0, 255 } });
}

// The copy is grabbed from under the viewport and lands there again: a
// stripe inside the viewport stays where it was.
TEST_F(PlayerFrameOnGLES, ADepthOnlyFirstCameraStartsFromTheScreenUnderItsViewport)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    ScopedGlobalManager<ScriptMapper> mapper{ kScriptMapperSlot, &TypeRecords::ScriptMapper };
    Shader* copy = LoadBlitShader("Hidden/BlitCopy");
    mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ copy->GetInstanceID() }, core::string("Hidden/BlitCopy"));
    mapper->m_Shaders.RebuildNameToObject();
    FillBackBuffer(0.5f, 0.5f, 0.5f);
    FillBackBuffer(1, 1, 0, RectInt{ 568, 0, 568, kFrameHeight });
    FillBackBuffer(0, 1, 1, RectInt{ 800, 0, 100, kFrameHeight });
    Camera& camera = AddCamera(0.0f, ColorRGBAf(1, 0, 0, 1), Rectf(0.5f, 0, 0.5f, 1), 0u);
    camera.SetClearFlags(kCameraClearDepthOnly);
    camera.SetForceIntoRT(true);

    PlayerRenderAllDisplays(false);
    const std::vector<uint8_t> pixels = ReadBackBuffer();
    EXPECT_TRUE(WriteTestPng(TestPngPath("PlayerFrameDepthOnlyCopy"), pixels, kFrameWidth, kFrameHeight));
    ExpectPixels(pixels, { { 300, 320, 128, 128, 128 }, { 570, 10, 255, 255, 0 }, { 799, 320, 255, 255, 0 }, { 801, 320, 0, 255, 255 },
                           { 898, 630, 0, 255, 255 }, { 901, 320, 255, 255, 0 }, { 1135, 639, 255, 255, 0 } });
    Material* cached = GetBlitCopyMaterial(false);
    ForgetBlitMaterials();
    if (cached != nullptr)
        DestroySingleObject(cached);
}
