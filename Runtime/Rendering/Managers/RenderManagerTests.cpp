// The render manager's camera lists, cameras' render targets and the
// one-frame renderers cleared when the device goes.
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/Rendering/Renderers/BaseRenderer.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Graphics/RenderTexture/RenderTextureTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Tests/Support/LogSink.h"

namespace
{
// The depths are 1, 0 and 1. The middle camera sorts first, and the tie between the other two is
// settled by which was added earlier.
TEST_F(CameraTest, CamerasAreSortedByDepthInOrderOfAddition)
{
    Camera& first = AddCamera(1.0f);
    Camera& second = AddCamera(0.0f);
    Camera& third = AddCamera(1.0f);
    EXPECT_EQ((std::vector<Camera*>{ &second, &first, &third }), Resolve(GetRenderManager().GetOnscreenCameras()));
}

TEST_F(CameraTest, ChangesWhileRenderingWaitForThePassToEnd)
{
    RenderManager& manager = GetRenderManager();
    Camera& kept = AddCamera(0.0f);
    Camera& leaving = AddCamera(2.0f);
    Camera& joining = AddCamera(1.0f);
    // Joining leaves the list before the flag goes up, so the simulated pass starts with kept
    // (depth 0) and leaving (depth 2).
    joining.SetEnabled(false);
    manager.SetInsideRendering(true);
    joining.SetEnabled(true);
    leaving.SetEnabled(false);
    // Both changes are only queued at this point: leaving is disabled yet still listed, and
    // joining is enabled yet absent. Once applied, joining (depth 1) stands after kept (depth 0).
    EXPECT_EQ((std::vector<Camera*>{ &kept, &leaving }), Resolve(manager.GetOnscreenCameras()));
    manager.SetInsideRendering(false);
    manager.ApplyPendingCameraChanges();
    EXPECT_EQ((std::vector<Camera*>{ &kept, &joining }), Resolve(manager.GetOnscreenCameras()));

    // Disabled and enabled again within one pass: it stays, once.
    manager.SetInsideRendering(true);
    kept.SetEnabled(false);
    kept.SetEnabled(true);
    manager.SetInsideRendering(false);
    manager.ApplyPendingCameraChanges();
    EXPECT_EQ((std::vector<Camera*>{ &kept, &joining }), Resolve(manager.GetOnscreenCameras()));
}

// The fallback is checked in two steps. While first is listed, it takes over from the disabled
// camera. Once it is disabled too, the list is empty and the current camera is null, a state in
// which GetCurrentCamera, which dereferences the pointer, must not be called.
TEST_F(CameraTest, DisablingTheCurrentCameraMakesTheFirstOnscreenOneCurrent)
{
    RenderManager& manager = GetRenderManager();
    Camera& first = AddCamera(0.0f);
    Camera& current = AddCamera(1.0f);
    manager.SetCurrentCamera(&current, nullptr);
    current.SetEnabled(false);
    EXPECT_EQ(&first, manager.GetCurrentCameraPtr());
    first.SetEnabled(false);
    EXPECT_EQ(nullptr, manager.GetCurrentCameraPtr());
}

TEST_F(CameraTest, MotionVectorsAndAspects)
{
    RenderManager& manager = GetRenderManager();
    Camera& camera = AddCamera();
    camera.SetDepthTextureMode(1);
    EXPECT_FALSE(manager.AnyCameraNeedsMotionVectors());
    // The value 4 is bit 2, the one that asks for motion vectors. Mode 1 alone, tested above, does
    // not set it.
    camera.SetDepthTextureMode(1 | 4);
    EXPECT_TRUE(manager.AnyCameraNeedsMotionVectors());
    // The screen is 640 high, as the target rectangles expected further down also show, so a width
    // of 640 gives an automatic aspect of 640 / 640 = 1.
    m_Screen.width = 640;
    manager.ResetCameraAspects();
    EXPECT_FLOAT_EQ(1.0f, camera.GetAspect());
    camera.SetAspect(2.0f);
    m_Screen.width = 1280;
    manager.ResetCameraAspects();
    EXPECT_FLOAT_EQ(2.0f, camera.GetAspect());
}

std::vector<Behaviour*> s_StartedGUIBehaviours;
// When set, every start call removes this behaviour from the manager, which changes the list while
// EnsureGUIBehavioursStarted is still walking it.
Behaviour* s_LeavesWhenStarted = nullptr;
void StartGUIBehaviourForTest(Behaviour& behaviour)
{
    s_StartedGUIBehaviours.push_back(&behaviour);
    if (s_LeavesWhenStarted != nullptr)
        GetRenderManager().RemoveGUIBehaviour(s_LeavesWhenStarted);
}

TEST_F(CameraTest, GUIBehavioursStartInOrderAndOnlyWhileListed)
{
    RenderManager& manager = GetRenderManager();
    Camera& a = AddCamera();
    Camera& b = AddCamera();
    Camera& c = AddCamera();
    for (Behaviour* behaviour : { static_cast<Behaviour*>(&a), static_cast<Behaviour*>(&b), static_cast<Behaviour*>(&c) })
        manager.AddGUIBehaviour(behaviour);
    s_StartedGUIBehaviours.clear();
    s_LeavesWhenStarted = &b;
    manager.EnsureGUIBehavioursStarted(&StartGUIBehaviourForTest);
    // Starting a removes b before its turn comes, so b is never started and c is not passed over.
    // Starting c asks for b's removal again, which has to be harmless for a behaviour no longer
    // listed.
    EXPECT_EQ((std::vector<Behaviour*>{ &a, &c }), s_StartedGUIBehaviours);
    // The pointer is static and would outlive this test, so it is cleared. Then a and c leave the
    // manager before their cameras are destroyed; b has already left.
    s_LeavesWhenStarted = nullptr;
    manager.RemoveGUIBehaviour(&a);
    manager.RemoveGUIBehaviour(&c);
}

std::vector<Behaviour*> s_RenderObjectCalls;
// Run by the first call of a pass: one node leaves, one joins.
BehaviourListNode* s_LeavesOnCall = nullptr;
// This node is linked from inside a call, to show that the running pass does not reach it.
BehaviourListNode* s_JoinsOnCall = nullptr;
void CallOnRenderObjectForTest(Behaviour& behaviour)
{
    s_RenderObjectCalls.push_back(&behaviour);
    if (s_LeavesOnCall != nullptr)
        s_LeavesOnCall->RemoveFromList();
    if (s_JoinsOnCall != nullptr)
        GetRenderManager().AddOnRenderObjectBehaviour(*s_JoinsOnCall);
    // Both are cleared after the first call, so the list changes once. Otherwise the next
    // component called would link the same node a second time.
    s_LeavesOnCall = s_JoinsOnCall = nullptr;
}

TEST_F(CameraTest, OnRenderObjectReachesTheLinkedComponentsOldestFirst)
{
    RenderManager& manager = GetRenderManager();
    Camera& a = AddCamera();
    Camera& b = AddCamera();
    Camera& c = AddCamera();
    Camera& d = AddCamera();
    BehaviourListNode nodeA(&a), nodeB(&b), nodeC(&c), nodeD(&d);
    // Without the script bridge's hook nothing is called. The bridge's own
    // hook (installed when the script classes are) is put back at the end:
    // it would treat these cameras as script components.
    const OnRenderObjectHook bridgeHook = SetOnRenderObjectHook(nullptr);
    manager.AddOnRenderObjectBehaviour(nodeA);
    // The component a is already linked here, so it is the null hook, not an empty list, that
    // keeps anything from being called.
    manager.InvokeOnRenderObject();
    SetOnRenderObjectHook(&CallOnRenderObjectForTest);
    manager.AddOnRenderObjectBehaviour(nodeB);
    manager.AddOnRenderObjectBehaviour(nodeC);
    s_RenderObjectCalls.clear();
    // b, next in the walk, leaves while a is called.
    s_LeavesOnCall = &nodeB;
    s_JoinsOnCall = &nodeD;
    manager.InvokeOnRenderObject();
    // Nodes are pushed at the front, so the list reads c, b, a and the walk goes from the back.
    // During a's call b is unlinked and d is pushed in front, which leaves only c to follow.
    EXPECT_EQ((std::vector<Behaviour*>{ &a, &c }), s_RenderObjectCalls);
    s_RenderObjectCalls.clear();
    manager.InvokeOnRenderObject();
    // The second pass includes d, last because it is the newest, while b stays out.
    EXPECT_EQ((std::vector<Behaviour*>{ &a, &c, &d }), s_RenderObjectCalls);
    SetOnRenderObjectHook(bridgeHook);
}

// Extends the camera fixture with graphics capabilities and a recording device, so that tests can
// make render textures and use them as camera targets.
class CameraTargetTest : public CameraTest
{
protected:
    // Sizes up to 4096 and every render texture format are declared supported, so that the
    // capabilities do not stand in the way of the small textures made here. This body runs after
    // caps and device have been constructed.
    CameraTargetTest()
    {
        caps->maxRenderTextureSize = 4096;
        caps->npotRenderTextureSupport = 2;
        for (int32_t format = 0; format < kRenderTextureFormatCount; ++format)
            caps->supportsRenderTextureFormat[format] = 1;
        Texture::TextureIdMap::Initialize();
    }

    // The size is set between Reset and AwakeAfterLoad, so the texture awakes with it. Nothing
    // here destroys the texture; each test that makes one calls DestroySingleObject on it.
    RenderTexture* MakeTexture(int32_t width, int32_t height)
    {
        RenderTexture* texture = ProduceForTest<RenderTexture>();
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->AwakeAfterLoad(kDefaultAwakeFromLoad);
        return texture;
    }

    // Members are destroyed in reverse order, so the capabilities outlive the device.
    ScopedGraphicsCaps caps;
    RenderTargetRecordingDevice device;
};

TEST_F(CameraTargetTest, ATargetTextureMovesTheCameraOffscreenAndBack)
{
    RenderManager& manager = GetRenderManager();
    Camera& camera = AddCamera();
    RenderTexture* texture = MakeTexture(64, 32);
    camera.SetTargetTexture(texture);
    EXPECT_TRUE(manager.GetOnscreenCameras().empty());
    EXPECT_EQ((std::vector<Camera*>{ &camera }), Resolve(manager.GetOffscreenCameras()));
    // With a target set, the rectangle and the automatic aspect follow the texture: 64 / 32 = 2.
    // Taking the target away below brings back the 1136 by 640 screen.
    EXPECT_EQ(Rectf(0.0f, 0.0f, 64.0f, 32.0f), camera.GetCameraTargetRect(false));
    EXPECT_FLOAT_EQ(2.0f, camera.GetAspect());
    EXPECT_EQ(texture->GetColorSurface(), camera.GetTargetColorBuffer(0));
    camera.SetTargetTexture(nullptr);
    EXPECT_EQ((std::vector<Camera*>{ &camera }), Resolve(manager.GetOnscreenCameras()));
    EXPECT_EQ(Rectf(0.0f, 0.0f, 1136.0f, 640.0f), camera.GetCameraTargetRect(false));
    DestroySingleObject(texture);
}

TEST_F(CameraTargetTest, DestroyingAnEnabledCamerasTargetTextureIsReported)
{
    Camera& camera = AddCamera();
    Camera& disabled = AddCamera();
    RenderTexture* texture = MakeTexture(64, 64);
    camera.SetTargetTexture(texture);
    disabled.SetTargetTexture(texture);
    // Both cameras share the texture, but only one is enabled when it is destroyed. The other
    // shows that the target is dropped from a disabled camera too, without putting it back in a
    // camera list.
    disabled.SetEnabled(false);
    {
        // Only the destruction runs under the capture, so the expected error cannot come from the
        // set-up.
        LogCapture log;
        DestroySingleObject(texture);
        EXPECT_TRUE(log.ExpectMessage("Releasing render texture that is set as Camera.targetTexture!", kLogTypeError));
    }
    for (Camera* each : { &camera, &disabled })
    {
        EXPECT_EQ(nullptr, each->GetTargetTexture());
        EXPECT_EQ(Rectf(0.0f, 0.0f, 1136.0f, 640.0f), each->GetCameraTargetRect(false));
    }
    EXPECT_EQ((std::vector<Camera*>{ &camera }), Resolve(GetRenderManager().GetOnscreenCameras()));
}

TEST_F(CameraTargetTest, OnlyScreenCamerasFollowStereoscopicOutput)
{
    Camera& camera = AddCamera();
    EXPECT_FALSE(camera.GetStereoEnabled());
    TarvoStereoScreen stereo;
    SetScreenManager(&stereo);
    EXPECT_TRUE(camera.GetStereoEnabled());
    RenderTexture* texture = MakeTexture(16, 16);
    camera.SetTargetTexture(texture);
    EXPECT_FALSE(camera.GetStereoEnabled());
    camera.SetTargetTexture(nullptr);
    // The fixture's screen is put back before the local one goes out of scope, because
    // SetScreenManager stores the bare pointer and takes no ownership.
    SetScreenManager(&m_Screen);
    DestroySingleObject(texture);
}

TEST_F(CameraTargetTest, ReleasingAnExplicitTargetBufferIsReported)
{
    Camera& camera = AddCamera();
    RenderTexture* texture = MakeTexture(32, 32);
    // The texture is created explicitly because the test passes its colour and depth surfaces to
    // the camera directly, not through SetTargetTexture.
    ASSERT_TRUE(texture->Create());
    RenderSurfaceBase* color = texture->GetColorSurface();
    camera.SetTargetBuffers(nullptr, 1, &color, texture->GetDepthSurface(), &texture);
    EXPECT_EQ(Rectf(0.0f, 0.0f, 32.0f, 32.0f), camera.GetCameraTargetRect(false));
    {
        LogCapture log;
        texture->Release();
        EXPECT_TRUE(log.ExpectMessage("Releasing render texture whose render buffer is set as Camera's target buffer with Camera.SetTargetBuffers!",
            kLogTypeError));
    }
    // Release leaves the texture object alive, so the camera cannot rely on the object's
    // destruction to lose its buffers. It has to drop both at the release and fall back to the
    // screen's rectangle.
    EXPECT_EQ(nullptr, camera.GetTargetColorBuffer(0));
    EXPECT_EQ(nullptr, camera.GetTargetDepthBuffer());
    EXPECT_EQ(Rectf(0.0f, 0.0f, 1136.0f, 640.0f), camera.GetCameraTargetRect(false));
    DestroySingleObject(texture);
}
}

namespace
{
    // A renderer without materials that only counts its own destruction. The counter is borrowed,
    // so it must outlive every instance.
    class DeviceReleaseIntermediateDouble : public BaseRenderer
    {
    public:
        explicit DeviceReleaseIntermediateDouble(int32_t* destroyed) : BaseRenderer(kRendererTypeCanvasBatch), m_Destroyed(destroyed) {}
        ~DeviceReleaseIntermediateDouble() override { ++*m_Destroyed; }
        int32_t GetLayer() const override { return 0; }
        int32_t GetMaterialCount() const override { return 0; }
        int32_t GetMaterial(int32_t) const override { return 0; }

    private:
        int32_t* m_Destroyed;
    };
}

// The device's release callbacks, run before a device goes, destroy the
// scene's and every camera's one-frame renderers.
TEST_F(CameraTest, ReleasingTheDeviceClearsTheIntermediateRenderers)
{
    Camera& onscreen = AddCamera(0.0f);
    int32_t destroyed = 0;
    // The test never deletes these renderers: the lists they are added to have to do it. One in
    // the scene and two on the camera make the expected count of 3.
    GetRendererScene().GetIntermediateRenderers().Add(new DeviceReleaseIntermediateDouble(&destroyed));
    onscreen.GetIntermediateRenderers().Add(new DeviceReleaseIntermediateDouble(&destroyed));
    onscreen.GetIntermediateRenderers().Add(new DeviceReleaseIntermediateDouble(&destroyed));
    GetGfxDeviceResourceCallbacks().release.Invoke();
    EXPECT_EQ(3, destroyed);
    EXPECT_EQ(0u, GetRendererScene().GetIntermediateRenderers().GetCount());
    EXPECT_EQ(0u, onscreen.GetIntermediateRenderers().GetCount());
}
