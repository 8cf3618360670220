// Renderbuffers and framebuffer objects through the function table:
// creation, deletion that never leaves a dead binding, completeness with
// its diagnostic text, bit depths and blits.
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"

namespace
{
// Marks the absence of a framebuffer. Name 0 cannot do that, because it stands for a context's
// default framebuffer.
const GLContextObject kNoFramebuffer = { 0xFFFFFFFFu, kNoGLContext };
// An index for the table's own Enable, Disable and IsCachedEnabled, not a GL enum.
enum { kEnableFramebufferSRGB = 6 };

// The context is part of the identity: framebuffer objects are not shared, so two contexts can
// each have a framebuffer 5.
bool SameFramebuffer(const GLContextObject& a, const GLContextObject& b)
{
    return a.name == b.name && a.context == b.context;
}

const char* StatusName(GLenum status)
{
    switch (status)
    {
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "INCOMPLETE_ATTACHMENT";
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "INCOMPLETE_MISSING_ATTACHMENT";
        case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS: return "INCOMPLETE_DIMENSIONS";
        case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_DESKTOP: return "INCOMPLETE_FORMATS";
        case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_DESKTOP: return "INCOMPLETE_DRAW_BUFFER";
        case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_DESKTOP: return "INCOMPLETE_READ_BUFFER";
        case GL_FRAMEBUFFER_UNSUPPORTED: return "UNSUPPORTED";
        case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE: return "INCOMPLETE_MULTISAMPLE";
        case GL_FRAMEBUFFER_INCOMPLETE_VIEW_TARGETS_OVR: return "INCOMPLETE_VIEW_TARGETS_OVR";
        // Also reached for 0, which glCheckFramebufferStatus returns when the call itself fails.
        default: return "unknown error";
    }
}
}

uint32_t GLFunctionTable::CreateRenderbuffer(int32_t samples, int32_t row, int32_t width, int32_t height)
{
    const uint32_t internal = m_Translation->GetFormat(row).internalFormat;
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    // A count of 0 or 1 takes plain storage, and so does a request for 4 samples on a device
    // without multisampled targets. The caller is not told of the difference.
    if (samples > 1 && GetGraphicsCaps().hasMsaaRenderTargets)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internal, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, internal, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return name;
}

void GLFunctionTable::DeleteRenderbuffer(uint32_t& name)
{
    if (name == 0 || name == 0xFFFFFFFFu)
        return;
    // The renderbuffer binding is not cached, so it is cleared without asking whether this name is
    // the bound one.
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glDeleteRenderbuffers(1, &name);
    name = 0xFFFFFFFFu;
}

GLContextObject GLFunctionTable::CreateFramebuffer()
{
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    // The context is stored with the name so that DeleteFramebuffer can tell whether the name
    // means anything in the context current at that time.
    return GLContextObject{ name, m_CurrentContext };
}

void GLFunctionTable::DeleteFramebuffer(GLContextObject& framebuffer, const GLContextObject& fallback)
{
    if (framebuffer.name == 0 || SameFramebuffer(framebuffer, kNoFramebuffer))
        return;
    // The fallback can be the very framebuffer being deleted. Name 0 of the current context is
    // bound then, so a dead object is never put back.
    const GLContextObject replacement = SameFramebuffer(framebuffer, fallback) ? GLContextObject{ 0, m_CurrentContext } : fallback;
    // Slot 0 is the draw binding and slot 1 the read binding. GL resets a deleted binding by
    // itself but the cache would not notice, so both are moved off the object first.
    for (int32_t index = 0; index < 2; ++index)
        if (SameFramebuffer(m_Framebuffers[index], framebuffer))
            BindFramebuffer(index, replacement);
    // Another context's object dies with that context; GL reports the name.
    GLuint name = framebuffer.context == m_CurrentContext ? static_cast<GLuint>(framebuffer.name) : 0xFFFFFFFFu;
    glDeleteFramebuffers(1, &name);
    framebuffer = kNoFramebuffer;
}

void GLFunctionTable::DrawBuffers(int32_t count, const uint32_t* attachments)
{
    // OpenGL ES has no glDrawBuffer, so it always takes the list form. On desktop attachments[0]
    // is read even for a count of 0, so the array needs at least one element.
    if (count > 1 || !GetGraphicsCaps().gles.isDesktop)
        glDrawBuffers(count, attachments);
    else
        glDrawBuffer(attachments[0]);
}

bool GLFunctionTable::CheckFramebufferStatus(const GLContextObject& framebuffer, bool reportFlag, core::string* report)
{
    const GLContextObject previous = m_Framebuffers[0];
    // Slot 0 is used because GL_FRAMEBUFFER means the draw binding, both in the status call and in
    // the attachment queries below.
    BindFramebuffer(0, framebuffer);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    const bool complete = status == GL_FRAMEBUFFER_COMPLETE;
    // The text is built only on failure, and only if the caller set the flag and passed a string.
    // The return value does not depend on either.
    if (!complete && reportFlag && report != nullptr)
    {
        *report = Format("Framebuffer fail: %s\nDetailed description:\n", StatusName(status));
        const auto describe = [this, report](GLenum attachment, const char* label) {
            GLint type = GL_NONE, object = 0;
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
            // An empty attachment adds no line, so the report lists just what is attached.
            if (type == GL_NONE)
                return;
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &object);
            const char* typeName = type == GL_RENDERBUFFER ? "GL_RENDERBUFFER" : type == GL_TEXTURE ? "GL_TEXTURE" : "GL_NONE";
            *report += Format("%s Type:%s Value:%d\n", label, typeName, object);
        };
        for (int32_t i = 0; i < GetGraphicsCaps().maxRenderTargets && i < 8; ++i)
            describe(GL_COLOR_ATTACHMENT0 + i, Format("GL_COLOR_ATTACHMENT%d", i).c_str());
        describe(GL_DEPTH_ATTACHMENT, "GL_DEPTH_ATTACHMENT");
        describe(GL_STENCIL_ATTACHMENT, "GL_STENCIL_ATTACHMENT");
    }
    BindFramebuffer(0, previous);
    return complete;
}

GLFunctionTable::FramebufferBits GLFunctionTable::QueryFramebufferBits()
{
    FramebufferBits bits = {};
    // names and values are parallel arrays: entry i of one is stored through entry i of the other,
    // so both must change together.
    const GLenum names[6] = { GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS, GL_DEPTH_BITS, GL_STENCIL_BITS };
    int32_t* values[6] = { &bits.red, &bits.green, &bits.blue, &bits.alpha, &bits.depth, &bits.stencil };
    for (int i = 0; i < 6; ++i)
        glGetIntegerv(names[i], values[i]);
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Fields whose capability is missing are not queried and keep the zero from the
    // initialisation.
    if (caps.hasMsaaRenderTargets)
    {
        glGetIntegerv(GL_SAMPLES, &bits.samples);
        glGetIntegerv(GL_SAMPLE_BUFFERS, &bits.sampleBuffers);
    }
    if (caps.gles.hasNvCoverageSample)
    {
        glGetIntegerv(GL_COVERAGE_SAMPLES_NV, &bits.coverageSamples);
        glGetIntegerv(GL_COVERAGE_BUFFERS_NV, &bits.coverageBuffers);
    }
    return bits;
}

void GLFunctionTable::BlitFramebuffer(const GLContextObject& source, int32_t readBuffer, const GLContextObject& destination, const GLContextObject& intermediate,
    const BlitRect& from, const BlitRect& to, int32_t maskKind)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLContextObject previousDraw = m_Framebuffers[0];
    const GLContextObject previousRead = m_Framebuffers[1];
    GLint previousReadBuffer = GL_NONE;
    // The read buffer belongs to the framebuffer bound for reading, so it is fetched before the
    // source takes that place.
    glGetIntegerv(GL_READ_BUFFER, &previousReadBuffer);

    // GL_SAMPLES describes the draw framebuffer, so the source is bound for drawing just long
    // enough to be asked.
    BindFramebuffer(0, source);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    const bool multisampled = samples != 0;
    const bool sameSize = from.width == to.width && from.height == to.height;
    // Equal sizes copy texel for texel. A multisampled source that changes size uses the scaled
    // resolve if there is one; otherwise the two-pass branch below chooses its own filters and
    // ignores this value.
    const GLenum filter = sameSize ? GL_NEAREST : multisampled ? (caps.gles.hasBlitScaled ? GL_SCALED_RESOLVE_FASTEST_EXT : GL_LINEAR) : GL_LINEAR;
    const GLbitfield mask = GLTranslationTables::GetBlitMask(maskKind);
    // Requires the state to be enabled at present, so the Enable at the end turns back on only
    // what this call turned off.
    const bool toggleSRGB = caps.hasSrgb && caps.gles.srgbWriteControl && (maskKind & 1) != 0 && IsCachedEnabled(kEnableFramebufferSRGB);
    if (toggleSRGB)
        Disable(kEnableFramebufferSRGB);

    BindFramebuffer(1, source);
    // A readBuffer of 1 leaves the selection alone. The default framebuffer has no colour
    // attachments to choose from, so index 2 is used for it whatever was asked.
    if (readBuffer != 1)
        glReadBuffer(GLTranslationTables::GetAttachmentBuffer(source.name == 0 ? 2 : readBuffer));
    // GL takes corners instead of sizes: x 4 with width 16 becomes 4 and 20.
    const auto blit = [this, mask](const BlitRect& a, const BlitRect& b, GLenum blitFilter) {
        glBlitFramebuffer(a.x, a.y, a.x + a.width, a.y + a.height, b.x, b.y, b.x + b.width, b.y + b.height, mask, blitFilter);
    };
    // GL resolves a multisampled image only between rectangles of equal size. For 16 to 8 the
    // first pass copies 16 to 16 into the intermediate and the second scales 16 to 8, so the
    // intermediate must be single-sampled and cover the from rectangle.
    if (!sameSize && multisampled && !caps.gles.hasBlitScaled)
    {
        // Resolve at the source size first, then scale the resolved image.
        BindFramebuffer(0, intermediate);
        blit(from, from, GL_NEAREST);
        BindFramebuffer(1, intermediate);
        BindFramebuffer(0, destination);
        blit(from, to, GL_LINEAR);
    }
    else
    {
        BindFramebuffer(0, destination);
        blit(from, to, filter);
    }

    // The previous read framebuffer is bound before its read buffer is set, since glReadBuffer
    // changes the framebuffer bound at that moment. The source keeps the read buffer chosen above.
    BindFramebuffer(1, previousRead);
    if (readBuffer != 1)
        glReadBuffer(static_cast<GLenum>(previousReadBuffer));
    BindFramebuffer(0, previousDraw);
    if (toggleSRGB)
        Enable(kEnableFramebufferSRGB);
}

void GLFunctionTable::BlitFramebufferSimple(const GLContextObject& source, int32_t readBuffer, const GLContextObject& destination, int32_t width, int32_t height, int32_t maskKind)
{
    // Without the capability nothing is copied and the caller gets no sign of it.
    if (!GetGraphicsCaps().gles.hasBlitFramebuffer)
        return;
    const BlitRect rect = { 0, 0, width, height };
    // One rectangle serves both sides, so the sizes are equal and the two-pass branch is not
    // taken. That is why no intermediate framebuffer is needed.
    BlitFramebuffer(source, readBuffer, destination, kNoFramebuffer, rect, rect, maskKind);
}
