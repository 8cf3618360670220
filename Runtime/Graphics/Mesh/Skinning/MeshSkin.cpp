// The mesh's derived skin data: bone boxes, the bone-index check, weight
// reductions and the device buffers that skinning on the device reads.
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/TempAllocation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"

namespace
{
// Maps the three supported bone counts to their places in m_SkinBuffers. Any other count, such as
// 3, gives -1, which must be tested before indexing, as GetSkinBuffer does.
int32_t SkinBufferSlotOf(int32_t bonesPerVertex)
{
    switch (bonesPerVertex)
    {
    case 4: return 0;
    case 2: return 1;
    case 1: return 2;
    default: return -1;
    }
}

// The default stands for one bone per vertex, whose record is a bare index; GetSkinBuffer has
// already turned away unsupported counts.
size_t SkinBufferBytesPerVertex(int32_t bonesPerVertex)
{
    switch (bonesPerVertex)
    {
    case 4: return sizeof(BoneInfluence);
    case 2: return sizeof(BoneInfluence2);
    default: return sizeof(int32_t);
    }
}

// Works per component, so the result can be a corner that neither argument is: (1, 5, 0) and (2,
// 3, 0) give (1, 3, 0).
Vector3f MinOfVectors(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}

Vector3f MaxOfVectors(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}
}

// m_LargestBoneIndex keeps the verdict between calls: -1 means not scanned, -2 a negative index,
// anything else the largest index found. A stored 2 fails for 2 bones and passes for 3 without
// another scan. Slots of weight 0 are checked too.
bool Mesh::ValidateBoneIndices(int32_t boneCount)
{
    if (m_LargestBoneIndex == -2)
        return false;
    if (m_LargestBoneIndex >= 0)
        return m_LargestBoneIndex < boneCount;
    // Stays -2 when a negative index ends the scan.
    m_LargestBoneIndex = -2;
    int32_t largest = -1;
    for (const BoneInfluence& influence : m_SharedData->m_Skin)
        for (int32_t slot = 0; slot < 4; ++slot)
        {
            if (influence.boneIndex[slot] < 0)
                return false;
            largest = std::max(largest, influence.boneIndex[slot]);
        }
    // An empty skin stores -1 again, so it passes for a count of 0 or more and is scanned anew
    // next time.
    m_LargestBoneIndex = largest;
    return largest < boneCount;
}

const dynamic_array<MinMaxAABB>& Mesh::GetCachedBonesBounds()
{
    const SharedMeshData& data = *m_SharedData;
    const size_t boneCount = data.m_BindPose.size();
    // Only the count is compared, so bind poses changed in place need ReleaseSkinCaches before
    // their boxes are rebuilt.
    if (m_CachedBonesAABB.size() == boneCount)
        return m_CachedBonesAABB;
    // Must pass before the loops below, which index boxes and bind poses by bone without a check.
    // A failure leaves the cache empty, so the next call logs the error again.
    if (!ValidateBoneIndices(int32_t(boneCount)))
    {
        ErrorString("Bone influences index is not within the number of bones.", GetInstanceID());
        m_CachedBonesAABB.clear_dealloc();
        return m_CachedBonesAABB;
    }
    m_CachedBonesAABB.clear();
    m_CachedBonesAABB.resize_initialized(boneCount, MinMaxAABB(), true);

    // The smaller count keeps the loops inside both the positions and the influences when their
    // lengths differ.
    const uint32_t vertexCount = std::min(GetVertexCount(), uint32_t(data.m_Skin.size()));
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    positions.resize_uninitialized(GetVertexCount());
    GetVertices(positions.data());

    // Each vertex spans the box of its rest position and every blend-shape
    // offset of it; without blend shapes both corners are the position.
    const bool hasShapes = !m_Shapes.vertices.empty();
    ALLOC_TEMP(minPoints, Vector3f, hasShapes ? vertexCount : 0);
    ALLOC_TEMP(maxPoints, Vector3f, hasShapes ? vertexCount : 0);
    if (hasShapes)
    {
        std::copy(positions.begin(), positions.begin() + vertexCount, minPoints);
        std::copy(positions.begin(), positions.begin() + vertexCount, maxPoints);
        for (const BlendShapeVertex& shapeVertex : m_Shapes.vertices)
        {
            // minPoints and maxPoints have no element for a vertex beyond the skinned range.
            if (shapeVertex.index >= vertexCount)
                continue;
            // Each offset starts from the rest position, not from an earlier offset: (2, 0, 0)
            // with (0, 3, 0) gives the corners (2, 0, 0) and (2, 3, 0).
            const Vector3f moved = positions[shapeVertex.index] + shapeVertex.vertex;
            minPoints[shapeVertex.index] = MinOfVectors(minPoints[shapeVertex.index], moved);
            maxPoints[shapeVertex.index] = MaxOfVectors(maxPoints[shapeVertex.index], moved);
        }
    }
    for (uint32_t vertex = 0; vertex < vertexCount; ++vertex)
    {
        const BoneInfluence& influence = data.m_Skin[vertex];
        for (int32_t slot = 0; slot < 4; ++slot)
        {
            // The negated test also skips a NaN weight, which a plain "<= 0" would let through.
            if (!(influence.weight[slot] > 0.0f))
                continue;
            const int32_t bone = influence.boneIndex[slot];
            MinMaxAABB& box = m_CachedBonesAABB[bone];
            const Matrix4x4f& bindPose = data.m_BindPose[bone];
            if (hasShapes)
            {
                box.Encapsulate(bindPose.MultiplyPoint3(minPoints[vertex]));
                box.Encapsulate(bindPose.MultiplyPoint3(maxPoints[vertex]));
            }
            else
                box.Encapsulate(bindPose.MultiplyPoint3(positions[vertex]));
        }
    }
    return m_CachedBonesAABB;
}

const void* Mesh::GetBoneWeights(int32_t bonesPerVertex)
{
    return m_SharedData != nullptr ? m_SharedData->GetBoneWeights(bonesPerVertex) : nullptr;
}

GfxBuffer* Mesh::GetSkinBuffer(int32_t bonesPerVertex)
{
    const int32_t slot = SkinBufferSlotOf(bonesPerVertex);
    const void* weights = slot >= 0 ? GetBoneWeights(bonesPerVertex) : nullptr;
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (weights == nullptr || device == nullptr)
        return nullptr;
    UploadPendingChanges();
    if (m_SharedData->GetIndexCount() != 0 && (m_RenderingData == nullptr || m_RenderingData->m_IndexBuffer == nullptr))
        return nullptr;
    // A reference into the array, so a buffer created below is kept there and returned by later
    // calls until ReleaseSkinBuffers clears it.
    GfxBuffer*& buffer = m_SkinBuffers[slot];
    if (buffer == nullptr)
    {
        GfxBufferDesc desc = {};
        desc.size = SkinBufferBytesPerVertex(bonesPerVertex) * m_SharedData->m_Skin.size();
        desc.target = kGfxBufferTargetVertex;
        // The contents are given once, at creation; changed weights need the buffer released and
        // created again.
        desc.mode = kGfxBufferModeImmutable;
        buffer = device->CreateBuffer(desc, weights, 0);
    }
    return buffer;
}

void Mesh::ReleaseSkinBuffers()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    // Iterates by reference so that the stored pointers become null and GetSkinBuffer creates new
    // buffers afterwards.
    for (GfxBuffer*& buffer : m_SkinBuffers)
    {
        if (buffer != nullptr && device != nullptr)
            device->DeleteBuffer(buffer);
        buffer = nullptr;
    }
}

void Mesh::ReleaseSkinCaches()
{
    // Back to "not scanned", so the next ValidateBoneIndices reads the influences again.
    m_LargestBoneIndex = -1;
    m_CachedBonesAABB.clear_dealloc();
    if (m_SharedData != nullptr)
        m_SharedData->ClearDerivedBoneArrays();
    ReleaseSkinBuffers();
}
