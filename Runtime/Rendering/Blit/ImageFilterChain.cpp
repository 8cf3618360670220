/*
 * Runs image filters as a series of passes. Filters before the last each write a pooled temporary
 * that the next one reads; the last writes the destination, or a further temporary that is blitted
 * back when it would otherwise write the texture it reads. The stack entry points take source and
 * destination from the current camera stack and hand DoRender their own copy of the list. Before a
 * pass writes its target, the old colour is discarded, so a target must not hold anything still
 * needed at that point. A temporary returns to the pool right after the pass that reads it.
 */
#include "Runtime/Rendering/Blit/ImageFilterChain.h"

#include "Runtime/Rendering/Blit/Blit.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
enum : uint32_t { kSurfaceUseResolvedBuffer = 4 };

CameraStackState* CurrentFilterStack()
{
    const RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetCurrentStackState() : nullptr;
}

// Floating-point and depth formats carry the chain in HDR.
bool IsFilterHDRFormat(int32_t format)
{
    // Format 2, for instance, starts the chain in HDR, while 0 and 7 fall to the default and start
    // it in LDR.
    switch (format)
    {
    case 1: case 2: case 3: case 11: case 12: case 13: case 14: case 15: case 22:
        return true;
    default:
        return false;
    }
}

RenderTextureDesc DescribeFilterTexture(const RenderTexture& texture)
{
    // GetTempTextureLike replaces the sample count and both formats with its own choices, so what
    // shapes the temporary is mainly the size, the dimension and the flags.
    RenderTextureDesc desc = {};
    desc.width = texture.GetWidth();
    desc.height = texture.GetHeight();
    desc.antiAliasing = texture.GetAntiAliasing();
    desc.volumeDepth = texture.GetVolumeDepth();
    desc.colorFormat = texture.GetColorFormat();
    desc.depthFormat = texture.GetDepthFormat();
    desc.dimension = texture.GetDimension();
    desc.shadowSamplingMode = texture.GetShadowSamplingMode();
    desc.bindingFlags = texture.GetPropertyBindingFlags();
    desc.flags = texture.GetFlags();
    return desc;
}

// The destination of a filter reading source: shaped like the source (sRGB
// added in linear colour space when asked), else screen-sized.
RenderTexture* MakeFilterTemporary(const RenderTexture* source, bool hdr, bool addSRGB)
{
    // The back buffer has no texture to describe, so the temporary takes the screen's size, with
    // one sample and no depth.
    if (source == nullptr)
        return ImageFilterChain::GetTempScreenTexture(false, hdr, 1, false, false, false);
    RenderTextureDesc desc = DescribeFilterTexture(*source);
    // The flag is added to the copied description only; the source keeps its own flags.
    if (addSRGB && GetActiveColorSpace() == kLinearColorSpace)
        desc.flags |= RenderTexture::kFlagSRGB;
    return ImageFilterChain::GetTempTextureLike(desc, hdr);
}

RenderTexture* NameFilterTemporary(RenderTexture* texture)
{
    if (texture == nullptr)
        return nullptr;
    // Set on each texture handed out, so orientation and name do not depend on what the pool
    // returns. A null from the pool passes through above.
    texture->SetTexelHeightSign(true);
    texture->SetName("ImageEffects Temp");
    return texture;
}

void ReleaseFilterTemporary(RenderTexture* texture)
{
    if (RenderBufferManager* pool = GetRenderBufferManager())
        pool->ReleaseTempBuffer(texture);
}

void PrepareFilterTarget(RenderTexture* target)
{
    ImageFilterChain::PrepareTargetForOverwrite(target);
    if (target != nullptr)
        target->Create();
}

// A 2D array answers -1, so the blit is not tied to a single slice; other textures and the back
// buffer answer 0.
int32_t WholeTextureSlice(const RenderTexture* texture)
{
    return texture != nullptr && texture->GetDimension() == kTexDim2DArray ? -1 : 0;
}

// The copy a chain without filters makes: the last camera of a stack copies
// into its own pixel rectangle only.
void CopyWithoutFilters(RenderTexture* source, RenderTexture* destination)
{
    SetSurfacesUseResolvedBuffer(destination, true);
    ImageFilterChain::PrepareTargetForOverwrite(destination);
    GfxDevice& device = GetGfxDevice();
    // The viewport is device state, so it is saved here and put back after the copy; otherwise the
    // camera's rectangle would stay in force for later draws.
    const RectInt savedViewport = device.GetViewport();
    bool keepViewport = false;
    const CameraStackState* stack = CurrentFilterStack();
    Camera* current = stack != nullptr ? static_cast<Camera*>(stack->currentCamera) : nullptr;
    // Both conditions matter: a copy to the back buffer, or by an earlier camera of the stack,
    // leaves keepViewport false and is not limited to the camera's rectangle.
    if (destination != nullptr && current != nullptr && current == static_cast<Camera*>(stack->lastCamera))
    {
        device.SetViewport(current->GetScreenViewportRectInt());
        keepViewport = true;
    }
    BlitTexture(source, destination, WholeTextureSlice(destination), keepViewport);
    device.SetViewport(savedViewport);
}
}

namespace ImageFilterChain
{
void DoRender(RenderTexture* source, RenderTexture* destination, const dynamic_array<ImageFilter>& filters)
{
    if (GetGraphicsCaps().npotRenderTextureSupport == 0)
        return;
    // A null source starts as LDR. From here on hdr can only drop to false, so a chain never
    // returns to HDR once a filter has left it.
    bool hdr = source != nullptr && IsFilterHDRFormat(source->GetColorFormat());
    if (filters.empty())
    {
        if (source != destination)
            CopyWithoutFilters(source, destination);
        return;
    }
    RenderTexture* current = source;
    // Leaves out the last filter, which is handled below: three filters give passes 0 and 1 here,
    // and a single filter skips the loop.
    for (size_t index = 0; index + 1 < filters.size(); ++index)
    {
        const ImageFilter& filter = filters[index];
        // Checked before the target is made, because the converting filter itself already writes
        // LDR output.
        if (filter.transformsToLDR)
            hdr = false;
        RenderTexture* target = MakeFilterTemporary(current, hdr, true);
        PrepareFilterTarget(target);
        filter.callback(filter.behaviour, current, target);
        // The source belongs to the caller and is never given to the pool. Releasing after the
        // callback keeps the input alive while it is read, so at most two of the chain's
        // temporaries are held at once.
        if (current != source)
            ReleaseFilterTemporary(current);
        current = target;
    }
    // The last filter cannot write the texture it reads: it writes a
    // temporary that is copied back.
    const bool throughTemporary = destination == current;
    // With one filter from a texture to itself, current is still that texture and a temporary is
    // needed. With two, current is the first temporary, so the last filter can write the texture
    // directly.
    RenderTexture* target = throughTemporary ? MakeFilterTemporary(destination, hdr, false) : destination;
    SetSurfacesUseResolvedBuffer(target, true);
    PrepareFilterTarget(target);
    const ImageFilter& last = filters.back();
    last.callback(last.behaviour, current, target);
    if (current != source)
        ReleaseFilterTemporary(current);
    if (!throughTemporary)
        return;
    SetSurfacesUseResolvedBuffer(target, true);
    // Discarding is possible only now: until the last callback returned, the destination was also
    // the filter's input.
    PrepareTargetForOverwrite(destination);
    BlitTexture(target, destination, WholeTextureSlice(destination), false);
    ReleaseFilterTemporary(target);
}

RenderTexture* RenderOpaqueFilters(const dynamic_array<ImageFilter>& filters)
{
    CameraStackState* stack = CurrentFilterStack();
    if (stack == nullptr)
        return nullptr;
    // Filters may change the camera's list while they run.
    const dynamic_array<ImageFilter> chain(filters);
    // Passing one texture as both ends makes the result land where the camera's scene already is;
    // an empty list then copies nothing.
    RenderTexture* texture = stack->GetTargetFor(1);
    DoRender(texture, texture, chain);
    return stack->GetCurrentTarget();
}

RenderTexture* RenderFinalFilters(const dynamic_array<ImageFilter>& filters)
{
    CameraStackState* stack = CurrentFilterStack();
    if (stack == nullptr)
        return nullptr;
    const dynamic_array<ImageFilter> chain(filters);
    DoRender(stack->GetTargetFor(1), stack->GetTargetFor(0), chain);
    const bool last = static_cast<Camera*>(stack->currentCamera) == static_cast<Camera*>(stack->lastCamera);
    return last ? stack->GetFinalTarget() : stack->GetCurrentTarget();
}

RenderTexture* GetTempTextureLike(const RenderTextureDesc& desc, bool hdr)
{
    RenderBufferManager* pool = GetRenderBufferManager();
    if (pool == nullptr)
        return nullptr;
    // Size, dimension and flags follow the descriptor, but samples, depth and colour format do
    // not: a descriptor with 4 samples and a depth format still gives a single-sampled texture
    // without depth.
    RenderTextureDesc request = {};
    request.width = desc.width;
    request.height = desc.height;
    request.volumeDepth = desc.volumeDepth;
    request.dimension = desc.dimension;
    request.shadowSamplingMode = desc.shadowSamplingMode;
    request.stereoUsage = desc.stereoUsage;
    request.flags = desc.flags;
    request.antiAliasing = 1;
    request.depthFormat = 0;
    request.colorFormat = GetCameraTargetColorFormat(hdr, false, 1);
    return NameFilterTemporary(pool->GetTempBufferFromDesc(request));
}

RenderTexture* GetTempScreenTexture(bool depth, bool hdr, int32_t antiAliasing, bool halfWidth, bool halfHeight, bool textureArray)
{
    RenderBufferManager* pool = GetRenderBufferManager();
    if (pool == nullptr)
        return nullptr;
    // Negative sizes are relative to the screen: -1 asks for the full extent and -2 for half,
    // separately for width and height.
    return NameFilterTemporary(pool->GetTempBufferSlices(halfWidth ? -2 : -1, halfHeight ? -2 : -1, depth ? 2 : 0, GetCameraTargetColorFormat(hdr, false, 1),
        textureArray ? kTempBufferArray : 0, textureArray ? 2 : 0, kTempBufferReadWriteDefault, pool->GetCurrentStereoUsage(), antiAliasing));
}

void PrepareTargetForOverwrite(RenderTexture* texture)
{
    if (texture != nullptr && !texture->Create())
        return;
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceBase* color = texture != nullptr ? texture->GetColorSurface() : device.GetBackBufferColorSurface();
    RenderSurfaceBase* depth = texture != nullptr ? texture->GetDepthSurface() : device.GetBackBufferDepthSurface();
    // Colour is about to be overwritten, so its old contents need not be loaded or kept. Depth is
    // not discarded; it only loses its pending resolve.
    if (color != nullptr)
        device.DiscardContents(color);
    if (depth != nullptr)
        device.ClearPendingResolveOnSurface(depth);
}
}

void SetSurfacesUseResolvedBuffer(RenderTexture* texture, bool on)
{
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceBase* color = texture != nullptr ? texture->GetColorSurface() : device.GetBackBufferColorSurface();
    RenderSurfaceBase* depth = texture != nullptr ? texture->GetDepthSurface() : device.GetBackBufferDepthSurface();
    // The colour surface's sample count decides for depth as well. With one sample there is
    // nothing to resolve, and the call leaves the flags as they are, whether on is true or false.
    if (color == nullptr || color->samples <= 1)
        return;
    const uint32_t flags = on ? kSurfaceUseResolvedBuffer : 0u;
    device.SetSurfaceFlags(color, flags);
    if (depth != nullptr)
        device.SetSurfaceFlags(depth, flags);
}
