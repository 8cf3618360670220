/*
 * Checks skinning from the per-frame update down to the single record, on a test device whose
 * buffers can be read back. One test compares finished buffers with a scalar reference computed
 * here from the same bones and mesh, another drives the registered player-loop step, and the rest
 * look straight at the records PrepareSkin and PrepareSkinForSampling return. Renderers, bones and
 * meshes belong to the fixture and outlive each loop round, so tests that repeat the shared update
 * must take earlier renderers out of it. A test that asks for a record itself must release it.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Math/Kernels/VectorKernels.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRendererManager.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshTestSupport.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshUpdate.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Graphics/Mesh/Skinning/SkinningJob.h"
#include "Runtime/Graphics/Mesh/Skinning/SkinningJobData.h"
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"
#include "Tests/Support/LogSink.h"

namespace
{
const char kInfluenceError[] = "Bone influences do not match bones.";

// The record's output run at once into a local copy of the source's size.
std::vector<Vector3f> SkinRecordPositions(SkinningJobData& record)
{
    std::vector<uint8_t> bytes(size_t(record.sourceStride) * size_t(record.vertexCount));
    // destination refers to this local array, so the record must not be run again after the
    // return.
    record.destination = bytes.data();
    DoSkinning(record);
    std::vector<Vector3f> positions;
    for (int32_t v = 0; v < record.vertexCount; ++v)
    {
        Vector3f p;
        // Relies on the position being first in each vertex of stream 0.
        std::memcpy(&p, bytes.data() + size_t(v) * size_t(record.sourceStride), sizeof(p));
        positions.push_back(p);
    }
    return positions;
}

// The scalar form of what the renderer's job must write: the skin matrices
// from the bone transforms, every vertex through the generic kernel.
std::vector<uint8_t> ScalarTarvoReference(SkinnedMeshRenderer& renderer, Mesh& mesh, int32_t bonesPerVertex)
{
    // Fixed at two, to match GiveTwoBones and the mesh's two bind poses.
    std::vector<Matrix4x4f> world(2), skin(2);
    for (int32_t b = 0; b < 2; ++b)
        renderer.GetBones()[size_t(b)]->GetLocalToWorldMatrix(world[size_t(b)]);
    // The base has to be the scale-free root inverse that PrepareSkin uses, or the byte comparison
    // fails.
    MultiplyMatrixArrayWithBase4x4(renderer.GetRootTransform()->GetWorldToLocalMatrixNoScale(), world.data(), mesh.GetBindPoses().data(), skin.data(), 2);
    const VertexData& vertices = mesh.GetVertexData();
    const StreamInfo& stream = vertices.GetStream(0);
    std::vector<uint8_t> out(size_t(stream.stride) * mesh.GetVertexCount());
    const ChannelInfo& normal = vertices.GetChannel(kVertexChannelNormal);
    // The test meshes have no tangents, hence the 0 and the false.
    const GenericSkinningStream generic = { vertices.GetDataPtr() + stream.offset, out.data(), stream.stride, stream.stride, int32_t(mesh.GetVertexCount()),
        normal.offset, 0, normal.IsValid(), false };
    SkinVerticesGeneric(generic, bonesPerVertex, skin.data(), mesh.GetBoneWeights(bonesPerVertex));
    return out;
}
}

// Several renderers skinned by the per-frame update: each job writes its
// renderer's mapped buffer with exactly the scalar result.
TEST_F(SkinnedMeshRendererTest, JobThreadsSkinIntoTheMappedBufferAsTheScalarReference)
{
    SkinnedMeshRendererManager* manager = GetSkinnedMeshRendererManager();
    ASSERT_NE(nullptr, manager);
    for (int32_t bonesPerVertex : { 1, 2, 4 })
    {
        SCOPED_TRACE(bonesPerVertex);
        std::vector<SkinnedMeshRenderer*> renderers;
        // The meshes have 37, 42 and 47 vertices, and only the middle one lacks normals, so both
        // layouts and several sizes run in one update.
        for (int32_t r = 0; r < 3; ++r)
        {
            SkinnedMeshRenderer& renderer = MakeSkinnedRenderer();
            GiveTwoBones(renderer);
            renderer.SetMesh(PPtr<Mesh>(&MakeTwoBoneMesh(37 + 5 * uint32_t(r), r != 1, false)));
            renderer.SetQuality(bonesPerVertex);
            renderer.RendererBecameVisible();
            renderers.push_back(&renderer);
        }
        dynamic_array<SkinnedMeshRenderer*> skinned(kMemTempAlloc);
        UpdateAllSkinnedMeshes(*manager, &skinned);
        ASSERT_EQ(3u, skinned.size());
        for (SkinnedMeshRenderer* renderer : renderers)
        {
            ASSERT_NE(-1, renderer->GetManagerIndex());
            // The fill job may still be running; the buffer's bytes are final only after the wait.
            renderer->WaitForSkinning();
            ASSERT_NE(nullptr, renderer->GetCurrentSkinnedBuffer());
            const std::vector<uint8_t>& written = MeshTestDevice::Contents(renderer->GetCurrentSkinnedBuffer()->GetBuffer());
            const std::vector<uint8_t> expected = ScalarTarvoReference(*renderer, *renderer->GetCachedMesh(), bonesPerVertex);
            ASSERT_EQ(expected.size(), written.size());
            // Compares bytes, with no tolerance: the job must round exactly as the generic kernel
            // does.
            EXPECT_EQ(0, std::memcmp(expected.data(), written.data(), expected.size()));
            // The renderers outlive the round, so without this the next update would collect six
            // instead of three.
            renderer->RendererBecameInvisible();
        }
    }
}

// The player-loop step skins only when rendering this frame on a usable
// device, and then only renderers that are visible or update off screen.
TEST_F(SkinnedMeshRendererTest, ThePlayerLoopStepSkinsVisibleRenderersWhenRendering)
{
    struct Case
    {
        const char* rule;
        bool rendering;
        bool usable;
        bool visible;
        bool offscreen;
        bool expectSkinned;
    };
    const Case cases[] = {
        { "visible, rendering on a usable device", true, true, true, false, true },
        { "updating off screen", true, true, false, true, true },
        { "neither visible nor off screen", true, true, false, false, false },
        { "not rendering this frame", false, true, true, false, false },
        { "the device not usable", true, false, true, false, false },
    };
    const bool wasRendering = IsRenderingThisFrame();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rule);
        SkinnedMeshRenderer& renderer = MakeSkinnedRenderer();
        GiveTwoBones(renderer);
        renderer.SetMesh(PPtr<Mesh>(&MakeTwoBoneMesh(3, false, false)));
        renderer.SetUpdateWhenOffscreen(c.offscreen);
        if (c.visible)
            renderer.RendererBecameVisible();
        SetRenderingThisFrame(c.rendering);
        device.usable = c.usable;
        // Goes through the registered callback, so the slot's registration is tested along with
        // the conditions.
        GetPlayerLoopCallbacks().steps[kPlayerLoopSkinnedMeshUpdateSlot]();
        renderer.WaitForSkinning();
        // Each renderer is new and has no skinned buffer yet, so finding one means this step
        // skinned it.
        EXPECT_EQ(c.expectSkinned, renderer.GetCurrentSkinnedBuffer() != nullptr);
        // Keeps this renderer out of later cases; the one that updates off screen would otherwise
        // be collected again.
        renderer.SetEnabled(false);
    }
    // The flag is global and would leak into later tests.
    SetRenderingThisFrame(wasRendering);
    device.usable = false;
}

// What PrepareSkin puts in the record decides what the job writes.
TEST_F(SkinnedMeshRendererTest, PreparedRecordsSkinOnlyWithBonesAndTrimTheWeightTail)
{
    struct Case
    {
        const char* rule;
        bool bones;
        bool boneWeights;
        std::vector<float> weights;
        int32_t expectedBlendCount;
        bool expectSkinned;
        // The lift of the blend channel at vertex 1 when not skinned.
        float expectedLift;
    };
    // The shape lifts by 2 at full weight 100, so 50 gives 1.0 and 25 gives 0.5. In the third case
    // the 50 sits on the second channel, which shares the same frame, and the expected lift counts
    // that channel alone. In the first case 0.0001 equals the epsilon and so is not above it.
    const std::vector<Case> cases = {
        { "weights at or below the epsilon give no blend count", true, true, { 0.0001f, 0.00002f }, 0, true, 0.0f },
        { "negative weights only shorten the tail", true, true, { -5.0f, 0.0f }, 0, true, 0.0f },
        { "a small weight before a large one stays", false, true, { 0.00005f, 50.0f }, 2, false, 1.0f },
        { "no bones and no animator: copied with blend shapes", false, true, { 50.0f }, 1, false, 1.0f },
        { "bind poses without weights: unskinned, blend-shaped", true, false, { 25.0f }, 1, false, 0.5f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rule);
        SkinnedMeshRenderer& renderer = MakeSkinnedRenderer();
        Mesh& mesh = MakeTwoBoneMesh(3, false, true);
        // Removes only the weights; the two bind poses stay, so PrepareSkin enters its bone branch
        // and finds no influences.
        if (!c.boneWeights)
            mesh.SetBoneWeights(nullptr, 0);
        if (c.bones)
            GiveTwoBones(renderer);
        renderer.SetMesh(PPtr<Mesh>(&mesh));
        for (size_t w = 0; w < c.weights.size(); ++w)
            renderer.SetBlendShapeWeight(uint32_t(w), c.weights[w]);
        // Without bones the animator binding is tried; the mesh stores no
        // bone-name hashes.
        LogCapture log;
        SkinningJobData* record = renderer.PrepareSkin(kSkinAllowGpu, nullptr);
        if (!c.bones)
        {
            log.ExpectMessage("Bones do not match bindpose.", kLogTypeError);
        }
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(c.expectedBlendCount, record->blendCount);
        // With a count of 0 the record may have no weights to read. Otherwise the first weight
        // must survive even when tiny, as only the tail is trimmed.
        if (c.expectedBlendCount != 0)
        {
            EXPECT_EQ(c.weights[0], record->blendWeights[0]);
        }
        EXPECT_EQ(c.expectSkinned ? 2 : 0, record->boneCount);
        EXPECT_EQ(0, record->gpuSkinning) << "the test device has no skin pose buffer";
        // Vertex 1 starts at y = 0.5, so an unskinned record must put it at 0.5 plus the lift.
        if (!c.expectSkinned)
        {
            const std::vector<Vector3f> positions = SkinRecordPositions(*record);
            EXPECT_NEAR(0.5f + c.expectedLift, positions[1].y, 2e-7f);
        }
        // releaseAfterRun was not set, so running the record did not drop it.
        ReleaseSkinningJobData(record);
    }
}

// Influences naming a bone past the bind poses: neither the draw nor the
// particle sampling gets a record.
TEST_F(SkinnedMeshRendererTest, InfluencesPastTheBonesGiveNoRecordForSkinningOrSampling)
{
    SkinnedMeshRenderer& renderer = MakeSkinnedRenderer();
    GiveTwoBones(renderer);
    Mesh& mesh = MakeTwoBoneMesh(3, false, false);
    std::vector<BoneInfluence> skin(3, BoneInfluence{ { 1, 0, 0, 0 }, { 0, 0, 0, 0 } });
    // Two bind poses allow indices 0 and 1; one vertex naming 2 is enough to refuse the whole
    // mesh.
    skin[2].boneIndex[0] = 2;
    mesh.SetBoneWeights(skin.data(), 3);
    renderer.SetMesh(PPtr<Mesh>(&mesh));
    const Matrix4x4f identity = Matrix4x4f::identity;
    for (bool sampling : { false, true })
    {
        SCOPED_TRACE(sampling ? "sampling" : "skinning");
        LogCapture log;
        EXPECT_EQ(nullptr, sampling ? renderer.PrepareSkinForSampling(identity) : renderer.PrepareSkin(kSkinAllowGpu, nullptr));
        log.ExpectMessage(kInfluenceError, kLogTypeError);
    }
    // The same mesh with valid influences samples with its matrices.
    skin[2].boneIndex[0] = 1;
    mesh.SetBoneWeights(skin.data(), 3);
    SkinningJobData* record = renderer.PrepareSkinForSampling(identity);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(2, record->boneCount);
    EXPECT_EQ(nullptr, record->destination);
    ReleaseSkinningJobData(record);

    // Bones that all fail to resolve give no matrices, so no record.
    dynamic_array<PPtr<Transform> > missing(kMemTempAlloc);
    // Two null entries keep the bone list non-empty, so no animator binding is tried and the
    // failure comes from ComputeSkinMatrices.
    missing.resize_initialized(2, PPtr<Transform>());
    renderer.SetBones(missing);
    EXPECT_EQ(nullptr, renderer.PrepareSkinForSampling(identity));
}
