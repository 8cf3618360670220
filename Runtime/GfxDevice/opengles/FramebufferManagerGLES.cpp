// The manager's default framebuffer, pending and active targets, viewport
// and scissor, invalidation, discards and clears.
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include <cstring>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlesDeviceState.h"

namespace
{
// BindNeededTarget queues a colour surface for mip regeneration when both bits are set.
enum : uint32_t { kMipsFlag = 0x2, kRegenerateMipsFlag = 0x80 };
// Values of a surface's load and store actions. The don't-care values are one-shot: whoever acts
// on one sets it back to load or store.
enum : uint8_t { kLoadActionLoad = 0, kLoadActionDontCare = 2, kStoreActionStore = 0, kStoreActionDontCare = 1 };

bool SameRect(const RectInt& a, const RectInt& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// glViewport or glScissor with the rectangle, when it differs from the
// applied one.
template<class SetRect>
void ApplyRect(SetRect set, const RectInt& rect, RectInt& applied)
{
    if (SameRect(rect, applied))
        return;
    set(rect.x, rect.y, rect.width, rect.height);
    // The record must mirror what GL holds, or a later rectangle would be skipped wrongly.
    applied = rect;
}

// Builds a placeholder for the window's colour or depth buffer. Its ids, flags and size are zero
// until SetDefaultFramebuffer copies a fuller record over it.
RenderSurfaceGLES MakeBackBufferRecord(bool color)
{
    RenderSurfaceGLES record;
    memset(static_cast<void*>(&record), 0, sizeof(record));
    record.samples = 1;
    record.depth = 1;
    record.dimension = 2;
    record.colorSurface = color;
    record.backBuffer = true;
    return record;
}

// Whether the bound framebuffer object has a depth attachment. The window
// system's framebuffer (name 0) is taken to have one.
bool BoundFramebufferHasDepth(GLFunctionTable& gl, uint64_t name)
{
    if (name == 0 || gl.glGetFramebufferAttachmentParameteriv == nullptr)
        return true;
    // Starting from GL_NONE means a query that writes nothing is read as no depth attachment.
    GLint type = GL_NONE;
    gl.glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    return type != GL_NONE;
}

// Clamps the count to the array's range. A single none surface is still counted here, so callers
// test for it themselves.
int32_t ColorCount(const RenderTargetSetup& setup)
{
    return setup.colorCount < 0 ? 0 : (setup.colorCount > kMaxColorRenderTargets ? kMaxColorRenderTargets : setup.colorCount);
}

// The first colour decides the size and depth stands in when there is none: no colour and a
// 512x512 depth give {0, 0, 512, 512}. An empty setup gives an empty rectangle.
RectInt WholeSurface(const RenderTargetSetup& setup)
{
    const RenderSurfaceBase* first = ColorCount(setup) > 0 && setup.color[0] != nullptr ? setup.color[0] : setup.depth;
    return first != nullptr ? RectInt{ 0, 0, first->width, first->height } : RectInt{ 0, 0, 0, 0 };
}
}

// No device is known until ActivateContext, so methods that may run earlier test m_Device.
// m_BindNeeded starts true so that the first BindPendingTarget does bind.
FramebufferManagerGLES::FramebufferManagerGLES(GLFunctionTable& table, const GLContextObject& defaultFramebuffer)
    : m_Table(table), m_Device(nullptr), m_Cache(), m_DefaultSetup(), m_ActiveSetup(), m_BoundHandle{ 0xFFFFFFFFu, kNoGLContext }, m_AppliedViewport(),
      m_AppliedScissor(), m_ActiveValid(false), m_PendingSetup(), m_PendingHandle(defaultFramebuffer), m_PendingViewport(), m_PendingScissor(),
      m_PendingValid(false), m_BindNeeded(true), m_DefaultHandle(defaultFramebuffer), m_DefaultColor(MakeBackBufferRecord(true)),
      m_DefaultDepth(MakeBackBufferRecord(false)), m_DeferredTextures(kMemDynamicArray), m_DeferredRenderbuffers(kMemDynamicArray)
{
    // The default setup points at this object's own two records. Later updates copy into them in
    // place, so these pointers stay valid.
    InitRenderTargetSetup(m_DefaultSetup, &m_DefaultColor, &m_DefaultDepth);
    m_DefaultSetup.depthSlice = 0;
}

FramebufferManagerGLES::~FramebufferManagerGLES() = default;

// Needs the context to be current already, since it asks GL which framebuffer is bound and takes
// that one as the default.
void FramebufferManagerGLES::ActivateContext(GfxDevice& device)
{
    m_Device = &static_cast<GfxDeviceGLES&>(device);
    GLint bound = 0;
    m_Table.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    RenderSurfaceGLES color = m_DefaultColor;
    RenderSurfaceGLES depth = m_DefaultDepth;
    const GLContextObject handle{ static_cast<uint32_t>(bound), m_Table.GetCurrentContext() };
    // The flag is set or cleared on each activation, because the copied record still carries the
    // answer from the last one. It must be right before SetDefaultFramebuffer, as the key's
    // hasDepth depends on it.
    if (BoundFramebufferHasDepth(m_Table, handle.name))
        depth.flags &= ~RenderSurfaceGLES::kNoneSurfaceFlag;
    else
        depth.flags |= RenderSurfaceGLES::kNoneSurfaceFlag;
    SetDefaultFramebuffer(color, depth, &handle);
    m_Device->PublishBackBuffer(&m_DefaultColor, &m_DefaultDepth);
    ForceRebind();
    // Keeps the next call from invalidating attachments of the target that was active before the
    // switch.
    m_ActiveValid = false;
    SetPendingTargetToDefault();
    // Comes after the default handle is updated, because the deletion spares that handle and falls
    // back to it.
    ProcessDeferredDeletes();
}

void FramebufferManagerGLES::SetDefaultFramebuffer(const RenderSurfaceGLES& color, const RenderSurfaceGLES& depth, const GLContextObject* handle)
{
    m_DefaultColor = color;
    m_DefaultDepth = depth;
    m_DefaultColor.backBuffer = true;
    m_DefaultDepth.backBuffer = true;
    if (handle != nullptr)
        m_DefaultHandle = *handle;
    // With the entry in place, GetOrCreateFramebuffer returns the given handle for the default
    // setup and does not build an object.
    RegisterFramebuffer(m_DefaultSetup, m_DefaultHandle);
}

// Tells GL that contents marked as not worth storing may be dropped. It must run while the active
// framebuffer is still bound.
void FramebufferManagerGLES::InvalidateDiscardedAttachments()
{
    bool colors[kMaxColorRenderTargets] = {};
    bool any = false;
    for (int32_t i = 0; i < ColorCount(m_ActiveSetup); ++i)
    {
        RenderSurfaceBase* color = m_ActiveSetup.color[i];
        if (color != nullptr && color->storeAction == kStoreActionDontCare)
        {
            colors[i] = any = true;
            // Reset so that the discard counts once; DiscardContents has to ask again for the next
            // pass.
            color->storeAction = kStoreActionStore;
        }
    }
    bool depth = false;
    if (m_ActiveSetup.depth != nullptr && m_ActiveSetup.depth->storeAction == kStoreActionDontCare)
    {
        depth = any = true;
        m_ActiveSetup.depth->storeAction = kStoreActionStore;
    }
    if (any)
        InvalidateAttachments(colors, depth);
}

void FramebufferManagerGLES::SetPendingTarget(const RenderTargetSetup& setup)
{
    // Has to come before the setup changes and before GetOrCreateFramebuffer, which may bind
    // another framebuffer.
    if (m_ActiveValid)
        InvalidateDiscardedAttachments();
    m_PendingSetup = setup;
    m_PendingValid = true;
    m_BindNeeded = true;
    // Viewport and scissor start over at the whole target, so values set before this call are
    // lost.
    m_PendingViewport = WholeSurface(setup);
    m_PendingScissor = m_PendingViewport;
    // The framebuffer is created here if needed, while the lasting bind waits for
    // BindPendingTarget.
    m_PendingHandle = GetOrCreateFramebuffer(m_PendingSetup);
}

void FramebufferManagerGLES::BindNeededTarget()
{
    BindTarget(true);
    // Runs before this target's colours are queued below, so their mips wait for the next bind,
    // after rendering into them.
    if (m_Device != nullptr)
        m_Device->RegenerateQueuedMips();

    bool colors[kMaxColorRenderTargets] = {};
    for (int32_t i = 0; i < ColorCount(m_ActiveSetup); ++i)
    {
        RenderSurfaceBase* color = m_ActiveSetup.color[i];
        if (color == nullptr)
            continue;
        // Read first, then reset to load, so that binding the same surface again keeps what was
        // drawn.
        colors[i] = color->loadAction == kLoadActionDontCare;
        color->loadAction = kLoadActionLoad;
        if ((color->flags & (kRegenerateMipsFlag | kMipsFlag)) == (kRegenerateMipsFlag | kMipsFlag) && m_Device != nullptr)
            m_Device->QueueMipRegeneration(color);
    }
    bool depth = false;
    if (m_ActiveSetup.depth != nullptr)
    {
        depth = m_ActiveSetup.depth->loadAction == kLoadActionDontCare;
        m_ActiveSetup.depth->loadAction = kLoadActionLoad;
    }
    const GlesCaps& gles = GetGraphicsCaps().gles;
    if (gles.isAdreno)
        InvalidateAttachments(colors, depth);
    // On a tile-based GPU a clear spares loading the old contents from memory into the tiles.
    // Either the first colour or depth being unneeded triggers it.
    if (gles.tileBasedGpu && m_Device != nullptr && (colors[0] || depth))
    {
        const float black[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
        const bool color = colors[0] && ColorCount(m_ActiveSetup) > 0 && !IsNoneSurface(m_ActiveSetup.color[0]);
        const bool hasDepth = depth && !IsNoneSurface(m_ActiveSetup.depth);
        // Depth and stencil share one condition; they are cleared to 1 and 0, and colour to opaque
        // black.
        m_Device->ClearWithMasks(color, hasDepth, hasDepth, black, 0, 1.0f);
    }
    m_BindNeeded = false;
}

// Either choice uses the pending viewport and scissor. m_BindNeeded is left alone, so a pending
// bind stays due.
void FramebufferManagerGLES::BindTarget(bool pending)
{
    m_ActiveSetup = pending ? m_PendingSetup : m_DefaultSetup;
    m_BoundHandle = pending ? m_PendingHandle : m_DefaultHandle;
    m_ActiveValid = true;
    m_Table.BindFramebuffer(0, m_BoundHandle);
    ApplyRect(m_Table.glViewport, m_PendingViewport, m_AppliedViewport);
    ApplyRect(m_Table.glScissor, m_PendingScissor, m_AppliedScissor);
}

void FramebufferManagerGLES::ForceRebind()
{
    m_BindNeeded = true;
    // An empty rectangle differs from any with a size, so the next one of those reaches GL.
    m_AppliedViewport = RectInt();
    m_AppliedScissor = RectInt();
}

void FramebufferManagerGLES::SetViewport(const RectInt& rect)
{
    m_PendingViewport = rect;
    // While a bind is due the rectangle is only recorded, and BindTarget applies it.
    if (!m_BindNeeded)
        ApplyRect(m_Table.glViewport, rect, m_AppliedViewport);
}

void FramebufferManagerGLES::SetScissor(const RectInt& rect)
{
    m_PendingScissor = rect;
    if (!m_BindNeeded)
        ApplyRect(m_Table.glScissor, rect, m_AppliedScissor);
}

void FramebufferManagerGLES::InvalidateAttachments(const bool colors[kMaxColorRenderTargets], bool depth)
{
    if (!GetGraphicsCaps().gles.hasInvalidateFramebuffer || m_Table.glInvalidateFramebuffer == nullptr)
        return;
    // Framebuffer 0 takes GL_COLOR, GL_DEPTH and GL_STENCIL, while objects take attachment points.
    // A default framebuffer with a non-zero name counts as an object here.
    const bool isDefault = m_BoundHandle.name == 0;
    GLenum attachments[kMaxColorRenderTargets + 2];
    GLsizei count = 0;
    for (int32_t i = 0; i < kMaxColorRenderTargets; ++i)
        if (colors[i])
            attachments[count++] = isDefault ? GL_COLOR : GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
    // Framebuffer 0 has one GL_COLOR, so two marked colours, which added it twice, shrink to one
    // entry.
    if (isDefault && count > 1)
        count = 1;
    if (depth && (!isDefault || !IsNoneSurface(&m_DefaultDepth)))
    {
        attachments[count++] = isDefault ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
        attachments[count++] = isDefault ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
    }
    if (count != 0)
        m_Table.glInvalidateFramebuffer(GL_FRAMEBUFFER, count, attachments);
}

void FramebufferManagerGLES::InvalidateDefaultDepthStencil(bool onlyIfDefault)
{
    const GLContextObject bound = m_Table.GetBoundFramebuffer(0);
    // Name 0 on both sides matches whatever the contexts; any other name must match along with its
    // context.
    const bool isDefault = (bound.name == 0 && m_DefaultHandle.name == 0) || (bound.name == m_DefaultHandle.name && bound.context == m_DefaultHandle.context);
    if (onlyIfDefault && !isDefault)
        return;
    const bool noColors[kMaxColorRenderTargets] = {};
    InvalidateAttachments(noColors, true);
}

// Makes no GL call; it marks the surface, which must not be null, for the next bind and the next
// target change.
void FramebufferManagerGLES::DiscardContents(RenderSurfaceBase* surface)
{
    bool pending = surface == m_PendingSetup.depth;
    for (int32_t i = 0; i < ColorCount(m_PendingSetup); ++i)
        pending = pending || surface == m_PendingSetup.color[i];
    // The store side is marked only for a surface of the pending target, and only where
    // invalidation exists to act on it.
    surface->storeAction = pending && GetGraphicsCaps().gles.hasInvalidateFramebuffer ? kStoreActionDontCare : kStoreActionStore;
    surface->loadAction = kLoadActionDontCare;
}

void FramebufferManagerGLES::Clear(uint32_t clearFlags, const float color[4], float depth, int32_t stencil)
{
    // When the viewport covers the whole first colour, the load actions are reset so that the bind
    // does not add its own clear ahead of this one. For a 1024x768 colour, a viewport of {0, 0,
    // 512, 768} leaves them as they are.
    if (GetGraphicsCaps().gles.tileBasedGpu && m_BindNeeded && ColorCount(m_PendingSetup) > 0 && m_PendingSetup.color[0] != nullptr)
    {
        const RenderSurfaceBase* first = m_PendingSetup.color[0];
        if (SameRect(m_PendingViewport, RectInt{ 0, 0, first->width, first->height }))
        {
            m_PendingSetup.color[0]->loadAction = kLoadActionLoad;
            if (m_PendingSetup.depth != nullptr)
                m_PendingSetup.depth->loadAction = kLoadActionLoad;
        }
    }
    // From here on the active setup is the one to clear, so the masks below are worked out from
    // it.
    BindPendingTarget();
    if (m_Device == nullptr)
        return;
    const bool clearColor = (clearFlags & kGfxClearColor) != 0 && ColorCount(m_ActiveSetup) > 0 && !IsNoneSurface(m_ActiveSetup.color[0]);
    const RenderSurfaceGLES* depthSurface = static_cast<const RenderSurfaceGLES*>(m_ActiveSetup.depth);
    const bool hasDepth = !IsNoneSurface(depthSurface);
    const bool clearDepth = (clearFlags & kGfxClearDepth) != 0 && hasDepth;
    // A back buffer is accepted without looking at its format; other surfaces need a format with
    // stencil. Testing hasDepth first keeps a null depth from being dereferenced.
    const bool clearStencil = (clearFlags & kGfxClearStencil) != 0 && hasDepth &&
        (depthSurface->backBuffer || (m_Table.GetTranslation().GetFormat(static_cast<int32_t>(depthSurface->formatIndex)).flags & TextureFormatGL::kStencil) != 0);
    // ClearWithMasks takes stencil before depth, the reverse of this method's own parameters.
    m_Device->ClearWithMasks(clearColor, clearDepth, clearStencil, color, stencil, depth);
}
