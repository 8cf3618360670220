// The animator path of a skinned mesh renderer against a stand-in animator
// component (class ID 90420, derived from Animator) and animation module.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedHierarchyCache.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRendererManager.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshTestSupport.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Graphics/Mesh/Skinning/SkinningJob.h"
#include "Runtime/Graphics/Mesh/Skinning/SkinningJobData.h"
#include "Runtime/Objects/Animation/AnimationSeam.h"
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
TypeRecord s_TarvoAnimatorRecord;

class TarvoAnimator : public Behaviour
{
public:
    TarvoAnimator(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    const TypeRecord* GetTypeRecord() const override { return &s_TarvoAnimatorRecord; }

private:
    void RegisterWithManager() override {}
    void UnregisterFromManager() override {}
};

// A skeleton whose entry k is at (k, 0, 0): a bone-name hash names entry
// hash - 100; hashes below 100 are unknown.
class TarvoSkeletonAnimation : public IAnimation
{
public:
    void RegisterIAnimationBinding(const TypeRecord&, int32_t, IAnimationBinding*) override {}
    bool BoneHashesToSkeletonIndices(Object&, const uint32_t* hashes, int32_t count, int32_t* out) override
    {
        for (int32_t i = 0; i < count; ++i)
        {
            askedHashes.push_back(hashes[i]);
            if (hashes[i] < 100)
                return false;
            out[i] = int32_t(hashes[i] - 100);
        }
        return true;
    }
    JobFence* GetPoseFence(Object&) override { return &poseFence; }
    void ComputeBoneMatrices(const BoneMatrixJobData& request) override
    {
        for (int32_t b = 0; b < request.boneCount; ++b)
        {
            Matrix4x4f entry;
            entry.SetTranslate(Vector3f(float(request.skeletonIndices[b] - (request.worldSpace != 0 ? 0 : request.rootSkeletonIndex)), 0, 0));
            if (request.bindPoses != nullptr)
                MultiplyMatrices4x4(entry, request.bindPoses->m_BindPose[size_t(b)], request.output[b]);
            else
                request.output[b] = entry;
        }
        ++requests;
    }

    std::vector<uint32_t> askedHashes;
    JobFence poseFence;
    std::atomic<int32_t> requests{ 0 };
};

class SkinnedMeshAnimatorTest : public SkinnedMeshRendererTest
{
protected:
    SkinnedMeshAnimatorTest() { SetIAnimation(&animation); }
    ~SkinnedMeshAnimatorTest() override { SetIAnimation(nullptr); }

    // A renderer without bones whose mesh names skeleton entries 2 and 3.
    SkinnedMeshRenderer& MakeAnimatedRenderer(Mesh& mesh)
    {
        SkinnedMeshRenderer& renderer = MakeSkinnedRenderer();
        dynamic_array<uint32_t> hashes(kMemTempAlloc);
        hashes.push_back(102);
        hashes.push_back(103);
        mesh.SetBoneNameHashes(hashes);
        renderer.SetQuality(1);
        renderer.SetMesh(PPtr<Mesh>(&mesh));
        return renderer;
    }

    TarvoSkeletonAnimation animation;
};
}

void RegisterSkinnedMeshTestClasses()
{
    RegisterTestClass<TarvoAnimator>(s_TarvoAnimatorRecord, TypeRecords::Animator, "TarvoAnimator", 90420);
}

// A renderer without bones takes its matrices from the animator's skeleton:
// the bone-matrix job runs after the pose and before the skinning job, and
// the animator's skeleton change unbinds it.
TEST_F(SkinnedMeshAnimatorTest, TheAnimatorSkeletonDrivesTheSkinMatrices)
{
    Mesh& mesh = MakeTwoBoneMesh(3, false, false);
    SkinnedMeshRenderer& renderer = MakeAnimatedRenderer(mesh);
    core::string error;
    ASSERT_NE(nullptr, AddComponent(*renderer.GetGameObject(), &s_TarvoAnimatorRecord, nullptr, &error)) << error.c_str();
    SkinningJobData* record = renderer.PrepareSkin(kSkinAllowGpu, nullptr);
    ASSERT_NE(nullptr, record);
    ASSERT_TRUE(renderer.IsBoundToAnimator());
    EXPECT_EQ((std::vector<uint32_t>{ 102, 103 }), animation.askedHashes) << "the animator on the renderer's object is the root";
    EXPECT_FALSE(record->boneMatrixFence.IsEmpty());
    EXPECT_EQ(record->boneMatrixFence.group, animation.poseFence.group) << "later users of the pose wait for the job";
    EXPECT_EQ(record->boneMatrixFence.version, animation.poseFence.version);
    std::vector<Vector3f> out(3);
    record->destination = out.data();
    DoSkinning(*record);
    // Vertex 1 at (1, 0.5, -0.25) goes with bone 0 (entry 2, bind pose 0).
    EXPECT_EQ(Vector3f(3.0f, 0.5f, -0.25f), out[1]);
    ReleaseSkinningJobData(record);

    static_cast<Object*>(FindComponentInParents(*renderer.GetGameObject(), &TypeRecords::Animator))->InvokeEvent(2);
    EXPECT_TRUE(renderer.IsBoundToAnimator());
    static_cast<Object*>(FindComponentInParents(*renderer.GetGameObject(), &TypeRecords::Animator))->InvokeEvent(3);
    EXPECT_FALSE(renderer.IsBoundToAnimator());
}

// An animator above the renderer finds the root by the mesh's root hash,
// else by the hash of the path between them; hash counts that differ from
// the bind poses never bind.
TEST_F(SkinnedMeshAnimatorTest, BindingFindsTheRootAndChecksTheHashes)
{
    Mesh& mesh = MakeTwoBoneMesh(3, false, false);
    SkinnedMeshRenderer& renderer = MakeAnimatedRenderer(mesh);
    Transform& top = MakeTransform("tarvo_top", nullptr, Vector3f(0, 0, 0), Quaternionf(), Vector3f(1, 1, 1));
    ASSERT_NE(nullptr, AddComponent(*top.GetGameObject(), &s_TarvoAnimatorRecord, nullptr, nullptr));
    renderer.GetGameObject()->FindTransform()->SetParent(&top, kWorldPositionStays);
    const core::string path = renderer.GetGameObject()->FindTransform()->GetPath(&top);
    EXPECT_TRUE(renderer.BindToAnimator());
    ASSERT_EQ(3u, animation.askedHashes.size()) << "the root, then the bones";
    EXPECT_EQ(CRCDone(CRCFeed(CRCBegin(), path.c_str(), path.size())), animation.askedHashes[0]);

    dynamic_array<uint32_t> oneHash(kMemTempAlloc);
    oneHash.push_back(102);
    mesh.SetBoneNameHashes(oneHash);
    LogCapture log;
    EXPECT_FALSE(renderer.BindToAnimator());
    EXPECT_FALSE(renderer.IsBoundToAnimator()) << "binding again unbinds first";
    log.ExpectMessage("Bones do not match bindpose.", kLogTypeError);
}

// A bound renderer updating off screen keeps an animator-path cache
// anchored at the animator: its bounds come from the skeleton's matrices, as
// the main thread's do.
TEST_F(SkinnedMeshAnimatorTest, AnAnimatorPathCacheBoundsTheSkeletonsBones)
{
    Mesh& mesh = MakeTwoBoneMesh(3, false, false);
    SkinnedMeshRenderer& renderer = MakeAnimatedRenderer(mesh);
    ASSERT_NE(nullptr, AddComponent(*renderer.GetGameObject(), &s_TarvoAnimatorRecord, nullptr, nullptr));
    ASSERT_TRUE(renderer.BindToAnimator());
    renderer.SetStoredBounds(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    renderer.SetUpdateWhenOffscreen(true);
    SkinnedMeshRendererManager& manager = *GetSkinnedMeshRendererManager();
    manager.Rebuild(renderer.GetManagerIndex());
    const SkinnedHierarchyCache* cache = manager.GetValidCache(renderer);
    ASSERT_NE(nullptr, cache);
    EXPECT_EQ(1, cache->animatorPath);
    EXPECT_EQ(3u, cache->nodeCount) << "node 0 and one per bone";
    EXPECT_EQ(renderer.GetGameObject()->GetInstanceID(), cache->anchorID);
    RendererTransformInfo cached;
    ComputeFromCache(*cache, cached);
    renderer.UpdateTransformInfo();
    const AABB& walked = renderer.GetTransformInfoRaw().worldBounds;
    for (int32_t a = 0; a < 3; ++a)
    {
        EXPECT_NEAR(walked.m_Center[a], cached.worldBounds.m_Center[a], 1e-5f);
        EXPECT_NEAR(walked.m_Extent[a], cached.worldBounds.m_Extent[a], 1e-5f);
    }
    // Entries 2 and 3 place the boxes at x 2 ... 4 or so: not the stored box.
    EXPECT_GT(cached.worldBounds.GetMax().x, 2.0f);
    renderer.UnbindAnimator();
    EXPECT_EQ(nullptr, manager.GetValidCache(renderer));
}
