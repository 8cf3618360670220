// The active render target: switching between render textures and the back
// buffer (load actions, resolves of the targets left, viewport, projection
// flip), and the operations on a texture's surfaces while it is drawn.
#include <algorithm>
#include <bit>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture/OneSlotSetup.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/Modules/RenderLoopModule.h"

namespace
{
// Levels of a full chain of a surface's size: one per bit of the longer side.
int32_t SurfaceMipCount(const RenderSurfaceBase& surface)
{
    return static_cast<int32_t>(std::bit_width(static_cast<uint32_t>(std::max(std::max(surface.width, surface.height), 1))));
}

RectInt BackBufferViewport()
{
    RectInt viewport{ 0, 0, 0, 0 };
    IRenderLoop* loop = GetRenderLoop();
    if (loop != nullptr && !loop->GetRenderingCameraViewport(viewport))
        loop->GetScreenSize(viewport.width, viewport.height);
    return viewport;
}
}

bool RenderTexture::SetActive(RenderTexture* texture, int32_t mipLevel, int32_t cubeFace, int32_t depthSlice, uint32_t flags)
{
    GfxDevice* const present = GetGfxDeviceUnchecked();
    if (present == nullptr)
        return true;
    GfxDevice& device = *present;
    // A created texture is not asked again: Create's own first test, here
    // without the call.
    if (texture != nullptr && !texture->IsCreated() && !texture->Create())
        texture = nullptr;
    RenderTargetSetup setup;
    SetOneSlotSetup(setup);
    if (texture != nullptr)
    {
        setup.color[0] = texture->m_ColorSurface;
        setup.depth = texture->m_DepthSurface;
        setup.mipLevel = texture->HasMipMap() ? mipLevel : 0;
    }
    if (setup.color[0] == nullptr)
        setup.color[0] = device.GetBackBufferColorSurface();
    if (setup.depth == nullptr)
        setup.depth = device.GetBackBufferDepthSurface();
    if (RenderSurfaceBase* color = setup.color[0])
    {
        setup.colorLoadAction[0] = (flags & kActiveDontLoadColor) != 0 ? 2 : color->loadAction;
        setup.colorStoreAction[0] = color->storeAction;
        color->loadAction = color->storeAction = 0;
    }
    if (RenderSurfaceBase* depth = setup.depth)
    {
        setup.depthLoadAction = (flags & kActiveDontLoadDepth) != 0 ? 2 : depth->loadAction;
        setup.depthStoreAction = depth->storeAction;
        depth->loadAction = depth->storeAction = 0;
    }
    // Level 0 (the back buffer's, and every texture's without mips) is
    // inside every chain and needs no clamp.
    if (setup.mipLevel != 0)
    {
        const int32_t topMip = texture != nullptr && setup.color[0] != nullptr ? SurfaceMipCount(*setup.color[0]) - 1 : 0;
        setup.mipLevel = std::clamp(setup.mipLevel, 0, topMip);
    }
    setup.cubeFace = cubeFace;
    setup.depthSlice = depthSlice;
    setup.flags = (flags & 0x30) | ((flags & kActiveDontLoadColor) != 0 ? 0x1 : 0) | ((flags & kActiveDontLoadDepth) != 0 ? 0x2 : 0) | ((flags & 0x2) != 0 ? 0x8 : 0);

    // The multisampled textures being left are resolved so they sample as
    // drawn; only a texture with a resolved surface has anything to resolve.
    if ((setup.flags & kActiveNoResolve) == 0 && AnyRegisteredWithResolvedSurface())
    {
        const int32_t activeCount = device.GetActiveRenderTargetCount();
        for (int32_t slot = 0; slot < activeCount && slot < kMaxColorRenderTargets; ++slot)
        {
            const RenderSurfaceBase* active = device.GetActiveRenderColorSurface(slot);
            if (active == nullptr || (active == setup.color[0] && (setup.flags & 0x8) == 0))
                continue;
            // GetActive(slot) without asking the device again: the slot's
            // surface is at hand and not null.
            RenderTexture* owner = FindBySurface(active);
            if (owner != nullptr && owner->m_AntiAliasing >= 2 && (owner->m_Flags & kFlagNoResolvedSurface) == 0)
                owner->ResolveAntiAliasedSurface();
        }
    }
    SetRenderTargets(device, setup);

    if ((flags & kActiveKeepViewport) == 0)
    {
        if (texture != nullptr)
        {
            const int32_t width = std::max(setup.color[0]->width >> setup.mipLevel, 1), height = std::max(setup.color[0]->height >> setup.mipLevel, 1);
            device.SetViewport(RectInt{ 0, 0, width, height });
        }
        else
            device.SetViewport(BackBufferViewport());
    }
    device.SetProjectionFlipY(texture != nullptr && (texture->m_Flags & kFlagAllowVerticalFlip) != 0 && !GetGraphicsCaps().usesTopDownRenderTextures);
    return true;
}

RenderTexture* RenderTexture::GetActive(int32_t colorSlot)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return nullptr;
    const RenderSurfaceBase* surface = device->GetActiveRenderColorSurface(colorSlot);
    return FindBySurface(surface != nullptr ? surface : device->GetActiveRenderDepthSurface());
}

void RenderTexture::DiscardContents(bool color, bool depth)
{
    if (!IsCreated())
        return;
    GfxDevice& device = GetGfxDevice();
    if (color)
        for (RenderSurfaceBase* surface : { m_ColorSurface, m_ResolvedSurface })
            if (surface != nullptr)
                device.DiscardContents(surface);
    if (depth && m_DepthSurface != nullptr)
        device.DiscardContents(m_DepthSurface);
}

void RenderTexture::DiscardContents()
{
    DiscardContents(true, true);
}

void RenderTexture::ResolveAntiAliasedSurface()
{
    if (m_ResolvedSurface != nullptr)
        GetGfxDevice().ResolveColorSurface(m_ColorSurface, m_ResolvedSurface);
}

void RenderTexture::ResolveAntiAliasedSurface(RenderTexture* target)
{
    if (target != nullptr && target->m_ColorSurface != nullptr)
        GetGfxDevice().ResolveColorSurface(m_ColorSurface, target->m_ColorSurface);
}

void RenderTexture::CopyActiveTargetToTexture(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!Create())
        return;
    // The surface that carries the texture: the resolved one of a
    // multisampled texture, else the colour surface (also when the device
    // gave a multisampled request a single sample).
    RenderSurfaceBase* surface = m_AntiAliasing >= 2 && m_ResolvedSurface != nullptr ? m_ResolvedSurface : m_ColorSurface;
    if (surface == nullptr)
        return;
    ClipRect(x, y, width, height);
    if (width <= 0 || height <= 0)
        return;
    GfxDevice& device = GetGfxDevice();
    device.CopyTargetToSurface(RectInt{ x, y, width, height }, surface, x, y);
    ++device.GetFrameStats().counters.targetCopies;
}
