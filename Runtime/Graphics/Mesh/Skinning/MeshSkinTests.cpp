/*
 * Runs the mesh's skin functions on a three-vertex triangle whose influences and bind poses each
 * test chooses. The first two tests follow the bone-index check into the bounds cache and then the
 * boxes themselves, with and without blend shapes. The last one compares the reduced weights with
 * the device buffers made from them, using a test device that records deletions. Derived data is
 * cached in the mesh, so a test that edits the skin directly has to call ReleaseSkinCaches before
 * new results appear.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Graphics/Mesh/MeshUploadTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Has to follow the text that GetCachedBonesBounds passes to ErrorString.
const char kBoneIndexError[] = "Bone influences index is not within the number of bones.";

// Three vertices on the x axis; bind pose b moves a point by (10 b, 0, 0).
void BuildSkinnedTarvoMesh(Mesh& mesh, const std::vector<BoneInfluence>& skin, uint32_t boneCount)
{
    const Vector3f points[3] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0) };
    mesh.SetVertices(points, 3);
    const uint16_t triangle[3] = { 0, 1, 2 };
    mesh.SetIndices(triangle, 3, 0, kPrimitiveTriangles);
    // Record i belongs to vertex i, so callers pass three influences.
    mesh.SetBoneWeights(skin.data(), uint32_t(skin.size()));
    SharedMeshData* shared = mesh.AcquireSharedMeshData();
    shared->m_BindPose.resize_uninitialized(boneCount);
    for (uint32_t bone = 0; bone < boneCount; ++bone)
    {
        shared->m_BindPose[bone].SetIdentity();
        // Row 0, column 3 is the x translation: bone 2 gets 20.
        shared->m_BindPose[bone].Get(0, 3) = 10.0f * float(bone);
    }
    shared->Release();
}

// The unused slots name bone 0 with weight 0. The index check reads them as well, and 0 passes
// whenever there is a bone, so only the argument can fail.
BoneInfluence SingleBoneTarvoInfluence(int32_t bone)
{
    return BoneInfluence{ { 1, 0, 0, 0 }, { bone, 0, 0, 0 } };
}
}

// A bone index outside the bind poses fails once it is scanned: the error,
// an empty cache, and the cached verdict stands until the caches are dropped.
TEST(MeshSkin, BoneIndicesOutsideTheBindPosesEmptyTheBoundsCache)
{
    struct Case
    {
        const char* name;
        int32_t badIndex;
        std::vector<int32_t> boneCounts;
    };
    // An index of 2 would pass for 3 bones, so only a count of 2 is asked there. A negative index
    // fails for 1000 too, because the stored -2 is tested before the count.
    const std::vector<Case> cases = {
        { "an index equal to the bind-pose count", 2, { 2 } },
        { "a negative index, whatever the count", -1, { 2, 1000 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedMesh mesh;
        BuildSkinnedTarvoMesh(*mesh, { SingleBoneTarvoInfluence(0), SingleBoneTarvoInfluence(c.badIndex), SingleBoneTarvoInfluence(1) }, 2);
        {
            // The inner block limits the capture to the one call that should log.
            LogCapture log;
            EXPECT_TRUE(mesh->GetCachedBonesBounds().empty());
            log.ExpectMessage(kBoneIndexError, kLogTypeError);
        }
        for (int32_t count : c.boneCounts)
            EXPECT_FALSE(mesh->ValidateBoneIndices(count));
        // Mended behind the cache's back: the kept verdict still answers.
        SharedMeshData* shared = mesh->AcquireSharedMeshData();
        // Writes the influence without SetBoneWeights, so nothing tells the mesh that its verdict
        // is out of date.
        shared->m_Skin[1] = SingleBoneTarvoInfluence(1);
        shared->Release();
        EXPECT_FALSE(mesh->ValidateBoneIndices(2));
        mesh->ReleaseSkinCaches();
        // The rescan finds 1 as the largest index, and 1 < 2 passes.
        EXPECT_TRUE(mesh->ValidateBoneIndices(2));
        EXPECT_EQ(2u, mesh->GetCachedBonesBounds().size());
    }
}

// Boxes are in bone space; an influence of weight 0 leaves its bone alone;
// blend-shape offsets widen the boxes of the bones their vertices follow.
TEST(MeshSkin, BoneBoundsCoverWeightedVerticesAndTheirBlendShapes)
{
    struct Case
    {
        const char* name;
        bool withShape;
        Vector3f bone1Min;
        Vector3f bone1Max;
    };
    const std::vector<Case> cases = {
        { "positions only", false, Vector3f(11, 0, 0), Vector3f(12, 0, 0) },
        { "a blend shape lifting vertex 2", true, Vector3f(11, 0, 0), Vector3f(12, 3, 0) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedMesh mesh;
        // Vertex 2 follows bone 1 fully and names bone 2 with weight 0. Bone 1 therefore holds
        // vertices 1 and 2, moved by 10 to x = 11 and x = 12, and bone 2 holds none.
        const BoneInfluence weightless{ { 1, 0, 0, 0 }, { 1, 2, 0, 0 } };
        BuildSkinnedTarvoMesh(*mesh, { SingleBoneTarvoInfluence(0), SingleBoneTarvoInfluence(1), weightless }, 3);
        if (c.withShape)
        {
            // The first vector is the position offset and the last field the vertex index. Vertex
            // 2 rises to y = 3 in bone 1's box, and vertex 0 sinks to y = -5 in bone 0's.
            mesh->GetBlendShapeData().vertices.push_back(BlendShapeVertex{ Vector3f(0, 3, 0), Vector3f(), Vector3f(), 2 });
            mesh->GetBlendShapeData().vertices.push_back(BlendShapeVertex{ Vector3f(0, -5, 0), Vector3f(), Vector3f(), 0 });
        }
        const dynamic_array<MinMaxAABB>& bounds = mesh->GetCachedBonesBounds();
        ASSERT_EQ(3u, bounds.size());
        EXPECT_EQ(Vector3f(0, c.withShape ? -5.0f : 0.0f, 0), bounds[0].m_Min);
        EXPECT_EQ(c.bone1Min, bounds[1].m_Min);
        EXPECT_EQ(c.bone1Max, bounds[1].m_Max);
        // A box that never took a point keeps its initial state, with the minimum above the
        // maximum.
        EXPECT_GT(bounds[2].m_Min.x, bounds[2].m_Max.x) << "a weight of 0 touched bone 2";
    }
}

TEST(MeshSkin, BoneWeightsAndTheirDeviceBuffers)
{
    // Declared before the mesh, so it is destroyed after it.
    MeshTestDevice device;
    ScopedMesh mesh;
    const BoneInfluence shared{ { 0.3f, 0.1f, 0.6f, 0 }, { 1, 0, 2, 0 } };
    BuildSkinnedTarvoMesh(*mesh, { SingleBoneTarvoInfluence(0), shared, SingleBoneTarvoInfluence(2) }, 3);
    EXPECT_EQ(nullptr, mesh->GetBoneWeights(3));
    const BoneInfluence2& two = static_cast<const BoneInfluence2*>(mesh->GetBoneWeights(2))[1];
    // Slots 0 and 1 are kept and scaled to a sum of 1: 0.3 / 0.4 = 0.75 and 0.1 / 0.4 = 0.25. The
    // 0.6 in slot 2 is left out.
    EXPECT_FLOAT_EQ(0.75f, two.weight[0]);
    EXPECT_FLOAT_EQ(0.25f, two.weight[1]);
    // The one-bone form is a plain index, here the bone in slot 0.
    EXPECT_EQ(1, static_cast<const int32_t*>(mesh->GetBoneWeights(1))[1]);

    struct Case
    {
        int32_t bonesPerVertex;
        size_t bytesPerVertex;
    };
    // Four weights and four indices of 4 bytes make 32, two of each make 16, and a lone index
    // takes 4.
    const Case cases[] = { { 4, 32 }, { 2, 16 }, { 1, 4 } };
    std::vector<GfxBuffer*> buffers;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bonesPerVertex);
        GfxBuffer* buffer = mesh->GetSkinBuffer(c.bonesPerVertex);
        ASSERT_NE(nullptr, buffer);
        // A second request must return the stored buffer instead of creating another.
        EXPECT_EQ(buffer, mesh->GetSkinBuffer(c.bonesPerVertex));
        EXPECT_EQ(c.bytesPerVertex * 3, buffer->desc.size);
        EXPECT_EQ(kGfxBufferTargetVertex, buffer->desc.target);
        const std::vector<uint8_t>& data = static_cast<TestGfxBuffer*>(buffer)->data;
        EXPECT_EQ(0, std::memcmp(data.data(), mesh->GetBoneWeights(c.bonesPerVertex), data.size()));
        buffers.push_back(buffer);
    }
    EXPECT_EQ(nullptr, mesh->GetSkinBuffer(3));
    mesh->ReleaseSkinCaches();
    // Buffers are deleted in slot order, which is the order of the cases: 4, 2, 1. Only the last
    // three deletions count, as the device may have recorded others before, and only pointer
    // values are compared.
    EXPECT_EQ(buffers, std::vector<GfxBuffer*>(device.deletedBuffers.end() - 3, device.deletedBuffers.end()));
}
