/*
 * Checks that the cached path of a skinned renderer gives the same results as walking its
 * Transforms, and when that cache goes away. The fixture builds renderers with clean bounds; a
 * test then makes a cache with Rebuild, RebuildStale or a renderer update, and GetValidCache
 * returns null once something has dropped it. The same compute calls serve both paths, so a test
 * picks the walk by marking the cache stale. Other tests cover the interest registered on a shared
 * anchor and the order in which manager indices are reused.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Graphics/Mesh/Components/SkinnedHierarchyCache.h"
#include "Runtime/Graphics/Mesh/Components/SkinnedMeshRendererManager.h"
#include "Runtime/Graphics/Mesh/Components/SkinnedMeshTestSupport.h"
#include "Runtime/Graphics/Renderer/RendererUpdateTable.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Transform/TransformHierarchyChangeDispatch.h"

namespace
{
// A tolerance is used because two ways of computing a matrix can round differently. A single
// matrix is passed as its address with a count of 1.
void ExpectNearMatrices(const Matrix4x4f* expected, const Matrix4x4f* actual, int32_t count)
{
    for (int32_t m = 0; m < count; ++m)
        for (int32_t e = 0; e < 16; ++e)
            EXPECT_NEAR(expected[m].m_Data[e], actual[m].m_Data[e], 1e-4f) << "matrix " << m << " element " << e;
}

void ExpectNearBounds(const AABB& expected, const AABB& actual)
{
    for (int32_t a = 0; a < 3; ++a)
    {
        EXPECT_NEAR(expected.m_Center[a], actual.m_Center[a], 1e-4f) << "centre " << a;
        EXPECT_NEAR(expected.m_Extent[a], actual.m_Extent[a], 1e-4f) << "extent " << a;
    }
}

class SkinnedHierarchyCacheTest : public SkinnedMeshRendererTest
{
protected:
    SkinnedMeshRendererManager& Manager() { return *GetSkinnedMeshRendererManager(); }

    // Asks about one system at one transform: the index selects the transform within its
    // hierarchy, and other systems' interest there does not count.
    bool HasAnchorInterest(Transform& transform)
    {
        return TransformHierarchyChangeDispatch::HasHierarchyInterest(*transform.GetHierarchyInternal(), transform.GetTransformAccess().index, Manager().GetAnchorSystem());
    }

    // A renderer with the fixture's two bones under a scaled root, its
    // stored bounds computed once (only clean bounds get a cache).
    SkinnedMeshRenderer& MakeBonedRenderer(bool updateWhenOffscreen)
    {
        SkinnedMeshRenderer& renderer = MakeSkinnedRenderer();
        GiveTwoBones(renderer);
        renderer.GetGameObject()->FindTransform()->SetLocalScale(Vector3f(1.5f, 1.5f, 1.5f));
        renderer.SetMesh(PPtr<Mesh>(&MakeTwoBoneMesh(5, true, false)));
        // Needs the bones, scale and mesh already set, since the bounds come from them.
        renderer.UpdateTransformInfo();
        // Set after the bounds pass, so that pass runs alike for both modes.
        renderer.SetUpdateWhenOffscreen(updateWhenOffscreen);
        return renderer;
    }

    // A second renderer under the first, sharing its bones and root.
    SkinnedMeshRenderer& MakeSharingRenderer(SkinnedMeshRenderer& first)
    {
        SkinnedMeshRenderer& second = MakeSkinnedRenderer("tarvo_second");
        second.GetGameObject()->FindTransform()->SetParent(first.GetGameObject()->FindTransform(), kWorldPositionStays);
        second.SetBones(first.GetBones());
        // With the same bones and the same root, both caches anchor at the first renderer's
        // transform, which the interest test relies on.
        second.SetRootBone(PPtr<Transform>(first.GetGameObject()->FindTransform()));
        second.SetMesh(PPtr<Mesh>(first.GetCachedMesh()));
        second.UpdateTransformInfo();
        return second;
    }
};
}

// The cache gives the skin matrices, bone matrices and transform record of
// the Transform walk; a missing bone is node 0 (the root inverse for skin
// matrices, the identity for bone matrices).
TEST_F(SkinnedHierarchyCacheTest, MatricesAndBoundsFromTheCacheMatchTheTransformWalk)
{
    for (bool updateWhenOffscreen : { false, true })
    {
        for (bool missingBone : { false, true })
        {
            SCOPED_TRACE(testing::Message() << (updateWhenOffscreen ? "bounds from bones" : "stored bounds") << (missingBone ? ", a bone missing" : ""));
            SkinnedMeshRenderer& renderer = MakeBonedRenderer(updateWhenOffscreen);
            if (missingBone)
            {
                dynamic_array<PPtr<Transform> > bones = renderer.GetBones();
                bones[1] = PPtr<Transform>();
                renderer.SetBones(bones);
            }
            Manager().Rebuild(renderer.GetManagerIndex());
            SkinnedHierarchyCache* cache = Manager().GetValidCache(renderer);
            ASSERT_NE(nullptr, cache);
            // Computed once and given to both paths, so it cannot be the source of a difference
            // between them.
            const Matrix4x4f rootInverse = renderer.GetRootTransform()->GetWorldToLocalMatrixNoScale();
            Matrix4x4f cachedSkin[2], cachedBones[2], walkedSkin[2], walkedBones[2];
            // The cache is valid here, so these calls read it. Their results go into separate
            // arrays because the same calls run again below.
            ASSERT_TRUE(renderer.ComputeSkinMatrices(rootInverse, cachedSkin, 2));
            ASSERT_TRUE(renderer.CalculateBoneWorldMatrices(cachedBones, 2));
            RendererTransformInfo cached;
            ComputeFromCache(*cache, cached);

            // From here the same calls walk the Transforms. This has to follow the cached results,
            // which need the cache still valid.
            Manager().MarkStale(renderer);
            ASSERT_EQ(nullptr, Manager().GetValidCache(renderer));
            ASSERT_TRUE(renderer.ComputeSkinMatrices(rootInverse, walkedSkin, 2));
            ASSERT_TRUE(renderer.CalculateBoneWorldMatrices(walkedBones, 2));
            renderer.UpdateTransformInfo();
            const RendererTransformInfo& walked = renderer.GetTransformInfoRaw();

            ExpectNearMatrices(walkedSkin, cachedSkin, 2);
            ExpectNearMatrices(walkedBones, cachedBones, 2);
            ExpectNearMatrices(&walked.worldMatrix, &cached.worldMatrix, 1);
            ExpectNearBounds(walked.worldBounds, cached.worldBounds);
            ExpectNearBounds(walked.localBounds, cached.localBounds);
            // The type is a category, not a measured value, so it must match exactly.
            EXPECT_EQ(walked.transformType, cached.transformType);
        }
    }
}

// What the cache keeps of the renderer drops it when it changes: the mesh
// (skin, bone boxes) and the bones per vertex.
TEST_F(SkinnedHierarchyCacheTest, ANewMeshOrQualityDropsTheCache)
{
    for (bool newMesh : { true, false })
    {
        SCOPED_TRACE(newMesh ? "new mesh" : "new quality");
        SkinnedMeshRenderer& renderer = MakeBonedRenderer(false);
        Manager().Rebuild(renderer.GetManagerIndex());
        // Without a valid cache at this point the null check at the end would pass for nothing.
        ASSERT_NE(nullptr, Manager().GetValidCache(renderer));
        if (newMesh)
            renderer.SetMesh(PPtr<Mesh>(&MakeTwoBoneMesh(4, false, false)));
        else
            renderer.SetQuality(4);
        // Nothing updates in between: the cache must be gone by the time the setter returns.
        EXPECT_EQ(nullptr, Manager().GetValidCache(renderer));
    }
}

// Re-parenting a bone tells its anchor: every cache anchored there goes,
// and the next rebuild makes them again.
TEST_F(SkinnedHierarchyCacheTest, ReparentingABoneDropsTheCachesOfItsAnchorUntilTheNextRebuild)
{
    SkinnedMeshRenderer& first = MakeBonedRenderer(false);
    SkinnedMeshRenderer& second = MakeSharingRenderer(first);
    Manager().RebuildStale();
    ASSERT_NE(nullptr, Manager().GetValidCache(first));
    ASSERT_NE(nullptr, Manager().GetValidCache(second));

    Transform& bone = *first.GetBones()[1];
    // The world position stays, so what changes is the parentage; that alone must drop both
    // caches.
    bone.SetParent(first.GetBones()[0], kWorldPositionStays);
    EXPECT_EQ(nullptr, Manager().GetValidCache(first));
    EXPECT_EQ(nullptr, Manager().GetValidCache(second));
    Manager().RebuildStale();
    EXPECT_NE(nullptr, Manager().GetValidCache(first));
    EXPECT_NE(nullptr, Manager().GetValidCache(second));
}

// Renderers sharing an anchor share its interest: it stays while one of
// their caches does.
TEST_F(SkinnedHierarchyCacheTest, RenderersSharingAnAnchorShareItsInterest)
{
    SkinnedMeshRenderer& first = MakeBonedRenderer(false);
    SkinnedMeshRenderer& second = MakeSharingRenderer(first);
    Transform& anchor = *first.GetGameObject()->FindTransform();
    Manager().RebuildStale();
    ASSERT_NE(nullptr, Manager().GetValidCache(first));
    ASSERT_NE(nullptr, Manager().GetValidCache(second));
    ASSERT_EQ(Manager().GetValidCache(first)->anchorID, Manager().GetValidCache(second)->anchorID);
    EXPECT_TRUE(HasAnchorInterest(anchor));

    // Disabling unregisters the renderer, which sets its index to -1 and ends its cache.
    second.SetEnabled(false);
    EXPECT_EQ(-1, second.GetManagerIndex());
    EXPECT_TRUE(HasAnchorInterest(anchor)) << "the first renderer's cache keeps it";
    first.SetEnabled(false);
    EXPECT_FALSE(HasAnchorInterest(anchor));
}

// Indices come back most recently freed first.
TEST_F(SkinnedHierarchyCacheTest, TheMostRecentlyFreedIndexIsReusedFirst)
{
    std::vector<SkinnedMeshRenderer*> renderers;
    for (int32_t r = 0; r < 3; ++r)
        renderers.push_back(&MakeSkinnedRenderer());
    // Read before disabling, which resets the index to -1.
    const int32_t firstIndex = renderers[0]->GetManagerIndex();
    const int32_t lastIndex = renderers[2]->GetManagerIndex();
    // If the indices were 0, 1 and 2, freeing 0 and then 2 makes the next two registrations take 2
    // and then 0; 1 stays in use.
    renderers[0]->SetEnabled(false);
    renderers[2]->SetEnabled(false);
    EXPECT_EQ(lastIndex, MakeSkinnedRenderer().GetManagerIndex());
    EXPECT_EQ(firstIndex, MakeSkinnedRenderer().GetManagerIndex());
}

// The renderer update rebuilds stale caches and recomputes, every update,
// the record of a renderer with transform interest: its bounds follow a
// moving bone although its own transform stays.
TEST_F(SkinnedHierarchyCacheTest, TheRendererUpdateFollowsBonesThroughTheCache)
{
    SkinnedMeshRenderer& renderer = MakeBonedRenderer(true);
    renderer.RendererBecameVisible();
    UpdateAllRenderers();
    ASSERT_NE(nullptr, Manager().GetValidCache(renderer));
    // Copied by value, since the next update rewrites the record.
    const AABB before = renderer.GetTransformInfoRaw().worldBounds;
    // Only the bone moves, to a local x of 40. The bounds must then reach more than 20 further
    // along x, which a record kept from the first update would fail.
    renderer.GetBones()[0]->SetLocalPosition(Vector3f(40, 0, 0));
    UpdateAllRenderers();
    const AABB after = renderer.GetTransformInfoRaw().worldBounds;
    EXPECT_GT(after.GetMax().x, before.GetMax().x + 20.0f);
    // With the cache stale the record is computed by the Transform walk, and must agree with what
    // the update got from the cache.
    Manager().MarkStale(renderer);
    renderer.UpdateTransformInfo();
    ExpectNearBounds(renderer.GetTransformInfoRaw().worldBounds, after);
    renderer.RendererBecameInvisible();
}
