#pragma once
// Requests for an animator's bone matrices and the job that runs one.
#include <cstdint>

class Matrix4x4f;
class Object;
class SharedMeshData;
struct BoneMatrixJobData;

// A "TempJobAlloc" request holding a reference on bindPoses (may be null);
// an output that is not 16-byte aligned is reported and kept. Null when
// the block cannot be had.
BoneMatrixJobData* CreateBoneMatrixJobData(Object& animator, const int32_t* skeletonIndices, int32_t rootIndex, int32_t boneCount,
    SharedMeshData* bindPoses, bool worldSpace, bool skinning, Matrix4x4f* output);
// The animation module fills the output; the request is freed. Any thread.
void RunBoneMatrixJob(BoneMatrixJobData* request);
// The same as a job function.
void BoneMatrixJob(void* request);
