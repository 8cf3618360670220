#pragma once
// The batch walk over a canvas's sorted elements: a batch entry per run of
// one material (a nested-canvas placeholder is an entry of its own), within
// it a draw call per run of one texture, clip and alpha-only mode that stays
// within 16-bit indices, each with its own property sheet, and a geometry
// item per element telling the fill where its vertices and indices go.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/UI/Batching/CanvasBatchElement.h"
#include "Runtime/UI/Batching/CanvasGeometryItem.h"
#include "Runtime/UI/CanvasRenderRecords.h"

namespace UI
{
    // The most vertices one draw call addresses with 16-bit indices.
    constexpr uint32_t kMaxCanvasDrawCallVertices = 65535;

    // White with the canvas alpha (above 0, at most 1) as a rounded byte.
    ColorRGBA32 CanvasBatchColor(float canvasAlpha);

    // v / 12.92 up to 0.04045, ((v + 0.055) / 1.055)^2.4 below 1, 1 at 1,
    // v^2.2 above.
    float CanvasGammaToLinear(float v);

    // The canvas colour times the element's colour (red, green and blue of
    // both made linear first in linear space), alpha also times the
    // inherited alpha.
    ColorRGBAf CanvasElementColor(const ColorRGBA32& canvasColor, const ColorRGBAf& color, float inheritedAlpha, bool linear);

    // Rewrites batchData's batch list, its used draw calls (the pool grows
    // as needed; a sheet someone else holds is replaced, not rewritten) and
    // its bounds, and fills items (count entries). An element of more
    // vertices than one draw call can hold is left out with a warning and
    // gives its mesh-data reference back.
    void BuildCanvasBatches(const CanvasBatchElement* sorted, int32_t count, const ColorRGBA32& canvasColor, bool linear, CanvasBatchData& batchData,
        CanvasGeometryItem* items);
}
