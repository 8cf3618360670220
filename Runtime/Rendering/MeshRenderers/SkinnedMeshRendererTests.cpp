/*
 * Drives a skinned mesh renderer through its public calls and checks what comes out: blend-shape
 * weights, the root choice, the stored form, the transform record, the skinned buffers and the
 * draws. The transform and skinning cases give a renderer two bones and a small mesh, then update
 * or skin it and read back the result. Filling a skinned buffer is a job, so buffer contents and
 * the mesh data's reference count are read only after WaitForSkinning, called directly or inside
 * AppendRenderNode. Cases that append a node release what it holds themselves, as no render loop
 * runs here.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Rendering/RenderLoops/MeshDraws.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshTestSupport.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/RenderNodeMeshData.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Tests/Support/LogSink.h"

namespace
{
// A mesh with three blend-shape channels.
void AddTarvoChannels(Mesh& mesh)
{
    // The tests using this mesh look only at the channel count and the weights, so all three
    // channels can pass the same zeros.
    for (const char* channel : { "tarvo_a", "tarvo_b", "tarvo_c" })
        mesh.GetBlendShapeData().AddChannel(channel, 0, 0);
}

std::vector<float> Elements(const Matrix4x4f& matrix)
{
    // As vectors, two matrices can be compared by EXPECT_EQ, exactly and element by element, with
    // both sides printed on a mismatch.
    return std::vector<float>(matrix.m_Data, matrix.m_Data + 16);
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
    // Setting one weight grows the array to the channel count: index 1 of 3 gives { 0, 40, 0 },
    // the untouched slots reading 0.
    renderer.SetBlendShapeWeight(1, 40.0f);
    EXPECT_EQ((std::vector<float>{ 0.0f, 40.0f, 0.0f }), std::vector<float>(renderer.GetBlendShapeWeights().begin(), renderer.GetBlendShapeWeights().end()));
    {
        LogCapture log;
        // Index 3 is one past the last of three channels: the call must log the error and must not
        // grow the array, which the size check after the capture confirms.
        renderer.SetBlendShapeWeight(3, 1.0f);
        log.ExpectMessage("Array index (3) is out of bounds (size=3)", kLogTypeError);
    }
    EXPECT_EQ(3u, renderer.GetBlendShapeWeights().size());

    // The mesh going away takes its channels with it.
    DestroySingleObject(mesh.mesh);
    // The holder would otherwise keep a pointer to the destroyed mesh. The renderer is not given
    // the new one, so the checks below see it without a mesh.
    mesh.mesh = NewMesh();
    EXPECT_EQ(nullptr, renderer.GetCachedMesh());
    EXPECT_EQ(0u, renderer.GetBlendShapeChannelCount());
    // This weight was 40 while the mesh lived; without channels it reads 0 and no longer depends
    // on what was set.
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
    // The ID names a live object of the wrong type, a renderer, so the lookup has to check the
    // type and fall back to the renderer's own transform.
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
    // Setting the last of three channels makes the array three long, so the read side can check
    // both the size and the value at index 2.
    source.SetBlendShapeWeight(2, 25.0f);
    source.SetStoredBounds(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));

    dynamic_array<uint8_t> written;
    WriteObjectToBuffer(source, written, 0);
    TypeTree tree;
    GenerateTypeTree(source, tree, 0);
    // The passes share one tree and the order matters: the second renames the field in place. The
    // written bytes stay the same, so only the name the reader matches on differs.
    for (bool renamed : { false, true })
    {
        SCOPED_TRACE(renamed ? "stored as m_LodMesh" : "as written");
        if (renamed)
            for (TypeTreeNode& node : tree.m_Nodes)
                if (std::string(tree.GetString(node.m_FieldNameOffset)) == "m_Mesh")
                    node.m_FieldNameOffset = tree.InternString("m_LodMesh");
        // Each pass reads into a new renderer, so nothing left from the first can satisfy the
        // second's checks.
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
        // A dirty flag here would let a later UpdateTransformInfo recompute the bounds and discard
        // the ones just read.
        EXPECT_FALSE(read->IsStoredBoundsDirty());
        DestroySingleObject(read);
    }
}

// Blended bones per vertex mark the record non-uniformly scaled (shaders
// renormalise normals) even under a uniformly scaled root; 0 asks the
// current quality level.
TEST_F(SkinnedMeshRendererTest, TheBonesPerVertexSettingAddsTheRenormaliseBit)
{
    struct Case
    {
        int32_t quality;
        int32_t levelBlendWeights;
        bool expectBit;
    };
    // { 1, 4 } and { 2, 1 } show the renderer's own setting winning over the level's in both
    // directions. With quality 0 the level decides: 4 sets the bit, 1 does not.
    const Case cases[] = { { 1, 4, false }, { 2, 1, true }, { 4, 1, true }, { 0, 4, true }, { 0, 1, false } };
    ScopedGlobalManager<QualitySettings> settings(kQualitySettingsSlot, &TypeRecords::QualitySettings);
    settings->Reset();
    SkinnedMeshRenderer& renderer = MakeSkinnedRenderer();
    GiveTwoBones(renderer);
    renderer.SetMesh(PPtr<Mesh>(&MakeTwoBoneMesh(3, false, false)));
    // An unscaled root has type 0 and would pass the last check trivially; with a scale, the check
    // shows that the skinned path masks the root's type.
    renderer.GetGameObject()->FindTransform()->SetLocalScale(Vector3f(2, 2, 2));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "quality " << c.quality << ", level " << c.levelBlendWeights);
        // UpdateTransformInfo asks for the bones per vertex while it runs, so the level and the
        // renderer's quality must both be set before it.
        settings->GetLevels()[size_t(settings->GetCurrentIndex())].blendWeights = c.levelBlendWeights;
        renderer.SetQuality(c.quality);
        renderer.UpdateTransformInfo();
        const RendererTransformInfo& info = renderer.GetTransformInfoRaw();
        EXPECT_EQ(c.expectBit, (info.transformType & 2) != 0);
        EXPECT_EQ(0, info.transformType & 1) << "a skinned mesh draws in the root's rigid frame";
    }
}

// A skinned mesh draws in the root's rigid frame with bounds from its bones;
// replaced by a mesh without skin it draws with the root's full matrix and
// the mesh's own bounds once they are marked dirty.
TEST_F(SkinnedMeshRendererTest, AMeshWithoutSkinDrawsWithTheFullRootMatrixAndItsBounds)
{
    SkinnedMeshRenderer& renderer = MakeSkinnedRenderer();
    GiveTwoBones(renderer);
    renderer.SetQuality(1);
    Transform& root = *renderer.GetRootTransform();
    // A different scale on each axis makes the rigid and the full matrix differ, so the two matrix
    // checks cannot both pass by accident.
    root.SetLocalScale(Vector3f(2, 3, 4));
    renderer.SetMesh(PPtr<Mesh>(&MakeTwoBoneMesh(4, false, false)));
    renderer.UpdateTransformInfo();
    Vector3f position;
    Quaternionf rotation;
    root.GetPositionAndRotation(position, rotation);
    Matrix4x4f rigid;
    rigid.SetTranslationRotation(position, rotation);
    EXPECT_EQ(Elements(rigid), Elements(renderer.GetTransformInfoRaw().worldMatrix));
    EXPECT_FALSE(renderer.IsStoredBoundsDirty());
    EXPECT_NE(AABB::zero, renderer.GetStoredBounds()) << "the bone boxes";

    Mesh& plain = MakeTwoBoneMesh(4, false, false);
    // Dropping the weights is what turns this into a mesh without skin. Its box is recalculated
    // because the checks below expect the renderer to adopt it.
    plain.SetBoneWeights(nullptr, 0);
    plain.RecalculateBounds();
    renderer.SetMesh(PPtr<Mesh>(&plain));
    // Stored bounds are recomputed only while this flag is set, and the first update cleared it
    // after storing the bone boxes.
    renderer.SetStoredBoundsDirty();
    renderer.UpdateTransformInfo();
    EXPECT_EQ(Elements(root.GetLocalToWorldMatrix()), Elements(renderer.GetTransformInfoRaw().worldMatrix));
    EXPECT_EQ(plain.GetLocalAABB(), renderer.GetTransformInfoRaw().localBounds);
    EXPECT_EQ(plain.GetLocalAABB(), renderer.GetStoredBounds());
    AABB world;
    // The expected world box goes through the full matrix, so it includes the scale of 2, 3 and 4.
    TransformAABB(plain.GetLocalAABB(), root.GetLocalToWorldMatrix(), world);
    EXPECT_EQ(world, renderer.GetTransformInfoRaw().worldBounds);
}

// A renderer that became visible after this frame's skinning is skinned
// when its node is appended; one skinned since draws what it has.
TEST_F(SkinnedMeshRendererTest, ARendererThatBecameVisibleIsSkinnedWhenItsNodeIsAppended)
{
    for (bool becameVisible : { false, true })
    {
        SCOPED_TRACE(becameVisible ? "became visible after the update" : "skinned by the update");
        SkinnedMeshRenderer& renderer = MakeSkinnedRenderer();
        GiveTwoBones(renderer);
        renderer.SetQuality(1);
        Mesh& mesh = MakeTwoBoneMesh(3, false, false);
        renderer.SetMesh(PPtr<Mesh>(&mesh));
        ASSERT_TRUE(renderer.SkinNow());
        renderer.WaitForSkinning();
        // Taken by value: skinning again may write into the same buffer, and a reference would
        // then show the new vertices on both sides.
        const std::vector<uint8_t> before = MeshTestDevice::Contents(renderer.GetCurrentSkinnedBuffer()->GetBuffer());
        // Bone 0 moves: only skinning again shows it.
        renderer.GetBones()[0]->SetLocalPosition(Vector3f(10, 0, 0));
        // After this call AppendRenderNode no longer accepts the existing buffer and skins again;
        // without it, having a buffer is enough and the moved bone goes unseen.
        if (becameVisible)
            renderer.RendererBecameVisible();

        RenderNodeQueue queue(kMemTempJobAlloc);
        PageAllocationCursor cursor(queue.GetAllocator());
        RenderNode node;
        ASSERT_EQ(0, renderer.AppendRenderNode(&node, RenderNodePrepareRecord{ &renderer, 0.0f, 0, &cursor }));
        const std::vector<uint8_t>& drawn = MeshTestDevice::Contents(renderer.GetCurrentSkinnedBuffer()->GetBuffer());
        // Equal in the first pass, which draws the old vertices; different in the second, where
        // bone 0's move to x = 10 shows.
        EXPECT_EQ(!becameVisible, before == drawn);
        RenderNodeMeshData& record = *static_cast<RenderNodeMeshData*>(node.customData);
        EXPECT_EQ(renderer.GetCurrentSkinnedBuffer(), record.callerBuffer);
        // One reference is the renderer's and one the node's.
        EXPECT_EQ(2, renderer.GetCurrentSkinnedBuffer()->GetRefCount()) << "the node holds the skinned vertices";
        EXPECT_NE(nullptr, node.motionVectorDrawCallback);
        EXPECT_NE(0u, node.data.GetFlags() & kRendererHasLastPositionBit);
        EXPECT_NE(nullptr, node.cleanupCallback);
        // Drops the node's reference by hand, while the queue whose allocator backs the record is
        // still alive.
        RenderNodeMeshData::Release(record);
        renderer.RendererBecameInvisible();
    }
}

// Skinned motion vectors keep last frame's vertices: the buffers swap at
// each frame's end, and the next skinning makes a buffer of its own while
// a node still holds the other.
TEST_F(SkinnedMeshRendererTest, MotionVectorsKeepTheLastFramesSkinnedVertices)
{
    for (bool motionVectors : { true, false })
    {
        SCOPED_TRACE(motionVectors ? "skinned motion vectors" : "none");
        SkinnedMeshRenderer& renderer = MakeSkinnedRenderer();
        GiveTwoBones(renderer);
        renderer.SetMesh(PPtr<Mesh>(&MakeTwoBoneMesh(3, false, false)));
        renderer.SetSkinnedMotionVectors(motionVectors);
        ASSERT_TRUE(renderer.SkinNow());
        SharedGfxBuffer* first = renderer.GetCurrentSkinnedBuffer();
        renderer.WaitForSkinning();
        // The count is read only after the wait, since the fill job's record holds a reference of
        // its own until it finishes.
        EXPECT_EQ(1, renderer.GetCachedMesh()->GetSharedMeshData().GetRefCount()) << "the job dropped the record with its hold on the mesh data";
        // Ends the frame: with motion vectors the current buffer becomes the previous one, without
        // them no previous buffer is kept.
        renderer.StorePreviousFrameData();
        EXPECT_EQ(motionVectors ? first : nullptr, renderer.GetPreviousSkinnedBuffer());
        ASSERT_TRUE(renderer.SkinNow());
        // With motion vectors the first buffer is still needed as last frame's, so skinning must
        // write elsewhere; without them it is reused.
        EXPECT_EQ(motionVectors, renderer.GetCurrentSkinnedBuffer() != first);
        renderer.WaitForSkinning();
    }
}

// The motion-vector draw binds last frame's skinned vertices as one more
// stream of stream 0's stride, read as normals; the normal draw does not.
TEST_F(SkinnedMeshRendererTest, TheMotionVectorDrawBindsThePreviousVerticesAsNormals)
{
    SkinnedMeshRenderer& renderer = MakeSkinnedRenderer();
    GiveTwoBones(renderer);
    Mesh& mesh = MakeTwoBoneMesh(3, false, false);
    renderer.SetMesh(PPtr<Mesh>(&mesh));
    ASSERT_TRUE(renderer.SkinNow());
    // Skin, end the frame, skin again: the shortest sequence that leaves both a previous and a
    // current buffer.
    renderer.StorePreviousFrameData();
    ASSERT_TRUE(renderer.SkinNow());
    ASSERT_NE(nullptr, renderer.GetPreviousSkinnedBuffer());

    RenderNodeQueue queue(kMemTempJobAlloc);
    PageAllocationCursor cursor(queue.GetAllocator());
    ASSERT_TRUE(AppendOnlySkinnedNode(renderer, queue, cursor));
    const RenderNode& node = queue.GetNodes()[0];
    // Only positions are requested; the normal channel seen in the final check is added by the
    // motion-vector draw itself.
    const uint32_t positions = 1u << kVertexChannelVertex;
    for (bool motion : { false, true })
    {
        SCOPED_TRACE(motion ? "motion-vector draw" : "draw");
        // Cleared in each pass so that the single recorded draw belongs to the callback just run.
        device.draws.clear();
        (motion ? node.motionVectorDrawCallback : node.drawCallback)(queue, 0, positions, 0);
        ASSERT_EQ(1u, device.draws.size());
        const std::vector<VertexStreamSource>& streams = device.draws[0].streams;
        ASSERT_EQ(motion ? 2u : 1u, streams.size());
        EXPECT_EQ(renderer.GetCurrentSkinnedBuffer()->GetBuffer(), streams[0].buffer);
        if (!motion)
            continue;
        EXPECT_EQ(renderer.GetPreviousSkinnedBuffer()->GetBuffer(), streams[1].buffer);
        EXPECT_EQ(streams[0].stride, streams[1].stride);
        MeshVertexFormat& format = *mesh.GetRenderingData().m_VertexFormat;
        // The expected declaration asks for positions plus normals, with the normal-only static
        // format describing the extra stream: last frame's positions arrive in the normal slot.
        EXPECT_EQ(format.GetVertexDeclaration(positions | (1u << kVertexChannelNormal), GetStaticMeshVertexFormat(kStaticFormatNormalOnly)), device.draws[0].declaration);
    }
    // The node's references are given back before the queue goes out of scope.
    ReleaseMeshNode(queue, 0);
}
