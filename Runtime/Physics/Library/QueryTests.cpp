/*
 * Checks raycasts, sweeps, overlaps and bounds, mostly against distances that can be worked out by
 * hand from simple shapes. Many scene tests use a row of unit boxes two units apart, while other
 * checks put a geometry query to a single shape without a scene. The filters and the collecting
 * callback drive the paths where hits are dropped, kept as touches or handed over in batches. One
 * test repeats the same rays on several threads and compares them with a single-threaded run.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>
#include "Runtime/Physics/Library/ConvexQueries.h"
#include "Runtime/Physics/Library/PhysicsLibraryTestSupport.h"

namespace PhysicsLibTest
{
namespace
{
class QueryTest : public PhysicsLibraryTest
{
protected:
    // Unit boxes at x = 0, 2, 4, ... on the X axis.
    std::vector<RigidStatic*> AddRow(int count)
    {
        // Box i spans 2i - 0.5 to 2i + 0.5, which leaves gaps one unit wide. A ray along the axis
        // from x = -5 therefore enters box i after 4.5 + 2i.
        std::vector<RigidStatic*> row;
        for (int i = 0; i < count; ++i)
            row.push_back(AddStatic(*scene, kUnitBox, Vector3f(2.0f * i, 0, 0)));
        return row;
    }
};

// Collects every touch through a small buffer.
struct CollectingCallback final : RaycastCallback
{
    // The base is constructed before the buffer member, so at this point it may keep the buffer's
    // address but must not use its contents.
    CollectingCallback() : RaycastCallback(buffer, 4) {}
    bool processTouches(const RaycastHit* hits, uint32_t count) override
    {
        // Called when the full buffer has to be emptied; returning true lets the query go on. The
        // last, partly filled batch does not come through here but stays in touches, so a test has
        // to add it itself.
        ++flushes;
        collected.insert(collected.end(), hits, hits + count);
        return true;
    }
    RaycastHit buffer[4];
    std::vector<RaycastHit> collected;
    int flushes = 0;
};

// Turns shapes into touches, so none of them blocks the ray, except those sharing a word 0 bit
// with the query, which are dropped. A query word 0 of zero drops nothing. Dropped shapes are
// still listed in seen.
struct TouchEverything final : QueryFilterCallback
{
    QueryHitType preFilter(const FilterData& query, const Shape* shape, const RigidActor*, uint32_t&) override
    {
        seen.push_back(shape);
        return (shape->getQueryFilterData().word0 & query.word0) != 0 ? kQueryHitNone : kQueryHitTouch;
    }
    QueryHitType postFilter(const FilterData&, const QueryHit&) override { return kQueryHitTouch; }
    std::vector<const Shape*> seen;
};

TEST_F(QueryTest, ClosestRaycastReportsTheNearestBox)
{
    std::vector<RigidStatic*> row = AddRow(3);
    RaycastBuffer hit;
    ASSERT_TRUE(scene->raycast(Vector3f(-5, 0.1f, 0), Vector3f(1, 0, 0), 100.0f, hit, kHitDefault | kHitUV));
    ASSERT_TRUE(hit.hasBlock);
    EXPECT_EQ(row[0], hit.block.actor);
    EXPECT_EQ(FirstShape(*row[0]), hit.block.shape);
    // From x = -5 to the first box's near face at x = -0.5.
    EXPECT_NEAR(4.5f, hit.block.distance, 1e-3f);
    EXPECT_NEAR(-0.5f, hit.block.position.x, 1e-3f);
    EXPECT_NEAR(-1.0f, hit.block.normal.x, 1e-3f);
    // At y = 3 the ray passes above the boxes, whose tops are at 0.5. The next ray has the right
    // height, but its length of 4 ends at x = -1, short of the face.
    RaycastBuffer miss;
    EXPECT_FALSE(scene->raycast(Vector3f(-5, 3, 0), Vector3f(1, 0, 0), 100.0f, miss));
    RaycastBuffer tooShort;
    EXPECT_FALSE(scene->raycast(Vector3f(-5, 0, 0), Vector3f(1, 0, 0), 4.0f, tooShort));
}

TEST_F(QueryTest, ARayOfInfiniteLengthReachesFarShapes)
{
    // Infinity and the largest finite float must both work as a length without limit. An end point
    // computed as direction times infinity would hold NaN, since the direction has zero
    // components.
    for (float infinity : { std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max() })
    for (float x : { 1e6f, 1e7f })
    {
        SCOPED_TRACE(testing::Message() << x << " " << infinity);
        RigidStatic* far = AddStatic(*scene, kUnitBox, Vector3f(x, 0, 0));
        RaycastBuffer hit;
        ASSERT_TRUE(scene->raycast(Vector3f(0, 0.1f, 0), Vector3f(1, 0, 0), infinity, hit));
        EXPECT_EQ(far, hit.block.actor);
        // The tolerance grows with x because floats thin out: near 1e7 they are a whole unit
        // apart, so the face at x - 0.5 cannot even be stored exactly.
        EXPECT_NEAR(x - 0.5f, hit.block.distance, x * 1e-6f);
        RaycastHit one;
        EXPECT_EQ(1u, GeometryQuery::raycast(Vector3f(0, 0.1f, 0), Vector3f(1, 0, 0), Geometry::Box(Vector3f(0.5f, 0.5f, 0.5f)),
                          Pose{Quaternionf(), Vector3f(x, 0, 0)}, infinity, kHitDefault, 1, &one));
        EXPECT_NEAR(x - 0.5f, one.distance, x * 1e-6f);
        // Left in the scene, the box at 1e6 would stop the ray meant for the one at 1e7.
        ReleaseActor(far);
    }
}

struct SkipNearest final : QueryFilterCallback
{
    QueryHitType preFilter(const FilterData&, const Shape*, const RigidActor*, uint32_t&) override { return kQueryHitBlock; }
    QueryHitType postFilter(const FilterData&, const QueryHit& hit) override
    {
        // The exact distance is known by the time of the post filter, which is what makes this
        // choice possible here. The cast holds only while the filter is used with raycasts.
        return static_cast<const RaycastHit&>(hit).distance < 5.0f ? kQueryHitNone : kQueryHitBlock;
    }
};

TEST_F(QueryTest, PostFilterDropsExactHits)
{
    std::vector<RigidStatic*> row = AddRow(3);
    SkipNearest filter;
    RaycastBuffer hit;
    ASSERT_TRUE(scene->raycast(Vector3f(-5, 0, 0), Vector3f(1, 0, 0), 100.0f, hit, kHitDefault,
        QueryFilterData(FilterData(), kQueryStatic | kQueryPostFilter), &filter));
    // The boxes lie at 4.5, 6.5 and 8.5. The first is under 5 and is dropped, so the search has to
    // go on to the second instead of ending with no hit.
    EXPECT_EQ(row[1], hit.block.actor);
    EXPECT_NEAR(6.5f, hit.block.distance, 1e-3f);
}

TEST_F(QueryTest, AllHitsArriveThroughAFourEntryBuffer)
{
    AddRow(10);
    CollectingCallback hits;
    TouchEverything filter;
    QueryFilterData data(FilterData(), kQueryStatic | kQueryDynamic | kQueryPreFilter);
    ASSERT_TRUE(scene->raycast(Vector3f(-5, 0, 0), Vector3f(1, 0, 0), 100.0f, hits, kHitDefault, data, &filter));
    // Touches alone make the raycast return true; no blocking hit is needed.
    EXPECT_FALSE(hits.hasBlock);
    // Ten touches through four slots make two full batches of four, with two left over in the
    // buffer. Those two are appended below before the total is checked.
    EXPECT_EQ(2, hits.flushes);
    EXPECT_EQ(2u, hits.nbTouches);
    hits.collected.insert(hits.collected.end(), hits.touches, hits.touches + hits.nbTouches);
    ASSERT_EQ(10u, hits.collected.size());
    std::vector<float> distances;
    for (const RaycastHit& h : hits.collected)
        distances.push_back(h.distance);
    // Sorted so that the check does not depend on the order in which touches arrive.
    std::sort(distances.begin(), distances.end());
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(4.5f + 2.0f * i, distances[static_cast<size_t>(i)], 1e-3f);
}

TEST_F(QueryTest, PreFilterSeesEachCompoundChildWithItsQueryData)
{
    RigidDynamic* body = physics->createRigidDynamic(Pose{Quaternionf(), Vector3f(0, 10, 0)});
    Shape* near = body->createShape(kUnitBox, *material);
    Shape* far = body->createShape(kUnitBox, *material);
    far->setLocalPose(Pose{Quaternionf(), Vector3f(3, 0, 0)});
    // The bit set here matches the query's word 0 below, so the filter drops the near shape and
    // keeps the far one, although both belong to the same body.
    FilterData skipped;
    skipped.word0 = 1;
    near->setQueryFilterData(skipped);
    RigidBodyExt::setMassAndUpdateInertia(*body, 1.0f);
    scene->addActor(*body);
    // The body was not made by AddDynamic, so it is listed by hand for TearDown to release.
    actors.push_back(body);

    TouchEverything filter;
    RaycastHit touches[8];
    RaycastBuffer hits(touches, 8);
    FilterData query;
    query.word0 = 1;
    ASSERT_TRUE(scene->raycast(Vector3f(-5, 10, 0), Vector3f(1, 0, 0), 100.0f, hits, kHitDefault,
        QueryFilterData(query, kQueryDynamic | kQueryPreFilter), &filter));
    // Both children must have been shown to the filter, the dropped one included; judging the body
    // once as a whole would give one entry.
    EXPECT_EQ(2u, filter.seen.size());
    ASSERT_EQ(1u, hits.nbTouches);
    EXPECT_EQ(far, touches[0].shape);
    EXPECT_EQ(body, touches[0].actor);

    // The body is dynamic and nothing static is in the scene, so the same ray limited to statics
    // must miss.
    RaycastBuffer staticOnly;
    EXPECT_FALSE(scene->raycast(Vector3f(-5, 10, 0), Vector3f(1, 0, 0), 100.0f, staticOnly, kHitDefault, QueryFilterData(FilterData(), kQueryStatic)));
}

TEST_F(QueryTest, SweepStartingInsideGivesTheMinimumTranslation)
{
    AddStatic(*scene, Geometry::Box(Vector3f(1, 1, 1)), Vector3f(0, -1, 0));
    const Pose start{Quaternionf(), Vector3f(0, 0.2f, 0)};
    SweepBuffer plain;
    ASSERT_TRUE(scene->sweep(Geometry::Sphere(0.5f), start, Vector3f(1, 0, 0), 5.0f, plain));
    // The sphere already overlaps the box at the start. Without the minimum translation flag, that
    // gives distance zero and a normal pointing against the sweep direction.
    EXPECT_EQ(0.0f, plain.block.distance);
    EXPECT_NEAR(-1.0f, plain.block.normal.x, 1e-5f);
    SweepBuffer mtd;
    ASSERT_TRUE(scene->sweep(Geometry::Sphere(0.5f), start, Vector3f(1, 0, 0), 5.0f, mtd, kHitDefault | kHitMinimumTranslation));
    // The box's top is at y = 0 and the sphere's lowest point at 0.2 - 0.5 = -0.3. The shortest
    // way out is therefore 0.3 upwards, reported as a negative distance with the normal along +Y.
    EXPECT_NEAR(-0.3f, mtd.block.distance, 1e-3f);
    EXPECT_NEAR(1.0f, mtd.block.normal.y, 1e-3f);

    // From outside: the sphere stops where it meets the box's top.
    SweepBuffer down;
    ASSERT_TRUE(scene->sweep(Geometry::Sphere(0.5f), Pose{Quaternionf(), Vector3f(0, 3, 0)}, Vector3f(0, -1, 0), 5.0f, down));
    // The centre travels from y = 3 to 0.5, one radius above the top.
    EXPECT_NEAR(2.5f, down.block.distance, 1e-3f);
    EXPECT_NEAR(1.0f, down.block.normal.y, 1e-3f);
}

TEST_F(QueryTest, OverlapsOfSphereBoxAndCapsule)
{
    std::vector<RigidStatic*> row = AddRow(3);
    struct Case
    {
        Geometry geometry;
        Vector3f centre;
        size_t expected;
    };
    // The point x = 1 is 0.5 from the faces of the first two boxes, so radius 0.6 reaches both and
    // 0.4 neither. The query box spans -0.6 to 4.6 and reaches all three. The capsule lies along X
    // and spans -0.1 to 2.1, touching two; raised to y = 1.5 its underside is at 1.4, clear of the
    // tops at 0.5.
    const Case cases[] = {{Geometry::Sphere(0.6f), Vector3f(1, 0, 0), 2}, {Geometry::Sphere(0.4f), Vector3f(1, 0, 0), 0},
        {Geometry::Box(Vector3f(2.6f, 0.1f, 0.1f)), Vector3f(2, 0, 0), 3}, {Geometry::Capsule(0.1f, 1.0f), Vector3f(1, 0, 0), 2},
        {Geometry::Capsule(0.1f, 1.0f), Vector3f(1, 1.5f, 0), 0}};
    for (const Case& c : cases)
    {
        OverlapHit touches[8];
        OverlapBuffer hits(touches, 8);
        scene->overlap(c.geometry, Pose{Quaternionf(), c.centre}, hits);
        EXPECT_EQ(c.expected, hits.nbTouches) << c.centre.x << " " << c.geometry.type;
    }
}

TEST_F(QueryTest, ClosestRaycastsFromSeveralThreadsAgreeWithOneThread)
{
    for (int x = 0; x < 8; ++x)
        for (int z = 0; z < 8; ++z)
            AddStatic(*scene, kUnitBox, Vector3f(1.5f * x, 0.1f * ((x * 7 + z * 3) % 5), 1.5f * z));
    AddDynamic(*scene, Geometry::Sphere(0.5f), Vector3f(3, 2, 3));
    Step(*scene);
    const int kRays = 400;
    // A miss leaves out untouched, so its shape stays null and the hit count below can tell the
    // two apart.
    auto castRay = [this](int i, RaycastHit& out) {
        const Vector3f origin(0.037f * i - 2, 5, 0.029f * i - 2);
        RaycastBuffer hit;
        if (scene->raycast(origin, Normalize(Vector3f(0.1f, -1, 0.05f)), 20.0f, hit))
            out = hit.block;
    };
    std::vector<RaycastHit> expected(kRays);
    for (int i = 0; i < kRays; ++i)
        castRay(i, expected[static_cast<size_t>(i)]);
    const int kThreads = 4;
    // The rows are sized before the threads start and each thread writes to its own, so no element
    // is shared and no vector grows during the run.
    std::vector<std::vector<RaycastHit>> results(kThreads, std::vector<RaycastHit>(kRays));
    std::vector<std::thread> threads;
    // The index t is captured by value because the loop changes it while threads are running. The
    // rest is captured by reference, which holds because the threads are joined before those
    // locals go away.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRays; ++i)
                castRay(i, results[static_cast<size_t>(t)][static_cast<size_t>(i)]);
        });
    for (std::thread& thread : threads)
        thread.join();
    int hitCount = 0;
    for (int i = 0; i < kRays; ++i)
    {
        hitCount += expected[static_cast<size_t>(i)].shape != nullptr;
        for (int t = 0; t < kThreads; ++t)
        {
            const RaycastHit& got = results[static_cast<size_t>(t)][static_cast<size_t>(i)];
            EXPECT_EQ(expected[static_cast<size_t>(i)].shape, got.shape);
            // Compared exactly, without a tolerance: the same ray against an unchanged scene must
            // give the same bits on whichever thread it runs.
            EXPECT_EQ(expected[static_cast<size_t>(i)].distance, got.distance);
        }
    }
    // Keeps the test from passing on misses alone: more than 100 of the 400 rays must hit
    // something.
    EXPECT_GT(hitCount, kRays / 4);
}

TEST(PhysicsLibraryGeometryQuery, OneShapeRaycastsSweepsAndOverlaps)
{
    const Geometry box = Geometry::Box(Vector3f(1, 1, 1));
    const Pose at{Quaternionf(), Vector3f(5, 0, 0)};
    struct RayCase
    {
        Vector3f origin, direction;
        float maxDistance;
        uint32_t hits;
        float distance;
    };
    // The box spans x = 4 to 6 and y = -1 to 1. The rays in turn reach its face at 4, stop short
    // at 3.9, pass above it at y = 2, and start inside it, which counts as a hit at distance zero.
    const RayCase rays[] = {{Vector3f(0, 0, 0), Vector3f(1, 0, 0), 10, 1, 4.0f}, {Vector3f(0, 0, 0), Vector3f(1, 0, 0), 3.9f, 0, 0.0f},
        {Vector3f(0, 2, 0), Vector3f(1, 0, 0), 10, 0, 0.0f}, {Vector3f(5, 0.5f, 0), Vector3f(0, 1, 0), 10, 1, 0.0f}};
    for (const RayCase& c : rays)
    {
        RaycastHit hit;
        ASSERT_EQ(c.hits, GeometryQuery::raycast(c.origin, c.direction, box, at, c.maxDistance, kHitDefault, 1, &hit)) << c.origin.y;
        if (c.hits > 0)
        {
            EXPECT_NEAR(c.distance, hit.distance, 1e-3f) << c.origin.y;
        }
    }
    SweepHit sweep;
    ASSERT_TRUE(GeometryQuery::sweep(Vector3f(1, 0, 0), 10.0f, Geometry::Sphere(0.5f), Pose(), box, at, sweep));
    // The sphere touches when its centre is one radius before the face: 4 - 0.5 = 3.5.
    EXPECT_NEAR(3.5f, sweep.distance, 1e-3f);
    EXPECT_NEAR(-1.0f, sweep.normal.x, 1e-3f);
    // The sphere's far side reaches x = 4.1 here, just inside the box, and 3.9 in the next check,
    // just short of it.
    EXPECT_TRUE(GeometryQuery::overlap(Geometry::Sphere(0.5f), Pose{Quaternionf(), Vector3f(3.6f, 0, 0)}, box, at));
    EXPECT_FALSE(GeometryQuery::overlap(Geometry::Sphere(0.5f), Pose{Quaternionf(), Vector3f(3.4f, 0, 0)}, box, at));
}

// The sweeps skip the penetration test on starts found clear by the bounds
// or by the cores' distance: neither may find clear a start the test finds
// overlapping, also for shapes nearer than GJK's touching distance.
TEST(PhysicsLibraryConvexQueries, StartsFoundClearAreThoseThePenetrationTestSeparates)
{
    const btCapsuleShape capsule(0.48f, 1.0f);
    const btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    struct Case
    {
        btVector3 capsuleAt;
        // In every row clear excludes overlapping, and boundsApart comes with clear. A row with
        // neither overlapping nor clear is allowed: the quick test may leave a separated start to
        // the full one.
        bool overlapping, clear, boundsApart;
    };
    // Above the box (the capsule's bottom 0.98 below its centre), beside
    // it (0.48), and off its top edge, where the bounds overlap but the
    // shapes do not.
    const Case cases[] = {{btVector3(0, 1.47f, 0), true, false, false}, {btVector3(0, 1.48f, 0), true, false, false},
        {btVector3(0, 1.48005f, 0), true, false, false}, {btVector3(0, 1.4805f, 0), false, false, false},
        {btVector3(0, 1.482f, 0), false, true, true}, {btVector3(0.98003f, 0, 0), true, false, false},
        {btVector3(0.982f, 0, 0), false, true, true}, {btVector3(0.9f, 1.4f, 0), false, true, false},
        {btVector3(0.8f, 1.3f, 0), true, false, false}};
    for (const Case& c : cases)
    {
        const btTransform at(btQuaternion::getIdentity(), c.capsuleAt);
        const btVector3 down(0, -1, 0);
        btGjkEpaSolver2::sResults results;
        EXPECT_EQ(c.overlapping, btGjkEpaSolver2::Penetration(&capsule, at, &box, btTransform::getIdentity(), down, results))
            << c.capsuleAt.x() << " " << c.capsuleAt.y();
        CoreDistance cores;
        EXPECT_EQ(c.clear, StartsClear(capsule, at, box, btTransform::getIdentity(), down, cores)) << c.capsuleAt.x() << " " << c.capsuleAt.y();
        EXPECT_EQ(c.boundsApart, BoundsKeepApart(capsule, at, box, btTransform::getIdentity())) << c.capsuleAt.x() << " " << c.capsuleAt.y();
    }
}

TEST(PhysicsLibraryBounds, CapsuleBoundsAreTight)
{
    const float angle = 0.7f;
    const Quaternionf q(0, 0, std::sin(angle / 2), std::cos(angle / 2));
    const Bounds bounds = GeometryQuery::getWorldBounds(Geometry::Capsule(0.25f, 1.0f), Pose{q, Vector3f(1, 2, 3)}, 1.0f);
    // The end of the capsule's core segment is one unit from the centre along the turned axis, and
    // the round cap adds its radius in each direction: 1 + 0.765 + 0.25 = 2.015. Turning the
    // capsule's local box instead would give about 2.117 and fail.
    EXPECT_NEAR(1 + std::cos(angle) + 0.25f, bounds.maximum.x, 1e-5f);
    EXPECT_NEAR(2 + std::sin(angle) + 0.25f, bounds.maximum.y, 1e-5f);
    EXPECT_NEAR(3 + 0.25f, bounds.maximum.z, 1e-5f);
    EXPECT_NEAR(1 - std::cos(angle) - 0.25f, bounds.minimum.x, 1e-5f);
}

}
}
