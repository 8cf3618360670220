#pragma once
// The rules and routines that merge mesh draws: which sub-meshes may be
// batched dynamically (transformed on the CPU into one chunk), how
// statically combined sub-meshes' index ranges are merged, and the index
// and vertex copies a dynamic batch is built from. Shared by the mesh
// renderer's batched draw and the other renderers that batch.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/BatchIndices.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"

class Matrix4x4f;
struct SubMesh;

enum : uint32_t
{
    // Sub-meshes with more vertices are never batched dynamically.
    kDynamicBatchMaxVertices = 300,
    // Nor those whose vertex count times requested channels is above this.
    kDynamicBatchMaxVertexChannels = 900,
    // Index totals: a dynamic batch's (strips counted with 3 more each), and
    // a static group's.
    kDynamicBatchMaxIndices = 32000,
    kStaticBatchMaxIndices = 0xC000,
    // 16-bit indices.
    kDynamicBatchMaxTotalVertices = 65535,
    kDynamicBatchMaxMeshesPerJob = 64,
    kDynamicBatchMaxJobsPerAllocation = 88
};

// Among the colour and texture-coordinate bits (2-6), sets every bit from
// the lowest set one to the highest.
uint32_t FillChannelMaskGaps(uint32_t channelMask);
// Position, normal and tangent in 32-bit floats (when present), and the
// texture coordinates' bytes a multiple of 4.
bool IsDynamicBatchableLayout(const ChannelLayout& layout);
// For each colour or texture-coordinate bit of mask, both layouts hold the
// channel in the same format and dimension.
bool HaveSameExtraChannels(const ChannelLayout& a, uint32_t channelMask, const ChannelLayout& b);
// A sub-mesh of vertexCount vertices drawn with channelMask: small enough,
// its mesh keeps a CPU copy and its own batching flag allows it.
bool IsDynamicBatchEligible(uint32_t vertexCount, bool hasCpuVertices, uint32_t channelMask, bool meshAllowsBatching);
// The index limit of one fill job of a dynamic batch for the job system's
// worker count.
uint32_t DynamicBatchIndexLimitPerJob(int32_t workerCount);
// The indices a mesh takes in a dynamic chunk: strips the count rounded up
// to even plus 2 stitching indices (not for the chunk's first mesh), quads 6
// per 4, others the count.
uint32_t DynamicBatchIndexCount(GfxPrimitiveType topology, uint32_t indexCount, bool firstInChunk);

// One mesh's vertices as a dynamic batch reads them: one interleaved stream.
struct MeshVertexSource
{
    const uint8_t* data;
    uint32_t stride;
    ChannelLayout layout;
};
// The packed vertex the batch writes for channelMask: position, normal (bit
// 1), the colour and texture coordinates of bits 2-6 in channel order, then
// the tangent (bit 7); each channel in the source's format.
ChannelLayout BuildDynamicBatchLayout(const ChannelLayout& source, uint32_t channelMask, uint32_t* strideOut);
// Writes vertexCount vertices from firstVertex in the layout above:
// positions through matrix, normals and tangents through its rotation part,
// the other requested channels copied unchanged. Returns vertexCount.
uint32_t TransformMeshVertices(void* destination, const Matrix4x4f& matrix, const MeshVertexSource& source, uint32_t firstVertex, uint32_t vertexCount,
    uint32_t channelMask);

// Draw ranges of a static group's sub-meshes. Sub-meshes of
// triangleListTopology are drawn through their triangle-list copy as
// triangles. A triangle or quad sub-mesh that starts where the previous one
// of the same topology ended extends its range (index counts added, vertex
// ranges united); any other starts a new range.
void BuildStaticBatchRanges(const SubMesh* const* subMeshes, int32_t count, int32_t triangleListTopology, dynamic_array<DrawBuffersRange>& ranges);
