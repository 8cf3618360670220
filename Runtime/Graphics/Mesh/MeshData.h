#pragma once
// The bulk geometry of a mesh and the records kept beside it: sub-meshes,
// per-vertex bone influences, blend shapes, and the reference-counted
// SharedMeshData that renderers and jobs hold while the mesh goes on (the
// mesh changes it only after making itself its sole holder).
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Strings/ConstantString.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Mesh/VertexData.h"

struct SubMesh
{
    // Strips and quads: where the upload put their triangle-list copy in the
    // device's index buffer.
    uint32_t triangleListFirstByte = 0;
    uint32_t triangleListIndexCount = 0;
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    int32_t topology = kPrimitiveTriangles;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    AABB localAABB;
};

struct BoneInfluence
{
    float weight[4];
    int32_t boneIndex[4];
};

struct BoneInfluence2
{
    float weight[2];
    int32_t boneIndex[2];
};

struct BlendShapeVertex
{
    Vector3f vertex;
    Vector3f normal;
    Vector3f tangent;
    uint32_t index;
};

struct MeshBlendShape
{
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;
};

struct MeshBlendShapeChannel
{
    ConstantString name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0;
    int32_t frameCount = 0;
};

// The CRC-32 of a channel name's bytes, by which channels are found.
uint32_t ComputeBlendShapeNameHash(const char* name);

struct BlendShapeData
{
    BlendShapeData();
    ~BlendShapeData();
    void Clear();
    bool IsEmpty() const { return channels.empty(); }
    // Appends a channel named name (its hash computed) for frameCount frames
    // starting at frameIndex.
    void AddChannel(const char* name, int32_t frameIndex, int32_t frameCount);
    // The channel's index, or -1.
    int32_t FindChannelByNameHash(uint32_t nameHash) const;

    dynamic_array<BlendShapeVertex> vertices;
    dynamic_array<MeshBlendShape> shapes;
    // Channels hold shared names, so they live in a standard container.
    std::vector<MeshBlendShapeChannel, stl_allocator<MeshBlendShapeChannel, kMemGeometry> > channels;
    dynamic_array<float> fullWeights;
};

class SharedMeshData : public ThreadSharedObject
{
public:
    explicit SharedMeshData(MemoryLabel label);
    // A deep copy with exact capacities, derived bone arrays included.
    explicit SharedMeshData(const SharedMeshData& source);
    ~SharedMeshData() override;

    MemoryLabel GetMemoryLabel() const { return m_Label; }
    void Release() { ThreadSharedObject::Release(m_Label); }

    uint32_t GetIndexCount() const { return uint32_t(m_IndexBuffer.size() / 2); }
    const uint16_t* GetIndices() const { return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data()); }
    uint16_t* GetIndices() { return reinterpret_cast<uint16_t*>(m_IndexBuffer.data()); }
    // The submesh's indices, or null (and 0) when its range leaves the
    // index buffer: such a submesh is empty in every walk.
    const uint16_t* GetSubMeshIndices(const SubMesh& subMesh, uint32_t& countOut) const;

    // 4: the skin itself; 2: the normalised two-bone weights; 1: the first
    // bone of each vertex (both built on first request, in place). Null for
    // other counts or without a skin.
    const void* GetBoneWeights(int32_t bonesPerVertex);
    // After the skin changed: the derived arrays are built again.
    void ClearDerivedBoneArrays();

    VertexData m_VertexData;
    dynamic_array<uint8_t> m_IndexBuffer;
    dynamic_array<SubMesh> m_SubMeshes;
    dynamic_array<Matrix4x4f, 16> m_BindPose;
    dynamic_array<BoneInfluence, 16> m_Skin;
    dynamic_array<BoneInfluence2, 16> m_BonesPerVertex2;
    dynamic_array<int32_t> m_BonesPerVertex1;

private:
    MemoryLabel m_Label;
};
