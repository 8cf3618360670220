#pragma once
// A dynamic mesh batch on the calling thread: meshes are copied one by one
// into one chunk of the device's dynamic vertex buffer (indices rebased,
// vertices moved into world space by the mesh code's transform) and drawn
// with one draw at the end.
#include <cstdint>
#include <cstring>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ThreadSharedObject;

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

// What an item's vertices are: the mesh code's description of them, copied
// whole with the item (only its transform reads it), and what owns the
// memory the description and the item's indices point into. Behind a render
// thread the batch is built after the call has returned, so the threaded
// client takes a reference on the owner per item, which the render thread
// drops once the item is copied; a null owner is memory the caller keeps
// alive itself until the batch is drawn.
struct DynamicMeshBatchVertices
{
    enum { kDescriptionBytes = 80 };
    alignas(8) uint8_t description[kDescriptionBytes];
    ThreadSharedObject* owner;
    int32_t ownerLabel;
    int32_t padding;
};
static_assert(sizeof(DynamicMeshBatchVertices) == 96, "an item's vertex record is 96 bytes");

template<class Description>
void SetBatchVertexDescription(DynamicMeshBatchVertices& vertices, const Description& description)
{
    static_assert(sizeof(Description) <= DynamicMeshBatchVertices::kDescriptionBytes && alignof(Description) <= 8, "the description fits the record");
    memcpy(vertices.description, &description, sizeof(Description));
}

template<class Description>
Description GetBatchVertexDescription(const DynamicMeshBatchVertices& vertices)
{
    static_assert(sizeof(Description) <= DynamicMeshBatchVertices::kDescriptionBytes && alignof(Description) <= 8, "the description fits the record");
    Description description;
    memcpy(&description, vertices.description, sizeof(Description));
    return description;
}

// One mesh of the batch: its world matrix, its vertices, the range of them
// and its indices.
struct DynamicMeshBatchItem
{
    Matrix4x4f matrix;
    DynamicMeshBatchVertices vertices;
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
