#pragma once
// The flat draw record every render loop sorts and draws: one per visible
// render node and material slot, built once per camera render. Records are
// plain values so loops copy and sort them without following pointers.
#include <cstdint>

class Shader;

enum : uint32_t
{
    // Queues up to this one are opaque; later ones transparent.
    kLastOpaqueRenderQueue = 2500,
    kSortingGroupIndexNone = 0xFFFFF
};

struct RenderObjectData
{
    // The replacement shader when one is given, else the material's.
    Shader* shader;
    // Top 12 bits the material's batching id, low 20 the mesh's.
    uint32_t batchKey;
    uint32_t nodeIndex;
    uint16_t queue;
    uint16_t subsetIndex;
    // The replacement subshader, or -1: the loop chooses.
    int16_t subShaderIndex;
    uint16_t materialIndex;
    // Larger is nearer.
    float sortDistance;
    // Camera-space depth of the bounds centre, positive in front.
    float viewDepth;
    // The mesh batch value's low 16 bits above the subset index.
    uint32_t sortingData;
    uint32_t sortingKey;
    // Top 20 bits the sorting-group index (kSortingGroupIndexNone: none).
    uint32_t sortingGroupWord;
};

// The material batching id of a record's key: the low 12 bits of the id.
inline uint32_t MakeRenderObjectBatchKey(uint32_t materialBatchingID, int32_t meshBatchValue)
{
    return (materialBatchingID << 20) | (static_cast<uint32_t>(meshBatchValue) & 0xFFFFFu);
}

// The sub-mesh a material slot draws: slots past a static batch's count
// all draw its last sub-mesh.
inline uint16_t GetRenderObjectSubsetIndex(uint32_t staticBatchFirst, uint32_t staticBatchCount, uint32_t slot)
{
    if (staticBatchCount != 0 && slot >= staticBatchCount)
        return static_cast<uint16_t>(staticBatchFirst + staticBatchCount - 1);
    return static_cast<uint16_t>(staticBatchFirst + slot);
}
