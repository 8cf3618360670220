/*
 * Draws runs of instanced mesh nodes or sprites. Each entry point gives its items keys that say
 * what they draw and which values they need; both then go through one shared loop that has the run
 * cut into ranges, fills a sheet, sets up the pass and issues the draws. The two differ in those
 * keys and in the setup function they pass along. Within the loop the order matters: fill the
 * sheet, set up, apply the sheet, apply the base instance, draw.
 */
#include "Runtime/Graphics/Mesh/Batching/InstancedDraws.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/InstancingLayout.h"
#include "Runtime/Graphics/Mesh/Batching/InstanceData.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/RenderNodeMeshData.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
enum { kInstancedHullStage = 4, kInstancedDomainStage = 5 };

bool IsInstancedTessellationBound(GfxDevice& device)
{
    // Either stage is enough. The answer holds for the programs bound at the time of the call, so
    // mesh setup asks only after setupPass has run.
    return device.HasProgramBound(kInstancedHullStage) || device.HasProgramBound(kInstancedDomainStage);
}

// One draw as its setup left it: buffers, range and channels; draws the
// setup could not give are skipped.
struct InstancedRangeDraw
{
    MeshBuffers buffers;
    DrawBuffersRange range;
    uint32_t channels;
};

// Asks the draw of range's first node; false skips it.
typedef bool (*SetUpInstancedRange)(GfxDevice& device, const InstancingBuffer& instancing, const RenderNode& node, uint32_t subMesh, InstancedRangeDraw& draw);

bool SetUpMeshNodeRange(GfxDevice& device, const InstancingBuffer& instancing, const RenderNode& node, uint32_t subMesh, InstancedRangeDraw& draw)
{
    const RenderNodeMeshData* record = static_cast<const RenderNodeMeshData*>(node.customData);
    // Here -1 means there is nothing to draw, whether it comes from setupPass or from the lack of
    // one; other values are taken as channel bits.
    const int32_t channels = instancing.setupPass != nullptr ? instancing.setupPass(instancing, node, subMesh) : -1;
    if (channels == -1 || record == nullptr)
        return false;
    draw.channels = uint32_t(channels);
    return RenderNodeMeshData::GetMeshBuffers(*record, draw.buffers, draw.channels, false)
        && RenderNodeMeshData::GetDrawRange(*record, subMesh, IsInstancedTessellationBound(device), draw.range);
}

bool SetUpSpriteRange(GfxDevice& device, const InstancingBuffer& instancing, const RenderNode& node, uint32_t, InstancedRangeDraw& draw)
{
    const ISpriteDrawSource* source = GetSpriteDrawSource();
    SpriteDraw sprite;
    // The fields of sprite are read only after GetDraw returned true, since they are left unset
    // until then.
    if (source == nullptr || !source->GetDraw(node, instancing.channels, sprite) || sprite.buffers == nullptr || sprite.subMesh == nullptr
        || sprite.vertexFormat == nullptr)
        return false;
    draw.channels = instancing.channels;
    draw.buffers = *sprite.buffers;
    // Put into the copy, so the sprite's own buffers keep their declaration.
    draw.buffers.vertexDeclaration = sprite.vertexFormat->GetVertexDeclaration(draw.channels);
    draw.range = GetSubMeshDrawRange(*sprite.subMesh, IsInstancedTessellationBound(device));
    return true;
}

// The two-level cut of the run and its draws: a fresh sheet wherever a draw
// starts at instance 0, filled from the data ranges it covers; the pass (or
// sprite draw) set up again where the draw key changed, before the sheet is
// applied.
void DrawInstancedRanges(GfxDevice& device, const InstancingBuffer& instancing, const RenderNode* nodes, const RenderNodeBatchItem* items, int32_t count,
    const dynamic_array<InstancedItemKeys>& keys, SetUpInstancedRange setUp)
{
    const InstancingLayout& layout = *instancing.layout;
    const int32_t perSheet = layout.maxInstances;
    dynamic_array<InstanceDataRange> dataRanges(kMemTempAlloc);
    dynamic_array<InstancedDrawRange> drawRanges(kMemTempAlloc);
    BuildInstancedRanges(keys.data(), count, perSheet, dataRanges, drawRanges);
    if (drawRanges.empty())
        return;
    // Taken from the first node for the whole run, so a run must not mix mirrored nodes with
    // others.
    device.SetMirroredWinding((nodes[items[0].nodeIndex].transform.transformType & kScaleOddNegative) != 0);

    const int32_t baseInstanceID = GetInstancingPropertyNames().baseInstanceID;
    InstanceDataBlock block;
    block.Prepare(layout, std::min(perSheet, count));
    InstancedRangeDraw draw = {};
    // Outlives a single range: a draw that goes on with the same key does not ask setup again, so
    // it reuses both this answer and draw. If setup fails for 1200 like nodes at 500 per sheet,
    // all three draws are skipped.
    bool skipping = false;
    size_t nextData = 0;
    // The sheet of the current instances, held until the next one: a pass
    // set up again takes it anew, since binding a pass resets the values
    // the device holds.
    ShaderPropertySheet* sheet = nullptr;
    for (const InstancedDrawRange& range : drawRanges)
    {
        const bool freshSheet = range.baseInstance == 0;
        if (freshSheet)
        {
            // Covers all instances of the sheet, not only this draw's, because later draws may
            // share it. A full sheet cuts data and draws at the same item, so no data range
            // crosses into the next sheet. With 1200 items and 500 per sheet, the last sheet takes
            // 1200 - 1000 = 200.
            const int32_t instances = std::min(perSheet, count - range.first);
            for (; nextData < dataRanges.size() && dataRanges[nextData].first < range.first + instances; ++nextData)
            {
                const InstanceDataRange& data = dataRanges[nextData];
                FillInstanceData(layout, block, data.offset, items + data.first, data.count, nodes);
            }
            if (sheet != nullptr)
                sheet->Release(kMemTempJobAlloc);
            // Built even if this draw is then skipped, since a later one in the same sheet may not
            // be.
            sheet = block.CreateSheet(instances);
        }
        const RenderNodeBatchItem& first = items[range.first];
        if (range.setPass)
            skipping = !setUp(device, instancing, nodes[first.nodeIndex], first.subMeshIndex, draw);
        if (skipping || draw.range.indexCount == 0)
            continue;
        if (sheet != nullptr && (freshSheet || range.setPass))
            device.ApplyPropertySheetShared(*sheet);
        ShaderPropertySheet base(kMemTempAlloc);
        // Sent as a float with a half added: base 4 becomes 4.5, which still truncates to 4 after
        // a small rounding error.
        base.SetFloat(baseInstanceID, float(range.baseInstance) + 0.5f);
        device.ApplyPropertySheetCopy(base);
        draw.range.instanceCount = uint32_t(range.count);
        device.DrawIndexedStreams(draw.buffers.indexBuffer, draw.buffers.vertexStreams, draw.buffers.vertexStreamCount, &draw.range, 1,
            draw.buffers.vertexDeclaration, draw.channels);
    }
    if (sheet != nullptr)
        sheet->Release(kMemTempJobAlloc);
}

InstancedItemKeys MakeNodeKeys(const RenderNode& node, uint32_t subMesh)
{
    // Zeroed first, so the draw keys and the rectangle compare equal unless the caller fills them
    // in.
    InstancedItemKeys keys = {};
    keys.instanceDataKey = node.instanceDataKey;
    keys.sheet = node.data.customProperties;
    keys.subMesh = subMesh;
    return keys;
}
}

void DrawInstancedNodes(GfxDevice& device, const InstancingBuffer& instancing, const RenderNode* nodes, const RenderNodeBatchItem* items, int32_t count)
{
    if (count <= 0 || instancing.layout == nullptr)
        return;
    dynamic_array<InstancedItemKeys> keys(kMemTempAlloc);
    keys.resize_uninitialized(size_t(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const RenderNode& node = nodes[items[i].nodeIndex];
        keys[size_t(i)] = MakeNodeKeys(node, items[i].subMeshIndex);
        // The mesh is what the node's record draws: its buffers and those of
        // its extra streams.
        if (const RenderNodeMeshData* record = static_cast<const RenderNodeMeshData*>(node.customData))
        {
            // Addresses serve as identities and are only compared. A node without a record keeps
            // 0, and setup turns down a draw that starts with one.
            keys[size_t(i)].drawKey = uint64_t(reinterpret_cast<uintptr_t>(record->rendering));
            keys[size_t(i)].drawKeyExtra = uint64_t(reinterpret_cast<uintptr_t>(record->additionalRendering));
        }
    }
    DrawInstancedRanges(device, instancing, nodes, items, count, keys, &SetUpMeshNodeRange);
}

void DrawInstancedSprites(GfxDevice& device, const InstancingBuffer& instancing, const RenderNode* nodes, const RenderNodeBatchItem* items, int32_t count)
{
    const ISpriteDrawSource* source = GetSpriteDrawSource();
    if (count <= 0 || instancing.layout == nullptr || source == nullptr)
        return;
    dynamic_array<InstancedItemKeys> keys(kMemTempAlloc);
    keys.resize_uninitialized(size_t(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const RenderNode& node = nodes[items[i].nodeIndex];
        // Sprites have one part: the draw key is the render data and its
        // rectangle.
        keys[size_t(i)] = MakeNodeKeys(node, 0);
        SpriteInstanceValues values;
        // A node the source does not know keeps a zero key and rectangle, which parts it from
        // sprites with other values.
        if (source->GetInstanceValues(node, values))
        {
            keys[size_t(i)].drawKey = values.renderDataID;
            std::copy(values.rect, values.rect + 4, keys[size_t(i)].rect);
        }
    }
    DrawInstancedRanges(device, instancing, nodes, items, count, keys, &SetUpSpriteRange);
}
