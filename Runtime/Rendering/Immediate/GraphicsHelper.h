#pragma once
// Immediate drawing utilities shared by camera clears, blits and image
// effects: clearing the current target (by the device or by a drawn quad),
// the blit quad, and making explicit surfaces the render targets.
#include <cstdint>
#include "Runtime/Core/Math/Rect.h"

struct ColorRGBAf;
class GfxDevice;
struct RenderSurfaceBase;

namespace GraphicsHelper
{
// The device's own clear unless the capabilities ask for drawn clears, or
// the device's clear may leave the viewport and the viewport is not the
// whole current target; then DrawClearQuad.
void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil);
// Pass (clear flags & 7) of the built-in clear shader (which must have
// exactly 8 passes, else nothing is drawn) over a full-screen quad of the
// colour, with the device matrices and wireframe flag put back afterwards.
void DrawClearQuad(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil);
// One white quad over the unit square at depth 0.1, with texture
// coordinates from uv for every unit (rows swapped when flip is set).
void DrawBlitQuad(GfxDevice& device, uint32_t channels, bool flip, const Rectf& uv);
// The surfaces become the targets; their pending load and store actions go
// into the setup and are cleared in the surfaces.
void SetRenderTargets(GfxDevice& device, int32_t colorCount, RenderSurfaceBase* const* colorSurfaces, RenderSurfaceBase* depthSurface,
    int32_t mipLevel, int32_t cubeFace, int32_t depthSlice, uint32_t flags);
}
