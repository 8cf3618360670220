// The published IRaycast over real colliders: the hit's GameObject, the
// appending all-hits cast and the two batched sphere casts.
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/Queries/PhysicsQueries.h"
#include "Runtime/Physics/Reports/ReportTestSupport.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"

namespace
{
class PhysicsRaycastTest : public PhysicsWorldTest
{
protected:
    BoxCollider& AddQueryBox(const char* name, const Vector3f& position, GameObject* parent = nullptr)
    {
        return ComponentOf<BoxCollider>(AddGameObject(name, { "Transform", "BoxCollider" }, parent, position));
    }
};

// Fills one lane of a packet that stores each coordinate as an array over its lanes. A lane holds
// an end point, not a direction and length, so equal origin and end describe a sphere that does
// not move.
void SetRayLane(RayPacket& packet, int lane, int32_t index, const Vector3f& origin, const Vector3f& end, float radius)
{
    packet.laneIndex[lane] = index;
    packet.originX[lane] = origin.x, packet.originY[lane] = origin.y, packet.originZ[lane] = origin.z;
    packet.endX[lane] = end.x, packet.endY[lane] = end.y, packet.endZ[lane] = end.z;
    packet.radius[lane] = radius;
}

// Four lanes far away from everything.
RayPacket FarRayPacket(int32_t firstIndex)
{
    RayPacket packet = {};
    // Lane indices count up from firstIndex: FarRayPacket(4) carries 4, 5, 6 and 7, following on
    // from a first packet that uses 0 to 3.
    for (int lane = 0; lane < 4; ++lane)
        SetRayLane(packet, lane, firstIndex + lane, Vector3f(0, 100, 0), Vector3f(1, 100, 0), 0.1f);
    return packet;
}
}

TEST_F(PhysicsRaycastTest, TheInterfaceIsPublishedAndNamesTheHitsGameObject)
{
    IRaycast* raycast = GetIRaycast();
    ASSERT_NE(nullptr, raycast);
    GameObject& body = AddGameObject("Body", { "Transform", "Rigidbody" }, nullptr, Vector3f(0, 0, 5));
    ComponentOf<Rigidbody>(body).SetUseGravity(false);
    BoxCollider& child = AddQueryBox("Child", Vector3f(0, 0, 5), &body);
    // Further along the ray than Child, at z 8 against z 5, so the closest hit has to be Child.
    BoxCollider& alone = AddQueryBox("Alone", Vector3f(0, 0, 8));

    RaycastHit hit = {};
    // A layer mask of -1 has every bit set, and an infinite distance puts no limit on the ray.
    ASSERT_TRUE(raycast->Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, 1), -1, kQueryTriggerUseGlobal, hit, INFINITY));
    EXPECT_EQ(&child, hit.m_Collider);
    EXPECT_EQ(&body, raycast->GetHitGameObject(hit));
    // The lookup reads only the collider of a hit, so swapping that field is enough to test a
    // collider without a body and then no collider.
    hit.m_Collider = &alone;
    EXPECT_EQ(alone.GetGameObject(), raycast->GetHitGameObject(hit));
    hit.m_Collider = nullptr;
    EXPECT_EQ(nullptr, raycast->GetHitGameObject(hit));

    dynamic_array<RaycastHit> all;
    // A blank element put in first shows that the cast appends: 1 held plus 2 hits makes 3.
    all.push_back(RaycastHit{});
    raycast->RaycastAll(Vector3f(0, 0, 0), Vector3f(0, 0, 1), -1, kQueryTriggerUseGlobal, all, INFINITY);
    ASSERT_EQ(3u, all.size()) << "the two hits appended to what the array held";
    // Compared as sets, because the test does not rely on the order of the hits. Index 0 is the
    // blank element.
    EXPECT_EQ((std::set<Collider*>{ &child, &alone }), (std::set<Collider*>{ all[1].m_Collider, all[2].m_Collider }));
}

// Boxes at x 5 (solid), 3 (trigger) and 8 (solid); lanes through them,
// from inside the last one, beyond the lane count and far away.
TEST_F(PhysicsRaycastTest, BatchSphereCastKeepsEachLanesNearestSolidHit)
{
    BoxCollider& solid = AddQueryBox("Solid", Vector3f(5, 0, 0));
    AddQueryBox("Trigger", Vector3f(3, 0, 0)).SetIsTrigger(true);
    BoxCollider& behind = AddQueryBox("Behind", Vector3f(8, 0, 0));
    RayPacket packets[2] = { {}, FarRayPacket(4) };
    // Passes the trigger at x 3 before it reaches Solid at x 5, and Behind lies further on.
    SetRayLane(packets[0], 0, 0, Vector3f(0, 0, 0), Vector3f(10, 0, 0), 0.25f);
    // Starts and ends inside Behind, so it can only be reported as an initial overlap.
    SetRayLane(packets[0], 1, 1, Vector3f(8, 0, 0), Vector3f(8, 0, 0), 0.25f);
    // Follows the same path as lane 0, but its index 9 is not below the lane count of 8 passed to
    // the cast, so it must give no result.
    SetRayLane(packets[0], 2, 9, Vector3f(0, 0, 0), Vector3f(10, 0, 0), 0.25f);
    SetRayLane(packets[0], 3, 3, Vector3f(0, 50, 0), Vector3f(10, 50, 0), 0.25f);

    for (bool initialOverlap : { false, true })
    {
        SCOPED_TRACE(initialOverlap);
        dynamic_array<BatchCastResult> results;
        GetIRaycast()->BatchSphereCast(packets, 8, results, -1, true, 16, kQueryTriggerCollide, initialOverlap);
        // Lane 0 hits in both runs. Lane 1 adds the second result only when initial overlaps are
        // asked for.
        ASSERT_EQ(initialOverlap ? 2u : 1u, results.size());
        const BatchCastResult& first = results[0];
        EXPECT_EQ(0, first.laneIndex);
        // The query mode lets triggers in, yet the nearer trigger must neither be reported nor
        // hide the solid box.
        EXPECT_EQ(solid.GetInstanceID(), first.colliderInstanceID);
        // Solid has no Rigidbody, so the body ID falls back to the collider's own ID.
        EXPECT_EQ(solid.GetInstanceID(), first.bodyInstanceID);
        EXPECT_EQ(Vector3f(1, 0, 0), first.direction);
        EXPECT_NEAR(-1.0f, first.normal.x, 1e-4f);
        // The expected point is the sphere's centre at impact, not a point on the surface: the
        // near face is at x 4.5, and 4.5 - 0.25 (the radius) = 4.25.
        EXPECT_NEAR(4.25f, first.point.x, 1e-3f);
        if (initialOverlap)
        {
            EXPECT_EQ(1, results[1].laneIndex);
            EXPECT_EQ(behind.GetInstanceID(), results[1].colliderInstanceID);
            // An overlap at the start has no travel, so its direction is zero.
            EXPECT_EQ(Vector3f(0, 0, 0), results[1].direction);
        }
    }
    dynamic_array<BatchCastResult> none;
    // The same lanes as before with a candidate capacity of 0, so even lanes that hit above give
    // nothing.
    GetIRaycast()->BatchSphereCast(packets, 8, none, -1, true, 0, kQueryTriggerCollide, true);
    EXPECT_TRUE(none.empty()) << "no candidates without capacity";
}

// Listed colliders only, of active GameObjects; rows of packets far from
// them stay as they were.
TEST_F(PhysicsRaycastTest, BatchSphereCastAnyWritesEveryLaneOfPacketsNearTheColliders)
{
    BoxCollider& listed = AddQueryBox("Listed", Vector3f(5, 0, 0));
    AddQueryBox("Unlisted", Vector3f(5, 0, 5));
    BoxCollider& inactive = AddQueryBox("Inactive", Vector3f(5, 0, -5));
    inactive.GetGameObject()->SetActive(false);
    RayPacketWithResults packets[2] = {};
    SetRayLane(packets[0].rays, 0, 0, Vector3f(0, 0, 0), Vector3f(10, 0, 0), 0.1f);
    // Runs through Unlisted at z 5. A result of 0 shows that only the colliders passed in are
    // tested.
    SetRayLane(packets[0].rays, 1, 1, Vector3f(0, 0, 5), Vector3f(10, 0, 5), 0.1f);
    // Does not move and starts inside Listed. Unlike the other batched cast, this one has no
    // overlap switch, and the lane counts as a hit.
    SetRayLane(packets[0].rays, 2, 2, Vector3f(5, 0, 0), Vector3f(5, 0, 0), 0.1f);
    // Crosses the place of the Inactive box, which is passed in the list but must not count.
    SetRayLane(packets[0].rays, 3, 3, Vector3f(0, 0, -5), Vector3f(10, 0, -5), 0.1f);
    packets[1].rays = FarRayPacket(4);
    for (RayPacketWithResults& packet : packets)
        for (int32_t& result : packet.result)
            result = 7;
    Collider* colliders[] = { &listed, &inactive };
    GetIRaycast()->BatchSphereCastAny(packets, 2, colliders, 2);
    // Lanes 1 and 3 miss but are still set to 0, because the packet as a whole is near Listed.
    EXPECT_EQ((std::vector<int32_t>{ 1, 0, 1, 0 }), std::vector<int32_t>(packets[0].result, packets[0].result + 4));
    EXPECT_EQ((std::vector<int32_t>{ 7, 7, 7, 7 }), std::vector<int32_t>(packets[1].result, packets[1].result + 4));
}

// A component ahead of the collider casts from its own deactivation: the
// GameObject is inactive while the collider still has its shape, and the
// collider counts for nothing.
TEST_F(PhysicsRaycastTest, BatchSphereCastAnyIgnoresACollidersInactiveGameObject)
{
    // PhysicsTestHandler is named before BoxCollider so that its deactivation runs while the box
    // still has its shape. The other order would leave that state untested.
    GameObject& leaving = AddGameObject("Leaving", { "Transform", "PhysicsTestHandler", "BoxCollider" }, nullptr, Vector3f(5, 0, 0));
    BoxCollider& box = ComponentOf<BoxCollider>(leaving);
    Collider* colliders[] = { &box };
    RayPacketWithResults packet = {};
    for (int lane = 0; lane < 4; ++lane)
        SetRayLane(packet.rays, lane, lane, Vector3f(0, 0, 0), Vector3f(10, 0, 0), 0.1f);
    GetIRaycast()->BatchSphereCastAny(&packet, 1, colliders, 1);
    // Proves that all four lanes hit this box while it is active, so the later change comes from
    // the deactivation alone.
    ASSERT_EQ((std::vector<int32_t>{ 1, 1, 1, 1 }), std::vector<int32_t>(packet.result, packet.result + 4)) << "while active";

    // Stays false if the handler does not run or the shape is already gone, and the assertion
    // below then fails instead of letting the test pass for the wrong reason.
    bool hadShape = false;
    ComponentOf<PhysicsTestHandler>(leaving).onDeactivate = [&] {
        hadShape = box.GetShape() != nullptr;
        // Reset inside the handler, just before the cast, so that the 1s of the first cast cannot
        // be mistaken for new results.
        for (int32_t& result : packet.result)
            result = 7;
        GetIRaycast()->BatchSphereCastAny(&packet, 1, colliders, 1);
    };
    leaving.SetActive(false);
    ASSERT_TRUE(hadShape);
    // Still 7 rather than 0: with no collider left that counts, the packet is not written at all.
    EXPECT_EQ((std::vector<int32_t>{ 7, 7, 7, 7 }), std::vector<int32_t>(packet.result, packet.result + 4));
}
