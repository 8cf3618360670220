// The skinning job body and the generic kernel.
#include "Runtime/Graphics/Mesh/Skinning/SkinningJob.h"
#include <cmath>
#include <cstring>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/Kernels/VectorKernels.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Graphics/Mesh/Skinning/BlendShapes.h"
#include "Runtime/Graphics/Mesh/Skinning/SkinningJobData.h"

namespace
{
// The blended matrix in the vector kernels' order: the first bone scaled,
// each later one added with a fused multiply-add, so both give equal bits.
void BlendSkinMatrix(const Matrix4x4f* bones, int32_t bonesPerVertex, const uint8_t* influence, float out[16])
{
    // The record arrives as bytes and is copied into locals, so its address needs no particular
    // alignment.
    int32_t indices[4];
    float weights[4];
    // A one-bone record is just an index with no weight, and the matrix is copied without any
    // arithmetic or rounding.
    if (bonesPerVertex == 1)
    {
        std::memcpy(indices, influence, 4);
        std::memcpy(out, bones[indices[0]].m_Data, sizeof(float) * 16);
        return;
    }
    // Weights come first and indices follow: with 4 bones the indices start at byte 16, with 2 at
    // byte 8.
    std::memcpy(weights, influence, sizeof(float) * bonesPerVertex);
    std::memcpy(indices, influence + sizeof(float) * bonesPerVertex, sizeof(int32_t) * bonesPerVertex);
    for (int32_t e = 0; e < 16; ++e)
        out[e] = bones[indices[0]].m_Data[e] * weights[0];
    for (int32_t k = 1; k < bonesPerVertex; ++k)
        for (int32_t e = 0; e < 16; ++e)
            out[e] = std::fmaf(bones[indices[k]].m_Data[e], weights[k], out[e]);
}

// fma(c2, z, fma(c1, y, c0 x x)) per row, written as three floats.
void SkinDirectionGeneric(const float m[16], const uint8_t* source, uint8_t* destination, bool addTranslation)
{
    // The input is read in full before anything is written, so source and destination may be the
    // same address.
    float v[3];
    std::memcpy(v, source, sizeof(v));
    float result[3];
    for (int32_t row = 0; row < 3; ++row)
    {
        // The matrix is column-major, so row 1 uses elements 1, 5 and 9 and its translation is
        // element 13. The nesting order fixes the rounding and has to stay as the vector kernels
        // have it.
        result[row] = std::fmaf(m[8 + row], v[2], std::fmaf(m[4 + row], v[1], m[row] * v[0]));
        // Positions take the translation as a separate last addition; normals and tangents are
        // directions and go without it.
        if (addTranslation)
            result[row] += m[12 + row];
    }
    std::memcpy(destination, result, sizeof(result));
}

// Gives the step from one vertex's record to the next. Any count other than 1 or 2 is taken as 4,
// so callers must pass only 1, 2 or 4, which DoSkinning checks.
size_t InfluenceRecordBytes(int32_t bonesPerVertex)
{
    return bonesPerVertex == 1 ? sizeof(int32_t) : bonesPerVertex == 2 ? sizeof(BoneInfluence2) : sizeof(BoneInfluence);
}

// The vector kernels step packed vertices; -1 when the stream is not one.
int32_t PackedSkinningChannels(const GenericSkinningStream& stream)
{
    // The vector kernels are passed no stride, so both sides must have exactly the packed layout.
    if (stream.sourceStride != stream.destinationStride)
        return -1;
    // Positions padded to 16 bytes, or tangents without normals, give -1 and go to the generic
    // kernel.
    if (!stream.hasNormals)
        return !stream.hasTangents && stream.sourceStride == 12 ? kSkinPosition : -1;
    if (stream.normalOffset != 12)
        return -1;
    if (!stream.hasTangents)
        return stream.sourceStride == 24 ? kSkinPositionNormal : -1;
    // Position 12, normal 12 and tangent 16 bytes add up to the stride of 40.
    return stream.tangentOffset == 24 && stream.sourceStride == 40 ? kSkinPositionNormalTangent : -1;
}

void SkinWithBestKernel(const GenericSkinningStream& stream, int32_t bonesPerVertex, const Matrix4x4f* bones, const void* influences)
{
    const int32_t channels = PackedSkinningChannels(stream);
    if (channels < 0)
    {
        SkinVerticesGeneric(stream, bonesPerVertex, bones, influences);
        return;
    }
    // The kernels take an end pointer instead of a count. Widening to size_t first keeps the
    // product from overflowing 32 bits.
    const uint8_t* sourceEnd = static_cast<const uint8_t*>(stream.source) + size_t(stream.sourceStride) * size_t(stream.vertexCount);
    const SkinningChannels set = SkinningChannels(channels);
    if (bonesPerVertex == 1)
        SkinVertices1Bone(set, bones, stream.source, sourceEnd, influences, stream.destination);
    else if (bonesPerVertex == 2)
        SkinVertices2Bones(set, bones, stream.source, sourceEnd, influences, stream.destination);
    else
        SkinVertices4Bones(set, bones, stream.source, sourceEnd, influences, stream.destination);
}
}

void SkinVerticesGeneric(const GenericSkinningStream& stream, int32_t bonesPerVertex, const Matrix4x4f* boneMatrices, const void* influences)
{
    const uint8_t* source = static_cast<const uint8_t*>(stream.source);
    uint8_t* destination = static_cast<uint8_t*>(stream.destination);
    const uint8_t* influence = static_cast<const uint8_t*>(influences);
    const size_t influenceBytes = InfluenceRecordBytes(bonesPerVertex);
    // The smaller stride limits the copy, so it neither reads into the next source vertex nor
    // writes into the next destination vertex.
    const size_t vertexBytes = size_t(std::min(stream.sourceStride, stream.destinationStride));
    const bool normals = stream.hasNormals;
    const bool tangents = normals && stream.hasTangents;
    for (int32_t vertex = 0; vertex < stream.vertexCount; ++vertex)
    {
        float m[16];
        BlendSkinMatrix(boneMatrices, bonesPerVertex, influence, m);
        // The copy has to come before the transforms, which overwrite only the channels they skin;
        // afterwards it would undo them.
        std::memcpy(destination, source, vertexBytes);
        SkinDirectionGeneric(m, source, destination, true);
        if (normals)
            SkinDirectionGeneric(m, source + stream.normalOffset, destination + stream.normalOffset, false);
        // Only the first three floats of a tangent are transformed; a fourth keeps the value
        // copied above.
        if (tangents)
            SkinDirectionGeneric(m, source + stream.tangentOffset, destination + stream.tangentOffset, false);
        source += stream.sourceStride;
        destination += stream.destinationStride;
        influence += influenceBytes;
    }
}

void DoSkinning(SkinningJobData& data)
{
    // Comes before the early returns too, so no matrix job is still writing to the record when
    // this function ends.
    if (!data.boneMatrixFence.IsEmpty())
        WaitForJobFence(data.boneMatrixFence);
    if (data.destination == nullptr || data.vertexCount <= 0)
        return;
    const size_t bytes = size_t(data.sourceStride) * size_t(data.vertexCount);
    // An unsupported count, such as 3 bones per vertex, turns skinning off, and the record is then
    // blended or copied.
    const bool skinning = data.boneCount > 0 && data.influences != nullptr && data.skinMatrices != nullptr
        && (data.bonesPerVertex == 1 || data.bonesPerVertex == 2 || data.bonesPerVertex == 4);
    const bool blending = data.blendCount > 0 && data.blendWeights != nullptr && data.blendShapes != nullptr;
    if (!skinning && !blending)
    {
        std::memcpy(data.destination, data.source, bytes);
        return;
    }
    // A channel counts only if its 12 bytes fit in the stride: a normal at offset 12 in a 16-byte
    // vertex ends at 24 and is dropped.
    GenericSkinningStream stream = { data.source, data.destination, data.sourceStride, data.destinationStride, data.vertexCount,
        data.normalOffset, data.tangentOffset, data.hasNormals != 0 && data.normalOffset + 12 <= data.sourceStride,
        data.hasTangents != 0 && data.tangentOffset + 12 <= data.sourceStride };
    void* blended = nullptr;
    if (blending)
    {
        BlendShapeVertexLayout layout;
        layout.stride = uint32_t(data.sourceStride);
        layout.normalOffset = uint32_t(stream.normalOffset);
        layout.tangentOffset = uint32_t(stream.tangentOffset);
        layout.hasNormals = stream.hasNormals;
        layout.hasTangents = stream.hasTangents;
        // Skinning needs the blended vertices as its input, so they go to a temporary block;
        // without skinning they are the result and go straight to the destination.
        void* target = skinning ? (blended = MallocWithLabel(bytes, 16, kMemTempAlloc)) : data.destination;
        ApplyBlendShapes(data.source, target, uint32_t(data.vertexCount), layout, data.blendWeights, uint32_t(data.blendCount), *data.blendShapes);
        // Null when only blending, in which case the stream is not used again.
        stream.source = blended;
    }
    if (skinning)
        SkinWithBestKernel(stream, data.bonesPerVertex, data.skinMatrices, data.influences);
    // The block is the kernels' source, so it is freed only after they have run.
    if (blended != nullptr)
        FreeWithLabel(blended, kMemTempAlloc);
}

void SkinningJob(BufferFillJobOutput* output)
{
    // The cast down holds because the job is scheduled with the output part of a SkinningJobData.
    SkinningJobData& data = *static_cast<SkinningJobData*>(output);
    // A mapped pointer replaces the destination; a null one leaves whatever was set earlier, and
    // if that is null too, DoSkinning writes nothing.
    if (data.vertexPointer != nullptr)
        data.destination = data.vertexPointer;
    DoSkinning(data);
    // Has to be last, since dropping the reference may free the record.
    if (data.releaseAfterRun != 0)
        ReleaseSkinningJobData(&data);
}
