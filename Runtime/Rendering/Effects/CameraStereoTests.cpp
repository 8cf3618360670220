// A stereo camera's eyes with a VR device double: which eyes render, from
// which cull, and what the camera holds afterwards.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Effects/EffectsTestSupport.h"
#include "Runtime/Objects/Modules/AbsentModules.h"
#include "Runtime/Objects/Modules/VRDevice.h"
#include "Runtime/Player/Settings/PlayerSettings.h"

namespace
{
// Eye e looks from x = e (its view matrix a translation by -e).
class TarvoEyeDevice : public IVRDevice
{
public:
    // Registers itself as the global device for as long as it lives. A loop must therefore let one
    // double go out of scope before it makes the next.
    TarvoEyeDevice() { SetIVRDevice(this); }
    ~TarvoEyeDevice() override { SetIVRDevice(nullptr); }

    bool GetActive() const override { return active; }
    bool GetEnabled() const override { return enabled; }
    float GetEyeFieldOfView() const override { return 110.0f; }
    int32_t GetStereoRenderingMode() const override { return mode; }
    RenderTexture* GetEyeTexture(int32_t) override { return nullptr; }
    void GetEyeTextureDesc(RenderTextureDesc&) override {}
    void FinishCamera(Camera*) override {}
    void EndFrame() override {}
    // The world origin lands at x = -eye in view space, 0 for the left eye and -1 for the right,
    // which is how a test tells whose view was in use.
    Matrix4x4f GetEyeViewMatrix(Camera&, int32_t eye) override
    {
        Matrix4x4f view;
        return view.SetTranslate(Vector3f(-float(eye), 0, 0));
    }
    void BeginCamera(Camera&, bool single) override { singlePass.push_back(single); }
    void SetEye(Camera&, int32_t eye) override { eyes.push_back(eye); }

    std::vector<bool> singlePass;
    std::vector<int32_t> eyes;
    // Inactive and not enabled by default, so a test that needs the device to count has to switch
    // it on.
    bool active = false;
    bool enabled = false;
    int32_t mode = 1;
};

// The results pointer serves only to compare identity. It points into an array local to
// RenderStereo, so it must not be followed once that call has returned.
struct EyeRender
{
    CullResults* results;
    float viewX;
};
// A static list, because RecordEye is a plain function and has no object to keep its records in.
std::vector<EyeRender>& EyeRenders()
{
    static std::vector<EyeRender> renders;
    return renders;
}

// Transforming the origin leaves just the view's translation, so the x is the eye's offset.
Rectf RecordEye(Camera* camera, CullResults* results, void*)
{
    EyeRenders().push_back(EyeRender{ results, camera->GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(0, 0, 0)).x });
    return Rectf(0, 0, 1, 1);
}

class CameraStereoTest : public EffectsTest
{
protected:
    // The list outlives the fixture, so what an earlier test recorded is cleared here.
    CameraStereoTest() { EyeRenders().clear(); }
};
}

TEST_F(CameraStereoTest, TheTargetEyeOrMirrorModeChoosesTheEyesAndTheCullsServingThem)
{
    struct Case
    {
        const char* name;
        int32_t targetEye;
        bool mirror;
        bool stereoOutput;
        std::vector<int32_t> eyes;
        bool single;
    };
    // Without stereo output two eyes take two culls; with it they share one. Mirror mode draws
    // only eye 0, although the target eye asks for both.
    const Case cases[] = {
        { "right only", 2, false, false, { 1 }, false },
        { "left only", 1, false, false, { 0 }, false },
        { "both, no stereo output", 3, false, false, { 0, 1 }, false },
        { "mirror mode", 3, true, false, { 0 }, true },
        { "both with stereo output: one cull", 3, false, true, { 0, 1 }, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TarvoStereoScreen stereoScreen;
        // Installed before the camera is made and replaced at the end of the case, because the
        // screen lives only as long as this pass of the loop.
        if (c.stereoOutput)
            SetScreenManager(&stereoScreen);
        TarvoEyeDevice vr;
        EyeRenders().clear();
        Camera& camera = AddCamera();
        camera.SetTargetEye(c.targetEye);
        camera.SetStereoMirrorMode(c.mirror);
        camera.RenderStereo(nullptr, 0, &RecordEye);
        EXPECT_EQ(c.eyes, vr.eyes);
        // BeginCamera comes once per RenderStereo call, not once per eye.
        ASSERT_EQ(1u, vr.singlePass.size());
        EXPECT_EQ(c.single, bool(vr.singlePass[0]));
        // Guards the indexing below: a wrong count ends the test here.
        ASSERT_EQ(c.eyes.size(), EyeRenders().size());
        for (size_t i = 0; i < c.eyes.size(); ++i)
        {
            // Each eye renders with its own view (stored ones are identity
            // without stereo output).
            if (c.stereoOutput)
            {
                // Holds for the shared cull too: the eyes share what was culled, not the view they
                // draw with.
                EXPECT_EQ(-float(c.eyes[i]), EyeRenders()[i].viewX);
            }
            if (i > 0)
            {
                // A shared cull hands both eyes the same results object, separate culls hand out
                // two different ones.
                EXPECT_EQ(c.single, EyeRenders()[i].results == EyeRenders()[0].results);
            }
        }
        // Back to the fixture's own screen before the local one is destroyed.
        SetScreenManager(&m_Screen);
    }
}

TEST_F(CameraStereoTest, AfterTheEyesTheCameraHasNoTargetTextureAndItsMatricesViewportAndAspectBack)
{
    TarvoStereoScreen stereoScreen;
    SetScreenManager(&stereoScreen);
    TarvoEyeDevice vr;
    // Away from the origin, so the matrix to be restored is not the identity and differs from the
    // device's eye views.
    Camera& camera = AddCamera(0.0f, Vector3f(1, 2, 3));
    RenderTexture* target = MakeRenderTexture(64, 2);
    camera.SetTargetTexture(target);
    camera.SetTargetTexture(nullptr);
    camera.SetNormalizedViewportRect(Rectf(0.25f, 0.0f, 0.5f, 1.0f));
    camera.ResetAspect();
    camera.SetTargetEye(3);
    // Copied by value before the render, which overwrites the camera's matrices with those of each
    // eye.
    const Matrix4x4f worldToCamera = camera.GetWorldToCameraMatrix();
    const Matrix4x4f projection = camera.GetProjectionMatrix();
    camera.RenderStereo(nullptr, 0, &RecordEye);
    EXPECT_EQ(2u, EyeRenders().size());
    EXPECT_EQ(nullptr, camera.GetTargetTexture());
    EXPECT_TRUE(camera.IsAspectImplicit());
    // The aspect follows the half-width viewport: 1136 * 0.5 / 640 = 0.8875. The device's eye
    // aspect would show up here if it were kept.
    EXPECT_FLOAT_EQ(1136.0f * 0.5f / 640.0f, camera.GetAspect());
    const Rectf viewport = camera.GetNormalizedViewportRect();
    EXPECT_EQ(0.25f, viewport.x);
    EXPECT_EQ(0.5f, viewport.width);
    for (int i = 0; i < 16; ++i)
    {
        // The view must come back bit for bit, the projection to within 1e-5.
        EXPECT_EQ(worldToCamera.m_Data[i], camera.GetWorldToCameraMatrix().m_Data[i]) << i;
        EXPECT_NEAR(projection.m_Data[i], camera.GetProjectionMatrix().m_Data[i], 1e-5f) << i;
    }
    SetScreenManager(&m_Screen);
}

TEST_F(CameraStereoTest, WithoutAVRDeviceNothingRenders)
{
    // No device double is made here, so RenderStereo returns before it calls the eye function.
    Camera& camera = AddCamera();
    camera.RenderStereo(nullptr, 0, &RecordEye);
    EXPECT_TRUE(EyeRenders().empty());
}

TEST_F(CameraStereoTest, SinglePassStereoAndTheDevicesFieldOfViewNeedAnActiveDeviceAndAStereoCamera)
{
    // UsesSinglePassStereo is false without player settings, so they have to exist for the true
    // cases.
    ScopedGlobalManager<PlayerSettings> player{ kPlayerSettingsSlot, &TypeRecords::PlayerSettings };
    struct Case
    {
        const char* name;
        bool active;
        bool enabled;
        int32_t mode;
        int32_t path;
        int32_t targetEye;
        int32_t cameraType;
        bool singlePass;
        bool overridesFov;
    };
    // The two answers part where their conditions do. A device that is not enabled still gives
    // single pass but no field of view, since only VROverridesFov asks for it; likewise a preview
    // camera, since only VROverridesFov looks at the camera type. Path 0 or a mode other than 2
    // turns off single pass alone. An inactive device or target eye 0 means the camera is not
    // stereo, which turns off both.
    const Case cases[] = {
        { "side by side on the single-pass path", true, true, 2, 1, 3, kCameraTypeGame, true, true },
        { "multi-pass path", true, true, 2, 0, 3, kCameraTypeGame, false, true },
        { "instanced mode", true, true, 5, 1, 3, kCameraTypeGame, false, true },
        { "target eye none: not stereo", true, true, 2, 1, 0, kCameraTypeGame, false, false },
        { "inactive device", false, true, 2, 1, 3, kCameraTypeGame, false, false },
        { "device not enabled", true, false, 2, 1, 3, kCameraTypeGame, true, false },
        { "VR camera", true, true, 1, 1, 3, kCameraTypeVR, false, true },
        { "preview camera", true, true, 2, 1, 3, kCameraTypePreview, true, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TarvoEyeDevice vr;
        vr.active = c.active;
        vr.enabled = c.enabled;
        vr.mode = c.mode;
        player->m_StereoRenderingPath = c.path;
        Camera& camera = AddCamera();
        camera.SetTargetEye(c.targetEye);
        camera.SetCameraType(c.cameraType);
        EXPECT_EQ(c.singlePass, camera.UsesSinglePassStereo());
        EXPECT_EQ(c.overridesFov, camera.VROverridesFov());
        // 110 is what the double reports, 60 the field of view the camera stores.
        EXPECT_EQ(c.overridesFov ? 110.0f : 60.0f, camera.GetFov());
    }
}

TEST_F(CameraStereoTest, TheRenderManagerRendersAStereoCameraEyeByEye)
{
    struct Case
    {
        const char* name;
        bool active;
        std::vector<int32_t> eyes;
    };
    const Case cases[] = { { "active device", true, { 0, 1 } }, { "inactive device", false, {} } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TarvoEyeDevice vr;
        vr.active = c.active;
        Camera& camera = AddCamera();
        camera.SetTargetEye(3);
        // Goes through the manager rather than RenderStereo, so it is the manager's own choice of
        // a stereo render that is checked.
        GetRenderManager().RenderCameras(0, nullptr);
        EXPECT_EQ(c.eyes, vr.eyes);
        EXPECT_EQ(c.active ? 1u : 0u, vr.singlePass.size());
        // A camera left enabled would render again in the next case and add to its eyes.
        camera.SetEnabled(false);
    }
}
