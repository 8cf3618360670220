#pragma once
// The render targets of one GL context. A render-target setup becomes a
// framebuffer object, made on first use and cached by its attachments; the
// pending setup is bound lazily at the first draw, clear, copy or read, with
// the attachments whose contents are not needed invalidated or cleared at
// the bind, and mip chains queued for regeneration. Destroying a surface
// deletes its framebuffers here at once and in other contexts when they
// next become current.
#include <compare>
#include <cstdint>
#include <map>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/BlitProgramGLES.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"

class ContextMapGLES;
class GfxDevice;
class GfxDeviceGLES;

// What a framebuffer is made of. Null and none surfaces count as absent.
struct FramebufferKeyGLES
{
    uint32_t colorCount;
    uint32_t colorTextures[kMaxColorRenderTargets];
    uint32_t colorRenderbuffers[kMaxColorRenderTargets];
    uint32_t depthTexture;
    uint32_t depthRenderbuffer;
    uint32_t stencilRenderbuffer;
    int32_t mipLevel;
    int32_t depthSlice;
    int32_t cubeFace;
    uint8_t hasDepth;

    static FramebufferKeyGLES FromSetup(const RenderTargetSetup& setup);
    // Field by field: colour count, each colour's texture id and
    // renderbuffer, has-depth, depth renderbuffer, depth texture, stencil
    // renderbuffer, then mip, slice and face as unsigned values. Compared in
    // place, with no copy of either key's fields: a cache lookup compares
    // many keys, and reads of fields just copied to the stack stall behind
    // those stores.
    std::strong_ordering Compare(const FramebufferKeyGLES& other) const;
    bool operator<(const FramebufferKeyGLES& other) const { return Compare(other) < 0; }
    bool operator==(const FramebufferKeyGLES& other) const { return Compare(other) == 0; }
    bool UsesTexture(uint32_t texture) const;
    bool UsesRenderbuffer(uint32_t renderbuffer) const;
};

class FramebufferManagerGLES
{
public:
    // defaultFramebuffer: the framebuffer the context had bound when the
    // device first met it.
    FramebufferManagerGLES(GLFunctionTable& table, const GLContextObject& defaultFramebuffer);
    ~FramebufferManagerGLES();
    FramebufferManagerGLES(const FramebufferManagerGLES&) = delete;
    FramebufferManagerGLES& operator=(const FramebufferManagerGLES&) = delete;

    // The context became current: re-describes the default framebuffer from
    // the one bound in GL, publishes its records as the device's back
    // buffer, makes it the pending target and deletes the framebuffers of
    // surfaces destroyed while another context was current.
    void ActivateContext(GfxDevice& device);
    // Installs the default framebuffer: copies of the two records and, when
    // given, its handle.
    void SetDefaultFramebuffer(const RenderSurfaceGLES& color, const RenderSurfaceGLES& depth, const GLContextObject* handle);
    // Deletes every cached framebuffer (after a lost context GL has none).
    void Reset();

    GLContextObject GetOrCreateFramebuffer(const RenderTargetSetup& setup);
    GLContextObject ColorSurfaceFramebuffer(RenderSurfaceBase* surface);
    GLContextObject DepthSurfaceFramebuffer(RenderSurfaceBase* surface);
    // Caches a framebuffer made elsewhere under the setup's key.
    void RegisterFramebuffer(const RenderTargetSetup& setup, const GLContextObject& handle);

    void SetPendingTarget(const RenderTargetSetup& setup);
    void SetPendingTargetToDefault() { SetPendingTarget(m_DefaultSetup); }
    // Binds the pending target when a bind is needed: regenerates queued
    // mips, then clears the attachments whose load action is don't care.
    // Inline: every draw asks, and a bind is rarely needed.
    void BindPendingTarget()
    {
        if (m_BindNeeded)
            BindNeededTarget();
    }
    // Binds the pending target (or the default one), then the pending
    // viewport and scissor where they differ from the applied ones.
    void BindTarget(bool pending);
    // The next bind reaches GL, and viewport and scissor are applied again.
    void ForceRebind();
    void SetViewport(const RectInt& rect);
    void SetScissor(const RectInt& rect);
    void InvalidateAttachments(const bool colors[kMaxColorRenderTargets], bool depth);
    // Invalidates depth and stencil of the bound framebuffer; with
    // onlyIfDefault, only when that is the default framebuffer.
    void InvalidateDefaultDepthStencil(bool onlyIfDefault);
    void DiscardContents(RenderSurfaceBase* surface);
    // Forgets the surface in every context and releases its GL objects.
    void ForgetSurface(RenderSurfaceBase* surface, ContextMapGLES& contexts);
    void ForgetSurfaceOfOtherContext(RenderSurfaceBase* surface);
    // The device's Clear on the pending target.
    void Clear(uint32_t clearFlags, const float color[4], float depth, int32_t stencil);

    const RenderTargetSetup& GetPendingSetup() const { return m_PendingSetup; }
    const RenderTargetSetup& GetActiveSetup() const { return m_ActiveSetup; }
    const RenderTargetSetup& GetDefaultSetup() const { return m_DefaultSetup; }
    bool IsBindNeeded() const { return m_BindNeeded; }
    size_t GetCachedFramebufferCount() const { return m_Cache.size(); }
    const GLContextObject& GetDefaultFramebuffer() const { return m_DefaultHandle; }
    const GLContextObject& GetBoundFramebuffer() const { return m_BoundHandle; }
    RenderSurfaceGLES& GetDefaultColor() { return m_DefaultColor; }
    RenderSurfaceGLES& GetDefaultDepth() { return m_DefaultDepth; }
    BlitProgramGLES& GetBlitProgram() { return m_BlitProgram; }

private:
    void BindNeededTarget();
    typedef std::map<FramebufferKeyGLES, GLContextObject, std::less<FramebufferKeyGLES>,
        stl_allocator<std::pair<const FramebufferKeyGLES, GLContextObject>, kMemGfxDevice>> Cache;

    void AttachTexture(uint32_t target, uint32_t point, uint32_t name, const RenderTargetSetup& setup, const RenderSurfaceGLES& surface);
    void AttachDepth(uint32_t target, const RenderTargetSetup& setup, const RenderSurfaceGLES& surface);
    // Detaches, deletes and forgets every cached framebuffer the predicate
    // picks; re-binds the bound one when it survived.
    template<class Picks>
    void DeleteCachedFramebuffers(Picks picks);
    void ProcessDeferredDeletes();
    void InvalidateDiscardedAttachments();

    GLFunctionTable& m_Table;
    GfxDeviceGLES* m_Device;
    Cache m_Cache;
    RenderTargetSetup m_DefaultSetup;
    RenderTargetSetup m_ActiveSetup;
    GLContextObject m_BoundHandle;
    RectInt m_AppliedViewport;
    RectInt m_AppliedScissor;
    bool m_ActiveValid;
    RenderTargetSetup m_PendingSetup;
    GLContextObject m_PendingHandle;
    RectInt m_PendingViewport;
    RectInt m_PendingScissor;
    bool m_PendingValid;
    bool m_BindNeeded;
    BlitProgramGLES m_BlitProgram;
    GLContextObject m_DefaultHandle;
    RenderSurfaceGLES m_DefaultColor;
    RenderSurfaceGLES m_DefaultDepth;
    dynamic_array<uint32_t> m_DeferredTextures;
    dynamic_array<uint32_t> m_DeferredRenderbuffers;
};

// The manager of the device's current context.
FramebufferManagerGLES& GetActiveFramebufferManager(GfxDeviceGLES& device);
