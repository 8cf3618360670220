// The device's render-surface operations over the framebuffer manager of
// the current context, and its queue of mip chains to regenerate.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ContextMapGLES.h"
#include "Runtime/GfxDevice/opengles/CopyTargetGLES.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceObjectsGLES.h"
#include "Runtime/GfxDevice/opengles/ResolveGLES.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"

namespace
{
// The first bit is tested in a surface's flags and the second in a target setup's flags, so they
// belong to different words.
enum : uint32_t { kSRGBFlag = 0x4, kBindAtOnceFlag = 0x10 };

// The cast is unchecked, so a surface given to this device must really be a RenderSurfaceGLES.
RenderSurfaceGLES& SurfaceGLESOf(RenderSurfaceBase* surface)
{
    return *static_cast<RenderSurfaceGLES*>(surface);
}
}

void GfxDeviceGLES::BindRenderTargets(const RenderTargetSetup& setup)
{
    FramebufferManagerGLES& framebuffers = ActiveFramebuffers();
    const bool bindAtOnce = (setup.flags & kBindAtOnceFlag) != 0;
    // Targets are set lazily: a setup is only made pending here and bound when BindPendingTarget
    // runs. An equal key means nothing changes, but a bind-at-once setup skips this test because
    // the equal target may still be waiting to be bound.
    if (!bindAtOnce && FramebufferKeyGLES::FromSetup(setup) == FramebufferKeyGLES::FromSetup(framebuffers.GetPendingSetup()))
        return;
    ++m_Stats.counters.renderTargetChanges;
    framebuffers.SetPendingTarget(setup);
    if (bindAtOnce)
        framebuffers.BindPendingTarget();
}

void GfxDeviceGLES::DiscardContents(RenderSurfaceBase* surface)
{
    if (surface != nullptr)
        ActiveFramebuffers().DiscardContents(surface);
}

bool GfxDeviceGLES::CreateColorSurfaceObjects(RenderSurfaceBase* surface, int32_t format)
{
    if (surface == nullptr)
        return false;
    // A format out of range becomes row -1 without touching the table, and so shares the error
    // path of a format that has no row.
    const int32_t row = format >= 0 && format < kGLRenderTextureFormatCount
        ? m_Table.GetTranslation().GetRenderTextureFormatRow(format, (surface->flags & kSRGBFlag) != 0)
        : -1;
    if (row < 0)
    {
        ErrorString(Format("RenderTexture: render texture format %d is not supported", format).c_str());
        return false;
    }
    CreateSurfaceObjectsGLES(*this, SurfaceGLESOf(surface), row, false);
    return true;
}

bool GfxDeviceGLES::CreateDepthSurfaceObjects(RenderSurfaceBase* surface, int32_t depthFormat)
{
    if (surface == nullptr)
        return false;
    if (depthFormat < 0 || depthFormat >= kGLDepthFormatCount)
    {
        ErrorString(Format("RenderTexture: depth format %d is not supported", depthFormat).c_str());
        return false;
    }
    CreateSurfaceObjectsGLES(*this, SurfaceGLESOf(surface), m_Table.GetTranslation().GetDepthFormatRow(depthFormat), true);
    return true;
}

void GfxDeviceGLES::DestroySurfaceObjects(RenderSurfaceBase* surface)
{
    ActiveFramebuffers().ForgetSurface(surface, *m_ContextMap);
}

void GfxDeviceGLES::RetargetSurfaceTexture(RenderSurfaceBase* surface, TextureID previousTexture)
{
    if (surface != nullptr)
        RetargetSurfaceTextureGLES(SurfaceGLESOf(surface), previousTexture);
}

void GfxDeviceGLES::SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (color != nullptr && depth != nullptr)
    {
        FramebufferManagerGLES& framebuffers = ActiveFramebuffers();
        RenderTargetSetup setup;
        InitRenderTargetSetup(setup, color, depth);
        // The two surfaces get a framebuffer like any other setup, and that framebuffer then
        // becomes the manager's default.
        const GLContextObject handle = framebuffers.GetOrCreateFramebuffer(setup);
        framebuffers.SetDefaultFramebuffer(SurfaceGLESOf(color), SurfaceGLESOf(depth), &handle);
        // A pending default target would keep the old back buffer's
        // framebuffer: its key now reads the new surfaces, so binding them
        // again finds nothing to change.
        if (framebuffers.GetPendingSetup().color[0] == &framebuffers.GetDefaultColor())
            framebuffers.SetPendingTargetToDefault();
    }
    // The base class is told in either case, even when a null surface skipped the framebuffer
    // work.
    GfxDevice::SetBackBufferColorDepthSurface(color, depth);
}

void GfxDeviceGLES::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (source == nullptr || destination == nullptr || !source->colorSurface || !destination->colorSurface)
    {
        WarningString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    const TextureRecordGLES* record = FindTextureRecordGLES(destination->textureID);
    // The resolve needs a destination texture with a GL name and a source renderbuffer with at
    // least two samples; a single sample leaves nothing to combine.
    if (record == nullptr || record->name == 0 || SurfaceGLESOf(source).renderbuffer == 0 || source->samples < 2)
    {
        WarningString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    // Earlier GPU writes to the destination texture must be visible to framebuffer access, so the
    // barrier comes before the resolve.
    ResolveBarrierKind(record->lastGpuWriteEpoch, kBarrierFramebuffer);
    ActiveFramebuffers().BindPendingTarget();
    ResolveIntoSurfaceGLES(*this, *destination, *source);
}

void GfxDeviceGLES::ResolveDepthIntoTexture(RenderSurfaceBase* depthSurface, TextureID)
{
    // The texture argument is ignored; the resolve is given the depth surface alone.
    if (depthSurface != nullptr && !IsNoneSurface(depthSurface))
        ResolveDepthIntoTextureGLES(*this, *depthSurface);
}

void GfxDeviceGLES::CopyTargetToSurface(const RectInt& source, RenderSurfaceBase* destination, int32_t, int32_t)
{
    // Both back ends copy to the texture's origin.
    if (destination == nullptr || destination->backBuffer)
        return;
    // The copy reads the current target, which may so far be only pending, so it has to be bound
    // first.
    ActiveFramebuffers().BindPendingTarget();
    CopyTargetToSurfaceGLES(*this, *destination, source.x, source.y, source.width, source.height);
}

void GfxDeviceGLES::GenerateSurfaceMips(RenderSurfaceBase* surface)
{
    // A null surface, an unknown texture and a record without a GL name all end as no work, so the
    // queue may hold surfaces that have no texture yet.
    const TextureRecordGLES* record = surface != nullptr ? FindTextureRecordGLES(surface->textureID) : nullptr;
    if (record != nullptr && record->name != 0)
        m_Table.GenerateMipmaps(record->name, record->target);
}

void GfxDeviceGLES::SetStereoEye(int32_t eye)
{
    // Any eye other than 0 selects the right buffer.
    const GLenum buffer = eye != 0 ? GL_BACK_RIGHT_DESKTOP : GL_BACK_LEFT_DESKTOP;
    // glDrawBuffer takes a single buffer. Off desktop, or where the entry is null, the list form
    // does the same with one element.
    if (GetGraphicsCaps().gles.isDesktop && m_Table.glDrawBuffer != nullptr)
        m_Table.glDrawBuffer(buffer);
    else
        m_Table.glDrawBuffers(1, &buffer);
}

void GfxDeviceGLES::DiscardDepthStencil(int32_t)
{
    ActiveFramebuffers().InvalidateDefaultDepthStencil(false);
}

void GfxDeviceGLES::QueueMipRegeneration(RenderSurfaceBase* surface)
{
    // The search keeps a surface in the queue at most once, so several requests before the next
    // run cost one regeneration.
    for (RenderSurfaceBase* queued : m_MipRegeneration)
        if (queued == surface)
            return;
    m_MipRegeneration.push_back(surface);
}

void GfxDeviceGLES::RegenerateQueuedMips()
{
    for (RenderSurfaceBase* surface : m_MipRegeneration)
        GenerateSurfaceMips(surface);
    m_MipRegeneration.clear();
}

// The queue holds bare pointers that RegenerateQueuedMips later follows, so a surface must be
// taken out here before it is destroyed.
void GfxDeviceGLES::ForgetMipRegeneration(RenderSurfaceBase* surface)
{
    size_t kept = 0;
    // Compacts in place and keeps the order, as kept never passes i. Forgetting B in A, B, C moves
    // C to index 1 and leaves kept at 2.
    for (size_t i = 0; i < m_MipRegeneration.size(); ++i)
        if (m_MipRegeneration[i] != surface)
            m_MipRegeneration[kept++] = m_MipRegeneration[i];
    // kept is at most the old size, so this only shrinks the queue and exposes no uninitialized
    // element.
    m_MipRegeneration.resize_uninitialized(kept);
}
