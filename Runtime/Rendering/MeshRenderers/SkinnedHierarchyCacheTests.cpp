/*
 * Checks the hierarchy cache of skinned renderers against slower ways of getting the same results.
 * The tests share one pattern: build a renderer with bones, let the manager rebuild its cache,
 * compute from the cache, then mark it stale or compose the record by hand and compare. The
 * manager is shared state, so GetValidCache returning null or not is how a test sees that a change
 * dropped a cache or a rebuild restored it. Other tests follow the anchor's change interest and
 * the reuse of manager indices.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Rendering/MeshRenderers/SkinnedHierarchyCache.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRendererManager.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshTestSupport.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Transform/TransformHierarchyChangeDispatch.h"

namespace
{
// Compares element by element with a tolerance of 1e-4, because the cache and the Transform walk
// may round differently. Failures name the matrix and the element, so a wrong bone can be told
// from a wrong translation.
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

    // Asks the dispatch directly whether the manager's anchor system is interested in changes at
    // this transform's node. The interest belongs to a node index within a hierarchy, so both are
    // read afresh on each call.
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
        // The scale makes a mix-up of scaled and unscaled matrices show: with a scale of 1 both
        // would give the same numbers.
        renderer.GetGameObject()->FindTransform()->SetLocalScale(Vector3f(1.5f, 1.5f, 1.5f));
        renderer.SetMesh(PPtr<Mesh>(&MakeTwoBoneMesh(5, true, false)));
        // This has to come before any rebuild, since a renderer whose stored bounds are still
        // dirty gets no cache and GetValidCache would return null.
        renderer.UpdateTransformInfo();
        renderer.SetUpdateWhenOffscreen(updateWhenOffscreen);
        return renderer;
    }

    // A second renderer under the first, sharing its bones and root.
    SkinnedMeshRenderer& MakeSharingRenderer(SkinnedMeshRenderer& first)
    {
        SkinnedMeshRenderer& second = MakeSkinnedRenderer("tarvo_second");
        second.GetGameObject()->FindTransform()->SetParent(first.GetGameObject()->FindTransform(), kWorldPositionStays);
        second.SetBones(first.GetBones());
        // Without an explicit root bone GetRootTransform would fall back to the second renderer's
        // own transform. Naming the first one's transform gives both renderers the same root.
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
            // Each of the four combinations gets a new renderer, so no cache or bounds carry over
            // from the pass before.
            SkinnedMeshRenderer& renderer = MakeBonedRenderer(updateWhenOffscreen);
            if (missingBone)
            {
                dynamic_array<PPtr<Transform> > bones = renderer.GetBones();
                // The list keeps its length of two with an empty second entry. This tests a
                // missing bone, not a shorter skeleton, and both matrix calls still have to fill
                // two matrices.
                bones[1] = PPtr<Transform>();
                renderer.SetBones(bones);
            }
            Manager().Rebuild(renderer.GetManagerIndex());
            // The same matrix calls run twice, first with a valid cache and then without one. The
            // two asserts on GetValidCache prove that each round really takes the path it is meant
            // to test.
            SkinnedHierarchyCache* cache = Manager().GetValidCache(renderer);
            ASSERT_NE(nullptr, cache);
            // Taken once and passed to both rounds, so that a difference in the skin matrices can
            // only come from the bones' side.
            const Matrix4x4f rootInverse = renderer.GetRootTransform()->GetWorldToLocalMatrixNoScale();
            Matrix4x4f cachedSkin[2], cachedBones[2], walkedSkin[2], walkedBones[2];
            ASSERT_TRUE(renderer.ComputeSkinMatrices(rootInverse, cachedSkin, 2));
            ASSERT_TRUE(renderer.CalculateBoneWorldMatrices(cachedBones, 2));
            RendererTransformInfo cached;
            ComputeFromCache(*cache, cached);

            // Marking stale changes no transform. It only makes the renderer fall back to walking
            // the Transforms, so the second round works on the same pose.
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
            EXPECT_EQ(walked.transformType, cached.transformType);
        }
    }
}

// What the cache keeps of the renderer drops it when it changes: the mesh
// (skin, bone boxes) and the bones per vertex.
TEST_F(SkinnedHierarchyCacheTest, ANewMeshOrQualityDropsTheCache)
{
    // The two changes reach the cache by different ways: a new mesh through UpdateCachedMesh,
    // which marks the cache stale only when the mesh pointer differs, and the quality through
    // SetQuality, which marks it each time.
    for (bool newMesh : { true, false })
    {
        SCOPED_TRACE(newMesh ? "new mesh" : "new quality");
        SkinnedMeshRenderer& renderer = MakeBonedRenderer(false);
        Manager().Rebuild(renderer.GetManagerIndex());
        ASSERT_NE(nullptr, Manager().GetValidCache(renderer));
        if (newMesh)
            renderer.SetMesh(PPtr<Mesh>(&MakeTwoBoneMesh(4, false, false)));
        else
            renderer.SetQuality(4);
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
    // Neither renderer is called here. Only the hierarchy change at the shared anchor can drop the
    // two caches, and the second renderer loses its cache although the bone was taken from the
    // first one's list.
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
    // The rest of the test means something only if both caches hang on one anchor; with two
    // anchors the interest could go and stay independently.
    ASSERT_EQ(Manager().GetValidCache(first)->anchorID, Manager().GetValidCache(second)->anchorID);
    EXPECT_TRUE(HasAnchorInterest(anchor));

    second.SetEnabled(false);
    // Disabling takes the renderer out of the manager, and -1 is the index of a renderer that is
    // not registered.
    EXPECT_EQ(-1, second.GetManagerIndex());
    EXPECT_TRUE(HasAnchorInterest(anchor)) << "the first renderer's cache keeps it";
    first.SetEnabled(false);
    // The last cache on the anchor has gone, so the interest must go with it. If it stayed,
    // changes below this transform would still be reported for no renderer.
    EXPECT_FALSE(HasAnchorInterest(anchor));
}

// Indices come back most recently freed first.
TEST_F(SkinnedHierarchyCacheTest, TheMostRecentlyFreedIndexIsReusedFirst)
{
    std::vector<SkinnedMeshRenderer*> renderers;
    for (int32_t r = 0; r < 3; ++r)
        renderers.push_back(&MakeSkinnedRenderer());
    const int32_t firstIndex = renderers[0]->GetManagerIndex();
    const int32_t lastIndex = renderers[2]->GetManagerIndex();
    // The indices are freed first, then last, so the next two renderers must get them as last,
    // then first. A queue or a search for the lowest free index could not be counted on to give
    // that order.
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
    // Visibility is reported to the manager as well, and the matching call at the end of the test
    // takes it back.
    renderer.RendererBecameVisible();
    UpdateAllRenderers();
    ASSERT_NE(nullptr, Manager().GetValidCache(renderer));
    // Copied by value, because the next update writes the renderer's record anew.
    const AABB before = renderer.GetTransformInfoRaw().worldBounds;
    // Only a bone moves, so a record recomputed just on changes of the renderer's own transform
    // would keep the old box and fail the check below.
    renderer.GetBones()[0]->SetLocalPosition(Vector3f(40, 0, 0));
    UpdateAllRenderers();
    const AABB after = renderer.GetTransformInfoRaw().worldBounds;
    EXPECT_GT(after.GetMax().x, before.GetMax().x + 20.0f);
    // With the cache stale, this update takes the Transform walk, which gives an independent box
    // to hold the cached one against.
    Manager().MarkStale(renderer);
    renderer.UpdateTransformInfo();
    ExpectNearBounds(renderer.GetTransformInfoRaw().worldBounds, after);
    renderer.RendererBecameInvisible();
}

namespace
{
// The record composed the general way: the root's full matrix from the
// hierarchy walk, the rigid frame from its world position and rotation, and
// the scale left in the rigid frame for the local bounds.
RendererTransformInfo ComposeRecordTheGeneralWay(const SkinnedHierarchyCache& cache)
{
    const TransformHierarchy& hierarchy = *cache.hierarchy;
    const int32_t root = int32_t(cache.rootNode);
    Matrix4x4f full;
    TransformMath::CalculateLocalToWorldMatrix(hierarchy, root, full);
    const int32_t type = int32_t(TransformHierarchy::ComputeGlobalTransformType(hierarchy, root));
    Vector3f position;
    Quaternionf rotation;
    TransformMath::GetWorldPositionAndRotation(hierarchy, root, position, rotation);
    RendererTransformInfo info;
    Matrix4x4f scaleInRigid = Matrix4x4f::identity;
    // An unskinned renderer with a scaled root keeps the full matrix as its world matrix, and its
    // local box stays as it is because scaleInRigid remains the identity. The other cases get a
    // rigid world matrix.
    if (cache.skinned == 0 && type != 0)
    {
        info.worldMatrix = full;
        info.transformType = type;
    }
    else
    {
        info.worldMatrix.SetTranslationRotation(position, rotation);
        info.transformType = type & 4;
        if (type != 0)
        {
            Matrix4x4f inverseRigid;
            inverseRigid.SetTRInverse(position, rotation);
            // Taking the rigid part off the full matrix leaves the scale: for a top-level root at
            // scale (1, 2, -3) the result is that scale, so a local extent of (1, 1, 1) becomes
            // (1, 2, 3).
            MultiplyMatrices4x4(inverseRigid, full, scaleInRigid);
        }
    }
    if (cache.multiBone != 0)
        info.transformType |= 2;
    TransformAABB(cache.localAABB, scaleInRigid, info.localBounds);
    // The world box uses the full matrix in both branches, so the scale enters it once, whichever
    // frame the world matrix has.
    TransformAABB(cache.localAABB, full, info.worldBounds);
    return info;
}

// Stricter than operator== on floats: 0.0 and -0.0 compare equal but have different bits, so even
// a changed sign of zero fails.
template<class T>
bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}

// The cache's record keeps the general composition's bits: a top-level root
// builds its full matrix from the rigid one and an unscaled renderer takes
// its kept local box, while a nested root still walks its parents.
TEST_F(SkinnedHierarchyCacheTest, TheRecordFromTheCacheKeepsTheGeneralCompositionsBits)
{
    struct Case
    {
        const char* name;
        Vector3f scale;
        bool skinned;
        bool nested;
    };
    const Case cases[] = {
        { "unscaled skinned top-level root", Vector3f(1, 1, 1), true, false },
        { "uniformly scaled skinned top-level root", Vector3f(1.5f, 1.5f, 1.5f), true, false },
        { "mirrored non-uniform skinned top-level root", Vector3f(1, 2, -3), true, false },
        { "unscaled top-level root without skin", Vector3f(1, 1, 1), false, false },
        { "non-uniform top-level root without skin", Vector3f(0.5f, 2, 3), false, false },
        { "non-uniform skinned nested root", Vector3f(1, 2, 3), true, true },
        { "unscaled nested root without skin", Vector3f(1, 1, 1), false, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SkinnedMeshRenderer& renderer = MakeSkinnedRenderer();
        GiveTwoBones(renderer);
        Transform& own = *renderer.GetGameObject()->FindTransform();
        own.SetLocalScale(c.scale);
        // The parent is turned and scaled non-uniformly, so composing the root as if it were
        // top-level would give visibly other values.
        if (c.nested)
            own.SetParent(&MakeTransform("tarvo_parent", nullptr, Vector3f(3, -1, 0.25f), TarvoTurnZ(0.7f), Vector3f(1.25f, 0.75f, 2)), kWorldPositionStays);
        Mesh& mesh = MakeTwoBoneMesh(5, true, false);
        if (!c.skinned)
        {
            // Without weights the mesh no longer skins, which leads to the cache's unskinned
            // branch. The bounds are made again before the renderer takes the mesh.
            mesh.SetBoneWeights(nullptr, 0);
            mesh.RecalculateBounds();
        }
        renderer.SetMesh(PPtr<Mesh>(&mesh));
        renderer.UpdateTransformInfo();
        Manager().Rebuild(renderer.GetManagerIndex());
        const SkinnedHierarchyCache* cache = Manager().GetValidCache(renderer);
        ASSERT_NE(nullptr, cache);
        // Guards the table: a nested case must really have a parent node and a top-level one none
        // (-1), or the case would test the wrong way of composing.
        ASSERT_EQ(c.nested, cache->hierarchy->m_ParentIndex[cache->rootNode] != -1);
        RendererTransformInfo cached;
        ComputeFromCache(*cache, cached);
        const RendererTransformInfo general = ComposeRecordTheGeneralWay(*cache);
        EXPECT_TRUE(SameBits(general.worldMatrix, cached.worldMatrix));
        EXPECT_TRUE(SameBits(general.localBounds, cached.localBounds));
        EXPECT_TRUE(SameBits(general.worldBounds, cached.worldBounds));
        EXPECT_EQ(general.transformType, cached.transformType);
    }
}
