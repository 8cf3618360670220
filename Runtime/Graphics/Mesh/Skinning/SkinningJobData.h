#pragma once
// One skinning request: what the job reads (source vertices, influences,
// skin matrices, blend weights) and where it writes. The record starts with
// the buffer-fill output the device writes the mapped range into, and is one
// "TempJobAlloc" block holding the skin matrices and blend weights after the
// fields. Whoever drops the last reference (the job, the device or a
// sampler) waits for the bone-matrix fence, releases the mesh data and
// frees the block.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"

class Matrix4x4f;
class SharedMeshData;
struct BlendShapeData;
struct GfxBuffer;

struct SkinningJobData : BufferFillJobOutput
{
    int32_t bonesPerVertex = 0;
    // The mesh's records for bonesPerVertex; null when not skinning.
    const void* influences = nullptr;
    // Skin matrices; 0 = no skinning.
    int32_t boneCount = 0;
    const void* source = nullptr;
    void* destination = nullptr;
    int32_t sourceStride = 0;
    int32_t destinationStride = 0;
    int32_t normalOffset = 0;
    int32_t tangentOffset = 0;
    uint8_t hasNormals = 0;
    uint8_t hasTangents = 0;
    int32_t vertexCount = 0;
    // Column-major, 16-byte aligned, in the same block.
    Matrix4x4f* skinMatrices = nullptr;
    float* blendWeights = nullptr;
    // Leading blend-shape channels to apply.
    int32_t blendCount = 0;
    const BlendShapeData* blendShapes = nullptr;
    // The job that fills the skin matrices; waited for first.
    JobFence boneMatrixFence;
    uint8_t releaseAfterRun = 0;
    uint8_t gpuSkinning = 0;
    GfxBuffer* gpuInfluences = nullptr;
    SharedMeshData* sharedMeshData = nullptr;
    std::atomic<int32_t> referenceCount{ 1 };
};

// A zeroed record with room for boneCount matrices (one when there are
// neither bones nor blend shapes) and blendCount weights, the reference
// count at 1; null when the block cannot be had.
SkinningJobData* CreateSkinningJobData(int32_t boneCount, int32_t blendCount);
void RetainSkinningJobData(SkinningJobData& data);
void ReleaseSkinningJobData(SkinningJobData* data);
