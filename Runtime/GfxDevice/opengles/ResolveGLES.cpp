/*
 * Decides when a surface must be resolved before it is read, and performs the resolve by blitting
 * between framebuffers or with Apple's resolve call on level 1 contexts. CreateResolveSurfaceGLES
 * ties the steps together: it asks NeedsResolveGLES, makes a single-sample texture in the
 * destination's format, resolves into it and leaves it bound for reading until
 * ReleaseResolveSurfaceGLES. The resolves work on the framebuffer manager's bound target, so
 * pending target changes are applied first and the target is bound again afterwards.
 */
#include "Runtime/GfxDevice/opengles/ResolveGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceObjectsGLES.h"

namespace
{
enum : uint32_t { kResolveSRGBSurfaceFlag = 0x4 };
enum : int32_t { kResolveRGBA8Row = 3, kResolveFirstColorReadBuffer = 3, kResolveColorMask = 0, kResolveDepthMask = 1 };

// The cast is unchecked: the surface has to be a RenderSurfaceGLES record.
const RenderSurfaceGLES& AsResolveSurface(const RenderSurfaceBase& surface)
{
    return static_cast<const RenderSurfaceGLES&>(surface);
}

// Where the source sits among the bound colour targets: matched by
// renderbuffer, else by texture id; -1 when absent.
int32_t BoundColorIndexOf(const RenderTargetSetup& setup, const RenderSurfaceGLES& source)
{
    const int32_t count = setup.colorCount < 0 ? 0 : (setup.colorCount > kMaxColorRenderTargets ? kMaxColorRenderTargets : setup.colorCount);
    // A renderbuffer name of 0 means there is none, so the loop condition skips this pass;
    // otherwise two surfaces without renderbuffers would match each other. The texture id pass
    // does the same.
    for (int32_t i = 0; i < count && source.renderbuffer != 0; ++i)
        if (setup.color[i] != nullptr && AsResolveSurface(*setup.color[i]).renderbuffer == source.renderbuffer)
            return i;
    for (int32_t i = 0; i < count && source.textureID != 0; ++i)
        if (setup.color[i] != nullptr && setup.color[i]->textureID == source.textureID)
            return i;
    return -1;
}
}

int32_t GetSurfaceFormatIndexGLES(const GLTranslationTables& translation, const RenderSurfaceBase& surface)
{
    if (surface.backBuffer)
    {
        const uint32_t format = GetGraphicsCaps().gles.defaultRenderTargetFormat;
        // The format is checked against the table size before it is used as an index. A result of
        // 0 or -1 falls back to RGBA8, as row 0 counts as no format.
        const int32_t row = format < uint32_t(kGLRenderTextureFormatCount)
            ? translation.GetRenderTextureFormatRow(int32_t(format), (surface.flags & kResolveSRGBSurfaceFlag) != 0)
            : -1;
        return row > 0 ? row : kResolveRGBA8Row;
    }
    const uint32_t row = AsResolveSurface(surface).formatIndex;
    return row != 0 && row < uint32_t(kGLFormatRowCount) ? int32_t(row) : kResolveRGBA8Row;
}

// Relies on the table placing an sRGB row directly after its linear twin: row n is sRGB when the
// twin of n - 1 is n. Row 0 is excluded, so the lookup never gets a negative row.
bool IsSRGBFormatIndex(int32_t row)
{
    return row > 0 && GLTranslationTables::GetSRGBTwin(row - 1) == row;
}

// Depth rows come out as known but with neither colour nor alpha, which SourceChannelsCover treats
// as empty. An external format not listed here is unknown and never covers or is covered.
FormatChannelsGLES GetFormatChannels(const GLTranslationTables& translation, int32_t row)
{
    const TextureFormatGL& format = translation.GetFormat(row);
    if ((format.flags & TextureFormatGL::kDepth) != 0)
        return { 0, false, true };
    switch (format.externalFormat)
    {
        case GL_DEPTH_COMPONENT:
        case GL_DEPTH_STENCIL: return { 0, false, true };
        case GL_RED:
        case GL_RED_INTEGER: return { 1, false, true };
        case GL_ALPHA: return { 0, true, true };
        case GL_RG:
        case GL_RG_INTEGER: return { 2, false, true };
        case GL_RGB:
        case GL_RGB_INTEGER: return { 3, false, true };
        case GL_RGBA:
        case GL_RGBA_INTEGER: return { 3, true, true };
        default: return { 0, false, false };
    }
}

bool SourceChannelsCover(const GLTranslationTables& translation, int32_t sourceRow, int32_t destinationRow, bool allowEmpty)
{
    const FormatChannelsGLES source = GetFormatChannels(translation, sourceRow);
    const FormatChannelsGLES destination = GetFormatChannels(translation, destinationRow);
    if (!source.known || !destination.known)
        return false;
    const bool empty = (source.colors == 0 && !source.alpha) || (destination.colors == 0 && !destination.alpha);
    if (empty && !allowEmpty)
        return false;
    // RGBA covers RGB (3 >= 3, no alpha wanted), but RGB does not cover RGBA for lack of alpha,
    // nor RG cover RGB (2 < 3). Two depth rows pass as 0 >= 0 when allowEmpty is set.
    return source.colors >= destination.colors && (source.alpha || !destination.alpha);
}

bool NeedsResolveGLES(GLFunctionTable& table, const RenderSurfaceBase& source, const RenderSurfaceBase* destination)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasMsaaRenderTargets || caps.hasMultisampledRenderToTexture)
        return false;
    // Tested ahead of the sample counts, so a single-sample source also needs a resolve when just
    // one of the two formats is sRGB.
    if (destination != nullptr && caps.gles.hasBlitFramebuffer)
    {
        const GLTranslationTables& translation = table.GetTranslation();
        if (IsSRGBFormatIndex(GetSurfaceFormatIndexGLES(translation, source)) != IsSRGBFormatIndex(GetSurfaceFormatIndexGLES(translation, *destination)))
            return true;
    }
    if (source.backBuffer)
    {
        GLint sampleBuffers = 0;
        // GL answers this for the framebuffer bound at the time of the call, not for the surface
        // passed in.
        table.glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
        return sampleBuffers > 0;
    }
    return source.samples > 1;
}

void ResolveIntoSurfaceGLES(GfxDeviceGLES& device, RenderSurfaceBase& destination, RenderSurfaceBase& source)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Goes on when resolves are explicit, or whenever msaaDisabledByOs is set; otherwise the
    // destination is left untouched.
    if (!(caps.hasMsaaRenderTargets && !caps.hasMultisampledRenderToTexture) && !caps.gles.msaaDisabledByOs)
        return;
    GLFunctionTable& table = device.GetFunctionTable();
    FramebufferManagerGLES& framebuffers = GetActiveFramebufferManager(device);
    // Pending changes are bound first, so that the active setup searched below describes the
    // framebuffer that is really bound.
    if (framebuffers.IsBindNeeded())
        framebuffers.BindPendingTarget();
    // A source that is not bound is read from its own framebuffer rather
    // than from whatever the bound one holds.
    int32_t index = BoundColorIndexOf(framebuffers.GetActiveSetup(), AsResolveSurface(source));
    const GLContextObject current = index >= 0 ? framebuffers.GetBoundFramebuffer()
        : (source.backBuffer ? framebuffers.GetDefaultFramebuffer() : framebuffers.ColorSurfaceFramebuffer(&source));
    // A source read from its own framebuffer sits at the first colour attachment, so -1 becomes 0.
    index = index >= 0 ? index : 0;
    const GLContextObject target = framebuffers.ColorSurfaceFramebuffer(&destination);
    // Apple's call takes no arguments and resolves the read framebuffer into the draw framebuffer,
    // so both are bound for it and then put back.
    if (table.GetLevel() == 1 && source.samples > 1 && table.glResolveMultisampleFramebufferAPPLE != nullptr)
    {
        const GLContextObject savedDraw = table.GetBoundFramebuffer(0);
        const GLContextObject savedRead = table.GetBoundFramebuffer(1);
        table.BindFramebuffer(1, current);
        table.BindFramebuffer(0, target);
        table.glResolveMultisampleFramebufferAPPLE();
        table.BindFramebuffer(1, savedRead);
        table.BindFramebuffer(0, savedDraw);
    }
    else
    {
        // The read buffer is the first colour code plus the attachment index: a source bound as
        // colour target 2 is read with 3 + 2 = 5.
        table.BlitFramebufferSimple(current, kResolveFirstColorReadBuffer + index, target, destination.width, destination.height, kResolveColorMask);
    }
    // The framebuffer bindings were changed above, so the manager is made to bind its target again
    // even if the target itself has not changed.
    framebuffers.ForceRebind();
    framebuffers.BindPendingTarget();
}

RenderSurfaceGLES* CreateResolveSurfaceGLES(GfxDeviceGLES& device, RenderSurfaceBase& source, const RenderSurfaceBase& destination)
{
    GLFunctionTable& table = device.GetFunctionTable();
    // An empty source is turned away before a record or texture id is allocated for it.
    if (!NeedsResolveGLES(table, source, &destination) || source.width <= 0 || source.height <= 0)
        return nullptr;
    RenderSurfaceBase* record = device.AllocateSurfaceRecord(true);
    if (record == nullptr)
        return nullptr;
    RenderSurfaceGLES& surface = static_cast<RenderSurfaceGLES&>(*record);
    surface.textureID = device.CreateTextureID();
    surface.width = source.width;
    surface.height = source.height;
    surface.depth = 1;
    surface.samples = 1;
    surface.dimension = 2;
    surface.backBuffer = false;
    // Taking the destination's format, not the source's, lets the resolve do any sRGB conversion,
    // so a later copy finds matching formats.
    CreateSurfaceObjectsGLES(device, surface, GetSurfaceFormatIndexGLES(table.GetTranslation(), destination), false);
    ResolveIntoSurfaceGLES(device, surface, source);
    // Has to follow the resolve, which ends by binding the device's own target again and would
    // undo this read binding.
    table.BindFramebuffer(1, GetActiveFramebufferManager(device).ColorSurfaceFramebuffer(&surface));
    return &surface;
}

void ReleaseResolveSurfaceGLES(GfxDeviceGLES& device, RenderSurfaceGLES* surface, const GLContextObject& drawBinding)
{
    if (surface == nullptr)
        return;
    device.GetFunctionTable().BindFramebuffer(0, drawBinding);
    // The GL objects go before the record, because their names are stored in it.
    device.DestroySurfaceObjects(surface);
    device.FreeSurfaceRecord(surface);
}

void ResolveDepthIntoTextureGLES(GfxDeviceGLES& device, RenderSurfaceBase& destination)
{
    if (!GetGraphicsCaps().gles.hasBlitFramebuffer)
        return;
    FramebufferManagerGLES& framebuffers = GetActiveFramebufferManager(device);
    // Makes sure the framebuffer read below is the target last set, not an earlier one.
    framebuffers.BindPendingTarget();
    device.GetFunctionTable().BlitFramebufferSimple(framebuffers.GetBoundFramebuffer(), 1, framebuffers.DepthSurfaceFramebuffer(&destination),
        destination.width, destination.height, kResolveDepthMask);
    // Brings the device's target back after the blit, as in ResolveIntoSurfaceGLES.
    framebuffers.ForceRebind();
    framebuffers.BindPendingTarget();
}
