/*
 * Draws nodes whose customData names a vertex range in a chunk of the dynamic vertex buffer. Both
 * entry points set an identity world matrix, apply property sheets, turn the node data into ranges
 * and end in a single chunk draw. A batch reads all its ranges from the first node's chunk, so
 * only nodes that share that chunk may be batched together.
 */
#include "Runtime/Rendering/RenderLoops/DynamicGeometryDraws.h"

#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// Fewer nodes than this keep their range table on the stack.
enum { kStackDynamicGeometryRanges = 100 };

// The vertices are drawn as they lie in the chunk, with no transform taken from the node.
void SetIdentityWorld(GfxDevice& device)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrixWithWinding(identity, 0);
}

void ApplyNodeSheet(GfxDevice& device, const RenderNode& node)
{
    if (node.data.customProperties != nullptr)
        device.ApplyPropertySheetShared(*node.data.customProperties);
}

DynamicVBOSubRange NodeRange(const DynamicGeometryNodeData& data)
{
    return DynamicVBOSubRange{ kDynamicGeometryVertexStride, data.vertexOffset, data.vertexCount, 0, 0 };
}

// The caller's channels and those the format holds are passed separately. Without a format the
// draw still goes ahead, with a null declaration.
void DrawDynamicGeometryChunk(GfxDevice& device, const DynamicGeometryNodeData& first, uint32_t channels, const DynamicVBOSubRange* ranges, int32_t count)
{
    MeshVertexFormat* format = GetStaticMeshVertexFormat(kStaticFormatPositionColorUVFirst);
    VertexDeclaration* declaration = format != nullptr ? format->GetVertexDeclaration(channels) : nullptr;
    const uint32_t available = GetStaticMeshVertexFormatMask(kStaticFormatPositionColorUVFirst);
    GetDynamicVBO(device).DrawChunk(first.chunk, channels, available, declaration, ranges, count);
}
}

void DrawDynamicGeometryNode(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channels, int32_t)
{
    const RenderNode& node = queue.GetNodes()[nodeIndex];
    const DynamicGeometryNodeData* data = static_cast<const DynamicGeometryNodeData*>(node.customData);
    if (data == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    SetIdentityWorld(device);
    ApplyNodeSheet(device, node);
    const DynamicVBOSubRange range = NodeRange(*data);
    DrawDynamicGeometryChunk(device, *data, channels, &range, 1);
}

void DrawDynamicGeometryNodeBatch(const RenderNodeQueue& queue, const RenderNodeBatch& batch, uint32_t channels)
{
    if (batch.count == 0)
        return;
    const RenderNode* nodes = queue.GetNodes();
    const DynamicGeometryNodeData* first = static_cast<const DynamicGeometryNodeData*>(nodes[batch.items[0].nodeIndex].customData);
    if (first == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    SetIdentityWorld(device);
    // Holds 99 ranges, so a batch of 99 stays on the stack and one of 100 allocates.
    DynamicVBOSubRange stackRanges[kStackDynamicGeometryRanges - 1];
    DynamicVBOSubRange* ranges = stackRanges;
    if (batch.count >= kStackDynamicGeometryRanges)
    {
        ranges = static_cast<DynamicVBOSubRange*>(MallocWithLabel(batch.count * sizeof(DynamicVBOSubRange), alignof(DynamicVBOSubRange), kMemTempAlloc));
        // When the allocation fails, the whole batch is left undrawn.
        if (ranges == nullptr)
            return;
    }
    // Counts the ranges written, not the nodes visited: nodes without data are passed over, so the
    // table stays dense and may be shorter than the batch.
    int32_t count = 0;
    for (uint32_t i = 0; i < batch.count; ++i)
    {
        const RenderNode& node = nodes[batch.items[i].nodeIndex];
        const DynamicGeometryNodeData* data = static_cast<const DynamicGeometryNodeData*>(node.customData);
        if (data == nullptr)
            continue;
        ApplyNodeSheet(device, node);
        ranges[count++] = NodeRange(*data);
    }
    DrawDynamicGeometryChunk(device, *first, channels, ranges, count);
    // Only an allocated table may be freed.
    if (ranges != stackRanges)
        FreeWithLabel(ranges, kMemTempAlloc);
}
