/*
 * Copies a rectangle of the active color target 0 to the origin of a destination surface's
 * texture. CopyTargetToSurfaceGLES aims the read binding at the current draw framebuffer, resolves
 * the source where needed, and then either draws it with the blit program or hands over to
 * CopyWithoutDraw, which tries its methods in a fixed order. Once the framebuffer bindings have
 * been changed, each way out puts the saved ones back.
 */
#include "Runtime/GfxDevice/opengles/CopyTargetGLES.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/ResolveGLES.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"

namespace
{
enum : int32_t { kCopyTargetRGBA8Row = 3, kCopyTargetKeepAlpha = 1, kCopyTargetColorMask = 0, kCopyTargetKeepReadBuffer = 1, kFirstDesktopLevel = 5 };

// The copy without a drawable source texture: a direct texture copy where
// the formats allow it, else a framebuffer blit, else a read-back through
// the CPU for an RGBA8 destination.
void CopyWithoutDraw(GfxDeviceGLES& device, const TextureRecordGLES& destinationTexture, RenderSurfaceBase& destination, int32_t sourceRow,
    int32_t destinationRow, int32_t x, int32_t y, int32_t width, int32_t height)
{
    GLFunctionTable& table = device.GetFunctionTable();
    const GLTranslationTables& translation = table.GetTranslation();
    const bool sameSRGB = IsSRGBFormatIndex(sourceRow) == IsSRGBFormatIndex(destinationRow);
    // Identical formats always qualify. Different ones must agree on sRGB and, below the desktop
    // level, also be non-float with the source supplying the destination's channels. An sRGB
    // source with a linear destination fails here and at the blit below, leaving only the
    // read-back.
    const bool copyable = sourceRow == destinationRow
        || (sameSRGB && (table.GetLevel() >= kFirstDesktopLevel
            || (!translation.IsFloat(sourceRow) && !translation.IsFloat(destinationRow) && SourceChannelsCover(translation, sourceRow, destinationRow, false))));
    if (copyable)
    {
        // Reads from the read framebuffer and writes to the texture bound to GL_TEXTURE_2D, both
        // of which the caller has set up.
        table.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
        return;
    }
    if (GetGraphicsCaps().gles.hasBlitFramebuffer && sameSRGB)
    {
        // Both rectangles have the same size, so nothing is scaled: a 64x32 area at (16, 8) lands
        // at (0, 0).
        const GLFunctionTable::BlitRect from = { x, y, width, height };
        const GLFunctionTable::BlitRect to = { 0, 0, width, height };
        const GLContextObject none = { 0xFFFFFFFFu, kNoGLContext };
        table.BlitFramebuffer(table.GetBoundFramebuffer(1), kCopyTargetKeepReadBuffer, GetActiveFramebufferManager(device).ColorSurfaceFramebuffer(&destination),
            none, from, to, kCopyTargetColorMask);
        return;
    }
    if (destinationRow == kCopyTargetRGBA8Row)
    {
        device.ResolveBarrierKind(destinationTexture.lastGpuWriteEpoch, kBarrierPixelBuffer);
        // Four bytes per pixel, so 64x32 takes 8192 bytes. Widening before the multiplication
        // avoids 32-bit overflow.
        const size_t size = size_t(width) * size_t(height) * 4;
        void* pixels = MallocWithLabel(size, 16, kMemTempAlloc);
        if (pixels == nullptr)
            return;
        table.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        table.UploadSubImage(destinationTexture.name, destinationTexture.target, kCopyTargetRGBA8Row, 0, 0, 0, 0, width, height, 1, size, pixels);
        FreeWithLabel(pixels, kMemTempAlloc);
        return;
    }
    ErrorString(Format("Unsupported render texture format :%d", destinationRow).c_str());
}
}

void CopyTargetToSurfaceGLES(GfxDeviceGLES& device, RenderSurfaceBase& destination, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const TextureRecordGLES* destinationTexture = FindTextureRecordGLES(destination.textureID);
    FramebufferManagerGLES& framebuffers = GetActiveFramebufferManager(device);
    const RenderTargetSetup& active = framebuffers.GetActiveSetup();
    RenderSurfaceBase* source = active.colorCount > 0 ? active.color[0] : nullptr;
    // These cases return before any binding has changed, so there is nothing to restore.
    if (destinationTexture == nullptr || destinationTexture->name == 0 || source == nullptr || width <= 0 || height <= 0)
        return;
    GLFunctionTable& table = device.GetFunctionTable();
    const GLTranslationTables& translation = table.GetTranslation();
    // Index 1 is the read binding and 0 the draw binding. Copies, blits and glReadPixels take
    // their pixels from the read framebuffer, so it must be the one being rendered to.
    const GLContextObject savedRead = table.GetBoundFramebuffer(1);
    const GLContextObject savedDraw = table.GetBoundFramebuffer(0);
    table.BindFramebuffer(1, savedDraw);

    const int32_t destinationRow = GetSurfaceFormatIndexGLES(translation, destination);
    RenderSurfaceGLES* resolved = nullptr;
    if (NeedsResolveGLES(table, *source, &destination))
    {
        device.ResolveBarrierKind(destinationTexture->lastGpuWriteEpoch, kBarrierFramebuffer);
        const int32_t sourceRow = GetSurfaceFormatIndexGLES(translation, *source);
        // The direct resolve takes no rectangle, so it serves only a copy of the full source. For
        // a 1280x720 source, (0, 0, 1280, 720) qualifies, while the same copy starting at x = 8
        // goes through an intermediate surface.
        const bool whole = x == 0 && y == 0 && width == source->width && height == source->height;
        if (whole && (sourceRow == destinationRow || SourceChannelsCover(translation, sourceRow, destinationRow, true)))
        {
            ResolveIntoSurfaceGLES(device, destination, *source);
            table.BindFramebuffer(1, savedRead);
            return;
        }
        resolved = CreateResolveSurfaceGLES(device, *source, destination);
        // When no intermediate surface could be made, the copy goes on with the original source.
        if (resolved != nullptr)
            source = resolved;
    }

    const GfxTextureParam binding{ 0, kNoSamplerObject, destination.textureID };
    // CopyWithoutDraw may use glCopyTexSubImage2D, which has no texture argument and writes to
    // whatever is bound.
    device.SetTextures(2, 1, &binding);
    device.ResolveBarrierKind(destinationTexture->lastGpuWriteEpoch, kBarrierTextureUpdate);
    // Worked out again because source may now be the resolved surface.
    const int32_t sourceRow = GetSurfaceFormatIndexGLES(translation, *source);
    const TextureRecordGLES* sourceTexture = source->textureID != 0 ? FindTextureRecordGLES(source->textureID) : nullptr;
    // Drawing needs a source that can be sampled; a surface without a texture, or one in an sRGB
    // format, takes the other path.
    if (sourceTexture != nullptr && sourceTexture->name != 0 && !IsSRGBFormatIndex(sourceRow))
    {
        const GLContextObject target = framebuffers.ColorSurfaceFramebuffer(&destination);
        // Sampling a texture that is attached to the bound draw framebuffer is undefined in GL, so
        // the destination has to replace the source here before the draw.
        table.BindFramebuffer(0, target);
        table.BindFramebuffer(1, target);
        BlitProgramGLES& blit = framebuffers.GetBlitProgram();
        if (blit.Create(device, kCopyTargetKeepAlpha, false))
            blit.DrawRect(device, source->width, source->height, source->textureID, RectInt{ x, y, width, height }, RectInt{ 0, 0, width, height });
        // Runs even when the blit program could not be created and nothing was drawn.
        table.BindFramebuffer(0, savedDraw);
    }
    else
    {
        CopyWithoutDraw(device, *destinationTexture, destination, sourceRow, destinationRow, x, y, width, height);
    }
    table.BindFramebuffer(1, savedRead);
    // The intermediate surface has to live until here, since source may point to it throughout the
    // copy.
    ReleaseResolveSurfaceGLES(device, resolved, savedDraw);
}
