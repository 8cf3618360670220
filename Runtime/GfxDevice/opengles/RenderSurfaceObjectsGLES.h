#pragma once
// The GL objects behind a render surface: a texture with storage, or
// renderbuffers when the surface has no texture. They are shared by the
// surfaces retargeted onto them and released with the last one.
#include <cstdint>
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"

class GfxDeviceGLES;

// formatRow: row of the GL format table.
void CreateSurfaceObjectsGLES(GfxDeviceGLES& device, RenderSurfaceGLES& surface, int32_t formatRow, bool depth);
// Drops one reference; the last deletes the texture and renderbuffers, the
// others only take the surface's id out of the texture map.
void ReleaseSurfaceObjectsGLES(GfxDeviceGLES& device, RenderSurfaceGLES& surface);
// One more reference; the surface's new id (when it and the previous one are
// set) names the previous id's GL texture.
void RetargetSurfaceTextureGLES(RenderSurfaceGLES& surface, TextureID previousTexture);
// A surface without API objects standing for an absent one.
void InitNoneSurface(RenderSurfaceGLES& surface, bool colorSurface, int32_t width, int32_t height);
RenderSurfaceGLES* CreateNoneSurface(bool colorSurface, int32_t width, int32_t height);

// A surface around GL objects made elsewhere (the display's): the given
// record, or a new one when null. With the none flag it is a none surface;
// otherwise it takes the texture id, renderbuffer and the format row of the
// GL internal format, and the id's texture record takes the format and the
// surface's extent. Null only when no record could be allocated.
struct ExternalSurfaceDescGLES
{
    bool colorSurface;
    bool backBuffer;
    int32_t dimension;
    TextureID texture;
    uint32_t renderbuffer;
    uint32_t internalFormat;
    uint32_t flags;
    int32_t width, height, samples;
};
RenderSurfaceGLES* InitExternalSurface(RenderSurfaceGLES* surface, const ExternalSurfaceDescGLES& desc);
// Gives the GL texture an id: the surface's, else a new one when a name is
// given (0 when neither); its record holds the name with the surface's
// format and extent (RGBA8, 1 x 1 without a surface).
TextureID RegisterExternalSurfaceTexture(RenderSurfaceGLES* surface, uint32_t glTexture);
