// The engine's scene queries over real colliders: the filter rules, the
// zero-distance rule, hit conversion and the shared result lists.
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Library/BulletBlockCounter.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/Queries/PhysicsQueries.h"
#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"

namespace
{
class PhysicsQueriesTest : public PhysicsWorldTest
{
protected:
    // The boxes keep their default size, and the distances expected below count on faces 0.5 from
    // the centre.
    BoxCollider& AddBox(const char* name, const Vector3f& position, std::initializer_list<const char*> classes = { "Transform", "BoxCollider" })
    {
        return ComponentOf<BoxCollider>(AddGameObject(name, classes, nullptr, position));
    }
};

// The context must point to a std::set of Collider pointers. A set ignores the order of the calls
// and folds repeated ones together.
void CollectQueriedCollider(Tarvo::Component& collider, void* context)
{
    static_cast<std::set<Collider*>*>(context)->insert(static_cast<Collider*>(&collider));
}

// Counts calls and stores nothing, so that the callback itself allocates no memory during the
// allocation test.
void CountQueriedCollider(Tarvo::Component&, void* context)
{
    ++*static_cast<size_t*>(context);
}
}

// Boxes along +X at 0 (the ray starts inside it), 3 (the row's variant) and
// 6; the first hit of the ray decides which rule held.
TEST_F(PhysicsQueriesTest, TheFilterRulesDecideWhichColliderTheRayHitsFirst)
{
    enum Variant
    {
        kTrigger,
        kLayerTwo,
        kNoDetection
    };
    // The settings value is chosen against the interaction where the two compete: collide runs
    // with the setting off and ignore with it on, so a query that followed the wrong one would
    // fail its row.
    const struct
    {
        const char* name;
        Variant variant;
        bool settingsHitTriggers;
        int32_t interaction;
        int32_t mask;
        bool hitsMiddle;
    } rows[] = {
        { "trigger, settings off", kTrigger, false, kQueryTriggerUseGlobal, -1, false },
        { "trigger, settings on", kTrigger, true, kQueryTriggerUseGlobal, -1, true },
        { "trigger, collide", kTrigger, false, kQueryTriggerCollide, -1, true },
        { "trigger, ignore", kTrigger, true, kQueryTriggerIgnore, -1, false },
        { "layer 2, mask -5", kLayerTwo, true, kQueryTriggerUseGlobal, -5, false },
        { "layer 2, mask -1", kLayerTwo, true, kQueryTriggerUseGlobal, -1, true },
        { "body without detection", kNoDetection, true, kQueryTriggerUseGlobal, -1, false },
    };
    // Boxes of earlier rows stay in the world, so each row moves 10 units along Z, out of reach of
    // the previous rays and overlaps.
    float z = 0.0f;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        manager->m_QueriesHitTriggers = row.settingsHitTriggers;
        // This box encloses the ray's origin. It passes the layer and trigger rules in each row,
        // so only the zero-distance rule keeps it from being the first hit.
        AddBox("Start", Vector3f(0, 0, z));
        BoxCollider& middle = row.variant == kNoDetection ? AddBox("Middle", Vector3f(3, 0, z), { "Transform", "Rigidbody", "BoxCollider" })
                                                          : AddBox("Middle", Vector3f(3, 0, z));
        BoxCollider& far = AddBox("Far", Vector3f(6, 0, z));
        if (row.variant == kTrigger)
            middle.SetIsTrigger(true);
        else if (row.variant == kLayerTwo)
            middle.GetGameObject()->SetLayer(2);
        else
        {
            // Gravity is switched off so that the body would not fall from the ray's path; the
            // switch under test is detect-collisions alone.
            Rigidbody& body = ComponentOf<Rigidbody>(*middle.GetGameObject());
            body.SetUseGravity(false);
            body.SetDetectCollisions(false);
        }
        Collider* expected = row.hitsMiddle ? static_cast<Collider*>(&middle) : &far;

        RaycastHit hit = {};
        ASSERT_TRUE(RaycastClosest(Vector3f(0, 0, z), Vector3f(1, 0, 0), hit, row.mask, row.interaction, INFINITY));
        EXPECT_EQ(expected, hit.m_Collider);
        // The near faces lie half a unit before the centres: 3 - 0.5 = 2.5 for the middle box and
        // 6 - 0.5 = 5.5 for the far one.
        EXPECT_NEAR(row.hitsMiddle ? 2.5f : 5.5f, hit.m_Distance, 1e-4f);
        EXPECT_EQ(-1, hit.m_FaceID);
        EXPECT_TRUE(RaycastAny(Vector3f(0, 0, z), Vector3f(1, 0, 0), row.mask, row.interaction, INFINITY));

        std::set<Collider*> all;
        for (const RaycastHit& each : RaycastAllInto(Vector3f(0, 0, z), Vector3f(1, 0, 0), row.mask, row.interaction, INFINITY))
            all.insert(each.m_Collider);
        // The start box belongs to neither outcome, so finding it in the list fails the
        // comparison.
        std::set<Collider*> expectedAll = { &far };
        if (row.hitsMiddle)
            expectedAll.insert(&middle);
        EXPECT_EQ(expectedAll, all);

        // The sphere spans 2.4 to 3.6 on X, while the start box ends at 0.5 and the far box begins
        // at 5.5. Only the middle box can be found, and the count shows whether the filter let it
        // through.
        const dynamic_array<Collider*>& overlaps = OverlapSphereInto(Vector3f(3, 0, z), 0.6f, row.mask, row.interaction);
        EXPECT_EQ(row.hitsMiddle ? 1u : 0u, overlaps.size());
        std::set<Collider*> collected;
        // This goes through the module's OverlapBox, so the path from the module to the collector
        // is covered too.
        PhysicsModule().OverlapBox(Vector3f(3, 0, z), Vector3f(0.6f, 0.6f, 0.6f), Quaternionf(), row.mask, row.interaction, &CollectQueriedCollider, &collected);
        EXPECT_EQ(row.hitsMiddle ? 1u : 0u, collected.size());
        EXPECT_EQ(row.hitsMiddle, collected.count(&middle) == 1);
        z += 10.0f;
    }
}

// Past the 128-hit buffer every hit still arrives; short rays stop short.
TEST_F(PhysicsQueriesTest, RaycastAllReturnsEveryHitAndDistancesLimitTheRay)
{
    std::set<Collider*> boxes;
    // 200 boxes at X = 2, 4, up to 400 exceed the 128 touches of the buffer, so results past the
    // first 128 must also reach the list.
    for (int i = 0; i < 200; ++i)
        boxes.insert(&AddBox("Box", Vector3f(2.0f * static_cast<float>(i + 1), 0, 0)));
    std::set<Collider*> hits;
    for (const RaycastHit& hit : RaycastAllInto(Vector3f(0, 0, 0), Vector3f(1, 0, 0), -1, kQueryTriggerUseGlobal, INFINITY))
        hits.insert(hit.m_Collider);
    EXPECT_EQ(boxes, hits);
    // Near faces lie at 1.5, 3.5 and 5.5, so a length of 4 reaches exactly two boxes.
    EXPECT_EQ(2u, RaycastAllInto(Vector3f(0, 0, 0), Vector3f(1, 0, 0), -1, kQueryTriggerUseGlobal, 4.0f).size());
    RaycastHit hit = {};
    // A length of 1 ends before the first face at 1.5.
    EXPECT_FALSE(RaycastClosest(Vector3f(0, 0, 0), Vector3f(1, 0, 0), hit, -1, kQueryTriggerUseGlobal, 1.0f));
    // The row lies along +X, so an unbounded ray along -X has nothing to hit.
    EXPECT_FALSE(RaycastAny(Vector3f(0, 0, 0), Vector3f(-1, 0, 0), -1, kQueryTriggerUseGlobal, INFINITY));
}

// Infinity is unbounded up to the world's extent: a box a million units out
// is hit, by the scene's rays and by the collider's own.
TEST_F(PhysicsQueriesTest, ARayOfInfiniteLengthHitsABoxAMillionUnitsAway)
{
    BoxCollider& far = AddBox("Far", Vector3f(1e6f, 0, 0));
    RaycastHit hit = {};
    ASSERT_TRUE(RaycastClosest(Vector3f(0, 0, 0), Vector3f(1, 0, 0), hit, -1, kQueryTriggerUseGlobal, INFINITY));
    EXPECT_EQ(&far, hit.m_Collider);
    // Neighbouring floats near a million are 0.0625 apart, so the tolerance is far wider than in
    // the tests close to the origin.
    EXPECT_NEAR(1e6f - 0.5f, hit.m_Distance, 1.0f);
    EXPECT_TRUE(RaycastAny(Vector3f(0, 0, 0), Vector3f(1, 0, 0), -1, kQueryTriggerUseGlobal, INFINITY));
    EXPECT_EQ(1u, RaycastAllInto(Vector3f(0, 0, 0), Vector3f(1, 0, 0), -1, kQueryTriggerUseGlobal, INFINITY).size());
    RaycastHit own = {};
    // The collider's own raycast does not use the scene query, so its handling of infinity needs a
    // separate check.
    ASSERT_TRUE(far.Raycast(Ray{ Vector3f(0, 0, 0), Vector3f(1, 0, 0) }, own, INFINITY));
    EXPECT_NEAR(1e6f - 0.5f, own.m_Distance, 1.0f);
}

// A row of 128 boxes fills the shared lists and the library's touch buffers
// exactly: no query allocates a block on this thread (workers' blocks do not
// count), and the lists keep their storage.
TEST_F(PhysicsQueriesTest, QueriesOfUpTo128HitsAllocateNothing)
{
    // Ends up as the box at X = 256, the farthest one, which the single-collider row casts
    // against.
    BoxCollider* last = nullptr;
    for (int i = 0; i < 128; ++i)
        last = &AddBox("Box", Vector3f(2.0f * static_cast<float>(i + 1), 0, 0));
    const PhysicsQueryBuffers& buffers = *GetPhysicsQueryBuffers();
    // The storage addresses are noted before any query, so a reallocation of either list shows up
    // as a changed pointer.
    const RaycastHit* const hitStorage = buffers.raycastHits.data();
    Collider* const* const colliderStorage = buffers.colliders.data();
    // The centres run from 2 to 256, so 129 is the middle of the row. A reach of 130 to each side
    // covers -1 to 259 and with it all 128 boxes.
    const Vector3f origin(0, 0, 0), along(1, 0, 0), middle(129, 0, 0);
    // Lambdas without captures convert to plain function pointers, so every row takes the same
    // four arguments and ignores those it does not need.
    const struct
    {
        const char* name;
        size_t (*query)(const Vector3f& origin, const Vector3f& along, const Vector3f& middle, Collider& last);
        size_t hits;
    } rows[] = {
        { "closest", [](const Vector3f& o, const Vector3f& d, const Vector3f&, Collider&) -> size_t {
             RaycastHit hit;
             return RaycastClosest(o, d, hit, -1, kQueryTriggerUseGlobal, INFINITY) ? 1 : 0;
         }, 1 },
        { "any", [](const Vector3f& o, const Vector3f& d, const Vector3f&, Collider&) -> size_t {
             return RaycastAny(o, d, -1, kQueryTriggerUseGlobal, INFINITY) ? 1 : 0;
         }, 1 },
        { "all", [](const Vector3f& o, const Vector3f& d, const Vector3f&, Collider&) -> size_t {
             return RaycastAllInto(o, d, -1, kQueryTriggerUseGlobal, INFINITY).size();
         }, 128 },
        { "sphere overlap", [](const Vector3f&, const Vector3f&, const Vector3f& c, Collider&) -> size_t {
             return OverlapSphereInto(c, 130.0f, -1, kQueryTriggerUseGlobal).size();
         }, 128 },
        { "box overlap", [](const Vector3f&, const Vector3f&, const Vector3f& c, Collider&) -> size_t {
             size_t count = 0;
             OverlapBoxWithCollector(c, Vector3f(130, 1, 1), Quaternionf(), -1, kQueryTriggerUseGlobal, &CountQueriedCollider, &count);
             return count;
         }, 128 },
        { "collider raycast", [](const Vector3f& o, const Vector3f& d, const Vector3f&, Collider& collider) -> size_t {
             RaycastHit hit;
             return collider.Raycast(Ray{ o, d }, hit, INFINITY) ? 1 : 0;
         }, 1 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A fresh counter for each row starts after the boxes were made, so their allocations are
        // not included.
        PhysicsLib::BulletBlockCounter blocks;
        EXPECT_EQ(row.hits, row.query(origin, along, middle, *last));
        EXPECT_EQ(0u, blocks.Blocks());
    }
    // Equal addresses show that clearing and refilling kept the reserved storage.
    EXPECT_EQ(hitStorage, buffers.raycastHits.data());
    EXPECT_EQ(colliderStorage, buffers.colliders.data());
    // The count sees a query that does allocate: past 128 touches the
    // library grows its list.
    AddBox("Box", Vector3f(2.0f * 129.0f, 0, 0));
    PhysicsLib::BulletBlockCounter blocks;
    EXPECT_EQ(129u, RaycastAllInto(origin, along, -1, kQueryTriggerUseGlobal, INFINITY).size());
    EXPECT_LT(0u, blocks.Blocks());
}

// Only the collider itself counts, and only ahead of the origin.
TEST_F(PhysicsQueriesTest, AColliderRaycastHitsThatColliderOnly)
{
    // This box spans 1.5 to 2.5, in front of the target, and would be the first hit of a scene
    // raycast.
    AddBox("Nearer", Vector3f(2, 0, 0));
    BoxCollider& target = AddBox("Target", Vector3f(5, 0, 0));
    // The target's near face is at 4.5. A length of 4 stops short of it, a zero-length ray starts
    // right on it, and a start at 5 is inside the box, where the zero-distance rule refuses the
    // hit.
    const struct
    {
        const char* name;
        Vector3f origin;
        float maxDistance;
        bool hits;
    } rows[] = {
        { "through the nearer box", Vector3f(0, 0, 0), INFINITY, true },
        { "too short", Vector3f(0, 0, 0), 4.0f, false },
        { "distance 0", Vector3f(4.5f, 0, 0), 0.0f, false },
        { "from inside", Vector3f(5, 0, 0), 10.0f, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        RaycastHit hit = {};
        EXPECT_EQ(row.hits, target.Raycast(Ray{ row.origin, Vector3f(1, 0, 0) }, hit, row.maxDistance));
        if (row.hits)
        {
            EXPECT_EQ(&target, hit.m_Collider);
            EXPECT_NEAR(4.5f, hit.m_Distance, 1e-4f);
            // The normal of the face that was hit points back towards the ray's origin.
            EXPECT_NEAR(-1.0f, hit.m_Normal.x, 1e-4f);
        }
    }
}
