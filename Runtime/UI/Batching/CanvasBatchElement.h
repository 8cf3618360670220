#pragma once
// One drawn submesh of a canvas's render-data record, as the batch build
// passes it from the gather through the depth pass to the batch walk.
#include <cstdint>
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Mesh/MeshData.h"

namespace UI
{
    struct CanvasBatchElement
    {
        int32_t material = 0;
        int32_t textureID = 0;
        int32_t alphaTextureID = 0;
        float texelSizeAndSize[4] = {};
        SharedMeshData* meshData = nullptr;
        SubMesh subMesh;
        int32_t elementIndex = 0;
        Matrix4x4f localToCanvas = Matrix4x4f::identity;
        // (min.x, min.y, -max.x, -max.y) and (max.x, max.y, -min.x, -min.y)
        // of canvasBounds.
        float rectLo[4] = {};
        float rectHi[4] = {};
        MinMaxAABB canvasBounds;
        ColorRGBAf color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
        float inheritedAlpha = 1.0f;
        // x, y, width, height.
        float clipRect[4] = {};
        uint8_t alphaOnlyTexture = 0;
        uint8_t clipEnabled = 0;
        uint8_t isNestedCanvas = 0;
        uint8_t isFlat = 1;
        uint8_t cull = 0;
        uint8_t visible = 0;
    };

    // Grows bounds by added unless added is empty.
    void EncapsulateCanvasBounds(MinMaxAABB& bounds, const MinMaxAABB& added);

    // Whether one draw call can take both: the same clip switch, texture and
    // alpha-only mode, and clip rectangles within 1e-6 when q clips.
    bool SameCanvasDrawState(const CanvasBatchElement& q, const CanvasBatchElement& e);

    // Whether e may share the draw call (and so the depth) of the earlier
    // element o: e flat, no placeholder, the same material, clip switch,
    // texture and alpha-only mode, and clip rectangles within 1e-6 when
    // clipping. An element is compatible with itself.
    bool CanBatchCanvasElements(const CanvasBatchElement& o, const CanvasBatchElement& e);
}
