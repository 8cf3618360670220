// Building the frame's camera stacks, and the choices every stack shares:
// the intermediate colour format and the multisample count.
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"

#include <algorithm>
#include <cstring>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferEventTable.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/Modules/AbsentModules.h"
#include "Runtime/Objects/Modules/VRDevice.h"

namespace
{
// Values are indexes into the device's table of renderable formats, which is how
// DeviceRendersFormat uses them.
enum : int32_t
{
    kStackFormatARGBHalf = 2,
    kStackFormatRGB111110 = 22,
    kStackFormatPreferredLDR = 8
};

// The range test comes first, so a negative or too large format answers false instead of reading
// outside the capability table.
bool DeviceRendersFormat(int32_t format)
{
    return format >= 0 && format < kRenderTextureFormatCount && GetGraphicsCaps().supportsRenderTextureFormat[format] != 0;
}

// Both deferred paths count alike here. BuildCameraStacks uses the answer to turn multisampling
// off for the whole stack.
bool CameraDrawsDeferred(const Camera& camera)
{
    const int32_t path = camera.GetRenderingPath();
    return path == kRenderPathLegacyDeferred || path == kRenderPathDeferred;
}
}

// Viewport values are compared exactly, so the smallest difference splits two cameras into
// separate stacks. nonBackBufferColorCount takes no part in the comparison.
bool CameraStackKey::operator==(const CameraStackKey& other) const
{
    return targetDisplay == other.targetDisplay && stereoEnabled == other.stereoEnabled && viewport.x == other.viewport.x
        && viewport.y == other.viewport.y && viewport.width == other.viewport.width && viewport.height == other.viewport.height
        && targetTexture == other.targetTexture && std::equal(colorSurfaces, colorSurfaces + 8, other.colorSurfaces)
        && depthSurface == other.depthSurface;
}

// Gathers what decides whether two cameras can share a stack: where they draw, to which display
// and whether in stereo.
CameraStackKey MakeCameraStackKey(const Camera& camera)
{
    CameraStackKey key;
    key.viewport = camera.GetNormalizedViewportRect();
    key.targetTexture = camera.GetTargetTexture();
    GfxDevice* device = GetGfxDeviceUnchecked();
    // Without a device this stays null, and every bound non-null colour surface then counts as not
    // being the back buffer.
    const RenderSurfaceBase* backBuffer = device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
    for (int32_t index = 0; index < Camera::kMaxTargetBuffers; ++index)
    {
        key.colorSurfaces[index] = camera.GetTargetColorBuffer(index);
        // All slots are copied into the key, but the count covers just the bound ones. With two
        // bound buffers, the back buffer in slot 0 and a texture's surface in slot 1, the count
        // goes up by 1.
        if (index < camera.GetTargetColorBufferCount() && key.colorSurfaces[index] != nullptr && key.colorSurfaces[index] != backBuffer)
            ++key.nonBackBufferColorCount;
    }
    key.depthSurface = camera.GetTargetDepthBuffer();
    key.targetDisplay = camera.GetTargetDisplay();
    key.stereoEnabled = camera.GetStereoEnabled();
    return key;
}

// Groups neighbouring cameras with equal keys, so the order of the list matters: keys A, A, B, A
// give three stacks, not two. The flags are gathered camera by camera and then corrected once each
// stack is complete.
void BuildCameraStacks(const dynamic_array<int32_t>& cameras, CameraStacks& stacks)
{
    stacks.clear();
    const CameraStackKey* previousKey = nullptr;
    CameraStackKey key;
    for (int32_t id : cameras)
    {
        Camera* camera = PPtr<Camera>(id);
        // A skipped camera leaves previousKey alone, so the cameras on either side of it can still
        // share a stack.
        if (camera == nullptr || !camera->GetEnabled())
            continue;
        key = MakeCameraStackKey(*camera);
        // The first camera that passes opens a stack whatever its key, which keeps back() below
        // valid.
        if (previousKey == nullptr || *previousKey != key)
            stacks.emplace_back();
        CameraStack& stack = stacks.back();
        stack.cameraIDs.push_back(id);
        // The flags are OR-ed: one camera that needs a feature switches it on for its whole stack.
        stack.needsIntermediate |= camera->HasImageFilters() || camera->GetForceIntoRT();
        stack.hdr |= camera->GetHDR();
        stack.msaa |= camera->GetAllowMSAA();
        stack.hasCommandBuffers |= camera->GetCommandBuffers().GetTotalCount() != 0;
        stack.deferred |= CameraDrawsDeferred(*camera);
        stack.key = key;
        // Points into the last stack. Adding a stack may move the elements, so the pointer is read
        // before emplace_back and set again here for each camera.
        previousKey = &stack.key;
    }
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    const bool tierHDR = settings != nullptr && settings->GetTierSettings(GetGraphicsCaps().activeTier).useHDR;
    const bool multisampling = GetMSAASampleCount() > 1;
    // A separate pass, because a later camera can still make a stack deferred after an earlier one
    // asked for multisampling.
    for (CameraStack& stack : stacks)
    {
        if (stack.deferred || !multisampling)
            stack.msaa = false;
        // Without graphics settings tierHDR is false and no stack keeps HDR.
        stack.hdr = stack.hdr && tierHDR;
    }
}

// Tries an HDR format, then the preferred LDR one, then the format of the VR eye texture, and ends
// with the render texture default.
int32_t GetCameraTargetColorFormat(bool hdr, bool deferred, int32_t options)
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    const GraphicsCaps& caps = GetGraphicsCaps();
    GfxDevice* device = GetGfxDeviceUnchecked();
    const bool gles2 = device != nullptr && device->GetRenderer() == kGfxRendererOpenGLES20;
    // Deferred rendering on OpenGL ES 2.0 skips the HDR choices even when the camera asks for HDR.
    if (settings != nullptr && hdr && !(gles2 && deferred))
    {
        const TierGraphicsSettings& tier = settings->GetTierSettings(caps.activeTier);
        if (tier.useHDR)
        {
            if (tier.hdrMode == 1 && DeviceRendersFormat(kStackFormatARGBHalf))
                return kStackFormatARGBHalf;
            if (tier.hdrMode == 2 && DeviceRendersFormat(kStackFormatRGB111110))
                return kStackFormatRGB111110;
            // Reached when the tier's own choice can't be rendered: with hdrMode 2 and no
            // RGB111110 support, the camera still gets ARGBHalf if the device has it.
            if (DeviceRendersFormat(kStackFormatARGBHalf))
                return kStackFormatARGBHalf;
        }
    }
    // Bit 0 of the options skips the preferred LDR format and goes straight to the eye texture or
    // the default.
    if ((options & 1) == 0 && DeviceRendersFormat(kStackFormatPreferredLDR))
        return kStackFormatPreferredLDR;
    IVRDevice* vr = GetIVRDevice();
    RenderTexture* eye = vr != nullptr ? vr->GetEyeTexture(0) : nullptr;
    return eye != nullptr ? eye->GetColorFormat() : RenderTexture::kFormatDefault;
}

// The result is from 1 to 8, where 1 means no multisampling, the case BuildCameraStacks tests for.
int32_t GetMSAASampleCount()
{
    if (!GetGraphicsCaps().hasMsaaRenderTargets)
        return 1;
    const QualitySettings* quality = GetQualitySettingsPtr();
    const QualitySetting* current = quality != nullptr ? quality->GetCurrent() : nullptr;
    // Clamps without rounding: a setting of 0 gives 1, 3 stays 3 and 16 gives 8.
    return current != nullptr ? std::clamp<int32_t>(current->antiAliasing, 1, 8) : 1;
}
