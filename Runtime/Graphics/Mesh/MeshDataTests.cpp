/*
 * Tests the mesh storage without a Mesh or a device: bone arrays derived from a skin, deep copies,
 * submesh range checks and channel lookup by hash. Each SharedMeshData is created with one
 * reference and ended by Release rather than delete.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Graphics/Mesh/MeshData.h"

namespace
{
// The caller holds the only reference and must release it. The derived bone arrays are still empty
// at this point.
SharedMeshData* MakeSkinned(const BoneInfluence* skin, size_t count)
{
    SharedMeshData* data = NewWithLabel<SharedMeshData>(kMemGeometry, kMemGeometry);
    data->m_Skin.resize_uninitialized(count);
    std::memcpy(data->m_Skin.data(), skin, count * sizeof(BoneInfluence));
    return data;
}
}

TEST(SharedMeshData, BoneWeightsByBonesPerVertex)
{
    // The first vertex has weight beyond its first two bones, so those must be rescaled; the
    // second has none on them, which exercises the zero-sum case.
    const BoneInfluence skin[] = {
        { { 0.5f, 0.3f, 0.2f, 0.0f }, { 4, 7, 9, 0 } },
        { { 0.0f, 0.0f, 0.6f, 0.4f }, { 1, 2, 3, 5 } },
    };
    SharedMeshData* data = MakeSkinned(skin, 2);
    const BoneInfluence2* two = static_cast<const BoneInfluence2*>(data->GetBoneWeights(2));
    ASSERT_NE(two, nullptr);
    // 0.5 / 0.8 and 0.3 / 0.8.
    EXPECT_FLOAT_EQ(two[0].weight[0], 0.625f);
    EXPECT_FLOAT_EQ(two[0].weight[1], 0.375f);
    EXPECT_EQ(two[0].boneIndex[1], 7);
    EXPECT_EQ(two[1].weight[0], 1.0f);
    EXPECT_EQ(two[1].weight[1], 0.0f);
    // Bone 1 is expected although its weight is 0, as the one-bone form takes slot 0 regardless.
    EXPECT_EQ(static_cast<const int32_t*>(data->GetBoneWeights(1))[1], 1);
    // The four-bone form is the skin's own storage, so the pointers must be equal.
    EXPECT_EQ(data->GetBoneWeights(4), data->m_Skin.data());
    EXPECT_EQ(data->GetBoneWeights(3), nullptr);
    // Built once: later skin edits show only after the derived arrays are dropped.
    data->m_Skin[0].boneIndex[0] = 11;
    // The array built by the earlier request still answers with the old bone 4.
    EXPECT_EQ(static_cast<const int32_t*>(data->GetBoneWeights(1))[0], 4);
    data->ClearDerivedBoneArrays();
    EXPECT_EQ(static_cast<const int32_t*>(data->GetBoneWeights(1))[0], 11);
    data->Release();

    SharedMeshData* plain = NewWithLabel<SharedMeshData>(kMemGeometry, kMemGeometry);
    EXPECT_EQ(plain->GetBoneWeights(4), nullptr);
    plain->Release();
}

TEST(SharedMeshData, CopyKeepsEveryArrayExactly)
{
    const BoneInfluence skin[] = { { { 1, 0, 0, 0 }, { 2, 0, 0, 0 } }, { { 0.5f, 0.5f, 0, 0 }, { 1, 3, 0, 0 } } };
    SharedMeshData* source = MakeSkinned(skin, 2);
    source->m_VertexData.Resize(2, 0x05, 0, kDefaultStreamMasks, kDefaultChannelFormats);
    // A marker byte for the memcmp of the vertex data to find in the copy.
    source->m_VertexData.GetDataPtr()[13] = 42;
    const uint16_t indices[] = { 0, 1, 1 };
    source->m_IndexBuffer.resize_uninitialized(6);
    std::memcpy(source->m_IndexBuffer.data(), indices, 6);
    SubMesh subMesh;
    subMesh.indexCount = 3;
    subMesh.topology = kPrimitiveTriangles;
    subMesh.localAABB = AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    source->m_SubMeshes.push_back(subMesh);
    Matrix4x4f pose;
    pose.m_Data[5] = 2.0f;
    source->m_BindPose.push_back(pose);
    // Both derived arrays are built before the copy is made, so the checks below can show that
    // they are carried over and not left empty.
    source->GetBoneWeights(2);
    source->GetBoneWeights(1);

    SharedMeshData* copy = NewWithLabel<SharedMeshData>(kMemGeometry, *source);
    // The copy counts its own references, starting at one.
    EXPECT_EQ(copy->GetRefCount(), 1);
    EXPECT_EQ(copy->GetMemoryLabel(), kMemGeometry);
    EXPECT_EQ(copy->m_VertexData.GetChannelMask(), 0x05u);
    ASSERT_EQ(copy->m_VertexData.GetDataSize(), source->m_VertexData.GetDataSize());
    EXPECT_EQ(std::memcmp(copy->m_VertexData.GetDataPtr(), source->m_VertexData.GetDataPtr(), copy->m_VertexData.GetDataSize()), 0);
    // Three 16-bit indices take 6 bytes, and the copy must reserve no more than that.
    EXPECT_EQ(copy->m_IndexBuffer.capacity(), 6u);
    EXPECT_EQ(std::memcmp(copy->m_IndexBuffer.data(), indices, 6), 0);
    ASSERT_EQ(copy->m_SubMeshes.size(), 1u);
    EXPECT_EQ(copy->m_SubMeshes[0].localAABB.m_Extent.y, 5.0f);
    EXPECT_EQ(copy->m_BindPose[0].m_Data[5], 2.0f);
    ASSERT_EQ(copy->m_BonesPerVertex2.size(), 2u);
    EXPECT_EQ(copy->m_BonesPerVertex2[1].boneIndex[1], 3);
    ASSERT_EQ(copy->m_BonesPerVertex1.size(), 2u);
    EXPECT_EQ(copy->m_BonesPerVertex1[0], 2);
    // Different addresses show that the skin was duplicated and not shared; both objects are then
    // released on their own.
    EXPECT_NE(copy->m_Skin.data(), source->m_Skin.data());
    source->Release();
    copy->Release();
}

TEST(SharedMeshData, SubMeshRangeOutsideTheIndexBufferReadsEmpty)
{
    SharedMeshData* data = NewWithLabel<SharedMeshData>(kMemGeometry, kMemGeometry);
    // Eight bytes hold four 16-bit indices.
    data->m_IndexBuffer.resize_initialized(8);
    struct Case { uint32_t firstByte; uint32_t count; uint32_t expected; };
    // The first two ranges end exactly at byte 8 and are accepted; the next two end at 10 and 12
    // and read empty. The last would wrap to 0 in 32-bit arithmetic.
    for (const Case& c : { Case{ 0, 4, 4 }, Case{ 2, 3, 3 }, Case{ 2, 4, 0 }, Case{ 10, 1, 0 }, Case{ 0xFFFFFFFEu, 0x80000001u, 0 } })
    {
        SubMesh subMesh;
        subMesh.firstByte = c.firstByte;
        subMesh.indexCount = c.count;
        // Starts at a value no case expects, which proves that the call writes the count even when
        // it refuses the range.
        uint32_t count = 99;
        const uint16_t* indices = data->GetSubMeshIndices(subMesh, count);
        EXPECT_EQ(count, c.expected);
        EXPECT_EQ(indices == nullptr, c.expected == 0);
    }
    data->Release();
}

TEST(BlendShapeData, ChannelsAreFoundByNameHash)
{
    // Pins the hash to the standard CRC-32 of "abc", so a change of polynomial or of initial or
    // final steps is noticed.
    EXPECT_EQ(ComputeBlendShapeNameHash("abc"), 0x352441C2u);
    BlendShapeData shapes;
    shapes.AddChannel("smile", 0, 1);
    shapes.AddChannel("abc", 1, 2);
    EXPECT_EQ(shapes.channels[1].nameHash, 0x352441C2u);
    EXPECT_STREQ(shapes.channels[1].name.c_str(), "abc");
    EXPECT_EQ(shapes.FindChannelByNameHash(0x352441C2u), 1);
    // A name that was not added must give -1 and not the nearest entry.
    EXPECT_EQ(shapes.FindChannelByNameHash(ComputeBlendShapeNameHash("frown")), -1);
    shapes.Clear();
    EXPECT_TRUE(shapes.IsEmpty());
}
