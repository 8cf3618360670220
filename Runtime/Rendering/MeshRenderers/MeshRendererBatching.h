#pragma once
// The mesh renderer's batched draw: a run of mesh nodes that share a pass is
// drawn instanced when the pass draws instanced; otherwise statically
// combined sub-meshes are merged into ranges of their combined mesh, small
// meshes are transformed into dynamic-buffer chunks by fill jobs, and the
// rest are drawn one by one through their own draw.
#include <cstdint>

class RenderNodeQueue;
struct DynamicMeshBatchItem;
struct RenderNodeBatch;

void DrawMeshNodesBatched(const RenderNodeQueue& queue, const RenderNodeBatch& batch, uint32_t channels);
// The device's dynamic mesh batch transform (GfxDeviceHooks): the item's
// vertices are a MeshVertexSource.
uint32_t TransformBatchItemVertices(void* destination, const DynamicMeshBatchItem& item, uint32_t channelMask);
