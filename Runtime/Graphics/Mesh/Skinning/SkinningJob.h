#pragma once
// The CPU skinning of one record: blend shapes applied to a copy of the
// source, then every vertex transformed by its weighted bone matrices into
// the destination.
#include <cstdint>

class Matrix4x4f;
struct BufferFillJobOutput;
struct SkinningJobData;

// Explicit strides and channel offsets; every byte of a vertex the
// transform does not write is copied from the source, so tangents without
// normals (only positions are skinned then) keep their source values and
// nothing outside the vertices is touched. Weights are used as stored.
struct GenericSkinningStream
{
    const void* source;
    void* destination;
    int32_t sourceStride;
    int32_t destinationStride;
    int32_t vertexCount;
    int32_t normalOffset;
    int32_t tangentOffset;
    bool hasNormals;
    bool hasTangents;
};
void SkinVerticesGeneric(const GenericSkinningStream& stream, int32_t bonesPerVertex, const Matrix4x4f* boneMatrices, const void* influences);

// Waits for the bone-matrix fence, then copies, blends and skins as the
// record says. Packed streams of 12, 24 or 40 bytes (position, normal,
// tangent) take the vector kernels; other layouts the generic one.
void DoSkinning(SkinningJobData& data);

// The buffer-fill job function: skins into the mapped output, then drops
// the record's reference when asked to.
void SkinningJob(BufferFillJobOutput* output);
