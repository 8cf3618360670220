/*
 * Drives the deferred loop end to end for pixel tests. SetUp installs the global managers, builds
 * a camera over an offscreen target and queues two opaque objects. A case then calls
 * RenderDeferred and reads the camera target back with ReadPixels, checking single pixels through
 * ExpectPixel. StencilEquals draws over the same target's colour, so the rendered image has to be
 * read before it is called. TearDown takes the global state down again, and copes with a SetUp
 * that stopped halfway.
 */
#pragma once
// Test support for the deferred shading loop drawing real pixels on the
// headless OpenGL ES device (64 × 64, gamma space, an orthographic camera
// of size 1 looking down +z): two 0.5 × 0.5 quads, 16 pixels a side, fill
// the G-buffer, the left one at x -0.5 on layer 0 with albedo
// (0.8, 0.4, 0.2), the right one at x 0.5 lightmapped on layer 3 with
// albedo (0.2, 0.6, 1.0); the case's light module gives the lights and the
// final pass brings them into the camera target.
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "Runtime/Rendering/CameraModule.h"
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Immediate/GraphicsHelper.h"
#include "Runtime/Rendering/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopGLESQuadTestSupport.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopTestSupport.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Modules/LightModule.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

inline Matrix4x4f DeferredQuadAt(float x)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(x, 0.0f, 5.0f));
    return matrix;
}

// Derived fixtures own the light module and pass it up by reference. GoogleTest runs TearDown even
// after a failed ASSERT in SetUp, which is why the pointers start null and are tested before they
// are destroyed.
class DeferredLoopGLESTest : public ShaderDrawingGLESTest
{
protected:
    // The loop reads its lights from lights (a member of the case's
    // fixture, used from SetUp on).
    explicit DeferredLoopGLESTest(ILightModule& lights) : m_Lights(lights) {}

    void SetUp() override
    {
        ShaderDrawingGLESTest::SetUp();
        GraphicsCaps& caps = GetGraphicsCaps();
        // The capability is process-wide, so its old value is kept for TearDown to put back.
        m_SavedDeferredCaps = caps.hasDeferredShading;
        caps.hasDeferredShading = true;
        // Stops the case here when the device offers fewer than five render targets, before
        // anything below is built.
        ASSERT_GE(caps.maxRenderTargets, 5);
        m_Screen.width = m_Screen.height = 64;
        SetScreenManager(&m_Screen);
        CameraModuleInitialize();
        SetLightModule(&m_Lights);
        m_Settings = new ScopedGlobalManager<GraphicsSettings>(kGraphicsSettingsSlot, &TypeRecords::GraphicsSettings);
        SerializedShader shadingForm;
        BuildDeferredShadingShaderForm(shadingForm, "Hidden/Tarvo/DeferredShadingGLES");
        Shader* shading = objects.Load(shadingForm);
        ASSERT_TRUE(shading->IsSupported());
        (*m_Settings)->m_Deferred.m_Shader = ShaderPPtr(shading->GetInstanceID());
        (*m_Settings)->m_DeferredReflections.m_Mode = 0;
        SerializedShader gbufferForm;
        BuildDeferredGBufferShaderForm(gbufferForm, "Fixture/DeferredGBuffer");
        m_GBufferShader = objects.Load(gbufferForm);
        ASSERT_TRUE(m_GBufferShader->IsSupported());
        SerializedShader solidForm;
        const float white[4] = { 1, 1, 1, 1 };
        BuildOnePassShaderForm(solidForm, "Fixture/DeferredStencilProbe", "P", 4, kNoProgramBlobIndex, white);
        m_Solid = Material::CreateMaterial(objects.Load(solidForm), 0);

        GameObject* gameObject = CreateGameObject("Camera", { "Transform", "Camera" });
        // The ID is kept beside the pointer so that TearDown can find out whether a case has
        // already destroyed the camera.
        m_CameraObject = gameObject->GetInstanceID();
        m_Camera = static_cast<Camera*>(gameObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
        m_Camera->SetOrthographic(true);
        m_Camera->SetOrthographicSize(1.0f);
        m_Camera->SetNear(0.3f);
        m_Camera->SetFar(100.0f);
        // Selects the LDR paths: light multiplies into the target instead of adding to it.
        m_Camera->SetHDR(false);
        m_Camera->SetClearFlags(2);
        m_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 0));
        m_Target = static_cast<RenderTexture*>(Object::Produce(RenderTexture::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        m_Target->Reset();
        m_Target->SetWidth(64);
        m_Target->SetHeight(64);
        m_Target->SetDepthFormat(2);
        // Size and depth format are set before the awake call and Create, so the surfaces are made
        // with them.
        m_Target->AwakeAfterLoad(kDefaultAwakeFromLoad);
        ASSERT_TRUE(m_Target->Create());
        m_Camera->SetTargetTexture(m_Target);
        // The current target is set as well as the assigned one because passes without a lighting
        // target of their own, such as ComposeDeferredReflections, draw into the current one.
        m_Camera->SetCurrentTargetTexture(m_Target);
        m_Stack.InitForCamera(*m_Camera);
        // The reflections pass takes its temporary target from the current stack state and gives
        // up without one, so the stack must be registered before the loop runs.
        GetRenderManager().SetCurrentCamera(m_Camera, &m_Stack);
        m_Scene.context->camera = m_Camera;
        // Read only after the size, planes and target are set, since the projection depends on
        // them. A case that changes the camera later has to refresh both matrices in the context.
        m_Scene.context->viewMatrix = m_Camera->GetWorldToCameraMatrix();
        m_Scene.context->projection = m_Camera->GetProjectionMatrix();

        // Two 0.5 × 0.5 quads, 16 pixels a side: the left one on layer 0,
        // the right one lightmapped on layer 3.
        const float vertices[12] = { -0.25f, -0.25f, 0, 0.25f, -0.25f, 0, 0.25f, 0.25f, 0, -0.25f, 0.25f, 0 };
        // One mesh serves both nodes; their world matrices place it. The view is 2 units across 64
        // pixels, so 32 pixels a unit: the left quad is centred on column 16 and fills columns 8
        // to 23, the right one is centred on 48 and fills 40 to 55, and both fill rows 24 to 39.
        m_Quad = GLESTestQuad::Make(*device, vertices);
        const ColorRGBAf albedo[2] = { ColorRGBAf(0.8f, 0.4f, 0.2f, 1.0f), ColorRGBAf(0.2f, 0.6f, 1.0f, 1.0f) };
        const float x[2] = { -0.5f, 0.5f };
        for (int i = 0; i < 2; ++i)
        {
            m_Materials[i] = Material::CreateMaterial(m_GBufferShader, 0);
            m_Materials[i]->SetColor(Varnith::MakeFastPropertyName("_Color"), albedo[i]);
            SharedMaterialData* data = m_Materials[i]->AcquireSharedData();
            const uint32_t index = m_Scene.AddNode(Vector3f(x[i], 0, 5), { { data, -1 } });
            // Gives back the reference taken by AcquireSharedData, once the node has been added
            // with the data.
            data->Release(kMemMaterial);
            RenderNode& node = m_Scene.Node(index);
            node.drawCallback = &DrawGLESTestQuad;
            // A pointer into the fixture, so the quad has to stay alive and unmoved until the loop
            // has drawn.
            node.customData = &m_Quad;
            node.transform.worldMatrix = DeferredQuadAt(x[i]);
            node.layer = i == 0 ? 0 : 3;
            if (i == 1)
                node.data.lightmapIndex = 0;
            RenderObjectData record = {};
            record.nodeIndex = index;
            record.shader = m_GBufferShader;
            record.subShaderIndex = -1;
            record.queue = 2000;
            // Matches the z of 5 that DeferredQuadAt gives both quads.
            record.viewDepth = 5.0f;
            m_Scene.context->opaqueObjects.push_back(record);
        }
    }
    void TearDown() override
    {
        // Temporaries go first, while the camera and its target still exist; then the render
        // manager lets go of the camera before it is destroyed.
        m_Stack.ReleaseTemporaries();
        GetRenderManager().SetCurrentCamera(nullptr, nullptr);
        if (Object* object = InstanceIDToObject(m_CameraObject))
            DestroyObjectImmediate(object);
        for (Material* material : m_Materials)
            if (material != nullptr)
                DestroySingleObject(material);
        if (m_Solid != nullptr)
            DestroySingleObject(m_Solid);
        if (m_Target != nullptr)
            DestroySingleObject(m_Target);
        m_Quad.Destroy(*device);
        // Harmless on null, when SetUp ended before creating the settings.
        delete m_Settings;
        SetLightModule(nullptr);
        CameraModuleCleanup();
        SetScreenManager(nullptr);
        GetGraphicsCaps().hasDeferredShading = m_SavedDeferredCaps;
        ShaderDrawingGLESTest::TearDown();
    }

    // Returns 64 × 64 RGBA bytes with the bottom row first, as OpenGL reads them. The texture
    // stays the active render target afterwards.
    std::vector<uint8_t> ReadPixels(RenderTexture* texture)
    {
        std::vector<uint8_t> pixels(64 * 64 * 4, 0);
        RenderTexture::SetActive(texture, 0, -1, 0, 0);
        FramebufferManagerGLES& framebuffers = GetActiveFramebufferManager(*device);
        // The framebuffer name is asked for only after the newly set target has been bound; before
        // that it could still be the previous target's.
        framebuffers.BindPendingTarget();
        const GLuint framebuffer = static_cast<GLuint>(framebuffers.GetBoundFramebuffer().name);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // OpenGL keeps an error until it is asked for, so one raised by earlier drawing can also
        // show up here.
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
        return pixels;
    }

    // White where the camera target's stencil equals reference, black
    // elsewhere: a full-screen draw tested against it.
    std::vector<uint8_t> StencilEquals(uint8_t reference)
    {
        RenderSurfaceBase* color = m_Target->GetColorSurface();
        GraphicsHelper::SetRenderTargets(*device, 1, &color, m_Target->GetDepthSurface(), 0, -1, 0, 0);
        device->SetViewport(RectInt{ 0, 0, 64, 64 });
        // Clears colour alone: the stencil left by the loop is what is being examined.
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
        const int32_t channels = m_Solid->SetPass(0, *ShaderPassContext::GetGlobal());
        // Set after SetPass, which would otherwise put the pass's own states over these. With both
        // masks at 0xFF the whole stencil byte has to equal the reference.
        GfxStencilState test = {};
        test.enabled = 1;
        test.readMask = test.writeMask = 0xFF;
        test.frontFunction = test.backFunction = kDeferredCompareEqual;
        device->SetStencilState(device->CreateStencilState(test), reference);
        // Compare always keeps the depth left in the target from rejecting any of the quad.
        device->SetDepthState(device->CreateDepthState(GfxDepthState{ 0, kDeferredCompareAlways }));
        const float corners[12] = { -1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0 };
        const GLESTestQuad full = GLESTestQuad::Make(*device, corners);
        const VertexStreamSource stream{ full.vertices, 12 };
        const DrawBuffersRange range{ kPrimitiveTriangles, 0, 6, 0, 0, 4, 1 };
        device->DrawIndexedStreams(full.indices, &stream, 1, &range, 1, full.declaration, static_cast<uint32_t>(channels));
        full.Destroy(*device);
        return ReadPixels(m_Target);
    }

    static void ExpectPixel(const std::vector<uint8_t>& pixels, int x, int y, int r, int g, int b)
    {
        // Four bytes a pixel in rows of 64: x 16, y 32 starts at (32 × 64 + 16) × 4 = 8256. A
        // channel may be off by 2 to allow for rounding, and alpha is not compared.
        const size_t at = (size_t(y) * 64 + size_t(x)) * 4;
        EXPECT_LE(std::abs(int(pixels[at]) - r), 2) << "red at " << x << ", " << y;
        EXPECT_LE(std::abs(int(pixels[at + 1]) - g), 2) << "green at " << x << ", " << y;
        EXPECT_LE(std::abs(int(pixels[at + 2]) - b), 2) << "blue at " << x << ", " << y;
    }

    // The loop's run over the two quads: their G-buffer, lights and final
    // image.
    void RenderDeferred()
    {
        m_Camera->SetupRenderFresh(*ShaderPassContext::GetGlobal(), 0);
        dynamic_array<RenderObjectData> forward(kMemTempJobAlloc);
        RenderTexture* depth = nullptr;
        RenderTexture* depthNormals = nullptr;
        bool copy = false;
        DoDeferredShadingRenderLoop(*m_Scene.context, m_Scene.context->opaqueObjects, forward, m_Results, depth, depthNormals, copy);
        // Objects the deferred path can't take would be handed over in this list; empty means both
        // quads went through the G-buffer.
        EXPECT_TRUE(forward.empty());
    }

    TarvoFixedScreen m_Screen;
    // Bound before the derived member is constructed, so the constructor must not call it. It is
    // still alive in TearDown, which runs before any destructor.
    ILightModule& m_Lights;
    bool m_SavedDeferredCaps = false;
    ScopedGlobalManager<GraphicsSettings>* m_Settings = nullptr;
    Shader* m_GBufferShader = nullptr;
    Material* m_Materials[2] = {};
    Material* m_Solid = nullptr;
    RenderTexture* m_Target = nullptr;
    int32_t m_CameraObject = 0;
    Camera* m_Camera = nullptr;
    CameraStackState m_Stack;
    RenderLoopTestScene m_Scene;
    CullResults m_Results;
    GLESTestQuad m_Quad = {};
};
