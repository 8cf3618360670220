#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include <cstring>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlesDeviceState.h"

namespace
{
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
    applied = rect;
}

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
    GLint type = GL_NONE;
    gl.glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    return type != GL_NONE;
}
}

FramebufferManagerGLES::FramebufferManagerGLES(GLFunctionTable& table, const GLContextObject& defaultFramebuffer)
    : m_Table(table), m_DefaultSetup(), m_ActiveSetup(), m_BoundHandle{ 0xFFFFFFFFu, kNoGLContext }, m_AppliedViewport(), m_AppliedScissor(),
      m_ActiveValid(false), m_PendingSetup(), m_PendingHandle(defaultFramebuffer), m_PendingViewport(), m_PendingScissor(), m_PendingValid(false),
      m_BindNeeded(true), m_DefaultHandle(defaultFramebuffer), m_DefaultColor(MakeBackBufferRecord(true)), m_DefaultDepth(MakeBackBufferRecord(false))
{
    InitRenderTargetSetup(m_DefaultSetup, &m_DefaultColor, &m_DefaultDepth);
    m_DefaultSetup.depthSlice = 0;
}

void FramebufferManagerGLES::ActivateContext(GfxDevice& device)
{
    GLint bound = 0;
    m_Table.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    RenderSurfaceGLES color = m_DefaultColor;
    RenderSurfaceGLES depth = m_DefaultDepth;
    const GLContextObject handle{ static_cast<uint32_t>(bound), m_Table.GetCurrentContext() };
    if (BoundFramebufferHasDepth(m_Table, handle.name))
        depth.flags &= ~RenderSurfaceGLES::kNoneSurfaceFlag;
    else
        depth.flags |= RenderSurfaceGLES::kNoneSurfaceFlag;
    SetDefaultFramebuffer(color, depth, &handle);
    static_cast<GfxDeviceGLES&>(device).PublishBackBuffer(&m_DefaultColor, &m_DefaultDepth);
    ForceRebind();
    m_ActiveValid = false;
    SetPendingTargetToDefault();
}

void FramebufferManagerGLES::SetDefaultFramebuffer(const RenderSurfaceGLES& color, const RenderSurfaceGLES& depth, const GLContextObject* handle)
{
    m_DefaultColor = color;
    m_DefaultDepth = depth;
    m_DefaultColor.backBuffer = true;
    m_DefaultDepth.backBuffer = true;
    if (handle != nullptr)
        m_DefaultHandle = *handle;
}

void FramebufferManagerGLES::SetPendingTargetToDefault()
{
    m_PendingSetup = m_DefaultSetup;
    m_PendingValid = true;
    m_BindNeeded = true;
    const RectInt whole{ 0, 0, m_DefaultColor.width, m_DefaultColor.height };
    m_PendingViewport = whole;
    m_PendingScissor = whole;
    m_PendingHandle = m_DefaultHandle;
}

void FramebufferManagerGLES::BindPendingTarget()
{
    if (!m_BindNeeded)
        return;
    BindTarget(true);
    m_BindNeeded = false;
}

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
    m_AppliedViewport = RectInt();
    m_AppliedScissor = RectInt();
}

void FramebufferManagerGLES::SetViewport(const RectInt& rect)
{
    m_PendingViewport = rect;
    if (!m_BindNeeded)
        ApplyRect(m_Table.glViewport, rect, m_AppliedViewport);
}

void FramebufferManagerGLES::SetScissor(const RectInt& rect)
{
    m_PendingScissor = rect;
    if (!m_BindNeeded)
        ApplyRect(m_Table.glScissor, rect, m_AppliedScissor);
}

void FramebufferManagerGLES::InvalidateDefaultDepthStencil(bool onlyIfDefault)
{
    const GLContextObject bound = m_Table.GetBoundFramebuffer(0);
    const bool isDefault = (bound.name == 0 && m_DefaultHandle.name == 0) || (bound.name == m_DefaultHandle.name && bound.context == m_DefaultHandle.context);
    if ((onlyIfDefault && !isDefault) || !GetGraphicsCaps().gles.hasInvalidateFramebuffer || m_Table.glInvalidateFramebuffer == nullptr)
        return;
    if (bound.name == 0)
    {
        if (IsNoneSurface(&m_DefaultDepth))
            return;
        const GLenum attachments[] = { GL_DEPTH, GL_STENCIL };
        m_Table.glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, attachments);
        return;
    }
    const GLenum attachments[] = { GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT };
    m_Table.glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, attachments);
}
