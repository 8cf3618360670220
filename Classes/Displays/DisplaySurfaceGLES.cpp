/*
 * Builds the GL objects of a display surface, wraps them for the engine, and carries a finished
 * frame from them to the screen. Creation runs in the order system buffer, target buffers, depth
 * buffer, engine surfaces, because the later steps read names and formats the earlier ones left in
 * the surface struct. A name of 0 there means the object does not exist, and later steps choose
 * their path by it. Each frame, PreparePresentGLES comes before PresentSurfaceGLES.
 */
#include "Classes/Displays/DisplaySurfaceGLES.h"

#include <GLES3/gl3.h>
#include "Classes/Displays/DisplayLayer.h"
#include "Classes/Displays/FrameCapture.h"
#include "Classes/Displays/RenderSurfacesGLES.h"
#include "Classes/PluginListeners.h"
#include "Platform/Host/HostGLContext.h"
#include "Platform/Host/HostLog.h"

namespace
{
// Shared by all surfaces and false until filled. Creation and present both read them, so a change
// in between calls for recreating the surfaces.
GLESDisplayFlags s_DisplayFlags = {};

DisplaySurfaceDesc TargetDesc(const TarvoDisplaySurfaceGLES& s)
{
    return DisplaySurfaceDesc{ int32_t(s.targetW), int32_t(s.targetH), s.msaaSamples };
}

DisplaySurfaceDesc SystemDesc(const TarvoDisplaySurfaceGLES& s)
{
    return DisplaySurfaceDesc{ int32_t(s.systemW), int32_t(s.systemH), 1 };
}

// Sample counts 0 and 1 both mean none, and 4 without support also gives false. Creation and
// present must get the same answer: if it turned true only later, the resolve would read from
// framebuffer 0.
bool UsesMSAA(const TarvoDisplaySurfaceGLES& s)
{
    return s_DisplayFlags.msaaSupported && s.msaaSamples > 1;
}

// Sizes the bound renderbuffer to the target. Colour and depth both come through here, since a
// framebuffer is complete only when its attachments have equal sample counts.
void MultisampleStorage(const TarvoDisplaySurfaceGLES& s, uint32_t format)
{
    // This host's contexts of level 2 have no multisampled storage call of
    // their own: the level-3 entry point serves both.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s.msaaSamples, format, GLsizei(s.targetW), GLsizei(s.targetH));
}

// Invalidates the attachments on the target (read or whole framebuffer).
void Discard(GLenum target, const GLenum* attachments, GLsizei count)
{
    TarvoDiscardFramebuffer(target, count, attachments);
}

void DeleteRenderbuffer(uint32_t& name)
{
    if (name != 0)
        glDeleteRenderbuffers(1, &name);
    name = 0;
}

void DeleteFramebuffer(uint32_t& name)
{
    if (name != 0)
        glDeleteFramebuffers(1, &name);
    name = 0;
}
}

void InitRenderingGLES(int32_t api)
{
    s_DisplayFlags = {};
    if (api != 2 && api != 3)
    {
        HostAssertionFailure("api == apiOpenGLES2 || api == apiOpenGLES3");
        return;
    }
    // OpenGL ES 3 has these features in its core, so no extension is asked for; level 2 depends on
    // the driver's extensions for each.
    if (api == 3)
    {
        s_DisplayFlags = { true, true, true };
        return;
    }
    s_DisplayFlags.discardSupported = TarvoQueryGLExtension("GL_EXT_discard_framebuffer");
    s_DisplayFlags.msaaSupported = TarvoQueryGLExtension("GL_APPLE_framebuffer_multisample");
    s_DisplayFlags.packedDepthStencilSupported = TarvoQueryGLExtension("GL_OES_packed_depth_stencil");
}

const GLESDisplayFlags& GetGLESDisplayFlags()
{
    return s_DisplayFlags;
}

void SetGLESDisplayFlags(const GLESDisplayFlags& flags)
{
    s_DisplayFlags = flags;
}

HostGLContext* CreateSharedEAGLContext(HostGLContext* context, int32_t api)
{
    return HostGLContext::Create(context != nullptr ? context->GetAPI() : api, context);
}

GLContextScope::GLContextScope(HostGLContext* context) : m_Previous(HostGLContext::GetCurrent()), m_Changed(false)
{
    // A null context leaves the current one in place. m_Changed stays false when the context is
    // already current or cannot be made current, so a create step calling its destroy step
    // switches only once.
    if (context != nullptr && context != m_Previous)
        m_Changed = context->MakeCurrent();
}

void RestoreGLContext(HostGLContext* previous)
{
    if (previous != nullptr)
        previous->MakeCurrent();
    else
        HostGLContext::ClearCurrent();
}

GLContextScope::~GLContextScope()
{
    if (m_Changed)
        RestoreGLContext(m_Previous);
}

// Recreates the displayed framebuffer, and has to run before the other create steps, which take
// colorFormat and the system names from here. Without a target or multisampled framebuffer it also
// deletes the depth buffer, so CreateDepthBufferGLES must follow.
void CreateSystemBufferGLES(TarvoDisplaySurfaceGLES& s)
{
    GLContextScope scope(s);
    DestroySystemBufferGLES(s);
    s.layer->SetOpaque(true);
    s.layer->SetRetainedBacking(false);
    s.layer->SetColorFormat(GL_RGBA8);
    s.colorFormat = GL_RGBA8;
    glGenRenderbuffers(1, &s.systemColorRB);
    glBindRenderbuffer(GL_RENDERBUFFER, s.systemColorRB);
    if (!s.layer->RenderbufferStorage(true))
        HostLog("The display's colour buffer could not be allocated\n");
    glGenFramebuffers(1, &s.systemFB);
    TarvoBindFramebuffer(0, s.systemFB);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.systemColorRB);
}

void DestroySystemBufferGLES(TarvoDisplaySurfaceGLES& s)
{
    GLContextScope scope(s);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    TarvoBindFramebuffer(0, 0);
    if (s.systemColorRB != 0)
    {
        glBindRenderbuffer(GL_RENDERBUFFER, s.systemColorRB);
        s.layer->RenderbufferStorage(false);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        DeleteRenderbuffer(s.systemColorRB);
    }
    // Without a separate target the depth buffer hung on the system one.
    if (s.targetFB == 0 && s.msaaFB == 0)
        DeleteRenderbuffer(s.depthRB);
    DeleteFramebuffer(s.systemFB);
}

// Makes none, one or both of the extra framebuffers. A 568 x 320 target on a larger screen with 4
// samples gets both: the engine draws into the multisampled one, which is later resolved into the
// texture.
void CreateTargetBufferGLES(TarvoDisplaySurfaceGLES& s)
{
    GLContextScope scope(s);
    DestroyTargetBufferGLES(s);
    // No texture cache on this host: a separate target exists only for
    // another rendering size.
    if (s.targetW != s.systemW || s.targetH != s.systemH)
    {
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glGenTextures(1, &s.targetColorRT);
        glBindTexture(GL_TEXTURE_2D, s.targetColorRT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // The default minifying filter needs mipmaps, and with only level 0 present the texture
        // would be incomplete. Level 2 contexts also need clamped edges for sides that are not
        // powers of two, such as 568.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(s.targetW), GLsizei(s.targetH), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &s.targetFB);
        TarvoBindFramebuffer(0, s.targetFB);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.targetColorRT, 0);
        glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    }
    if (UsesMSAA(s))
    {
        glGenRenderbuffers(1, &s.msaaColorRB);
        glBindRenderbuffer(GL_RENDERBUFFER, s.msaaColorRB);
        glGenFramebuffers(1, &s.msaaFB);
        TarvoBindFramebuffer(0, s.msaaFB);
        // Uses the system buffer's format, as a multisampled blit needs matching formats on both
        // sides.
        MultisampleStorage(s, s.colorFormat);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.msaaColorRB);
    }
}

void DestroyTargetBufferGLES(TarvoDisplaySurfaceGLES& s)
{
    GLContextScope scope(s);
    if (s.targetColorRT != 0)
        glDeleteTextures(1, &s.targetColorRT);
    s.targetColorRT = 0;
    TarvoBindFramebuffer(0, 0);
    TarvoBindFramebuffer(1, 0);
    DeleteFramebuffer(s.targetFB);
    DeleteRenderbuffer(s.msaaColorRB);
    DeleteFramebuffer(s.msaaFB);
}

void CreateDepthBufferGLES(TarvoDisplaySurfaceGLES& s)
{
    GLContextScope scope(s);
    DestroyDepthBufferGLES(s);
    // The old buffer is gone by now and depthRB stays 0, which makes CreateEngineSurfacesGLES
    // choose a dummy depth surface.
    if (s.disableDepthAndStencil)
        return;
    s.depthFormat = s_DisplayFlags.packedDepthStencilSupported ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    glGenRenderbuffers(1, &s.depthRB);
    glBindRenderbuffer(GL_RENDERBUFFER, s.depthRB);
    if (UsesMSAA(s))
        MultisampleStorage(s, s.depthFormat);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, s.depthFormat, GLsizei(s.targetW), GLsizei(s.targetH));
    // The same choice as in CreateEngineSurfacesGLES, multisampled first, then target, then
    // system: depth must hang on the framebuffer the engine draws into.
    TarvoBindFramebuffer(0, s.msaaFB != 0 ? s.msaaFB : (s.targetFB != 0 ? s.targetFB : s.systemFB));
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depthRB);
    if (s_DisplayFlags.packedDepthStencilSupported)
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s.depthRB);
}

void DestroyDepthBufferGLES(TarvoDisplaySurfaceGLES& s)
{
    GLContextScope scope(s);
    DeleteRenderbuffer(s.depthRB);
}

void CreateEngineSurfacesGLES(TarvoDisplaySurfaceGLES& s)
{
    GLContextScope scope(s);
    uint32_t framebuffer = s.systemFB, texture = 0, renderbuffer = s.systemColorRB;
    if (s.msaaFB != 0)
    {
        framebuffer = s.msaaFB;
        renderbuffer = s.msaaColorRB;
    }
    else if (s.targetFB != 0)
    {
        framebuffer = s.targetFB;
        texture = s.targetColorRT;
        renderbuffer = 0;
    }
    const DisplaySurfaceDesc target = TargetDesc(s);
    s.engineColorBuffer = TarvoCreateRenderSurfaceGLES(s.engineColorBuffer, true, texture, renderbuffer, s.colorFormat, target);
    s.engineDepthBuffer = s.depthRB != 0 ? TarvoCreateRenderSurfaceGLES(s.engineDepthBuffer, false, 0, s.depthRB, s.depthFormat, target)
                                         : TarvoCreateDummySurface(s.engineDepthBuffer, false, target);
    TarvoRegisterFramebuffer(s.engineColorBuffer, s.engineDepthBuffer, framebuffer);

    // These three are rebuilt from nothing, because a new layout can make them unnecessary: when
    // the engine draws straight into the system framebuffer they stay null.
    TarvoDestroyRenderSurface(s.systemColorBuffer);
    TarvoDestroyRenderSurface(s.systemDepthBuffer);
    TarvoDestroyRenderSurface(s.resolvedColorBuffer);
    s.systemColorBuffer = s.systemDepthBuffer = s.resolvedColorBuffer = nullptr;
    if (s.msaaFB == 0 && s.targetFB == 0)
        return;
    const DisplaySurfaceDesc system = SystemDesc(s);
    s.systemColorBuffer = TarvoCreateRenderSurfaceGLES(nullptr, true, 0, s.systemColorRB, s.colorFormat, system);
    s.systemDepthBuffer = TarvoCreateDummySurface(nullptr, false, system);
    TarvoRegisterFramebuffer(s.systemColorBuffer, s.systemDepthBuffer, s.systemFB);
    // The engine's colour surface wraps the multisampled renderbuffer here, so the texture it
    // resolves into gets a surface of its own as the source of the copy.
    if (s.msaaFB != 0 && s.targetFB != 0)
        s.resolvedColorBuffer = TarvoCreateRenderSurfaceGLES(nullptr, true, s.targetColorRT, 0, s.colorFormat, target);
}

void DestroyEngineSurfacesGLES(TarvoDisplaySurfaceGLES& s)
{
    GLContextScope scope(s);
    for (RenderSurfaceBase** surface : { &s.engineColorBuffer, &s.systemColorBuffer, &s.engineDepthBuffer, &s.systemDepthBuffer, &s.resolvedColorBuffer })
    {
        TarvoDestroyRenderSurface(*surface);
        *surface = nullptr;
    }
}

// Takes the frame through resolve, screenshot, plugin callback, copy and discard, in that order.
// The first two scopes end before the callback, so plugins run with the caller's context.
void PreparePresentGLES(TarvoDisplaySurfaceGLES& s, HostGLContext* mainContext)
{
    const GLenum depthStencil[2] = { GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT };
    const GLenum all[3] = { GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT };
    {
        GLContextScope scope(s);
        if (UsesMSAA(s))
        {
            // Index 1 is the read binding, 0 the draw binding.
            TarvoBindFramebuffer(1, s.msaaFB);
            TarvoBindFramebuffer(0, s.targetFB != 0 ? s.targetFB : s.systemFB);
            // Only colour is resolved, so multisampled depth and stencil can be dropped before the
            // blit.
            if (s_DisplayFlags.discardSupported)
                Discard(GL_READ_FRAMEBUFFER, depthStencil, 2);
            // A multisampled blit cannot scale, so both rectangles have the target's size; scaling
            // is left to the copy further down.
            glBlitFramebuffer(0, 0, GLint(s.targetW), GLint(s.targetH), 0, 0, GLint(s.targetW), GLint(s.targetH), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
    }
    // Follows the resolve because multisampled pixels cannot be read back directly, and precedes
    // the copy, so the image has the target's size. allowScreenshot is tested first because the
    // request check also marks frames held back by loading.
    if (s.allowScreenshot && TarvoIsScreenshotRequested())
    {
        GLContextScope scope(s);
        TarvoBindFramebuffer(1, s.targetFB != 0 ? s.targetFB : s.systemFB);
        TarvoCaptureScreenshot(int32_t(s.targetW), int32_t(s.targetH));
    }
    CallRenderDelegateFrameResolved();
    if (s.targetColorRT != 0)
    {
        GLContextScope scope(mainContext);
        if (s.systemColorBuffer == nullptr || s.systemDepthBuffer == nullptr)
            HostAssertionFailure("surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
        else
            TarvoBlitToSystemBuffer(s.resolvedColorBuffer != nullptr ? s.resolvedColorBuffer : s.engineColorBuffer, s.systemColorBuffer, s.systemDepthBuffer);
    }
    if (!s_DisplayFlags.discardSupported)
        return;
    GLContextScope scope(s);
    if (s.msaaFB != 0)
        Discard(GL_READ_FRAMEBUFFER, all, 3);
    if (s.targetFB != 0)
    {
        TarvoBindFramebuffer(0, s.targetFB);
        Discard(GL_FRAMEBUFFER, all, 3);
    }
    TarvoBindFramebuffer(0, s.systemFB);
    // Colour is left out here: it is what PresentSurfaceGLES shows next.
    Discard(GL_FRAMEBUFFER, depthStencil, 2);
}

void PresentSurfaceGLES(TarvoDisplaySurfaceGLES& s)
{
    if (s.context == nullptr || s.systemColorRB == 0)
        return;
    GLContextScope scope(s);
    glBindRenderbuffer(GL_RENDERBUFFER, s.systemColorRB);
    s.layer->PresentRenderbuffer(s.systemFB);
}
