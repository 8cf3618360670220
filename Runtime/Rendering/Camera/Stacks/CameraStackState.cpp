// One stack's state while it renders: where its cameras draw, the
// intermediate texture and the temporary built-in textures.
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"

#include <cmath>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/Modules/AbsentModules.h"
#include "Runtime/Objects/Modules/VRDevice.h"

namespace
{
// Slack for calling a viewport the whole eye: a width of 0.999995 is 0.000005 short and still
// passes, while 0.9999 does not.
const float kStackViewportEpsilon = 1e-5f;
const uint32_t kStackIntermediateFlags = 134;
// Equals kStackIntermediateFlags plus bit 0x100. Both values contain bit 0x80, which
// GetIntermediate may clear again for the resolved kind.
const uint32_t kStackResolvedFlags = 390;
const uint32_t kStackVerticalFlipFlag = 0x80;
const int32_t kStackIntermediateDepthFormat = 2;
const int32_t kStackIntermediateShadowSampling = 2;

// Rounds to the nearest pixel, halves going up: an eye 201 pixels wide at viewport width 0.5 gives
// floor(100.5 + 0.5) = 101.
int32_t ScaledEyeSize(int32_t eyeSize, float viewportSize)
{
    return int32_t(std::floor(float(eyeSize) * viewportSize + 0.5f));
}

bool TierUsesHDR()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    return settings != nullptr && settings->GetTierSettings(GetGraphicsCaps().activeTier).useHDR;
}
}

CameraStackState::CameraStackState()
    : temporaries{}
    , temporaryTried{}
{
}

CameraStackState::~CameraStackState() = default;

// Copies the stack's settings, finds its cameras, then picks the target type. That choice has to
// come last because it reads the key and the flags set above it. The current camera, the current
// eye and an intermediate already allocated are left as they were.
void CameraStackState::InitFromStack(const CameraStack& stack, bool isFirst)
{
    needsIntermediate = stack.needsIntermediate;
    hdr = stack.hdr;
    deferred = stack.deferred;
    msaa = stack.msaa;
    key = stack.key;
    hasCommandBuffers = stack.hasCommandBuffers;
    firstStack = isFirst;
    // An empty stack leaves firstCamera and lastCamera at their previous values.
    if (!stack.cameraIDs.empty())
    {
        firstCamera = PPtr<Camera>(stack.cameraIDs[0]);
        lastCamera = PPtr<Camera>(stack.cameraIDs[stack.cameraIDs.size() - 1]);
    }
    // The last camera names its eye; a stereo camera just before it takes
    // the other one.
    leftEyeCamera = rightEyeCamera = PPtr<Camera>();
    if (Camera* last = lastCamera)
    {
        if (last->GetTargetEye() == 1)
            leftEyeCamera = lastCamera;
        else if (last->GetTargetEye() == 2)
            rightEyeCamera = lastCamera;
        const size_t count = stack.cameraIDs.size();
        Camera* previous = count >= 2 ? PPtr<Camera>(stack.cameraIDs[count - 2]) : nullptr;
        if (previous != nullptr && previous->GetStereoEnabled())
        {
            if (last->GetTargetEye() == 1)
                rightEyeCamera = PPtr<Camera>(previous);
            else if (last->GetTargetEye() == 2)
                leftEyeCamera = PPtr<Camera>(previous);
        }
    }
    targetType = ChooseTargetType();
}

// Sets the state up for a camera rendered on its own, which is therefore first, last and current
// at once. The closing call can allocate the intermediate, so the key, the flags and targetType
// must be settled before it.
void CameraStackState::InitForCamera(Camera& camera)
{
    needsIntermediate = camera.HasImageFilters() || camera.GetForceIntoRT();
    hdr = camera.GetHDR() && TierUsesHDR();
    const int32_t path = camera.GetRenderingPath();
    deferred = path == kRenderPathLegacyDeferred || path == kRenderPathDeferred;
    // Multisampling needs a non-deferred path, the camera's consent and more than one sample; a
    // sample count of 1 leaves it off.
    msaa = !deferred && camera.GetAllowMSAA() && GetMSAASampleCount() > 1;
    hasCommandBuffers = false;
    key = MakeCameraStackKey(camera);
    currentCamera = firstCamera = lastCamera = PPtr<Camera>(&camera);
    targetType = ChooseTargetType();
    camera.SetCurrentTargetTexture(GetCurrentTarget());
}

// Stereo is decided first, then a target texture, then the screen. Whatever is chosen here steers
// each of the target getters and EndStereo.
int32_t CameraStackState::ChooseTargetType() const
{
    if (key.stereoEnabled)
        return ChooseStereoTargetType();
    if (RenderTexture* target = key.targetTexture)
    {
        const int32_t format = target->GetColorFormat();
        // HDR goes straight into a texture only if its format can hold it; otherwise the stack
        // draws into an intermediate first.
        if (hdr && !IsHighPrecisionRenderTextureFormat(format) && format != RenderTexture::kFormatDefaultHDR)
            return kCameraTargetIntermediate;
        // Only deferred stacks avoid a multisampled texture. With 4 samples a forward stack still
        // draws directly into it.
        if (deferred && target->GetAntiAliasing() > 1)
            return kCameraTargetIntermediate;
        return kCameraTargetTexture;
    }
    // Here the key has no texture although colour buffers other than the back buffer are set, so
    // GetTargetFor has to look the texture up by its surface.
    if (!deferred && key.nonBackBufferColorCount > 0)
        return kCameraTargetTexture;
    if (needsIntermediate || hdr || deferred)
        return kCameraTargetIntermediate;
    return kCameraTargetBackBuffer;
}

int32_t CameraStackState::ChooseStereoTargetType() const
{
    const Rectf& v = key.viewport;
    const bool fullViewport = std::fabs(v.x) <= kStackViewportEpsilon && std::fabs(v.y) <= kStackViewportEpsilon
        && std::fabs(v.width - 1.0f) <= kStackViewportEpsilon && std::fabs(v.height - 1.0f) <= kStackViewportEpsilon;
    // One of these conditions is enough to rule out drawing into the eye textures. A first stack
    // with viewport height 0.5, for example, gets the intermediate even with no HDR or filters.
    if (!fullViewport || needsIntermediate || hdr || deferred || hasCommandBuffers || !firstStack)
        return kCameraTargetStereoIntermediate;
    if (!msaa)
        return kCameraTargetStereoEyeTextures;
    const IVRDevice* vr = GetIVRDevice();
    const int32_t mode = vr != nullptr ? vr->GetStereoRenderingMode() : 0;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Resolving by hand is needed only where the device's mode lacks the matching multisample
    // capability. Without a VR device the mode is 0, so neither test matches.
    if ((mode == 5 && !caps.hasMultiviewMsaa) || (mode == 2 && !caps.hasMsaaArrayRenderTargets))
        return kCameraTargetStereoResolved;
    return kCameraTargetStereoEyeTextures;
}

RenderTexture* CameraStackState::GetEyeTexture() const
{
    IVRDevice* vr = GetIVRDevice();
    return vr != nullptr ? vr->GetEyeTexture(currentEye) : nullptr;
}

// Allocates on first use and afterwards returns the same target for the current eye. Later changes
// to the viewport, flags or target type have no effect on it until ReleaseTemporaries has run.
RenderTexture* CameraStackState::GetIntermediate()
{
    if (intermediate.IsEmpty())
    {
        RenderTextureDesc desc = {};
        desc.width = -1;
        desc.height = -1;
        desc.volumeDepth = 1;
        desc.dimension = 2;
        desc.stereoUsage = 0;
        desc.flags = kStackIntermediateFlags;
        IVRDevice* vr = GetIVRDevice();
        const bool stereo = targetType == kCameraTargetStereoIntermediate || targetType == kCameraTargetStereoResolved;
        if (stereo && vr != nullptr)
        {
            RenderTextureDesc eye = {};
            vr->GetEyeTextureDesc(eye);
            // The intermediate covers just the viewport's share of the eye: a 200x100 eye with
            // viewport 1.0 by 0.5 gives 200x50.
            desc.width = ScaledEyeSize(eye.width, key.viewport.width);
            desc.height = ScaledEyeSize(eye.height, key.viewport.height);
            desc.volumeDepth = eye.volumeDepth;
            desc.dimension = eye.dimension;
            desc.stereoUsage = eye.stereoUsage;
            if (targetType == kCameraTargetStereoResolved)
            {
                desc.flags = kStackResolvedFlags;
                // Eye 0 stands for both eyes. If it lacks the flip bit, or there is no eye
                // texture, the flags drop from 390 to 262 so that the resolve source matches its
                // destination.
                RenderTexture* eyeTexture = vr->GetEyeTexture(0);
                if (eyeTexture == nullptr || (eyeTexture->GetFlags() & kStackVerticalFlipFlag) == 0)
                    desc.flags &= ~kStackVerticalFlipFlag;
            }
        }
        desc.antiAliasing = msaa ? GetMSAASampleCount() : 1;
        desc.colorFormat = GetCameraTargetColorFormat(hdr, deferred, 1);
        desc.depthFormat = kStackIntermediateDepthFormat;
        desc.shadowSamplingMode = kStackIntermediateShadowSampling;
        intermediate.Allocate(desc);
    }
    return intermediate.GetEye(currentEye);
}

RenderTexture* CameraStackState::GetCurrentTarget()
{
    switch (targetType)
    {
    case kCameraTargetTexture:
        return key.targetTexture;
    case kCameraTargetBackBuffer:
        return nullptr;
    case kCameraTargetStereoEyeTextures:
        return GetEyeTexture();
    // Covers the plain, stereo and resolved intermediates alike.
    default:
        return GetIntermediate();
    }
}

// Picks the texture for one side of a camera's image filters: 1 asks for the source, 0 for the
// destination. The two differ only once a camera leaves the intermediate for its real target, so
// currentCamera must be set before the call.
RenderTexture* CameraStackState::GetTargetFor(int32_t which)
{
    Camera* current = currentCamera;
    const bool currentIsLast = current != nullptr && current == static_cast<Camera*>(lastCamera);
    switch (targetType)
    {
    case kCameraTargetBackBuffer:
        return nullptr;
    case kCameraTargetTexture:
        if (key.targetTexture != nullptr)
            return key.targetTexture;
        // With no current camera, or with the stack's last one, null is returned; an earlier
        // camera's first colour buffer leads back to its texture.
        if (current == nullptr || currentIsLast)
            return nullptr;
        return RenderTexture::FindBySurface(current->GetTargetColorBuffer(0));
    case kCameraTargetStereoResolved:
        return GetIntermediate();
    case kCameraTargetStereoEyeTextures:
        return GetEyeTexture();
    case kCameraTargetStereoIntermediate:
    {
        const bool eyeCamera = current != nullptr && (current == static_cast<Camera*>(leftEyeCamera) || current == static_cast<Camera*>(rightEyeCamera));
        // Only an eye's own camera or the last camera writes to the eye texture, and only as
        // destination. Other cameras stay in the intermediate so that later ones can build on
        // their image.
        if (which == 1 || (!eyeCamera && !currentIsLast))
            return GetIntermediate();
        return GetEyeTexture();
    }
    default:
        if (which == 0 && currentIsLast)
            return current->GetTargetTexture();
        return GetIntermediate();
    }
}

RenderTexture* CameraStackState::GetFinalTarget()
{
    if (targetType == kCameraTargetBackBuffer)
        return nullptr;
    // Relies on the stereo kinds being numbered from kCameraTargetStereoIntermediate upwards;
    // EndStereo makes the same assumption.
    if (targetType >= kCameraTargetStereoIntermediate)
        return GetEyeTexture();
    Camera* first = firstCamera;
    return first != nullptr ? first->GetTargetTexture() : nullptr;
}

RenderTexture* CameraStackState::GetTemporarySlot(int32_t type) const
{
    return type >= 0 && type < kTemporaryCount ? temporaries[type] : nullptr;
}

// Creates a built-in texture at most once per type until ReleaseTemporaries. The first request
// fixes size and format: asking for 128x128 after 64x64 returns the 64x64 texture. Type 1 is the
// active render texture and never takes a slot.
RenderTexture* CameraStackState::GetTemporary(int32_t type, int32_t width, int32_t height, int32_t depthFormat, int32_t colorFormat,
    int32_t requestFlags, int32_t readWrite, int32_t antiAliasing)
{
    if (type == 1)
        return RenderTexture::GetActive(0);
    if (type < 0 || type >= kTemporaryCount)
        return nullptr;
    // The flag, not the pointer, marks a finished attempt. Testing the pointer would retry a
    // failed request, and warn, on every call.
    if (temporaryTried[type])
        return temporaries[type];
    int32_t volumeDepth = 1;
    int32_t requestWidth = width, requestHeight = height;
    IVRDevice* vr = GetIVRDevice();
    if (targetType == kCameraTargetStereoIntermediate && vr != nullptr)
    {
        RenderTextureDesc eye = {};
        vr->GetEyeTextureDesc(eye);
        // In a stereo intermediate stack, -1 becomes the viewport's share of the eye; explicit
        // sizes are kept.
        if (requestWidth == -1)
            requestWidth = ScaledEyeSize(eye.width, key.viewport.width);
        if (requestHeight == -1)
            requestHeight = ScaledEyeSize(eye.height, key.viewport.height);
        if (eye.dimension == 5)
        {
            volumeDepth = 2;
            requestFlags |= kTempBufferArray;
        }
    }
    RenderBufferManager* pool = GetRenderBufferManager();
    RenderTexture* texture = pool != nullptr
        ? pool->GetTempBufferSlices(requestWidth, requestHeight, depthFormat, colorFormat, requestFlags, volumeDepth, readWrite, 0, antiAliasing)
        : nullptr;
    if (texture == nullptr)
    {
        // Logs the size the caller passed, so a request for -1 is reported as -1 even when an eye
        // size replaced it.
        WarningString(Format("Failed to create temporary builtin render texture (type %i size %ix%i color format %i depth format %i)", int(type),
            int(width), int(height), int(colorFormat), int(depthFormat))
                          .c_str());
    }
    temporaryTried[type] = true;
    temporaries[type] = texture;
    return texture;
}

// Finishes a stereo stack and does nothing for other kinds or without a device. It must run before
// ReleaseTemporaries, which drops the multisampled intermediate resolved here.
void CameraStackState::EndStereo()
{
    if (targetType < kCameraTargetStereoIntermediate)
        return;
    IVRDevice* vr = GetIVRDevice();
    if (vr == nullptr)
        return;
    if (targetType == kCameraTargetStereoResolved && !intermediate.IsEmpty())
    {
        if (RenderTexture* eye0 = intermediate.GetEye(0))
            eye0->ResolveAntiAliasedSurface(vr->GetEyeTexture(0));
        RenderTexture* eye1 = intermediate.GetEye(1);
        Camera* current = currentCamera;
        // When both eyes share one texture the first resolve is enough. A camera in mirror mode
        // skips the second eye too.
        if (eye1 != intermediate.GetEye(0) && current != nullptr && !current->GetStereoMirrorMode())
            eye1->ResolveAntiAliasedSurface(vr->GetEyeTexture(1));
    }
    vr->FinishCamera(currentCamera);
    vr->EndFrame();
}

// Returns the textures to the pool and forgets the attempts, so a type that failed before can be
// tried again. The state's destructor does not call this; whoever owns the state has to.
void CameraStackState::ReleaseTemporaries()
{
    RenderBufferManager* pool = GetRenderBufferManager();
    for (int32_t type = 0; type < kTemporaryCount; ++type)
    {
        if (temporaries[type] != nullptr && pool != nullptr)
            pool->ReleaseTempBuffer(temporaries[type]);
        temporaries[type] = nullptr;
        temporaryTried[type] = false;
    }
    if (intermediate.IsAllocated())
        intermediate.Release();
}

// Looks up without creating, so a type not yet requested gives null. The camera matters for type 2
// alone; the other types read the stack state the render manager currently holds.
RenderTexture* GetBuiltinRenderTexture(const Camera& camera, int32_t type)
{
    if (type == 2)
        return camera.GetCurrentTargetTexture();
    const RenderManager* manager = GetRenderManagerPtr();
    const CameraStackState* state = manager != nullptr ? manager->GetCurrentStackState() : nullptr;
    if (state == nullptr)
        return nullptr;
    if (type == 1)
        return RenderTexture::GetActive(0);
    return state->GetTemporarySlot(type);
}

CameraStackScope::CameraStackScope(Camera& camera)
{
    RenderManager& manager = GetRenderManager();
    // Both previous values have to be read before SetCurrentCamera replaces them. Saving them lets
    // scopes nest.
    m_PreviousCamera = manager.GetCurrentCameraPtr();
    m_PreviousState = manager.GetCurrentStackState();
    manager.SetCurrentCamera(&camera, &m_State);
    m_State.InitForCamera(camera);
}

CameraStackScope::~CameraStackScope()
{
    m_State.ReleaseTemporaries();
    // The manager holds the address of m_State, so it must be pointed back at the previous state
    // before this object goes away.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(m_PreviousCamera, m_PreviousState);
}
