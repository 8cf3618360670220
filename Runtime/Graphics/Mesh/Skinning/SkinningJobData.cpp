// The skinning record's block and its reference counting.
#include "Runtime/Graphics/Mesh/Skinning/SkinningJobData.h"
#include <new>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Graphics/Mesh/MeshData.h"

namespace
{
// A multiple of 16, so an offset rounded to 16 within the block is also 16-byte aligned in memory.
const size_t kSkinningRecordAlignment = 64;

// The alignment must be a power of two for the mask to work: 100 with 16 gives 115 and then 112.
size_t AlignSkinningOffset(size_t offset, size_t alignment)
{
    return (offset + alignment - 1) & ~(alignment - 1);
}
}

SkinningJobData* CreateSkinningJobData(int32_t boneCount, int32_t blendCount)
{
    // A negative count would become a huge size once cast to size_t.
    if (boneCount < 0 || blendCount < 0)
        return nullptr;
    const size_t matrixCount = boneCount == 0 && blendCount == 0 ? 1 : size_t(boneCount);
    const size_t matrixOffset = AlignSkinningOffset(sizeof(SkinningJobData), 16);
    const size_t weightOffset = matrixOffset + matrixCount * sizeof(Matrix4x4f);
    const size_t bytes = weightOffset + size_t(blendCount) * sizeof(float);
    void* block = MallocWithLabel(bytes, kSkinningRecordAlignment, kMemTempJobAlloc, kAllocateOptionMayFail);
    if (block == nullptr)
        return nullptr;
    // Sets the fields only. The caller fills the matrices and weights and also sets boneCount and
    // blendCount, which are not stored here.
    SkinningJobData* data = new (block) SkinningJobData();
    uint8_t* bytesBase = static_cast<uint8_t*>(block);
    if (matrixCount > 0)
        data->skinMatrices = reinterpret_cast<Matrix4x4f*>(bytesBase + matrixOffset);
    if (blendCount > 0)
        data->blendWeights = reinterpret_cast<float*>(bytesBase + weightOffset);
    return data;
}

void RetainSkinningJobData(SkinningJobData& data)
{
    data.referenceCount.fetch_add(1, std::memory_order_relaxed);
}

void ReleaseSkinningJobData(SkinningJobData* data)
{
    // The release order here and the acquire fence below make every holder's writes visible to the
    // one that frees the block.
    if (data == nullptr || data->referenceCount.fetch_sub(1, std::memory_order_release) != 1)
        return;
    std::atomic_thread_fence(std::memory_order_acquire);
    // The matrix job writes into this block, so it must finish before the block is freed.
    if (!data->boneMatrixFence.IsEmpty())
        WaitForJobFence(data->boneMatrixFence);
    if (data->sharedMeshData != nullptr)
        data->sharedMeshData->Release();
    // Placement new built the record, so its destructor is called by hand before the memory is
    // returned.
    data->~SkinningJobData();
    FreeWithLabel(data, kMemTempJobAlloc);
}
