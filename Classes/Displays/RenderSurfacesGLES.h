#pragma once
// The engine side of a display's surfaces on the OpenGL ES back end: render
// surfaces around the display's own GL objects, the framebuffer a pair of
// them means, the copy of a separate target into the displayed buffer, and
// the hand-over of a display's surfaces as the device's back buffer. Every
// call goes to the back-end device (the real one when rendering is
// threaded) and needs the display's context current.
#include <cstdint>

struct RenderSurfaceBase;

struct DisplaySurfaceDesc
{
    int32_t width;
    int32_t height;
    int32_t samples;
};

// A surface wrapping the GL texture (when not 0) or renderbuffer, made or
// re-made in place; null when the back end is not OpenGL ES.
RenderSurfaceBase* TarvoCreateRenderSurfaceGLES(RenderSurfaceBase* existing, bool isColor, uint32_t texture, uint32_t renderbuffer, uint32_t format,
    const DisplaySurfaceDesc& desc);
// A surface without storage, of the description's size.
RenderSurfaceBase* TarvoCreateDummySurface(RenderSurfaceBase* existing, bool isColor, const DisplaySurfaceDesc& desc);
// Frees the record; the GL objects it wraps stay the display's.
void TarvoDestroyRenderSurface(RenderSurfaceBase* surface);
// Binding this pair as render target means binding framebuffer.
void TarvoRegisterFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer);
// Binds framebuffer as the draw (kind 0) or read (kind 1) framebuffer
// through the back end, which keeps track of the binding.
void TarvoBindFramebuffer(int32_t kind, uint32_t framebuffer);
void TarvoBindRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// Draws the source colour surface over the whole system buffer.
void TarvoBlitToSystemBuffer(RenderSurfaceBase* source, RenderSurfaceBase* systemColor, RenderSurfaceBase* systemDepth);
// The pair becomes the device's back buffer and the screen's size.
void TarvoSetBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// Invalidates attachments of the framebuffer bound to target (the level-2
// discard extension on contexts of level 2).
void TarvoDiscardFramebuffer(uint32_t target, int32_t count, const uint32_t* attachments);
// The back end's extension test.
bool TarvoQueryGLExtension(const char* name);
