// The framebuffer objects of one context: keys, creation with their
// attachments, registration, and deletion when a surface goes away.
#include <tuple>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ContextMapGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceObjectsGLES.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"

namespace
{
// A bit in a surface's flags. AttachTexture tests it together with a depthSlice of -1 and the
// multiview cap before it attaches a dimension 5 surface as a set of views.
enum : uint32_t { kMultiviewFlag = 0x200 };

// The cast is unchecked, so the pointer must really refer to a RenderSurfaceGLES. Null stays null,
// and callers test for it before they dereference.
const RenderSurfaceGLES* AttachedSurfaceGLES(const RenderSurfaceBase* surface)
{
    return static_cast<const RenderSurfaceGLES*>(surface);
}

// The setup's colour surfaces that count: a single none surface counts as
// none at all.
int32_t CountedColors(const RenderTargetSetup& setup)
{
    // Clamping keeps every loop over the key's colour arrays in bounds: a count of -1 becomes 0,
    // and one above kMaxColorRenderTargets becomes that maximum.
    const int32_t count = setup.colorCount < 0 ? 0 : (setup.colorCount > kMaxColorRenderTargets ? kMaxColorRenderTargets : setup.colorCount);
    // A depth-only setup thus gets the same key whether it carries one none colour or no colour.
    // With two or more colours, none surfaces stay counted so that the others keep their
    // attachment index.
    return count == 1 && IsNoneSurface(setup.color[0]) ? 0 : count;
}

bool SetupUses(const RenderTargetSetup& setup, const RenderSurfaceBase* surface)
{
    for (int32_t i = 0; i < setup.colorCount && i < kMaxColorRenderTargets; ++i)
        if (setup.color[i] == surface)
            return true;
    // A null surface would match a setup without depth, which is why ForgetSurface returns on null
    // before it gets here.
    return setup.depth == surface;
}

// Takes the surface out of the setup; true when it was there.
bool RemoveFromSetup(RenderTargetSetup& setup, const RenderSurfaceBase* surface)
{
    bool removed = false;
    // Compacts in place. kept never runs ahead of i, so no unread entry is overwritten: removing B
    // from {A, B, C} leaves {A, C, null} and a count of 2, with C moved from slot 2 to slot 1.
    int32_t kept = 0;
    for (int32_t i = 0; i < setup.colorCount && i < kMaxColorRenderTargets; ++i)
    {
        if (setup.color[i] == surface)
        {
            removed = true;
            continue;
        }
        setup.color[kept++] = setup.color[i];
    }
    // Clears the vacated tail, so no pointer to the removed surface stays behind the new count.
    for (int32_t i = kept; i < kMaxColorRenderTargets; ++i)
        setup.color[i] = nullptr;
    setup.colorCount = kept;
    if (setup.depth == surface)
    {
        setup.depth = nullptr;
        removed = true;
    }
    return removed;
}

// The fields compared after the colours, in their order.
std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t> TrailingFields(const FramebufferKeyGLES& key)
{
    // A depthSlice of -1 becomes 0xFFFFFFFF and sorts after slice 0. The cast maps different
    // values to different values, so equality is unaffected.
    return { key.hasDepth, key.depthRenderbuffer, key.depthTexture, key.stencilRenderbuffer, static_cast<uint32_t>(key.mipLevel),
        static_cast<uint32_t>(key.depthSlice), static_cast<uint32_t>(key.cubeFace) };
}

// Framebuffer names are local to a context, so the same name in two contexts means two different
// objects and both parts must match.
bool SameHandle(const GLContextObject& a, const GLContextObject& b)
{
    return a.name == b.name && a.context == b.context;
}
}

// The key copies ids and holds no surface pointers, so it can outlive the surfaces. Two surfaces
// with the same ids lead to the same framebuffer.
FramebufferKeyGLES FramebufferKeyGLES::FromSetup(const RenderTargetSetup& setup)
{
    // Zeroing matters beyond colorCount, because Compare walks all the colour slots, used or not.
    FramebufferKeyGLES key = {};
    key.colorCount = static_cast<uint32_t>(CountedColors(setup));
    for (uint32_t i = 0; i < key.colorCount; ++i)
    {
        const RenderSurfaceGLES* color = AttachedSurfaceGLES(setup.color[i]);
        // A null colour leaves zeros in its slot but still counts: {A, null, B} gives a colorCount
        // of 3 with slot 1 empty.
        if (color == nullptr)
            continue;
        key.colorTextures[i] = color->textureID;
        key.colorRenderbuffers[i] = color->renderbuffer;
    }
    if (!IsNoneSurface(setup.depth))
    {
        const RenderSurfaceGLES* depth = AttachedSurfaceGLES(setup.depth);
        // Tells a depth surface whose ids are all 0, such as a back buffer record, from no depth
        // at all.
        key.hasDepth = 1;
        key.depthTexture = depth->textureID;
        key.depthRenderbuffer = depth->renderbuffer;
        key.stencilRenderbuffer = depth->stencilRenderbuffer;
    }
    // These choose which image of a texture is attached, so mip 0 and mip 1 of one texture need
    // two framebuffers.
    key.mipLevel = setup.mipLevel;
    key.depthSlice = setup.depthSlice;
    key.cubeFace = setup.cubeFace;
    return key;
}

// Gives the strict order the cache's map needs. The first difference ends the loop, and the
// trailing fields decide only when all colours tie.
std::strong_ordering FramebufferKeyGLES::Compare(const FramebufferKeyGLES& other) const
{
    std::strong_ordering order = colorCount <=> other.colorCount;
    for (int32_t i = 0; order == 0 && i < kMaxColorRenderTargets; ++i)
    {
        order = colorTextures[i] <=> other.colorTextures[i];
        if (order == 0)
            order = colorRenderbuffers[i] <=> other.colorRenderbuffers[i];
    }
    // Together with the colours this covers every field of the key. A field added to the struct
    // must be compared too, or setups that differ only there would share one framebuffer.
    return order != 0 ? order : TrailingFields(*this) <=> TrailingFields(other);
}

bool FramebufferKeyGLES::UsesTexture(uint32_t texture) const
{
    // Id 0 marks an empty slot. Without this test, forgetting a surface that has no texture would
    // match each key with an empty counted slot and delete unrelated framebuffers.
    if (texture == 0)
        return false;
    for (uint32_t i = 0; i < colorCount && i < kMaxColorRenderTargets; ++i)
        if (colorTextures[i] == texture)
            return true;
    return hasDepth && depthTexture == texture;
}

bool FramebufferKeyGLES::UsesRenderbuffer(uint32_t renderbuffer) const
{
    // ForgetSurface passes a surface's renderbuffer ids unfiltered, so 0 arrives here for a
    // surface that is only a texture.
    if (renderbuffer == 0)
        return false;
    for (uint32_t i = 0; i < colorCount && i < kMaxColorRenderTargets; ++i)
        if (colorRenderbuffers[i] == renderbuffer)
            return true;
    return hasDepth && (depthRenderbuffer == renderbuffer || stencilRenderbuffer == renderbuffer);
}

// Looks the setup up by key and builds the framebuffer on a miss. The manager's context must be
// current, since a miss issues GL calls; the caller's binding is put back before returning.
GLContextObject FramebufferManagerGLES::GetOrCreateFramebuffer(const RenderTargetSetup& setup)
{
    const FramebufferKeyGLES key = FramebufferKeyGLES::FromSetup(setup);
    const Cache::const_iterator cached = m_Cache.find(key);
    if (cached != m_Cache.end())
        return cached->second;

    const GraphicsCaps& caps = GetGraphicsCaps();
    const uint32_t target = caps.gles.drawFramebufferTarget != 0 ? caps.gles.drawFramebufferTarget : GL_FRAMEBUFFER;
    const GLContextObject framebuffer = m_Table.CreateFramebuffer();
    // Attachment calls act on the bound framebuffer, so the new one is bound while it is built and
    // the earlier binding is remembered for the end.
    const GLContextObject remembered = m_Table.GetBoundFramebuffer(0);
    m_Table.BindFramebuffer(0, framebuffer);

    for (uint32_t i = 0; i < key.colorCount; ++i)
    {
        // A skipped slot gets no attachment, but later colours still use their own index i.
        if (IsNoneSurface(setup.color[i]))
            continue;
        const RenderSurfaceGLES& color = *AttachedSurfaceGLES(setup.color[i]);
        const TextureRecordGLES* record = FindTextureRecordGLES(color.textureID);
        const uint32_t point = GL_COLOR_ATTACHMENT0 + i;
        // The surface's texture id is looked up in the records to find the GL name. A renderbuffer
        // takes precedence: a surface that has both is attached through its renderbuffer.
        if (record != nullptr && record->name != 0 && color.renderbuffer == 0)
            AttachTexture(target, point, record->name, setup, color);
        else
            m_Table.glFramebufferRenderbuffer(target, point, GL_RENDERBUFFER, color.renderbuffer);
    }
    if (key.hasDepth)
        AttachDepth(target, setup, *AttachedSurfaceGLES(setup.depth));

    uint32_t drawBuffers[kMaxColorRenderTargets];
    // A new framebuffer object draws to colour attachment 0 alone until told otherwise. Entry i
    // must name attachment i or GL_NONE, so three colours with a none in slot 1 give {attachment
    // 0, GL_NONE, attachment 2}.
    if (key.colorCount > 0 && caps.gles.hasMultipleRenderTargets)
    {
        for (uint32_t i = 0; i < key.colorCount; ++i)
            drawBuffers[i] = IsNoneSurface(setup.color[i]) ? GL_NONE : GL_COLOR_ATTACHMENT0 + i;
        m_Table.DrawBuffers(static_cast<int32_t>(key.colorCount), drawBuffers);
    }
    else if (key.colorCount == 0 && caps.gles.desktopDepthWorkaround)
    {
        // With no colour attached, the default draw buffer would name a missing attachment, which
        // desktop GL can report as an incomplete framebuffer.
        drawBuffers[0] = GL_NONE;
        m_Table.DrawBuffers(1, drawBuffers);
    }
    m_Table.BindFramebuffer(0, remembered);
    m_Cache[key] = framebuffer;
    return framebuffer;
}

// Attaches one texture at one point of the framebuffer the caller has bound, choosing the GL call
// by the surface's dimension. AttachDepth may call it twice for the same texture, for depth and
// then for stencil.
void FramebufferManagerGLES::AttachTexture(uint32_t target, uint32_t point, uint32_t name, const RenderTargetSetup& setup, const RenderSurfaceGLES& surface)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    int32_t level = setup.mipLevel;
    // Without the cap a request for mip 3 is attached as level 0, while the cache key keeps the 3.
    if (level != 0 && !caps.gles.hasFboRenderMipmap)
    {
        WarningString("Warning: Rendering to mipmap levels other than zero is not supported on this device");
        level = 0;
    }
    // A depthSlice of -1 asks for all layers at once. Where the entry point is missing, the cases
    // below fall back to one face or layer.
    const bool layered = setup.depthSlice == -1 && m_Table.glFramebufferTexture != nullptr;
    switch (surface.dimension)
    {
        case 4:
            if (layered)
                m_Table.glFramebufferTexture(target, point, name, level);
            else
            {
                // The six face constants are consecutive, so an offset selects the face: 3 gives
                // negative Y. Out-of-range values are clamped, -1 to 0 and 7 to 5.
                const int32_t face = setup.cubeFace < 0 ? 0 : (setup.cubeFace > 5 ? 5 : setup.cubeFace);
                m_Table.glFramebufferTexture2D(target, point, GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<uint32_t>(face), name, level);
            }
            return;
        case 5:
            if (setup.depthSlice == -1 && (surface.flags & kMultiviewFlag) != 0 && caps.gles.hasMultiview)
            {
                // The surface's depth serves as the number of views, starting from layer 0.
                const GLsizei views = surface.depth;
                if (surface.samples > 1 && caps.hasMultiviewMsaa && m_Table.glFramebufferTextureMultisampleMultiviewOVR != nullptr)
                    m_Table.glFramebufferTextureMultisampleMultiviewOVR(GL_DRAW_FRAMEBUFFER, point, name, level, surface.samples, 0, views);
                else if (m_Table.glFramebufferTextureMultiviewOVR != nullptr)
                    m_Table.glFramebufferTextureMultiviewOVR(GL_DRAW_FRAMEBUFFER, point, name, level, 0, views);
                if (point == GL_STENCIL_ATTACHMENT && m_Table.glFramebufferTextureMultiviewOVR != nullptr)
                    m_Table.glFramebufferTextureMultiviewOVR(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, name, level, 0, views);
                return;
            }
            // Without the flag, the cap or a slice of -1, the surface is attached like the other
            // layered kinds.
            [[fallthrough]];
        case 3:
        case 6:
            // When a slice of -1 cannot be attached as layered, it ends up as layer 0.
            if (layered)
                m_Table.glFramebufferTexture(target, point, name, level);
            else
                m_Table.glFramebufferTextureLayer(target, point, name, level, setup.depthSlice < 0 ? 0 : setup.depthSlice);
            return;
        default:
            // This call renders with several samples and resolves them into the single-sample
            // texture. Otherwise the texture is attached plainly and the sample count goes unused.
            if (surface.samples > 1 && caps.hasMultisampledRenderToTexture && m_Table.glFramebufferTexture2DMultisample != nullptr)
                m_Table.glFramebufferTexture2DMultisample(target, point, GL_TEXTURE_2D, name, level, surface.samples);
            else
                m_Table.glFramebufferTexture2D(target, point, GL_TEXTURE_2D, name, level);
            return;
    }
}

// Fills the depth and the stencil point, from a texture when the surface has a recorded one and no
// renderbuffer, else from renderbuffers.
void FramebufferManagerGLES::AttachDepth(uint32_t target, const RenderTargetSetup& setup, const RenderSurfaceGLES& depth)
{
    const GlesCaps& gles = GetGraphicsCaps().gles;
    const bool packed = m_Table.GetTranslation().IsDepthStencil(static_cast<int32_t>(depth.formatIndex));
    const TextureRecordGLES* record = FindTextureRecordGLES(depth.textureID);
    if (record != nullptr && record->name != 0 && depth.renderbuffer == 0)
    {
        AttachTexture(target, GL_DEPTH_ATTACHMENT, record->name, setup, depth);
        // Attaching name 0 leaves the stencil point empty. A separate stencil renderbuffer, when
        // there is one, wins over the stencil part of a packed texture.
        if (!packed || gles.adrenoNoDepthCubemap)
            m_Table.glFramebufferTexture2D(target, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
        else if (depth.stencilRenderbuffer != 0)
            m_Table.glFramebufferRenderbuffer(target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth.stencilRenderbuffer);
        else
            AttachTexture(target, GL_STENCIL_ATTACHMENT, record->name, setup, depth);
        return;
    }
    m_Table.glFramebufferRenderbuffer(target, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.renderbuffer);
    // With depth renderbuffer 7 and no separate stencil, a packed format puts 7 at both points,
    // and a format without stencil gives 0, which detaches.
    const uint32_t stencil = depth.stencilRenderbuffer != 0 ? depth.stencilRenderbuffer : (packed ? depth.renderbuffer : 0);
    m_Table.glFramebufferRenderbuffer(target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
}

// A null surface gives a setup with no attachments. Mip and slice stay 0 from the zeroed setup.
GLContextObject FramebufferManagerGLES::ColorSurfaceFramebuffer(RenderSurfaceBase* surface)
{
    RenderTargetSetup setup = {};
    setup.color[0] = surface;
    setup.colorCount = surface != nullptr ? 1 : 0;
    // AttachTexture clamps -1 to face 0, yet the key keeps -1, so this framebuffer is cached apart
    // from one requested with face 0.
    setup.cubeFace = -1;
    return GetOrCreateFramebuffer(setup);
}

GLContextObject FramebufferManagerGLES::DepthSurfaceFramebuffer(RenderSurfaceBase* surface)
{
    RenderTargetSetup setup = {};
    setup.depth = surface;
    setup.cubeFace = -1;
    return GetOrCreateFramebuffer(setup);
}

// An existing entry under the same key is replaced. Later lookups of the setup return this handle
// and build nothing.
void FramebufferManagerGLES::RegisterFramebuffer(const RenderTargetSetup& setup, const GLContextObject& handle)
{
    m_Cache[FramebufferKeyGLES::FromSetup(setup)] = handle;
}

// Needs this manager's context to be current, as it binds and deletes GL objects. The predicate
// sees only the key.
template<class Picks>
void FramebufferManagerGLES::DeleteCachedFramebuffers(Picks picks)
{
    const GLContextObject bound = m_Table.GetBoundFramebuffer(0);
    bool boundDeleted = false;
    for (Cache::iterator it = m_Cache.begin(); it != m_Cache.end();)
    {
        // The default framebuffer's entry survives even when the predicate picks it, so Reset
        // keeps it registered too.
        if (!picks(it->first) || SameHandle(it->second, m_DefaultHandle))
        {
            ++it;
            continue;
        }
        GLContextObject framebuffer = it->second;
        m_Table.BindFramebuffer(0, framebuffer);
        // Detaching acts on the bound framebuffer, hence the bind just above. Name 0 releases
        // whatever is attached at the point.
        for (uint32_t i = 0; i < it->first.colorCount; ++i)
            m_Table.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, 0, 0);
        if (it->first.hasDepth)
        {
            m_Table.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
            m_Table.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        }
        boundDeleted = boundDeleted || SameHandle(framebuffer, bound);
        m_Table.DeleteFramebuffer(framebuffer, m_DefaultHandle);
        // erase returns the next entry, which is why the loop header has no increment.
        it = m_Cache.erase(it);
    }
    // If 5 was bound and 5 and 8 were deleted, the default is bound; if only 8 went, 5 is bound
    // again.
    m_Table.BindFramebuffer(0, boundDeleted ? m_DefaultHandle : bound);
}

void FramebufferManagerGLES::Reset()
{
    DeleteCachedFramebuffers([](const FramebufferKeyGLES&) { return true; });
    // The queued ids have nothing left to match once the cache is emptied.
    m_DeferredTextures.clear();
    m_DeferredRenderbuffers.clear();
    ForceRebind();
}

// Runs from ActivateContext, the point at which this context is current and can delete its own
// framebuffers. Each queued id takes one pass over the cache.
void FramebufferManagerGLES::ProcessDeferredDeletes()
{
    for (uint32_t texture : m_DeferredTextures)
        DeleteCachedFramebuffers([texture](const FramebufferKeyGLES& key) { return key.UsesTexture(texture); });
    for (uint32_t renderbuffer : m_DeferredRenderbuffers)
        DeleteCachedFramebuffers([renderbuffer](const FramebufferKeyGLES& key) { return key.UsesRenderbuffer(renderbuffer); });
    // GL may hand a deleted name out again, so an id kept here could later hit the framebuffer of
    // a new surface.
    m_DeferredTextures.clear();
    m_DeferredRenderbuffers.clear();
}

// This manager's context is not current, so nothing here calls GL. It drops the pointers and
// queues plain ids, since the surface itself will be gone by the time they are processed.
void FramebufferManagerGLES::ForgetSurfaceOfOtherContext(RenderSurfaceBase* surface)
{
    if (RemoveFromSetup(m_PendingSetup, surface))
        m_PendingValid = false;
    if (RemoveFromSetup(m_ActiveSetup, surface))
        m_ActiveValid = false;
    const RenderSurfaceGLES* gles = AttachedSurfaceGLES(surface);
    if (gles->textureID != 0)
        m_DeferredTextures.push_back(gles->textureID);
    for (uint32_t renderbuffer : { gles->renderbuffer, gles->stencilRenderbuffer })
        if (renderbuffer != 0)
            m_DeferredRenderbuffers.push_back(renderbuffer);
}

// Works from the outside in: other contexts first, then this cache, then the active and pending
// targets, and last the surface's own GL objects.
void FramebufferManagerGLES::ForgetSurface(RenderSurfaceBase* surface, ContextMapGLES& contexts)
{
    if (surface == nullptr)
        return;
    // Framebuffer objects are not shared between contexts, so the other managers can only take
    // note now and delete later.
    contexts.ForEach([this, surface](ContextRecordGLES& record) {
        if (&record.framebuffers != this)
            record.framebuffers.ForgetSurfaceOfOtherContext(surface);
    });
    // BindNeededTarget may have queued this surface for mip regeneration.
    if (m_Device != nullptr)
        m_Device->ForgetMipRegeneration(surface);
    const RenderSurfaceGLES* gles = AttachedSurfaceGLES(surface);
    // The lambda reads the ids from the surface, so this has to come before its objects are
    // released.
    DeleteCachedFramebuffers([gles](const FramebufferKeyGLES& key) {
        return key.UsesTexture(gles->textureID) || key.UsesRenderbuffer(gles->renderbuffer) || key.UsesRenderbuffer(gles->stencilRenderbuffer);
    });
    // The deletion may have switched GL to the default framebuffer, so the recorded handle is
    // refreshed.
    m_BoundHandle = m_Table.GetBoundFramebuffer(0);
    const bool pendingUsed = SetupUses(m_PendingSetup, surface);
    m_PendingValid = !pendingUsed;
    m_ActiveValid = !SetupUses(m_ActiveSetup, surface);
    if (pendingUsed)
        ErrorString("RenderTexture warning: Destroying active render texture. Switching to main context.");
    // When the active target used the surface, the pending one takes its place if it is
    // unaffected, otherwise the default.
    if (!m_ActiveValid)
        BindTarget(m_PendingValid);
    // Replaces the setup that still points at the surface, so a later bind cannot reach it.
    if (!m_PendingValid)
        SetPendingTarget(m_DefaultSetup);
    ReleaseSurfaceObjectsGLES(*m_Device, static_cast<RenderSurfaceGLES&>(*surface));
}
