// Motion vectors drawn on the headless OpenGL ES device (64 × 64, an
// orthographic camera of size 1 looking down +z): the motion texture's two
// half-float channels hold each pixel's screen-space motion in NDC units.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Rendering/CameraModule.h"
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/RenderLoops/MotionVectors.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopGLESQuadTestSupport.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopTestSupport.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"
#include "Runtime/Core/Math/Half.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
// Puts the quad five units ahead of a camera at the origin, between the near plane at 0.3 and the
// far plane at 100 that SetUp chooses.
Matrix4x4f At(float x)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(x, 0.0f, 5.0f));
    return matrix;
}

// SetUp builds one camera, one quad and one opaque record for that quad. Render then plays two
// frames' positions through RenderMotionVectors and reads the pixels back, and ExpectMotion
// compares single pixels. The view is 2 units high over 64 pixels, so 32 pixels make one world
// unit, and a distance in world units equals its size in NDC.
class MotionVectorsOnGLES : public ShaderDrawingGLESTest
{
protected:
    void SetUp() override
    {
        ShaderDrawingGLESTest::SetUp();
        // The colour format of the motion texture. A device without it fails here rather than
        // later in the pixel comparisons.
        ASSERT_NE(0, GetGraphicsCaps().supportsRenderTextureFormat[13]);
        m_Screen.width = m_Screen.height = 64;
        SetScreenManager(&m_Screen);
        CameraModuleInitialize();
        // Held by pointer so that it can be made after the base SetUp and deleted before
        // CameraModuleCleanup.
        m_Settings = new ScopedGlobalManager<GraphicsSettings>(kGraphicsSettingsSlot, &TypeRecords::GraphicsSettings);
        SerializedShader form;
        BuildMotionVectorShaderForm(form, "Hidden/Tarvo/MotionVectorsGLES");
        Shader* builtin = objects.Load(form);
        ASSERT_TRUE(builtin->IsSupported());
        (*m_Settings)->m_MotionVectors.m_Shader = ShaderPPtr(builtin->GetInstanceID());
        SerializedShader plainForm;
        const float white[4] = { 1, 1, 1, 1 };
        BuildOnePassShaderForm(plainForm, "Fixture/MotionPlain", "P", 4, kNoProgramBlobIndex, white);
        m_Plain = objects.Load(plainForm);
        m_Material = Material::CreateMaterial(m_Plain, 0);

        GameObject* gameObject = CreateGameObject("Camera", { "Transform", "Camera" });
        m_CameraObject = gameObject->GetInstanceID();
        m_Camera = static_cast<Camera*>(gameObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
        m_Camera->SetOrthographic(true);
        m_Camera->SetOrthographicSize(1.0f);
        m_Camera->SetNear(0.3f);
        m_Camera->SetFar(100.0f);
        m_Camera->SetDepthTextureMode(kCameraDepthTextureDepth | kCameraDepthTextureMotionVectors);
        m_Stack.InitForCamera(*m_Camera);
        GetRenderManager().SetCurrentCamera(m_Camera, &m_Stack);
        m_Scene.context->camera = m_Camera;

        // A 0.5 × 0.5 quad: 16 pixels a side.
        const float vertices[12] = { -0.25f, -0.25f, 0, 0.25f, -0.25f, 0, 0.25f, 0.25f, 0, -0.25f, 0.25f, 0 };
        m_Quad = GLESTestQuad::Make(*device, vertices);
        SharedMaterialData* data = m_Material->AcquireSharedData();
        m_Node = m_Scene.AddNode(Vector3f(0, 0, 5), { { data, -1 } });
        // Pairs with AcquireSharedData and comes after AddNode has been given the pointer.
        // m_Material itself lives on until TearDown.
        data->Release(kMemMaterial);
        RenderNode& node = m_Scene.Node(m_Node);
        node.drawCallback = &DrawGLESTestQuad;
        node.customData = &m_Quad;
        // In camera-only mode the quad's own movement would never be drawn, whatever its matrices
        // say.
        node.data.SetFlagField(kRendererMotionVectorsShift, kRendererMotionVectorsMask, kMotionVectorsPerObject);
        RenderObjectData record = {};
        record.nodeIndex = m_Node;
        record.shader = m_Plain;
        record.queue = 2000;
        m_Scene.context->opaqueObjects.push_back(record);
    }
    void TearDown() override
    {
        m_Stack.ReleaseTemporaries();
        GetRenderManager().SetCurrentCamera(nullptr, nullptr);
        // The camera is looked up by instance id, so an object that no longer exists is simply
        // skipped.
        if (Object* object = InstanceIDToObject(m_CameraObject))
            DestroyObjectImmediate(object);
        DestroySingleObject(m_Material);
        m_Quad.Destroy(*device);
        delete m_Settings;
        CameraModuleCleanup();
        SetScreenManager(nullptr);
        ShaderDrawingGLESTest::TearDown();
    }

    // The previous frame with the camera and the quad at their first x, the
    // current one at their second; the motion texture's pixels as (x, y)
    // pairs, row by row from the bottom.
    std::vector<float> Render(float cameraFrom, float cameraTo, float quadFrom, float quadTo)
    {
        Transform* transform = m_Camera->GetGameObject()->FindTransform();
        transform->SetPosition(Vector3f(cameraFrom, 0, 0));
        // Has to run while the transform still stands at cameraFrom. After the next line the
        // stored matrix would be the current one, and the camera's motion would come out as zero.
        m_Camera->StorePreviousViewProjection();
        transform->SetPosition(Vector3f(cameraTo, 0, 0));
        RenderNode& node = m_Scene.Node(m_Node);
        node.transform.previousWorldMatrix = At(quadFrom);
        node.transform.worldMatrix = At(quadTo);
        // Drops the texture of an earlier Render, so what slot 15 holds below comes from this
        // call.
        m_Stack.ReleaseTemporaries();
        m_Camera->SetupRenderFresh(*ShaderPassContext::GetGlobal(), 0);
        RenderMotionVectors(*m_Scene.context);

        std::vector<float> motion;
        RenderTexture* texture = m_Stack.GetTemporarySlot(15);
        // An empty result makes the size check in ExpectMotion fail.
        if (texture == nullptr)
            return motion;
        RenderTexture::SetActive(texture, 0, -1, 0, 0);
        // SetActive has just bound the motion texture, so the bound framebuffer is the one that
        // holds it. glReadPixels takes its pixels from the read binding, hence the bind that
        // follows.
        const GLuint framebuffer = static_cast<GLuint>(GetActiveFramebufferManager(*device).GetBoundFramebuffer().name);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        // Two half floats a pixel: 64 × 64 × 2 = 8192 values.
        std::vector<uint16_t> halves(64 * 64 * 2, 0);
        glReadPixels(0, 0, 64, 64, GL_RG, GL_HALF_FLOAT, halves.data());
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
        for (uint16_t h : halves)
            motion.push_back(half::ToFloat(h));
        return motion;
    }

    static void ExpectMotion(const std::vector<float>& motion, int x, int y, float mx, float my)
    {
        // Leaves the helper before a short or empty vector is indexed.
        ASSERT_EQ(size_t(64 * 64 * 2), motion.size());
        // Rows come first, then columns, two floats a pixel: (36, 32) starts at (32 × 64 + 36) × 2
        // = 4168.
        const size_t at = (size_t(y) * 64 + size_t(x)) * 2;
        // One pixel is 2 / 64 = 0.03125 NDC units, so the tolerance is about a third of a pixel.
        EXPECT_NEAR(mx, motion[at], 1e-2f) << "pixel " << x << ", " << y;
        EXPECT_NEAR(my, motion[at + 1], 1e-2f) << "pixel " << x << ", " << y;
    }

    TarvoFixedScreen m_Screen;
    ScopedGlobalManager<GraphicsSettings>* m_Settings = nullptr;
    Shader* m_Plain = nullptr;
    Material* m_Material = nullptr;
    int32_t m_CameraObject = 0;
    Camera* m_Camera = nullptr;
    CameraStackState m_Stack;
    RenderLoopTestScene m_Scene;
    GLESTestQuad m_Quad = {};
    uint32_t m_Node = 0;
};
}

TEST_F(MotionVectorsOnGLES, AQuadMovedEightPixelsRightAndACameraThatMovedLeaveTheirMotion)
{
    // 8 pixels of 64 are a quarter of the view's 2 NDC units.
    const std::vector<float> quadMoved = Render(0.0f, 0.0f, -0.125f, 0.125f);
    // The quad ends centred on x = 0.125, which covers columns 28 to 43 and rows 24 to 39. The
    // first two pixels lie on it. The last two lie on the background, which keeps the zero motion
    // of a still camera.
    ExpectMotion(quadMoved, 36, 32, 8.0f / 64.0f * 2.0f, 0.0f);
    ExpectMotion(quadMoved, 30, 26, 8.0f / 64.0f * 2.0f, 0.0f);
    ExpectMotion(quadMoved, 8, 8, 0.0f, 0.0f);
    ExpectMotion(quadMoved, 60, 32, 0.0f, 0.0f);

    // The camera moved 4 pixels right, the quad stayed: everything moves 4
    // pixels left, from the camera's pass alone.
    const std::vector<float> cameraMoved = Render(0.0f, 0.125f, 0.125f, 0.125f);
    // With the camera at 0.125 too, the quad is centred again and covers columns 24 to 39, so (36,
    // 32) is on it and the other two are background. Its two matrices are equal, so it adds no
    // draw of its own.
    for (const int* pixel : { (const int[]){ 36, 32 }, (const int[]){ 8, 8 }, (const int[]){ 60, 50 } })
        ExpectMotion(cameraMoved, pixel[0], pixel[1], -4.0f / 64.0f * 2.0f, 0.0f);
}
