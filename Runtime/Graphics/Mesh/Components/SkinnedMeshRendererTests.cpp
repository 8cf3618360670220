/*
 * Exercises skinned mesh renderers on live objects: how the blend-shape weights follow the mesh's
 * channels, how the root transform is resolved, and how the stored form survives a write and a
 * safe read. The renderers come from the fixture's MakeSkinnedRenderer; the two tests that need a
 * mesh hold it in a ScopedMesh and give it the same three channels, which is where the expected
 * counts of 3 come from.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Graphics/Mesh/Components/SkinnedMeshTestSupport.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Tests/Support/LogSink.h"

namespace
{
// A mesh with three blend-shape channels.
void AddTarvoChannels(Mesh& mesh)
{
    for (const char* channel : { "tarvo_a", "tarvo_b", "tarvo_c" })
        mesh.GetBlendShapeData().AddChannel(channel, 0, 0);
}
}

TEST_F(SkinnedMeshRendererTest, BlendShapeWeightsFollowTheMeshChannels)
{
    ScopedMesh mesh;
    AddTarvoChannels(*mesh);
    SkinnedMeshRenderer& renderer = MakeSkinnedRenderer();
    renderer.SetMesh(PPtr<Mesh>(mesh.mesh));
    ASSERT_EQ(3u, renderer.GetBlendShapeChannelCount());

    EXPECT_EQ(0.0f, renderer.GetBlendShapeWeight(1)) << "weights shorter than the channels read 0";
    // Setting one weight fills the array out to the channel count: index 1 of three channels gives
    // three entries, with 0 in the untouched ones.
    renderer.SetBlendShapeWeight(1, 40.0f);
    EXPECT_EQ((std::vector<float>{ 0.0f, 40.0f, 0.0f }), std::vector<float>(renderer.GetBlendShapeWeights().begin(), renderer.GetBlendShapeWeights().end()));
    {
        // Index 3 is the first one past the three channels. The write has to log the error and
        // leave the array at three entries, which the size check after this block confirms.
        LogCapture log;
        renderer.SetBlendShapeWeight(3, 1.0f);
        log.ExpectMessage("Array index (3) is out of bounds (size=3)", kLogTypeError);
    }
    EXPECT_EQ(3u, renderer.GetBlendShapeWeights().size());

    // The mesh going away takes its channels with it.
    DestroySingleObject(mesh.mesh);
    // The holder gets a new mesh in place of the destroyed one. The renderer is not given it, so
    // it must report no mesh.
    mesh.mesh = NewMesh();
    EXPECT_EQ(nullptr, renderer.GetCachedMesh());
    EXPECT_EQ(0u, renderer.GetBlendShapeChannelCount());
    // Channel 1 was set to 40 above; with no channels left it reads 0.
    EXPECT_EQ(0.0f, renderer.GetBlendShapeWeight(1));
}

TEST_F(SkinnedMeshRendererTest, TheRootIsTheLiveRootBoneElseTheOwnTransform)
{
    SkinnedMeshRenderer& renderer = MakeSkinnedRenderer();
    SkinnedMeshRenderer& other = MakeSkinnedRenderer("tarvo_root");
    Transform* own = renderer.GetGameObject()->FindTransform();
    Transform* root = other.GetGameObject()->FindTransform();
    EXPECT_EQ(own, renderer.GetRootTransform());
    renderer.SetRootBone(PPtr<Transform>(root));
    EXPECT_EQ(root, renderer.GetRootTransform());
    // This ID belongs to a live object of another type, the other renderer, so resolving the root
    // has to check the type as well as the existence.
    renderer.SetRootBone(PPtr<Transform>(other.GetInstanceID()));
    EXPECT_EQ(own, renderer.GetRootTransform()) << "a root bone that is no Transform";
}

// The stored form round-trips, and an older "m_LodMesh" field is read as
// the mesh.
TEST_F(SkinnedMeshRendererTest, TheStoredFormRoundTripsAndReadsTheOldMeshName)
{
    ScopedMesh mesh;
    AddTarvoChannels(*mesh);
    SkinnedMeshRenderer& source = MakeSkinnedRenderer();
    SkinnedMeshRenderer& bone = MakeSkinnedRenderer("tarvo_bone");
    source.SetMesh(PPtr<Mesh>(mesh.mesh));
    source.SetQuality(2);
    source.SetUpdateWhenOffscreen(true);
    dynamic_array<PPtr<Transform> > bones(kMemTempAlloc);
    bones.push_back(PPtr<Transform>(bone.GetGameObject()->FindTransform()));
    source.SetBones(bones);
    source.SetRootBone(bones[0]);
    // Setting the last of three channels stores three weights, which the size check after the read
    // relies on.
    source.SetBlendShapeWeight(2, 25.0f);
    source.SetStoredBounds(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));

    dynamic_array<uint8_t> written;
    WriteObjectToBuffer(source, written, 0);
    TypeTree tree;
    GenerateTypeTree(source, tree, 0);
    // Both passes read the same bytes, and only the type tree differs. The unrenamed pass must
    // come first because the rename edits the tree in place and is not undone.
    for (bool renamed : { false, true })
    {
        SCOPED_TRACE(renamed ? "stored as m_LodMesh" : "as written");
        if (renamed)
            for (TypeTreeNode& node : tree.m_Nodes)
                if (std::string(tree.GetString(node.m_FieldNameOffset)) == "m_Mesh")
                    node.m_FieldNameOffset = tree.InternString("m_LodMesh");
        // The read goes into a separate object, so a value that matches the source can only have
        // come through the stored bytes.
        SkinnedMeshRenderer* read = static_cast<SkinnedMeshRenderer*>(Object::Produce(SkinnedMeshRenderer::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        read->Reset();
        SafeReadWith(tree, ToBytes(written), [&](SafeReader& reader) { read->SerializeSafeRead(reader); });
        EXPECT_EQ(mesh.mesh, read->GetMesh());
        EXPECT_EQ(2, read->GetQuality());
        EXPECT_TRUE(read->GetUpdateWhenOffscreen());
        ASSERT_EQ(1u, read->GetBones().size());
        EXPECT_EQ(bones[0], read->GetBones()[0]);
        EXPECT_EQ(bones[0]->GetGameObject(), read->GetRootTransform()->GetGameObject());
        ASSERT_EQ(3u, read->GetBlendShapeWeights().size());
        EXPECT_EQ(25.0f, read->GetBlendShapeWeights()[2]);
        EXPECT_EQ(source.GetStoredBounds(), read->GetStoredBounds());
        EXPECT_FALSE(read->IsStoredBoundsDirty());
        DestroySingleObject(read);
    }
}
