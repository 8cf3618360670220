/*
 * Checks how cameras are grouped into stacks, which kind of target a stack picks and which
 * textures its cameras then read and write. Some tests let BuildCameraStacks form stacks from the
 * fixture's cameras; others fill a CameraStack by hand to reach a single branch. The result goes
 * through CameraStackState, whose target getters, temporaries and stereo ending are compared with
 * expected values. Graphics capabilities, settings managers and the VR device are global, so tests
 * replace them through objects that live only as long as the test. A state registered with the
 * render manager by hand has to be unregistered before it goes out of scope.
 */
#include <gtest/gtest.h>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferEventTable.h"
#include "Runtime/Rendering/CommandBuffers/RenderingCommandBuffer.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/RenderLoops/CameraEvents.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStackTestSupport.h"
#include "Runtime/Graphics/RenderTexture/RenderTextureTestSupport.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Modules/VRDevice.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Shared setup: a device with the needed capabilities switched on, and ownership of the textures
// made by MakeTexture. The destructor body runs before the members are destroyed, so the textures
// go while the replaced capabilities and recording device are still in place.
class CameraStackTest : public CameraTest
{
protected:
    CameraStackTest()
    {
        caps->hasMsaaRenderTargets = true;
        caps->hasDeferredShading = true;
        caps->npotRenderTextureSupport = 2;
        // Every format starts out as supported, so a test for a fallback only has to switch off
        // the one it is about.
        for (int32_t format = 0; format < kRenderTextureFormatCount; ++format)
            caps->supportsRenderTextureFormat[format] = 1;
        Texture::TextureIdMap::Initialize();
    }
    ~CameraStackTest() override
    {
        for (RenderTexture* texture : m_Textures)
            DestroySingleObject(texture);
    }

    // The fixture destroys the texture at the end. A test that destroys one itself must take it
    // out of m_Textures first, or it would be destroyed twice.
    RenderTexture* MakeTexture(int32_t colorFormat, int32_t antiAliasing)
    {
        RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->SetColorFormat(colorFormat);
        texture->SetAntiAliasing(antiAliasing);
        m_Textures.push_back(texture);
        return texture;
    }

    static void EnableTierHDR(GraphicsSettings& settings)
    {
        // Sets all three tiers, so the result does not depend on which tier is active.
        settings.m_TierSettings_Tier1.useHDR = settings.m_TierSettings_Tier2.useHDR = settings.m_TierSettings_Tier3.useHDR = true;
    }

    ScopedGraphicsCaps caps;
    RenderTargetRecordingDevice device;
    std::vector<RenderTexture*> m_Textures;
};

// Only the presence of a filter counts for needsIntermediate, so the callback can stay empty.
void NoFilter(Behaviour*, RenderTexture*, RenderTexture*) {}

// A VR device for the stereo paths: eye textures and their description as
// the test sets them, the finished cameras and frame ends it is told.
class TarvoTestVRDevice : public IVRDevice
{
public:
    // Registers itself as the global VR device for its own lifetime. The destructor leaves no
    // device behind instead of restoring an earlier one, so instances must not overlap.
    TarvoTestVRDevice() { SetIVRDevice(this); }
    ~TarvoTestVRDevice() override { SetIVRDevice(nullptr); }

    int32_t GetStereoRenderingMode() const override { return mode; }
    // Has no range check: only eyes 0 and 1 are valid.
    RenderTexture* GetEyeTexture(int32_t eye) override { return eyes[eye]; }
    void GetEyeTextureDesc(RenderTextureDesc& desc) override { desc = eyeDesc; }
    void FinishCamera(Camera* camera) override { finished.push_back(camera); }
    void EndFrame() override { ++frameEnds; }

    // Neither 2 nor 5, the two modes that can lead to the resolved target, so multisampling alone
    // does not change the choice by default.
    int32_t mode = 1;
    RenderTexture* eyes[2] = {};
    RenderTextureDesc eyeDesc = {};
    std::vector<Camera*> finished;
    int frameEnds = 0;
};
}

// Stacks join neighbours only. The first and third camera have equal keys, but the half-width
// camera between them splits the row into three stacks.
TEST_F(CameraStackTest, NeighboursWithEqualKeysShareAStack)
{
    Camera& a1 = AddCamera(0.0f);
    Camera& b = AddCamera(1.0f);
    Camera& a2 = AddCamera(2.0f);
    b.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    CameraStacks stacks;
    BuildCameraStacks(GetRenderManager().GetOnscreenCameras(), stacks);
    ASSERT_EQ(3u, stacks.size());
    EXPECT_EQ(a1.GetInstanceID(), stacks[0].cameraIDs[0]);
    EXPECT_EQ(b.GetInstanceID(), stacks[1].cameraIDs[0]);
    EXPECT_EQ(a2.GetInstanceID(), stacks[2].cameraIDs[0]);

    b.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    // With the middle camera disabled the outer two become neighbours and merge. The count of 1
    // also shows that BuildCameraStacks replaces the old contents of the list and does not append
    // to the three stacks.
    b.SetEnabled(false);
    BuildCameraStacks(GetRenderManager().GetOnscreenCameras(), stacks);
    ASSERT_EQ(1u, stacks.size());
    EXPECT_EQ(2u, stacks[0].cameraIDs.size());

    CameraStackKey left = MakeCameraStackKey(a1), right = left;
    // The buffer count takes no part in key equality, so cameras that differ only in it can still
    // share a stack; a different display separates them.
    right.nonBackBufferColorCount = 3;
    EXPECT_TRUE(left == right);
    right.targetDisplay = 1;
    EXPECT_FALSE(left == right);
}

// Walks one forward camera through the conditions in turn: first neither setting, then HDR tiers
// together with 4 samples, then the deferred path with the same settings.
TEST_F(CameraStackTest, HDRNeedsTheTierAndMSAANeedsForwardAndSamples)
{
    Camera& forward = AddCamera(0.0f);
    forward.SetRenderingPath(kRenderPathForward);
    CameraStacks stacks;
    BuildCameraStacks(GetRenderManager().GetOnscreenCameras(), stacks);
    ASSERT_EQ(1u, stacks.size());
    EXPECT_FALSE(stacks[0].hdr);
    EXPECT_FALSE(stacks[0].msaa);

    ScopedGlobalManager<GraphicsSettings> settings(kGraphicsSettingsSlot, &TypeRecords::GraphicsSettings);
    EnableTierHDR(*settings);
    ScopedGlobalManager<QualitySettings> quality(kQualitySettingsSlot, &TypeRecords::QualitySettings);
    // The level has to exist before it is selected and given its sample count.
    quality->GetLevels().resize(1);
    quality->SetCurrentIndex(0);
    quality->GetLevels()[0].antiAliasing = 4;
    BuildCameraStacks(GetRenderManager().GetOnscreenCameras(), stacks);
    EXPECT_TRUE(stacks[0].hdr);
    EXPECT_TRUE(stacks[0].msaa);

    // The 4 samples are still configured, so it is the path alone that turns multisampling off
    // here.
    forward.SetRenderingPath(kRenderPathDeferred);
    BuildCameraStacks(GetRenderManager().GetOnscreenCameras(), stacks);
    EXPECT_TRUE(stacks[0].deferred);
    EXPECT_FALSE(stacks[0].msaa);
}

// Each row changes as little as possible from a neighbour. Rows 4 and 5, for example, both use a
// 4-sample texture and differ only in the deferred flag, which moves the result from the
// intermediate to the texture.
TEST_F(CameraStackTest, TargetTypes)
{
    struct Case
    {
        const char* name;
        int32_t textureFormat; // -1: no target texture
        int32_t antiAliasing;
        bool hdr, deferred, needsIntermediate, stereo, first;
        int32_t expected;
    } cases[] = {
        { "forward HDR into an 8-bit texture", 0, 1, true, false, false, false, true, kCameraTargetIntermediate },
        { "forward HDR into a half-float texture", 2, 1, true, false, false, false, true, kCameraTargetTexture },
        { "forward HDR into the default HDR format", 9, 1, true, false, false, false, true, kCameraTargetTexture },
        { "deferred into a multisampled texture", 0, 4, false, true, false, false, true, kCameraTargetIntermediate },
        { "forward into a multisampled texture", 0, 4, false, false, false, false, true, kCameraTargetTexture },
        { "plain screen camera", -1, 1, false, false, false, false, true, kCameraTargetBackBuffer },
        { "screen with image filters", -1, 1, false, false, true, false, true, kCameraTargetIntermediate },
        { "screen with HDR", -1, 1, true, false, false, false, true, kCameraTargetIntermediate },
        { "deferred screen", -1, 1, false, true, false, false, true, kCameraTargetIntermediate },
        { "stereo stack after the first", -1, 1, false, false, false, true, false, kCameraTargetStereoIntermediate },
        { "first plain stereo stack", -1, 1, false, false, false, true, true, kCameraTargetStereoEyeTextures },
    };
    for (const Case& c : cases)
    {
        // The stack has no cameras, which shows that the choice depends only on the key and the
        // flags. The full viewport keeps the stereo rows from falling back to the intermediate for
        // that reason.
        CameraStack stack;
        stack.key.viewport = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
        // Format -1 leaves the key without a texture, so the row tests a screen camera.
        stack.key.targetTexture = c.textureFormat >= 0 ? MakeTexture(c.textureFormat, c.antiAliasing) : nullptr;
        stack.key.stereoEnabled = c.stereo;
        stack.hdr = c.hdr;
        stack.deferred = c.deferred;
        stack.needsIntermediate = c.needsIntermediate;
        CameraStackState state;
        state.InitFromStack(stack, c.first);
        EXPECT_EQ(c.expected, state.targetType) << c.name;
    }
}

// Three different viewports keep the cameras in separate stacks, so that each flag can be read on
// its own.
TEST_F(CameraStackTest, ImageFiltersAndForcedIntermediateRenderingNeedTheIntermediate)
{
    Camera& filtered = AddCamera(0.0f);
    filtered.GetRenderLoop()->GetImageEffects().final.push_back(ImageFilter{ nullptr, &NoFilter, false });
    Camera& forced = AddCamera(1.0f);
    forced.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    forced.SetForceIntoRT(true);
    Camera& plain = AddCamera(2.0f);
    plain.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    // The forward path matters: a deferred camera would get an intermediate anyway, and the plain
    // one could no longer expect the back buffer.
    for (Camera* camera : { &filtered, &forced, &plain })
        camera->SetRenderingPath(kRenderPathForward);
    CameraStacks stacks;
    BuildCameraStacks(GetRenderManager().GetOnscreenCameras(), stacks);
    ASSERT_EQ(3u, stacks.size());
    const bool expected[3] = { true, true, false };
    for (size_t index = 0; index < 3; ++index)
    {
        EXPECT_EQ(expected[index], stacks[index].needsIntermediate) << index;
        CameraStackState state;
        state.InitFromStack(stacks[index], index == 0);
        EXPECT_EQ(expected[index] ? kCameraTargetIntermediate : kCameraTargetBackBuffer, state.targetType) << index;
    }
}

// The flag matters later for stereo, where command buffers rule out drawing straight into the eye
// textures. Different viewports keep the two cameras from sharing a stack and with it the flag.
TEST_F(CameraStackTest, AStackKnowsWhetherACameraHasCommandBuffers)
{
    Camera& buffered = AddCamera(0.0f);
    buffered.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    RenderingCommandBuffer* buffer = new RenderingCommandBuffer(kMemRenderer);
    buffered.GetCommandBuffers().AddBuffer(kCameraEventAfterCameraRender, buffer, 0xFFFFFFFFu);
    // Gives up the test's own reference; the pointer is not used after this.
    buffer->Release();
    Camera& plain = AddCamera(1.0f);
    plain.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    CameraStacks stacks;
    BuildCameraStacks(GetRenderManager().GetOnscreenCameras(), stacks);
    ASSERT_EQ(2u, stacks.size());
    EXPECT_TRUE(stacks[0].hasCommandBuffers);
    EXPECT_FALSE(stacks[1].hasCommandBuffers);
}

TEST_F(CameraStackTest, AFailedTemporaryIsReportedOnceAndCachedAsNull)
{
    Camera& camera = AddCamera();
    camera.SetRenderingPath(kRenderPathForward);
    CameraStackScope scope(camera);
    EXPECT_EQ(&scope.GetState(), GetRenderManager().GetCurrentStackState());
    EXPECT_EQ(&camera, GetRenderManager().GetCurrentCameraPtr());
    // Starts capturing after the scope is set up, so the count below covers only what the texture
    // requests log.
    LogCapture log;
    // Three samples: the pool refuses the request.
    EXPECT_EQ(nullptr, scope.GetState().GetTemporary(5, 64, 32, 0, 0, 0, 0, 3));
    // One sample would be an acceptable request, yet the answer is still null and no second
    // warning appears, because the first attempt at type 5 is remembered.
    EXPECT_EQ(nullptr, scope.GetState().GetTemporary(5, 64, 32, 0, 0, 0, 0, 1));
    ASSERT_EQ(1u, log.GetMessages().size());
    EXPECT_TRUE(log.ExpectMessage("Failed to create temporary builtin render texture (type 5 size 64x32 color format 0 depth format 0)", kLogTypeWarning));
    EXPECT_EQ(nullptr, GetBuiltinRenderTexture(camera, 5));
}

TEST_F(CameraStackTest, TemporariesComeBackToThePoolAndTheScopeRestoresTheCurrentCamera)
{
    Camera& outer = AddCamera(0.0f);
    Camera& camera = AddCamera(1.0f);
    camera.SetRenderingPath(kRenderPathForward);
    CameraStackState outerState;
    // Registers an outer camera and state so that the scope has something other than null to
    // restore.
    GetRenderManager().SetCurrentCamera(&outer, &outerState);
    RenderBufferManager& pool = *GetRenderBufferManager();
    {
        CameraStackScope scope(camera);
        RenderTexture* depth = scope.GetState().GetTemporary(3, 64, 64, 2, 0, 0, 0, 1);
        ASSERT_NE(nullptr, depth);
        // The larger size is ignored: the slot already holds the 64x64 texture.
        EXPECT_EQ(depth, scope.GetState().GetTemporary(3, 128, 128, 2, 0, 0, 0, 1));
        EXPECT_EQ(depth, GetBuiltinRenderTexture(camera, 3));
        EXPECT_EQ(1u, pool.GetInUseCount());
    }
    // Leaving the block ran the scope's destructor, which emptied the pool's in-use list and put
    // the outer camera and state back.
    EXPECT_EQ(0u, pool.GetInUseCount());
    EXPECT_EQ(&outer, GetRenderManager().GetCurrentCameraPtr());
    EXPECT_EQ(&outerState, GetRenderManager().GetCurrentStackState());
    // The manager must let go of outerState, a local variable, before the test ends. Without a
    // current state, lookups of type 3 then give null.
    GetRenderManager().SetCurrentCamera(nullptr, nullptr);
    EXPECT_EQ(nullptr, GetBuiltinRenderTexture(camera, 3));
}

// Runs each stereo case twice over one state, first with a half-height viewport and then with the
// full one, and afterwards follows it through drawing, ending and release.
TEST_F(CameraStackTest, StereoStacksRenderIntoTheEyeTexturesOrIntermediatesOfTheEyeSize)
{
    TarvoTestVRDevice vr;
    vr.eyeDesc.width = 200;
    vr.eyeDesc.height = 100;
    vr.eyeDesc.antiAliasing = 1;
    vr.eyeDesc.volumeDepth = 1;
    vr.eyeDesc.dimension = 2;
    // Eye textures without the vertical-flip option.
    for (RenderTexture*& eye : vr.eyes)
    {
        eye = MakeTexture(0, 1);
        // The description's flags are still zero, so this also settles that the eye textures carry
        // no flip bit.
        eye->SetRenderTextureDesc(vr.eyeDesc);
    }
    ScopedGlobalManager<QualitySettings> quality(kQualitySettingsSlot, &TypeRecords::QualitySettings);
    quality->GetLevels().resize(1);
    quality->SetCurrentIndex(0);
    // Gives the multisampled rows their 4 samples; rows without msaa still get 1.
    quality->GetLevels()[0].antiAliasing = 4;
    Camera& camera = AddCamera();

    struct Case
    {
        const char* name;
        int32_t mode;
        bool msaa, multiviewMsaa, first;
        int32_t expected;
    } cases[] = {
        { "plain first stack", 1, false, false, true, kCameraTargetStereoEyeTextures },
        { "multisampled instanced without multiview MSAA", 5, true, false, true, kCameraTargetStereoResolved },
        { "multisampled instanced with multiview MSAA", 5, true, true, true, kCameraTargetStereoEyeTextures },
        { "not the first stack", 1, false, false, false, kCameraTargetStereoIntermediate },
    };
    for (const Case& c : cases)
    {
        vr.mode = c.mode;
        // Set again for each row, so the capability from one row does not carry over into the
        // next.
        caps->hasMultiviewMsaa = c.multiviewMsaa;
        CameraStack stack;
        stack.cameraIDs.push_back(camera.GetInstanceID());
        stack.key.viewport = Rectf(0.0f, 0.0f, 1.0f, 0.5f);
        stack.key.stereoEnabled = true;
        stack.msaa = c.msaa;
        CameraStackState state;
        state.InitFromStack(stack, c.first);
        // Needed for EndStereo, which passes the current camera to the device. InitFromStack does
        // not touch it, so it survives the second call below.
        state.SetCurrentCamera(&camera);
        // A viewport short of the whole eye always needs the intermediate.
        EXPECT_EQ(kCameraTargetStereoIntermediate, state.targetType) << c.name;
        stack.key.viewport = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
        // No target was requested since the first call, so nothing has been allocated yet. That is
        // why the intermediate below measures 200x100 and not the 200x50 of the half-height
        // viewport.
        state.InitFromStack(stack, c.first);
        EXPECT_EQ(c.expected, state.targetType) << c.name;
        // Eye 1 makes a wrong eye visible, since both getters must follow currentEye.
        state.currentEye = 1;
        EXPECT_EQ(vr.eyes[1], state.GetFinalTarget()) << c.name;
        // For the two intermediate kinds this call is what allocates the texture.
        RenderTexture* target = state.GetCurrentTarget();
        if (c.expected == kCameraTargetStereoEyeTextures)
            EXPECT_EQ(vr.eyes[1], target) << c.name;
        else
        {
            ASSERT_NE(nullptr, target) << c.name;
            EXPECT_EQ(200, target->GetWidth()) << c.name;
            EXPECT_EQ(100, target->GetHeight()) << c.name;
            EXPECT_EQ(c.msaa ? 4 : 1, target->GetAntiAliasing()) << c.name;
            // The resolved kind drops the vertical-flip option the eye
            // texture does not have.
            if (c.expected == kCameraTargetStereoResolved)
            {
                // The flags go from 390 to 262, which has bit 0x80 clear.
                EXPECT_EQ(0u, target->GetFlags() & 0x80u) << c.name;
            }
        }
        const size_t finished = vr.finished.size();
        // Comes before the release, because the resolved row still needs its intermediate as the
        // source.
        state.EndStereo();
        EXPECT_EQ(finished + 1, vr.finished.size()) << c.name;
        EXPECT_EQ(&camera, vr.finished.back()) << c.name;
        state.ReleaseTemporaries();
    }
    // One frame end for each of the four rows: the device is told even when the stack drew
    // directly into the eye textures.
    EXPECT_EQ(4, vr.frameEnds);
    EXPECT_EQ(0u, GetRenderBufferManager()->GetInUseCount());
}

// With HDR on, the tier's mode picks the format, and mode 2 falls back from 22 to 2 when 22 is not
// supported. Without HDR, option bit 0 decides: 8 when clear, 7 when set, as the last two rows
// show.
TEST_F(CameraStackTest, IntermediateColourFormats)
{
    ScopedGlobalManager<GraphicsSettings> settings(kGraphicsSettingsSlot, &TypeRecords::GraphicsSettings);
    struct Case
    {
        const char* name;
        bool tierHDR;
        int32_t hdrMode;
        bool hdr, deferred;
        int32_t options;
        bool renders22;
        int32_t expected;
    } cases[] = {
        { "HDR mode 1", true, 1, true, false, 1, true, 2 },
        { "HDR mode 2", true, 2, true, false, 1, true, 22 },
        { "HDR mode 2 without format 22", true, 2, true, false, 1, false, 2 },
        { "no HDR wanted", true, 1, false, false, 0, true, 8 },
        { "tier without HDR", false, 1, true, false, 0, true, 8 },
        { "option bit 0", false, 1, true, false, 1, true, 7 },
    };
    for (const Case& c : cases)
    {
        // Starts each row from default tier settings, so nothing but the two fields below differs
        // between rows.
        settings->m_TierSettings_Tier1 = settings->m_TierSettings_Tier2 = settings->m_TierSettings_Tier3 = TierGraphicsSettings();
        for (TierGraphicsSettings* tier : { &settings->m_TierSettings_Tier1, &settings->m_TierSettings_Tier2, &settings->m_TierSettings_Tier3 })
        {
            tier->useHDR = c.tierHDR;
            tier->hdrMode = c.hdrMode;
        }
        // Written for each row in both directions; otherwise the row that turns format 22 off
        // would affect those after it.
        caps->supportsRenderTextureFormat[22] = c.renders22 ? 1 : 0;
        EXPECT_EQ(c.expected, GetCameraTargetColorFormat(c.hdr, c.deferred, c.options)) << c.name;
    }
}

// Follows the filter source and destination through a two-camera stack: the first camera stays in
// the intermediate, and the last one leaves it for its own target.
TEST_F(CameraStackTest, ImageFilterTargetsOfAnIntermediateStack)
{
    Camera& first = AddCamera(0.0f);
    Camera& last = AddCamera(1.0f);
    RenderTexture* final = MakeTexture(0, 1);
    final->SetWidth(64);
    final->SetHeight(64);
    const CameraStacks stacks = BuildForcedIntermediateStacks({ &first, &last });
    ASSERT_EQ(1u, stacks.size());
    CameraStackScope scope(first);
    CameraStackState& state = scope.GetState();
    // The scope set its state up for a single camera; this replaces that with the two-camera
    // stack. Releasing whatever the state allocates is still left to the scope.
    state.InitFromStack(stacks[0], true);
    ASSERT_EQ(kCameraTargetIntermediate, state.targetType);
    state.SetCurrentCamera(&first);
    RenderTexture* intermediate = state.GetTargetFor(1);
    ASSERT_NE(nullptr, intermediate);
    EXPECT_EQ(intermediate, state.GetTargetFor(0));
    EXPECT_EQ(intermediate, state.GetCurrentTarget());
    // The last camera's filters write to its own target: here the screen.
    state.SetCurrentCamera(&last);
    // The last camera still reads from the intermediate, but its destination is its own target
    // texture, which is null for the screen.
    EXPECT_EQ(intermediate, state.GetTargetFor(1));
    EXPECT_EQ(nullptr, state.GetTargetFor(0));
    EXPECT_EQ(nullptr, state.GetFinalTarget());

    // Changing the type by hand tests the routing alone, without building a stack for each kind.
    state.targetType = kCameraTargetBackBuffer;
    EXPECT_EQ(nullptr, state.GetTargetFor(1));
    state.targetType = kCameraTargetTexture;
    state.SetKeyTargetTexture(final);
    EXPECT_EQ(final, state.GetTargetFor(0));
    EXPECT_EQ(final, state.GetCurrentTarget());
}

// The state is made current first, because the expectation concerns the stack the render manager
// holds at the moment the texture is destroyed.
TEST_F(CameraStackTest, ADestroyedTargetLeavesTheCurrentStacksKey)
{
    RenderTexture* target = MakeTexture(0, 1);
    CameraStackState state;
    state.SetKeyTargetTexture(target);
    GetRenderManager().SetCurrentCamera(nullptr, &state);
    // Takes the texture out of the fixture's list, so that its destructor does not destroy it a
    // second time.
    m_Textures.clear();
    DestroySingleObject(target);
    EXPECT_EQ(nullptr, state.key.targetTexture);
    GetRenderManager().SetCurrentCamera(nullptr, nullptr);
}
