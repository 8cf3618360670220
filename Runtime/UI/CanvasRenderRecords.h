#pragma once
// The records a canvas, its renderers, its batch build and its drawing
// share: the slot through which a renderer owns a record inside its canvas,
// the per-slot render data, the per-canvas batch result with its entries and
// draw calls. The geometry buffers are SharedGfxBuffer references.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Mesh/MeshData.h"

class ShaderPropertySheet;
class SharedGfxBuffer;
struct VertexDeclaration;

namespace UI
{
    class Canvas;

    // A canvas keeps at most this many submeshes and materials of a record.
    constexpr int32_t kMaxCanvasSubMeshes = 8;

    // A renderer's handle on its record: owner null means no record.
    struct CanvasRenderDataSlot
    {
        Canvas* owner = nullptr;
        // Position of the record in the canvas's render data.
        int32_t recordIndex = -1;
        // Position of this slot in the canvas's slot list.
        int32_t slotIndex = -1;
        // Draw order number the canvas assigns.
        int32_t absoluteDepth = -1;
    };

    struct CanvasRenderData
    {
        // Material instance IDs of the first submeshes.
        int32_t materials[kMaxCanvasSubMeshes] = {};
        SubMesh subMeshes[kMaxCanvasSubMeshes] = {};
        // min(material count, submesh count, 8).
        int32_t drawCount = 0;
        int32_t textureID = 0;
        int32_t alphaTextureID = 0;
        // The texel size, then the texture size.
        float texelSizeAndSize[4] = {};
        // One reference of its own while set.
        SharedMeshData* meshData = nullptr;
        // The renderer relative to the root canvas's transform.
        Matrix4x4f localToCanvas = Matrix4x4f::identity;
        MinMaxAABB localBounds;
        MinMaxAABB canvasBounds;
        // (min.x, min.y, -max.x, -max.y) and (max.x, max.y, -min.x, -min.y)
        // of canvasBounds: one four-lane compare tests overlap.
        float rectLo[4] = {};
        float rectHi[4] = {};
        ColorRGBAf color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
        // Product of the group alphas between the element and its canvas.
        float inheritedAlpha = 1.0f;
        // x, y, width, height.
        float clipRect[4] = {};
        uint8_t alphaOnlyTexture = 0;
        uint8_t clipEnabled = 0;
        // A placeholder where the canvas draws a nested canvas.
        uint8_t isNestedCanvas = 0;
        // Both canvas-space z bounds within 0.001 of 0.
        uint8_t isFlat = 1;
        uint8_t cull = 0;
    };

    struct CanvasBatchEntry
    {
        // At this place the canvas draws its next nested canvas.
        uint8_t isNestedCanvas = 0;
        int32_t material = 0;
        int32_t firstDrawCall = 0;
        int32_t drawCallCount = 0;
    };

    struct CanvasDrawCall
    {
        // One reference while set.
        ShaderPropertySheet* sheet = nullptr;
        // -1 in a fresh pool entry, 0 (triangle list) once used.
        int32_t topology = -1;
        // Two bytes per index.
        uint32_t firstIndexByte = 0;
        uint32_t indexCount = 0;
        uint32_t baseVertex = 0;
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        int32_t reserved[2] = {};
    };

    struct CanvasBatchData
    {
        CanvasBatchData() : batches(kMemDynamicArray), drawCalls(kMemDynamicArray) {}

        // Of the last build, in draw order.
        dynamic_array<CanvasBatchEntry> batches;
        // A pool that only grows; entries keep their sheets between builds.
        dynamic_array<CanvasDrawCall> drawCalls;
        int32_t drawCallsUsed = 0;
        MinMaxAABB bounds;
        SharedGfxBuffer* vertexBuffer = nullptr;
        // 16-bit indices.
        SharedGfxBuffer* indexBuffer = nullptr;
        int32_t vertexStride = 0;
        VertexDeclaration* vertexDeclaration = nullptr;
        JobFence batchJobFence;
        // The device's handle of the last geometry job.
        uint32_t fillJobHandle = 0;
    };
}
