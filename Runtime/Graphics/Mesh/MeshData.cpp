/*
 * Implements the storage behind a mesh: a reference-counted block of vertices, indices, submeshes
 * and skin, and a separate set of blend-shape lists. The skin is the source for two narrower bone
 * arrays, which GetBoneWeights builds on demand and keeps until ClearDerivedBoneArrays drops them.
 * Submesh ranges are checked when they are read, not when they are set. Blend-shape channels are
 * looked up by the CRC of their name, which AddChannel stores beside the name.
 */
#include "Runtime/Graphics/Mesh/MeshData.h"
#include <cstring>
#include "Runtime/Core/Utilities/CRC32.h"

namespace
{
// A copy with exactly the source's size as capacity, under the source's label.
template<class Array>
void CopyExact(Array& dest, const Array& source)
{
    // Dropping the old storage first lets the resize allocate exactly the needed size. The bytes
    // are then copied with memcpy, so this suits only plain element types; the size test skips the
    // copy if the resize fell short.
    dest.clear_dealloc();
    dest.resize_uninitialized(source.size(), true);
    if (!source.empty() && dest.size() == source.size())
        std::memcpy(dest.data(), source.data(), source.size() * sizeof(source[0]));
}
}

SharedMeshData::SharedMeshData(MemoryLabel label)
    : m_VertexData(label)
    , m_IndexBuffer(kMemVertexData)
    , m_SubMeshes(label)
    , m_BindPose(kMemVertexData)
    , m_Skin(kMemVertexData)
    , m_BonesPerVertex2(kMemVertexData)
    , m_BonesPerVertex1(kMemVertexData)
    , m_Label(label)
{
}

// The initialisers only hand each array its source's label; the contents follow in the body. The
// base is default-constructed, so the copy starts with its own reference count instead of the
// source's.
SharedMeshData::SharedMeshData(const SharedMeshData& source)
    : ThreadSharedObject()
    , m_VertexData(source.m_VertexData, source.m_VertexData.GetChannelMask(), source.m_VertexData.GetMemoryLabel())
    , m_IndexBuffer(source.m_IndexBuffer.get_memory_label())
    , m_SubMeshes(source.m_SubMeshes.get_memory_label())
    , m_BindPose(source.m_BindPose.get_memory_label())
    , m_Skin(source.m_Skin.get_memory_label())
    , m_BonesPerVertex2(source.m_BonesPerVertex2.get_memory_label())
    , m_BonesPerVertex1(source.m_BonesPerVertex1.get_memory_label())
    , m_Label(source.m_Label)
{
    CopyExact(m_IndexBuffer, source.m_IndexBuffer);
    CopyExact(m_SubMeshes, source.m_SubMeshes);
    CopyExact(m_BindPose, source.m_BindPose);
    CopyExact(m_Skin, source.m_Skin);
    CopyExact(m_BonesPerVertex2, source.m_BonesPerVertex2);
    CopyExact(m_BonesPerVertex1, source.m_BonesPerVertex1);
}

SharedMeshData::~SharedMeshData()
{
    m_BonesPerVertex1.clear_dealloc();
    m_BonesPerVertex2.clear_dealloc();
    m_Skin.clear_dealloc();
    m_BindPose.clear_dealloc();
    m_SubMeshes.clear_dealloc();
    m_IndexBuffer.clear_dealloc();
}

const uint16_t* SharedMeshData::GetSubMeshIndices(const SubMesh& subMesh, uint32_t& countOut) const
{
    // The sum is 64-bit so that it cannot wrap. First byte 0xFFFFFFFE with 0x80000001 indices ends
    // at 0x200000000 and is refused, while in 32 bits it would come out as 0 and pass. An odd
    // first byte is refused too, as indices are 16-bit.
    const uint64_t end = uint64_t(subMesh.firstByte) + 2ull * subMesh.indexCount;
    if (subMesh.firstByte % 2 != 0 || end > m_IndexBuffer.size() || subMesh.indexCount == 0)
    {
        countOut = 0;
        return nullptr;
    }
    countOut = subMesh.indexCount;
    return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + subMesh.firstByte);
}

// Not const, because the narrower arrays are filled here on first use. An array is built only
// while it is empty, so whoever edits the skin must call ClearDerivedBoneArrays, which also ends
// the life of pointers returned for 2 and 1.
const void* SharedMeshData::GetBoneWeights(int32_t bonesPerVertex)
{
    if (m_Skin.empty())
        return nullptr;
    switch (bonesPerVertex)
    {
    case 4:
        return m_Skin.data();
    case 2:
        if (m_BonesPerVertex2.empty())
        {
            m_BonesPerVertex2.resize_uninitialized(m_Skin.size(), true);
            for (size_t i = 0; i < m_Skin.size() && i < m_BonesPerVertex2.size(); ++i)
            {
                const BoneInfluence& skin = m_Skin[i];
                // Rescaling makes the two kept weights add up to 1: 0.5 and 0.3 sum to 0.8 and
                // become 0.625 and 0.375.
                const float sum = skin.weight[0] + skin.weight[1];
                // Two zero weights would divide by zero: the first bone takes all.
                const float w0 = sum != 0.0f ? skin.weight[0] / sum : 1.0f;
                const float w1 = sum != 0.0f ? skin.weight[1] / sum : 0.0f;
                m_BonesPerVertex2[i] = BoneInfluence2{ { w0, w1 }, { skin.boneIndex[0], skin.boneIndex[1] } };
            }
        }
        return m_BonesPerVertex2.data();
    case 1:
        if (m_BonesPerVertex1.empty())
        {
            // Slot 0 is taken without comparing weights, so it is used even when its weight is 0.
            m_BonesPerVertex1.resize_uninitialized(m_Skin.size(), true);
            for (size_t i = 0; i < m_Skin.size() && i < m_BonesPerVertex1.size(); ++i)
                m_BonesPerVertex1[i] = m_Skin[i].boneIndex[0];
        }
        return m_BonesPerVertex1.data();
    default:
        return nullptr;
    }
}

void SharedMeshData::ClearDerivedBoneArrays()
{
    m_BonesPerVertex2.clear_dealloc();
    m_BonesPerVertex1.clear_dealloc();
}

uint32_t ComputeBlendShapeNameHash(const char* name)
{
    // The terminating zero is not hashed, and upper and lower case give different hashes.
    return CRCDone(CRCFeed(CRCBegin(), name, std::strlen(name)));
}

BlendShapeData::BlendShapeData()
    : vertices(kMemGeometry), shapes(kMemGeometry), fullWeights(kMemGeometry)
{
}

BlendShapeData::~BlendShapeData()
{
    Clear();
}

void BlendShapeData::Clear()
{
    fullWeights.clear_dealloc();
    // Unlike the other lists, which free their storage, the vector destroys its channels but keeps
    // its capacity.
    channels.clear();
    shapes.clear_dealloc();
    vertices.clear_dealloc();
}

// Neither duplicates nor the frame range are checked here; FindMeshDataFault tests the range
// against the frame lists.
void BlendShapeData::AddChannel(const char* name, int32_t frameIndex, int32_t frameCount)
{
    MeshBlendShapeChannel channel;
    channel.name.assign(name, kMemGeometry);
    channel.nameHash = ComputeBlendShapeNameHash(name);
    channel.frameIndex = frameIndex;
    channel.frameCount = frameCount;
    channels.push_back(channel);
}

int32_t BlendShapeData::FindChannelByNameHash(uint32_t nameHash) const
{
    // Only hashes are compared, in order of insertion, so the first of several equal ones wins.
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].nameHash == nameHash)
            return int32_t(i);
    return -1;
}
