// Clearing a camera's target and drawing its skybox.
#include "Runtime/Rendering/Camera/Camera.h"

#include "Runtime/Rendering/Immediate/GraphicsHelper.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Utilities/AbsoluteTime.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/Modules/AbsentModules.h"
#include "Runtime/Objects/Modules/LightModule.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"

// Null stands for both an absent light module and a module with no skybox for this game object, so
// callers need only test the pointer.
Material* Camera::GetSkyboxMaterial() const
{
    ILightModule* lights = GetLightModule();
    return lights != nullptr ? lights->GetSkyboxMaterial(GetGameObject()) : nullptr;
}

void Camera::Clear(bool colorOnly)
{
    const bool hasSkybox = GetSkyboxMaterial() != nullptr;
    uint32_t clearType = m_ClearFlags;
    // In linear colour space r, g and b are converted and alpha is kept: a grey of 0.5 becomes
    // about 0.214.
    ColorRGBAf color = m_BackGroundColor;
    // With a skybox to draw, a colour clear uses transparent black. A skybox camera without a
    // material keeps its background colour.
    if (hasSkybox && m_ClearFlags == kCameraClearSkybox)
        color = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    else if (GetActiveColorSpace() == kLinearColorSpace)
        color = ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
    ClearCameraTarget(clearType, color, hasSkybox, colorOnly, GetRenderRectangle());
}

void Camera::RenderSkybox(ShaderPassContext&)
{
    if (m_ClearFlags != kCameraClearSkybox)
        return;
    Material* material = GetSkyboxMaterial();
    ILightModule* lights = GetLightModule();
    // The skybox's command-buffer events arrive with the command buffers.
    if (material != nullptr && lights != nullptr)
        lights->RenderSkybox(*material, *this);
}

void ClearCameraTarget(uint32_t clearType, const ColorRGBAf& color, bool hasSkyboxMaterial, bool colorOnly, const Rectf& rect)
{
    const uint32_t all = kGfxClearColor | kGfxClearDepth | kGfxClearStencil;
    uint32_t bits = 0;
    switch (clearType)
    {
    case kCameraClearSkybox:
        // The skybox will be drawn over the colour, so with a material only depth and stencil are
        // cleared, unless the caps ask for the colour as well.
        bits = hasSkyboxMaterial && !GetGraphicsCaps().clearColorBeforeSkybox ? kGfxClearDepth | kGfxClearStencil : all;
        break;
    case kCameraClearSolidColor:
        bits = all;
        break;
    case kCameraClearDepthOnly:
        bits = kGfxClearDepth | kGfxClearStencil;
        break;
    default:
        return;
    }
    // Depth only combined with colorOnly leaves no bits, and the return below then comes before
    // the device is touched.
    if (colorOnly)
        bits &= kGfxClearColor;
    if (bits == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    RectInt scissor = RoundRectfToRectInt(rect);
    // With a VR device the scissor keeps its size but starts at the origin.
    if (GetIVRDevice() != nullptr)
        scissor.x = scissor.y = 0;
    // Limits the clear to the camera's rectangle; it must be disabled afterwards or later draws
    // would be cut to it.
    device.SetScissorRect(scissor);
    const uint64_t start = GetAbsoluteTicks();
    GraphicsHelper::Clear(bits, color, 1.0f, 0);
    device.GetFrameStats().counters.clearTicks += int64_t(GetAbsoluteTicks() - start);
    device.DisableScissor();
}
