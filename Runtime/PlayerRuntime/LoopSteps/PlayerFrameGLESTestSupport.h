/*
 * Sets up and tears down a small scene for pixel tests: the device's back buffer is resized, a
 * fixed screen and the camera module are installed, and helpers add quads and cameras. The game
 * objects, meshes and materials they create are recorded in two lists that TearDown walks
 * backwards: scene objects by instance ID first, then assets by pointer. A test adds its
 * materials, quads and cameras, renders a frame, copies the back buffer and probes single pixels
 * in the copy.
 */
#pragma once
// Test support for the player's whole frame on the OpenGL ES device over a
// headless context with a 1136 x 640 back buffer: the fixed screen and the
// camera module, solid-colour materials of one pass, quads on mesh
// renderers, orthographic cameras, and the back buffer read back. The
// fixture's programs draw positions unchanged: a quad's vertices are where
// it lands in the viewport of the camera that draws it.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/MeshRenderers/MeshFilter.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

// Probe positions in the tests follow from this size: a viewport over half the width is 568 pixels
// wide, so its edge lies between columns 567 and 568.
inline constexpr int32_t kPlayerFrameWidth = 1136;
inline constexpr int32_t kPlayerFrameHeight = 640;

class PlayerFrameGLESTest : public ShaderDrawingGLESTest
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
        // Looking each ID up again lets a test destroy an object itself: a missing one is skipped.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = InstanceIDToObject(*it))
                DestroyObjectImmediate(object);
        // The renderer scene takes in the removals before the meshes and materials its renderers
        // used are destroyed.
        GetRendererScene().ApplyPendingChanges();
        for (auto it = m_Assets.rbegin(); it != m_Assets.rend(); ++it)
            DestroySingleObject(*it);
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        GetRenderManager().SetCurrentCamera(nullptr, nullptr);
        GetRenderBufferManager()->Cleanup();
        CameraModuleCleanup();
        // The global pointer must not outlive m_Screen, a member of this fixture.
        SetScreenManager(nullptr);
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
            // The renderbuffers belong to the context, so their names are asked of the framebuffer
            // and new storage is given to the same objects; the attachments stay in place.
            GLint renderbuffer = 0;
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachments[i], GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &renderbuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbuffer));
            glRenderbufferStorage(GL_RENDERBUFFER, formats[i], kPlayerFrameWidth, kPlayerFrameHeight);
        }
        // The device keeps its own record of the size, which the GL calls above do not change.
        for (RenderSurfaceBase* surface : { device->GetBackBufferColorSurface(), device->GetBackBufferDepthSurface() })
        {
            surface->width = kPlayerFrameWidth;
            surface->height = kPlayerFrameHeight;
        }
    }

    // One pass of the solid-colour program ("_Color", default white):
    // depth-tested and written, or blended over what is there.
    Shader* LoadSolidColorShader(const char* name, bool transparent)
    {
        SerializedShader form;
        const float white[4] = { 1, 1, 1, 1 };
        BuildOnePassShaderForm(form, name, "P", 4, kNoProgramBlobIndex, white);
        SerializedShaderState& state = form.m_SubShaders[0].m_Passes[0].m_State;
        state.zTest = SerializedShaderFloatValue(transparent ? 8.0f : 4.0f);
        state.zWrite = SerializedShaderFloatValue(transparent ? 0.0f : 1.0f);
        if (transparent)
        {
            // With these factors white at alpha 0.5 over red reads back as about 255, 128, 128.
            state.rtBlend[0].srcBlend = SerializedShaderFloatValue(5.0f);
            state.rtBlend[0].destBlend = SerializedShaderFloatValue(10.0f);
        }
        Shader* shader = objects.Load(form);
        EXPECT_TRUE(shader->IsSupported());
        return shader;
    }

    // Each call loads a shader of its own. Only the material enters m_Assets here, and a test must
    // not destroy it itself: TearDown would do so again through the pointer.
    Material* MakeMaterial(const char* name, bool transparent, const ColorRGBAf& colour)
    {
        Material* material = Material::CreateMaterial(LoadSolidColorShader(name, transparent), 0);
        material->SetColor(Varnith::MakeFastPropertyName("_Color"), colour);
        material->SetCustomRenderQueue(transparent ? 3000 : 2000);
        m_Assets.push_back(material);
        return material;
    }

    // A mesh renderer of a quad spanning x0..x1 of the viewport's -1..1.
    MeshRenderer& AddQuad(Material* material, float x0, float x1, uint32_t layer)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
        m_Assets.push_back(mesh);
        // Full viewport height at z 0. In a 1136-pixel viewport -0.5..0.5 covers columns 284 to
        // 851; in a viewport on the right half it covers 710 to 993.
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
        renderer.SetMaterial(PPtr<Material>(material != nullptr ? material->GetInstanceID() : 0), 0);
        return renderer;
    }

    // An orthographic camera ten units back, looking at the quads.
    Camera& AddCamera(float depth, const ColorRGBAf& background, const Rectf& viewport, uint32_t cullingMask)
    {
        GameObject* gameObject = CreateGameObject("Camera", { "Transform", "Camera" });
        m_Objects.push_back(gameObject->GetInstanceID());
        gameObject->FindTransform()->SetPosition(Vector3f(0, 0, -10));
        Camera& camera = *static_cast<Camera*>(gameObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
        camera.SetOrthographic(true);
        // Half the visible height, so quads at -1..1 lie well inside the volume used for culling;
        // the size does not move them on screen.
        camera.SetOrthographicSize(5.0f);
        camera.SetClearFlags(kCameraClearSolidColor);
        camera.SetBackgroundColor(background);
        camera.SetNormalizedViewportRect(viewport);
        // One bit per layer: 1u << 8 shows layer 8 alone, ~0u every layer.
        camera.SetCullingMask(cullingMask);
        camera.SetDepth(depth);
        camera.SetEnabled(false);
        camera.SetEnabled(true);
        return camera;
    }

    // Returns tightly packed RGBA rows, bottom row first. The fill value makes pixels that were
    // not read come out as 17, 17, 17 instead of black.
    std::vector<uint8_t> ReadBackBuffer()
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, TestContextBridge::Get().context->GetFramebuffer());
        std::vector<uint8_t> pixels(size_t(kPlayerFrameWidth) * kPlayerFrameHeight * 4, 0x11);
        glReadPixels(0, 0, kPlayerFrameWidth, kPlayerFrameHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // x and y count from the lower left corner and must lie inside the back buffer, as
    // ExpectPixels does not check them. Channels run from 0 to 255.
    struct Probe
    {
        int32_t x;
        int32_t y;
        int r, g, b;
    };

    // Each probed pixel within 2 of its colour in every channel.
    static void ExpectPixels(const std::vector<uint8_t>& pixels, std::initializer_list<Probe> probes)
    {
        for (const Probe& probe : probes)
        {
            // Pixel 10, 10 starts at byte (10 * 1136 + 10) * 4 = 45480; alpha is not compared.
            const uint8_t* pixel = &pixels[(size_t(probe.y) * kPlayerFrameWidth + size_t(probe.x)) * 4];
            const int wrong = std::abs(pixel[0] - probe.r) > 2 || std::abs(pixel[1] - probe.g) > 2 || std::abs(pixel[2] - probe.b) > 2;
            EXPECT_EQ(0, wrong) << "at " << probe.x << ", " << probe.y << ": " << int(pixel[0]) << " " << int(pixel[1]) << " " << int(pixel[2]);
        }
    }

    // Resolves the Linux link to the running binary, so the working directory does not matter.
    static std::string PathBesideExecutable(const char* name) { return (std::filesystem::canonical("/proc/self/exe").parent_path() / name).string(); }

    TarvoFixedScreen m_Screen;
    std::vector<int32_t> m_Objects;
    // Destroyed in reverse order: an asset after those made from it.
    std::vector<Object*> m_Assets;
};
