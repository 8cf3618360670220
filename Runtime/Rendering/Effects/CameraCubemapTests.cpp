// A camera rendering into the faces of a cube on a recording device: which
// faces render, with what settings, and what the camera holds afterwards; the
// textures it refuses.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Rendering/Effects/CubeFaces.h"
#include "Runtime/Rendering/Effects/EffectsTestSupport.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Tests/Support/LogSink.h"

namespace
{
// What one call of the recorder saw. The values are copied during the render, because the camera
// has its own settings back by the time the test looks.
struct FaceRender
{
    int32_t path;
    float fov;
    float aspect;
    Matrix4x4f worldToCamera;
    RenderTexture* target;
    bool windingFlip;
};

// Takes the place of the function the camera calls for a face: it draws nothing, ignores the cull
// results and notes the state in force at that moment, so the order of renders is the order of
// faces.
class TarvoFaceRecorder : public Camera::PerformRenderFunction
{
public:
    void operator()(Camera* camera, int32_t path, CullResults*) override
    {
        renders.push_back(FaceRender{ path, camera->GetFov(), camera->GetAspect(), camera->GetWorldToCameraMatrix(), camera->GetCurrentTargetTexture(),
            GetGfxDevice().GetUserWindingFlip() });
    }
    std::vector<FaceRender> renders;
};

struct CameraSettings
{
    float fov;
    float aspect;
    bool implicitAspect;
    int32_t path;
    RenderTexture* target;
    bool windingFlip;
    Matrix4x4f worldToCamera;
};

// The winding flip is read from the global device, as it is device state that a render could leave
// changed even when the camera itself is restored.
CameraSettings Settings(const Camera& camera)
{
    return CameraSettings{ camera.GetFov(), camera.GetAspect(), camera.IsAspectImplicit(), camera.GetStoredRenderingPath(), camera.GetTargetTexture(),
        GetGfxDevice().GetUserWindingFlip(), camera.GetWorldToCameraMatrix() };
}

void ExpectSettings(const CameraSettings& before, const Camera& camera)
{
    // Taken through the same getters as the first snapshot, so both sides are compared like for
    // like. The matrix gets a tolerance of 1e-5, the other settings must match exactly.
    const CameraSettings after = Settings(camera);
    EXPECT_EQ(before.fov, after.fov);
    EXPECT_EQ(before.aspect, after.aspect);
    EXPECT_EQ(before.implicitAspect, after.implicitAspect);
    EXPECT_EQ(before.path, after.path);
    EXPECT_EQ(before.target, after.target);
    EXPECT_EQ(before.windingFlip, after.windingFlip);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(before.worldToCamera.m_Data[i], after.worldToCamera.m_Data[i], 1e-5f) << i;
}

// Indexed by face number, which is also the bit number in a face mask: entry 2 is +Y and belongs
// to bit 2, value 4.
const Vector3f kFaceAxes[kCubeFaceCount] = { Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, -1, 0), Vector3f(0, 0, 1),
    Vector3f(0, 0, -1) };

class CameraCubemapTest : public EffectsTest
{
protected:
    // A camera away from the origin with settings no face uses.
    Camera& AddCubeCamera(int32_t path)
    {
        // The tests add a face axis to this same position to get a point straight ahead, so the
        // two must change together.
        Camera& camera = AddCamera(0.0f, Vector3f(1, 2, 3));
        camera.SetFov(45.0f);
        camera.SetAspect(1.5f);
        camera.SetRenderingPath(path);
        // 32 texels wide against the cube's 16, so a face rendered into the camera's own target
        // fails the width check too.
        camera.SetTargetTexture(m_Target = MakeRenderTexture(32, 2));
        return camera;
    }
    RenderTexture* m_Target = nullptr;
};
}

TEST_F(CameraCubemapTest, FacesOfTheMaskRenderForwardLookingAlongTheirAxisAndTheCameraComesBack)
{
    struct Case
    {
        uint32_t mask;
        int32_t path;
        int32_t expectedPath;
    };
    // Mask 0 still succeeds and begins a frame, but renders no face. 0x25 is bits 0, 2 and 5 (+X,
    // +Y, -Z) and 0x1A is bits 1, 3 and 4 (-X, -Y, +Z), so between them the two partial masks hit
    // each face once. The deferred and vertex-lit paths check that faces render forward whatever
    // path the camera stores.
    const Case cases[] = {
        { 0, kRenderPathForward, kRenderPathForward },
        { 63, kRenderPathForward, kRenderPathForward },
        { 0x25, kRenderPathLegacyDeferred, kRenderPathForward },
        { 0x1A, kRenderPathVertexLit, kRenderPathForward },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mask);
        Camera& camera = AddCubeCamera(c.path);
        Cubemap* cube = MakeCubemap(16, kTexFormatRGBA32, true);
        const CameraSettings before = Settings(camera);
        TarvoFaceRecorder recorder;
        // The device's counter runs on over the cases, so each case compares with its own starting
        // value.
        const int framesBefore = device.beginFrames;
        ASSERT_TRUE(camera.RenderToCubemapWith(cube, c.mask, nullptr, nullptr, recorder));

        // Counts renders, not faces: for mask 0x25 renders 0, 1 and 2 must belong to faces 0, 2
        // and 5, in that order.
        size_t render = 0;
        for (int32_t face = 0; face < kCubeFaceCount; ++face)
        {
            if ((c.mask & (1u << face)) == 0)
                continue;
            // Stops the test before the index below could run past the end when too few faces
            // rendered.
            ASSERT_LT(render, recorder.renders.size());
            const FaceRender& r = recorder.renders[render++];
            EXPECT_EQ(c.expectedPath, r.path);
            EXPECT_EQ(90.0f, r.fov);
            EXPECT_EQ(1.0f, r.aspect);
            // The flip is on while a face renders; ExpectSettings checks further down that it is
            // back to its earlier value.
            EXPECT_TRUE(r.windingFlip);
            EXPECT_NE(m_Target, r.target);
            EXPECT_EQ(16, r.target->GetWidth());
            // The point one unit along the face's axis lies straight ahead.
            const Vector3f ahead = r.worldToCamera.MultiplyPoint3(Vector3f(1, 2, 3) + kFaceAxes[face]);
            EXPECT_NEAR(0.0f, ahead.x, 1e-5f) << face;
            EXPECT_NEAR(0.0f, ahead.y, 1e-5f) << face;
            // View space looks down negative z. For +X the world point is (2, 2, 3), which must
            // come out as (0, 0, -1).
            EXPECT_NEAR(-1.0f, ahead.z, 1e-5f) << face;
        }
        // Catches renders beyond those the mask asks for, which the loop above would not look at.
        EXPECT_EQ(render, recorder.renders.size());
        ExpectSettings(before, camera);
        // One frame serves the whole call, however many faces the mask holds.
        EXPECT_EQ(framesBefore + 1, device.beginFrames);
        EXPECT_FALSE(device.IsInsideFrame());
    }
}

TEST_F(CameraCubemapTest, WrongTexturesAreRefusedWithoutTouchingTheCameraOrTheFrame)
{
    struct Case
    {
        const char* name;
        // A function rather than a texture, because the textures are made by the running fixture,
        // which the table can't reach when it is filled.
        Texture* (*make)(CameraCubemapTest&);
        const char* message;
    };
    const Case cases[] = {
        { "none", [](CameraCubemapTest&) -> Texture* { return nullptr; }, "A valid Cubemap texture or render texture must be provided" },
        { "2D render texture", [](CameraCubemapTest& t) -> Texture* { return t.MakeRenderTexture(16, 2); }, "Render texture must be a cubemap" },
        { "unreadable cubemap", [](CameraCubemapTest& t) -> Texture* { return t.MakeCubemap(16, kTexFormatRGBA32, false); },
            "Unable to render to cubemap, make sure it's marked as'Readable'" },
        { "RGB565 cubemap", [](CameraCubemapTest& t) -> Texture* { return t.MakeCubemap(16, kTexFormatRGB565, true); },
            "Unsupported texture format to render to cubemap - needs to be RGBA32, ARGB32, RGB24, RGBAFloat or RGBAHalf" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Camera& camera = AddCubeCamera(kRenderPathForward);
        Texture* texture = c.make(*this);
        const CameraSettings before = Settings(camera);
        TarvoFaceRecorder recorder;
        LogCapture log;
        EXPECT_FALSE(camera.RenderToCubemapWith(texture, 63, nullptr, nullptr, recorder));
        log.ExpectMessage(c.message, kLogTypeError);
        EXPECT_TRUE(recorder.renders.empty());
        // Zero rather than a difference, since no case here may begin a frame: the texture is
        // refused before that point.
        EXPECT_EQ(0, device.beginFrames);
        ExpectSettings(before, camera);
    }
}

TEST_F(CameraCubemapTest, AnUnusableDeviceOrMissingCubeSupportRendersNothingSilently)
{
    Camera& camera = AddCubeCamera(kRenderPathForward);
    RenderTexture* cube = MakeRenderTexture(16, kTexDimCube);
    TarvoFaceRecorder recorder;
    LogCapture log;
    // The call may or may not begin a frame before it finds the device unusable; what counts is
    // that begins and ends balance.
    device.usable = false;
    EXPECT_FALSE(camera.RenderToCubemapWith(cube, 63, nullptr, nullptr, recorder));
    EXPECT_EQ(device.beginFrames, device.endFrames);
    // Usable again before the capability goes, so the second refusal can come only from the
    // missing cube support.
    device.usable = true;
    caps->hasRenderToCubemap = false;
    EXPECT_FALSE(camera.RenderToCubemapWith(cube, 63, nullptr, nullptr, recorder));
    EXPECT_TRUE(recorder.renders.empty());
}

TEST_F(CameraCubemapTest, ACubeRenderTextureGetsEachFaceCopiedFromTheTemporary)
{
    // The face copies draw with this shader, so it has to be known by name before the camera
    // renders.
    AddNamedShader("Hidden/BlitCopy");
    Camera& camera = AddCubeCamera(kRenderPathForward);
    RenderTexture* cube = MakeRenderTexture(16, kTexDimCube);
    TarvoFaceRecorder recorder;
    // 0x21 is bits 0 and 5, the first and the last face, which shows that the copies go by face
    // number and not by a running count.
    ASSERT_TRUE(camera.RenderToCubemapWith(cube, 0x21, nullptr, nullptr, recorder));
    ASSERT_EQ(2u, recorder.renders.size());
    ASSERT_EQ(2u, device.faceQuads.size());
    const int32_t faces[2] = { 0, 5 };
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(cube->GetColorSurface(), device.faceQuads[i].target);
        EXPECT_EQ(faces[i], device.faceQuads[i].face);
        // The quad for a face samples the very texture that face was rendered into.
        EXPECT_EQ(recorder.renders[i].target->GetTextureID(), device.faceQuads[i].mainTex);
    }
    // The temporary went back to the pool.
    EXPECT_EQ(0u, GetRenderBufferManager()->GetInUseCount());
    if (Material* copy = GetBlitCopyMaterial(false))
        Keep(copy);
    // Drops the cached materials, so a later test can't pick up one built from this test's shader.
    ForgetBlitMaterials();
}
