#pragma once
// Copies of a rectangle of the bound render target into the texture of
// another render surface, at the texture's origin.
#include <cstdint>

class GfxDeviceGLES;
struct RenderSurfaceBase;

// Resolves a multisampled or sRGB-mismatched source first (straight into
// the destination when the whole source goes into a format it covers), then
// draws, copies, blits or reads back, whichever the two formats allow;
// logs "Unsupported render texture format :%d" when none does. Restores
// the framebuffer bindings.
void CopyTargetToSurfaceGLES(GfxDeviceGLES& device, RenderSurfaceBase& destination, int32_t x, int32_t y, int32_t width, int32_t height);
