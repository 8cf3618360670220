// The 2D queries over real colliders: filters, start-in-collider hits, hit
// order and limits, 3D rays against the colliders' planes, overlaps, and
// the particle collision and trigger rows.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Physics2D/Collider2DTestSupport.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DTestClasses.h"

namespace
{
const float kInfinity = std::numeric_limits<float>::infinity();

class Physics2DQueryTest : public Collider2DBodies
{
protected:
    void SetUp() override
    {
        Collider2DBodies::SetUp();
        m_Settings = std::make_unique<ScopedGlobalManager<Physics2DSettings>>(kPhysics2DSettingsSlot, &TypeRecords::Physics2DSettings);
        Settings().Reset();
        Settings().m_QueriesStartInColliders = false;
    }
    void TearDown() override
    {
        m_Settings.reset();
        Collider2DBodies::TearDown();
    }

    Physics2DSettings& Settings() { return **m_Settings; }
    // A box of the size without a rigid body, at (x, y, z).
    BoxCollider2D& AddWall(const Vector3f& position, float size = 1.0f)
    {
        BoxCollider2D& box = AddBox(AddGameObject(position));
        box.SetSize(Vector2f(size, size));
        return box;
    }
    static ContactFilter2D AnyFilter()
    {
        ContactFilter2D filter = {};
        filter.m_MaxNormalAngle = 359.9999f;
        return filter;
    }
    static std::vector<RaycastHit2D> Cast(const Vector2f& origin, const Vector2f& direction, float distance, const ContactFilter2D& filter, int32_t capacity = 8)
    {
        std::vector<RaycastHit2D> hits(static_cast<size_t>(capacity), RaycastHit2D{});
        hits.resize(size_t(Physics2DQueries::Raycast(origin, direction, distance, filter, hits.data(), capacity)));
        return hits;
    }
    static std::vector<RaycastHit2D> Intersect(const Ray& ray, float distance, int32_t mask = -1)
    {
        RaycastHitList2D hits(kMemTempAlloc);
        Physics2DQueries::GetRayIntersectionAll(ray, distance, mask, hits);
        return std::vector<RaycastHit2D>(hits.begin(), hits.end());
    }

private:
    std::unique_ptr<ScopedGlobalManager<Physics2DSettings>> m_Settings;
};

TEST_F(Physics2DQueryTest, RaycastsReportEachColliderOnceNearestFirst)
{
    BoxCollider2D& near = AddWall(Vector3f(0.0f, 0.0f, 0.0f));
    BoxCollider2D& far = AddWall(Vector3f(4.0f, 0.0f, 0.0f));

    // Infinite distance: fractions read as distances from the origin.
    std::vector<RaycastHit2D> hits = Cast(Vector2f(-5.0f, 0.0f), Vector2f(2.0f, 0.0f), kInfinity, AnyFilter());
    ASSERT_EQ(2u, hits.size());
    EXPECT_EQ(&near, hits[0].m_Collider);
    EXPECT_EQ(&far, hits[1].m_Collider);
    for (const RaycastHit2D& hit : hits)
        EXPECT_NEAR(hit.m_Distance, hit.m_Fraction, 1e-2f);
    EXPECT_NEAR(4.5f, hits[0].m_Distance, 1e-3f);
    EXPECT_NEAR(-1.0f, hits[0].m_Normal.x, 1e-5f);

    // Room for one: the nearest.
    hits = Cast(Vector2f(10.0f, 0.0f), Vector2f(-1.0f, 0.0f), 20.0f, AnyFilter(), 1);
    ASSERT_EQ(1u, hits.size());
    EXPECT_EQ(&far, hits[0].m_Collider);
    EXPECT_TRUE(Cast(Vector2f(10.0f, 0.0f), Vector2f(-1.0f, 0.0f), 20.0f, AnyFilter(), 0).empty());

    // A collider of two fixtures, the second further along: one hit, the
    // nearer fixture's.
    GameObject& twinObject = AddGameObject(Vector3f(0.0f, 5.0f, 0.0f));
    Collider2D& twin = *static_cast<Collider2D*>(AddComponent(twinObject, Physics2DTestTwinBox::GetStaticTypeRecord(), nullptr, nullptr));
    ASSERT_EQ(2u, twin.GetFixtures().size());
    hits = Cast(Vector2f(-5.0f, 5.0f), Vector2f(1.0f, 0.0f), 20.0f, AnyFilter());
    ASSERT_EQ(1u, hits.size());
    EXPECT_EQ(&twin, hits[0].m_Collider);
    EXPECT_NEAR(-0.5f, hits[0].m_Point.x, 1e-3f);
}

TEST_F(Physics2DQueryTest, StartingInsideAColliderHitsItOnlyWhenAsked)
{
    BoxCollider2D& box = AddWall(Vector3f(0.0f, 0.0f, 0.0f), 2.0f);
    const struct
    {
        bool startIn;
        float distance;
        size_t hits;
        Vector2f normal;
    } rows[] = { { true, 5.0f, 1, Vector2f(-1.0f, 0.0f) }, { false, 5.0f, 0, Vector2f() }, { true, 0.0f, 1, Vector2f(0.0f, 0.0f) }, { false, 0.0f, 0, Vector2f() } };
    for (const auto& row : rows)
    {
        Settings().m_QueriesStartInColliders = row.startIn;
        const std::vector<RaycastHit2D> hits = Cast(Vector2f(0.5f, 0.0f), Vector2f(1.0f, 0.0f), row.distance, AnyFilter());
        ASSERT_EQ(row.hits, hits.size()) << row.startIn << " " << row.distance;
        if (row.hits == 0)
            continue;
        EXPECT_EQ(&box, hits[0].m_Collider);
        EXPECT_EQ(0.0f, hits[0].m_Fraction);
        EXPECT_EQ(0.0f, hits[0].m_Distance);
        EXPECT_EQ(row.normal, hits[0].m_Normal);
    }
}

TEST_F(Physics2DQueryTest, FiltersDecideWhichCollidersAnswer)
{
    BoxCollider2D& trigger = AddWall(Vector3f(0.0f, 0.0f, 5.0f));
    trigger.SetIsTrigger(true);
    const Vector2f origin(-5.0f, 0.0f);
    const Vector2f right(1.0f, 0.0f);
    // Triggers answer only with both switches, whether the trigger rule is
    // the filter's only test or one of several (a depth range taking all).
    for (int both = 0; both < 4; ++both)
    {
        ContactFilter2D filter = AnyFilter();
        filter.m_UseTriggers = (both & 1) != 0;
        Settings().m_QueriesHitTriggers = (both & 2) != 0;
        EXPECT_EQ(both == 3 ? 1u : 0u, Cast(origin, right, 10.0f, filter).size()) << both;
        filter.m_UseDepth = true;
        filter.m_MinDepth = -kInfinity;
        filter.m_MaxDepth = kInfinity;
        EXPECT_EQ(both == 3 ? 1u : 0u, Cast(origin, right, 10.0f, filter).size()) << both << " with depth";
    }
    trigger.SetIsTrigger(false);

    // Depth: the bounds count as inside.
    const struct
    {
        float z;
        bool outside;
        bool hit;
    } depths[] = { { -1.0f, true, true }, { 11.0f, true, true }, { 5.0f, true, false }, { 10.0f, true, false }, { 5.0f, false, true }, { 0.0f, false, true },
        { 11.0f, false, false } };
    for (const auto& row : depths)
    {
        trigger.GetGameObject()->FindTransform()->SetPosition(Vector3f(0.0f, 0.0f, row.z));
        ContactFilter2D filter = AnyFilter();
        filter.m_UseDepth = true;
        filter.m_UseOutsideDepth = row.outside;
        filter.m_MaxDepth = 10.0f;
        EXPECT_EQ(row.hit ? 1u : 0u, Cast(origin, right, 10.0f, filter).size()) << row.z << " " << row.outside;
    }

    // A ray going up meets the bottom face: normal (0, -1), angle 270.
    for (int outside = 0; outside < 2; ++outside)
    {
        ContactFilter2D filter = AnyFilter();
        filter.m_UseNormalAngle = true;
        filter.m_UseOutsideNormalAngle = outside != 0;
        filter.m_MinNormalAngle = 250.0f;
        filter.m_MaxNormalAngle = 290.0f;
        EXPECT_EQ(outside ? 0u : 1u, Cast(Vector2f(0.0f, -5.0f), Vector2f(0.0f, 1.0f), 10.0f, filter).size());
    }

    // Layers.
    trigger.GetGameObject()->SetLayer(3);
    ContactFilter2D filter = AnyFilter();
    filter.m_UseLayerMask = true;
    filter.m_LayerMask = ~(1 << 3);
    EXPECT_TRUE(Cast(origin, right, 10.0f, filter).empty());
    filter.m_LayerMask = 1 << 3;
    EXPECT_EQ(1u, Cast(origin, right, 10.0f, filter).size());
}

TEST_F(Physics2DQueryTest, FiltersAreNormalisedOnACopy)
{
    ContactFilter2D filter = AnyFilter();
    filter.m_MinDepth = kInfinity;
    filter.m_MaxDepth = -kInfinity;
    filter.m_MinNormalAngle = kInfinity;
    filter.m_MaxNormalAngle = -10.0f;
    const ContactFilter2D normalized = NormalizeContactFilter2D(filter);
    EXPECT_EQ(-3.4028235e38f, normalized.m_MinDepth);
    EXPECT_EQ(3.4028235e38f, normalized.m_MaxDepth);
    EXPECT_EQ(0.0f, normalized.m_MinNormalAngle);
    EXPECT_EQ(0.0f, normalized.m_MaxNormalAngle);
    filter.m_MinNormalAngle = 400.0f;
    filter.m_MaxNormalAngle = std::nanf("");
    EXPECT_EQ(359.9999f, NormalizeContactFilter2D(filter).m_MinNormalAngle);
    EXPECT_EQ(359.9999f, NormalizeContactFilter2D(filter).m_MaxNormalAngle);
}

TEST_F(Physics2DQueryTest, RayIntersectionsFollowTheRayThroughTheColliderPlanes)
{
    BoxCollider2D& back = AddWall(Vector3f(0.0f, 0.0f, 1.0f), 6.0f);
    BoxCollider2D& front = AddWall(Vector3f(0.0f, 0.0f, 5.0f), 2.0f);
    BoxCollider2D& middle = AddWall(Vector3f(0.0f, 0.0f, 3.0f), 2.0f);

    // Straight towards -z from z 10: planes by descending z.
    const Ray slanted{ Vector3f(0.0f, 0.0f, 10.0f), Vector3f(0.0f, 0.0f, -1.0f) };
    std::vector<RaycastHit2D> hits = Intersect(slanted, kInfinity);
    ASSERT_EQ(3u, hits.size());
    EXPECT_EQ(&front, hits[0].m_Collider);
    EXPECT_EQ(&middle, hits[1].m_Collider);
    EXPECT_EQ(&back, hits[2].m_Collider);
    EXPECT_NEAR(5.0f, hits[0].m_Distance, 1e-4f);
    EXPECT_NEAR(9.0f, hits[2].m_Fraction, 1e-4f);

    // A drifting ray meets the middle box in 2D but crosses its plane at
    // x 1.25, outside it: dropped.
    middle.GetGameObject()->FindTransform()->SetPosition(Vector3f(3.0f, 0.0f, 3.0f));
    const Ray drifting{ Vector3f(0.0f, 0.0f, 5.5f), Vector3f(0.5f, 0.0f, -1.0f) };
    hits = Intersect(drifting, 10.0f);
    ASSERT_EQ(2u, hits.size());
    EXPECT_EQ(&front, hits[0].m_Collider);
    EXPECT_EQ(&back, hits[1].m_Collider);
    EXPECT_NEAR(0.25f, hits[0].m_Point.x, 1e-4f);

    // No travel in z: nothing.
    EXPECT_TRUE(Intersect(Ray{ Vector3f(-5.0f, 0.0f, 1.0f), Vector3f(1.0f, 0.0f, 0.0f) }, kInfinity).empty());
    EXPECT_TRUE(Intersect(slanted, 0.0f).empty());

    RaycastHit2D hit = {};
    ASSERT_TRUE(Manager().GetRayIntersection(slanted, -1, hit, kInfinity));
    EXPECT_EQ(&front, hit.m_Collider);
    EXPECT_EQ(front.GetGameObject(), Manager().GetHitGameObject(hit));
    Rigidbody2D& body = AddBody([](Rigidbody2D& r) { r.m_BodyType = kRigidbodyStatic2D; }, Vector3f(20.0f, 0.0f, 0.0f));
    GameObject& child = AddGameObject(Vector3f(20.0f, 0.0f, 0.0f), Quaternionf(), body.GetGameObject());
    hit.m_Collider = &AddBox(child);
    EXPECT_EQ(body.GetGameObject(), Manager().GetHitGameObject(hit));
    hit.m_Collider = nullptr;
    EXPECT_EQ(nullptr, Manager().GetHitGameObject(hit));
}

TEST_F(Physics2DQueryTest, OverlapsAnswerTheLowestDepthFirst)
{
    AddWall(Vector3f(0.0f, 0.0f, 3.0f), 2.0f);
    BoxCollider2D& low = AddWall(Vector3f(0.5f, 0.0f, 1.0f), 2.0f);
    EXPECT_EQ(&low, Physics2DQueries::OverlapCircle(Vector2f(0.0f, 0.0f), 0.5f, AnyFilter()));
    // Radius 0: a point test.
    EXPECT_EQ(&low, Physics2DQueries::OverlapCircle(Vector2f(1.4f, 0.0f), 0.0f, AnyFilter()));
    EXPECT_EQ(nullptr, Physics2DQueries::OverlapCircle(Vector2f(1.6f, 0.0f), 0.0f, AnyFilter()));
    EXPECT_EQ(&low, Physics2DQueries::OverlapCircle(Vector2f(1.6f, 0.0f), 0.2f, AnyFilter()));
    // Lower still, within the circle's box but clear of the circle itself:
    // a lower depth alone does not make it the answer.
    AddWall(Vector3f(2.2f, 2.2f, 0.0f));
    EXPECT_EQ(&low, Physics2DQueries::OverlapCircle(Vector2f(1.3f, 1.3f), 0.35f, AnyFilter()));
    ColliderList2D colliders(kMemTempAlloc);
    EXPECT_EQ(2, Physics2DQueries::OverlapPoint(Vector2f(0.0f, 0.0f), AnyFilter(), colliders));
    EXPECT_EQ(&low, colliders[0]);
}

// More hits than a short list holds, some at equal fractions and depths:
// the capped ray cast copies out in the order of the full cast, and the
// single overlap answers what the sorted overlap list puts first.
TEST_F(Physics2DQueryTest, CappedQueriesAnswerWhatTheFullQueriesPutFirst)
{
    // 12 columns out of order, each of two boxes that the ray at y = 0
    // enters at the same fraction; depths fall towards the middle column.
    const int kColumns = 12;
    const Collider2D* lowest = nullptr;
    for (int i = 0; i < kColumns; ++i)
    {
        const int column = (i * 5) % kColumns;
        const float depth = std::fabs(static_cast<float>(column) - 6.0f);
        BoxCollider2D& upper = AddWall(Vector3f(2.0f * column, 0.3f, depth));
        AddWall(Vector3f(2.0f * column, -0.3f, depth + (column == 6 ? 0.5f : 0.0f)));
        if (column == 6)
            lowest = &upper;
    }
    const Vector2f origin(-3.0f, 0.0f);
    const Vector2f end(30.0f, 0.0f);
    RaycastHitList2D all(kMemTempAlloc);
    ASSERT_EQ(2 * kColumns, Physics2DQueries::RaycastAll(origin, end, AnyFilter(), false, all));
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LE(all[i - 1].m_Fraction, all[i].m_Fraction);
    for (int32_t capacity : { 5, 2 * kColumns, 64 })
    {
        const std::vector<RaycastHit2D> hits = Cast(origin, Vector2f(1.0f, 0.0f), end.x - origin.x, AnyFilter(), capacity);
        ASSERT_EQ(size_t(std::min(capacity, 2 * kColumns)), hits.size()) << capacity;
        for (size_t i = 0; i < hits.size(); ++i)
        {
            EXPECT_EQ(all[i].m_Collider, hits[i].m_Collider) << capacity << " " << i;
            EXPECT_EQ(all[i].m_Fraction, hits[i].m_Fraction) << capacity << " " << i;
        }
    }

    // A circle over every column meets all 24; the lowest (depth 0, column
    // 6's upper box) is made seventh of twelve columns.
    EXPECT_EQ(lowest, Physics2DQueries::OverlapCircle(Vector2f(11.0f, 0.0f), 14.0f, AnyFilter()));
    // Over column 6 alone: its two boxes, the upper the lower.
    EXPECT_EQ(lowest, Physics2DQueries::OverlapCircle(Vector2f(12.0f, 0.0f), 0.1f, AnyFilter()));
}

// One particle in lane 0 of a group; the other lanes hold none.
ParticleQueryGroup OneParticle(const Vector2f& previous, const Vector2f& current, float radius)
{
    ParticleQueryGroup group = {};
    for (int lane = 0; lane < 4; ++lane)
        group.index[lane] = 100;
    group.index[0] = 0;
    group.previousX[0] = previous.x;
    group.previousY[0] = previous.y;
    group.currentX[0] = current.x;
    group.currentY[0] = current.y;
    group.z[0] = 2.0f;
    group.radius[0] = radius;
    return group;
}

TEST_F(Physics2DQueryTest, ParticlesStopAtTheFirstShapeAndArePushedOut)
{
    BoxCollider2D& floor = AddWall(Vector3f(0.0f, -0.5f, 0.0f), 1.0f);
    dynamic_array<ParticleCollisionRecord> records(kMemTempAlloc);
    const struct
    {
        const char* name;
        Vector2f previous;
        Vector2f current;
        float radius;
        int32_t candidates;
        size_t records;
    } rows[] = {
        { "falling onto the floor", Vector2f(0.0f, 1.0f), Vector2f(0.0f, -0.2f), 0.1f, 4, 1 },
        { "a radius of 1e-4", Vector2f(0.0f, 1.0f), Vector2f(0.0f, -0.2f), 1e-4f, 4, 0 },
        { "sliding along the touched surface", Vector2f(-0.3f, 0.095f), Vector2f(0.3f, 0.095f), 0.1f, 4, 1 },
        { "no candidates allowed", Vector2f(0.0f, 1.0f), Vector2f(0.0f, -0.2f), 0.1f, 0, 0 },
    };
    for (const auto& row : rows)
    {
        records.clear();
        const ParticleQueryGroup group = OneParticle(row.previous, row.current, row.radius);
        Manager().ParticleCollisionQuery(&group, 1, -1, row.candidates, records);
        ASSERT_EQ(row.records, records.size()) << row.name;
        if (row.records == 0)
            continue;
        EXPECT_EQ(floor.GetInstanceID(), records[0].colliderInstanceID) << row.name;
        EXPECT_EQ(floor.GetInstanceID(), records[0].bodyInstanceID) << row.name;
        EXPECT_NEAR(1.0f, records[0].normal.y, 1e-4f) << row.name;
        EXPECT_EQ(2.0f, records[0].hitPoint.z) << row.name;
    }

    // Starting 0.1 deep (the floor's skin is 0.01): out by (0.1 - slop) *
    // Baumgarte along the normal from the floor to the particle.
    Settings().m_BaumgarteScale = 0.2f;
    records.clear();
    const ParticleQueryGroup deep = OneParticle(Vector2f(0.0f, 0.01f), Vector2f(0.0f, 0.01f), 0.1f);
    Manager().ParticleCollisionQuery(&deep, 1, -1, 4, records);
    ASSERT_EQ(1u, records.size());
    EXPECT_NEAR(1.0f, records[0].normal.y, 1e-4f);
    EXPECT_NEAR(0.01f + 0.019f, records[0].hitPoint.y, 1e-5f);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), records[0].travel);
}

TEST_F(Physics2DQueryTest, TheCandidateLimitBoundsTheShapesConsidered)
{
    AddWall(Vector3f(-1.0f, -0.5f, 0.0f), 1.0f);
    AddWall(Vector3f(1.0f, -0.5f, 0.0f), 1.0f);
    dynamic_array<ParticleCollisionRecord> records(kMemTempAlloc);
    ParticleQueryGroup groups[1] = { OneParticle(Vector2f(-1.0f, 1.0f), Vector2f(-1.0f, -0.2f), 0.1f) };
    groups[0].index[1] = 1;
    groups[0].previousX[1] = groups[0].currentX[1] = 1.0f;
    groups[0].previousY[1] = 1.0f;
    groups[0].currentY[1] = -0.2f;
    groups[0].radius[1] = 0.1f;
    Manager().ParticleCollisionQuery(groups, 2, -1, 2, records);
    EXPECT_EQ(2u, records.size());
    records.clear();
    Manager().ParticleCollisionQuery(groups, 2, -1, 1, records);
    EXPECT_EQ(1u, records.size());
}

TEST_F(Physics2DQueryTest, TriggerFlagsAreSetWhenInsideOrPassingAndNeverCleared)
{
    BoxCollider2D& zone = AddWall(Vector3f(0.0f, 0.0f, 0.0f), 1.0f);
    Collider2D* colliders[] = { &zone };
    ParticleTriggerQueryGroup group = {};
    const float rows[4][4] = { { 0.0f, 0.0f, 0.0f, 0.0f }, { -2.0f, 0.0f, 2.0f, 0.0f }, { -2.0f, 2.0f, 2.0f, 2.0f }, { 5.0f, 5.0f, 5.0f, 5.0f } };
    for (int lane = 0; lane < 4; ++lane)
    {
        group.previousX[lane] = rows[lane][0];
        group.previousY[lane] = rows[lane][1];
        group.currentX[lane] = rows[lane][2];
        group.currentY[lane] = rows[lane][3];
    }
    group.inside[3] = 1;
    Manager().ParticleTriggerQuery(&group, 4, colliders, 1);
    EXPECT_EQ(1, group.inside[0]);
    EXPECT_EQ(1, group.inside[1]);
    EXPECT_EQ(0, group.inside[2]);
    EXPECT_EQ(1, group.inside[3]);
}
}
