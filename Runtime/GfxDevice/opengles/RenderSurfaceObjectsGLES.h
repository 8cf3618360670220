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
