#pragma once
// The render targets of one GL context. In this form the manager knows the
// context's default framebuffer (the back buffer): it describes it with a
// colour and a depth surface record, keeps it as the pending target, binds
// it lazily and applies viewport and scissor only when they change.
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/BlitProgramGLES.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"

class GfxDevice;

class FramebufferManagerGLES
{
public:
    // defaultFramebuffer: the framebuffer the context had bound when the
    // device first met it.
    FramebufferManagerGLES(GLFunctionTable& table, const GLContextObject& defaultFramebuffer);
    FramebufferManagerGLES(const FramebufferManagerGLES&) = delete;
    FramebufferManagerGLES& operator=(const FramebufferManagerGLES&) = delete;

    // The context became current: re-describes the default framebuffer from
    // the one bound in GL, publishes its records as the device's back
    // buffer, and makes it the pending target with a re-bind pending.
    void ActivateContext(GfxDevice& device);
    // Installs the default framebuffer: copies of the two records and, when
    // given, its handle.
    void SetDefaultFramebuffer(const RenderSurfaceGLES& color, const RenderSurfaceGLES& depth, const GLContextObject* handle);

    void SetPendingTargetToDefault();
    // Binds the pending target when a bind is needed.
    void BindPendingTarget();
    // Binds the pending target (or the default one), then the pending
    // viewport and scissor where they differ from the applied ones.
    void BindTarget(bool pending);
    // The next bind reaches GL, and viewport and scissor are applied again.
    void ForceRebind();
    void SetViewport(const RectInt& rect);
    void SetScissor(const RectInt& rect);
    // Invalidates depth and stencil of the bound framebuffer; with
    // onlyIfDefault, only when that is the default framebuffer.
    void InvalidateDefaultDepthStencil(bool onlyIfDefault);

    const RenderTargetSetup& GetPendingSetup() const { return m_PendingSetup; }
    bool IsBindNeeded() const { return m_BindNeeded; }
    const GLContextObject& GetDefaultFramebuffer() const { return m_DefaultHandle; }
    const GLContextObject& GetBoundFramebuffer() const { return m_BoundHandle; }
    RenderSurfaceGLES& GetDefaultColor() { return m_DefaultColor; }
    RenderSurfaceGLES& GetDefaultDepth() { return m_DefaultDepth; }
    BlitProgramGLES& GetBlitProgram() { return m_BlitProgram; }

private:
    GLFunctionTable& m_Table;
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
};

// The manager of the device's current context.
class GfxDeviceGLES;
FramebufferManagerGLES& GetActiveFramebufferManager(GfxDeviceGLES& device);
