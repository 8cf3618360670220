#pragma once
// A dynamic mesh batch on the calling thread: meshes are copied one by one
// into one chunk of the device's dynamic vertex buffer (indices rebased,
// vertices moved into world space by the mesh code's transform) and drawn
// with one draw at the end.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// What BeginDynamicMeshBatch draws: the batch's packed vertex (its channels
// and stride), its declaration, its room and its topology.
struct DynamicMeshBatchSetup
{
    // The requested channels, and those the packed vertex holds.
    uint32_t channelMask;
    uint32_t availableChannels;
    uint32_t stride;
    VertexDeclaration* declaration;
    uint32_t maxVertices;
    uint32_t maxIndices;
    GfxPrimitiveType topology;
};

// One mesh of the batch: its world matrix, its vertices as the mesh code
// describes them (read only by its transform), the range of them and its
// indices.
struct DynamicMeshBatchItem
{
    Matrix4x4f matrix;
    const void* vertices;
    uint32_t firstVertex;
    uint32_t vertexCount;
    const uint16_t* indices;
    uint32_t indexCount;
};

// The device's batch in progress.
struct DynamicMeshBatchState
{
    DynamicMeshBatchState() : scratch(kMemTempAlloc) {}

    bool active = false;
    uint64_t startTicks = 0;
    DynamicMeshBatchSetup setup = {};
    DynamicVBOChunkHandle chunk;
    uint8_t* vertexCursor = nullptr;
    uint16_t* indexCursor = nullptr;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint32_t meshCount = 0;
    // Quads expanded before they are copied.
    dynamic_array<uint16_t> scratch;
};

// Primitives of indexCount indices drawn as topology (quads counted from
// their triangles: 6 indices each).
uint32_t CountBatchPrimitives(GfxPrimitiveType topology, uint32_t indexCount);
