// The batched sphere casts of IRaycast: packets of four casts tested
// against the bounds of nearby colliders four lanes at a time, the exact
// sweep only for lanes whose box meets a collider's bounds.
#include <cfloat>
#include <cmath>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Memory/TempAllocation.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Physics/Queries/PhysicsQueries.h"
#include "Runtime/Physics/Queries/PhysicsRaycast.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Runtime/Player/Utilities/BoxOverlap.h"

namespace
{
// Grows every box of the batch casts, so that touching counts.
const float kBatchBoundsMargin = 1e-5f;
const uint32_t kSweepFlags = PhysicsLib::kHitPosition | PhysicsLib::kHitNormal | PhysicsLib::kHitDistance;
// Used when casts may start inside a collider: the minimum translation is requested in place of
// the plain distance.
const uint32_t kSweepFlagsWithOverlap = PhysicsLib::kHitPosition | PhysicsLib::kHitNormal | PhysicsLib::kHitMinimumTranslation;

// A collider with the geometry and world pose read once while gathering, so that the sweeps of
// many lanes can reuse them. Candidate i belongs to the six floats at boxes + 6 * i.
struct BatchCandidate
{
    Collider* collider;
    PhysicsLib::Geometry geometry;
    PhysicsLib::Pose pose;
};

// One lane's cast and its box (centre, half extents).
struct BatchLane
{
    Vector3f origin, direction, centre, halfExtents;
    float length, radius;
};

// Unpacks one lane and builds the box that encloses its whole sweep. A travel no longer than
// shortest takes the fallback as direction, which avoids dividing by a length near zero. For
// example, origin (0, 0, 0), end (4, 0, 0) and radius 0.5 give length 4, direction (1, 0, 0),
// centre (2, 0, 0) and half extents (2.5, 0.5, 0.5).
BatchLane BatchLaneOf(const RayPacket& packet, int lane, float shortest, const Vector3f& fallback)
{
    BatchLane out;
    out.origin = Vector3f(packet.originX[lane], packet.originY[lane], packet.originZ[lane]);
    const Vector3f end(packet.endX[lane], packet.endY[lane], packet.endZ[lane]);
    const Vector3f travel = end - out.origin;
    out.length = Magnitude(travel);
    out.direction = out.length > shortest ? travel / out.length : fallback;
    out.radius = packet.radius[lane];
    out.centre = (out.origin + end) * 0.5f;
    const Vector3f span(std::fabs(travel.x), std::fabs(travel.y), std::fabs(travel.z));
    out.halfExtents = span * 0.5f + Vector3f(out.radius, out.radius, out.radius);
    return out;
}

// The box around every packet's origins and ends, grown by the largest
// radius and the margin.
void BatchCastBounds(const RayPacket* packets, size_t packetCount, Vector3f& minimum, Vector3f& maximum)
{
    // The box starts inside out, so the first point replaces both corners.
    minimum = Vector3f(FLT_MAX, FLT_MAX, FLT_MAX);
    maximum = -minimum;
    float radius = 0.0f;
    for (size_t p = 0; p < packetCount; ++p)
        for (int lane = 0; lane < 4; ++lane)
        {
            // All four lanes count, also those that BatchSphereCast later leaves out by index, so
            // their coordinates widen the box as well.
            const RayPacket& packet = packets[p];
            for (const Vector3f& point : { Vector3f(packet.originX[lane], packet.originY[lane], packet.originZ[lane]),
                     Vector3f(packet.endX[lane], packet.endY[lane], packet.endZ[lane]) })
                for (int axis = 0; axis < 3; ++axis)
                {
                    // fmin and fmax return the other operand when one is NaN, so a NaN coordinate
                    // does not spread into the bounds.
                    minimum[axis] = std::fmin(minimum[axis], point[axis]);
                    maximum[axis] = std::fmax(maximum[axis], point[axis]);
                }
            radius = std::fmax(radius, packet.radius[lane]);
        }
    const Vector3f grow(radius + kBatchBoundsMargin, radius + kBatchBoundsMargin, radius + kBatchBoundsMargin);
    minimum -= grow;
    maximum += grow;
}

// Six floats per candidate (centre, half extents), grown by the margin.
void AppendCandidateBox(const PhysicsLib::Shape& shape, std::vector<float, stl_allocator<float, kMemTempAlloc> >& boxes)
{
    const PhysicsLib::Bounds bounds = PhysicsLib::GetShapeWorldBounds(shape, 1.0f);
    for (int axis = 0; axis < 3; ++axis)
        boxes.push_back((bounds.minimum[axis] + bounds.maximum[axis]) * 0.5f);
    // Bounds from 1 to 3 on an axis give centre 2 and half extent 1 plus the margin. LaneMeetsBox
    // relies on this order: three centres, then three half extents.
    for (int axis = 0; axis < 3; ++axis)
        boxes.push_back((bounds.maximum[axis] - bounds.minimum[axis]) * 0.5f + kBatchBoundsMargin);
}

// Turns the four lane boxes into one array per axis, the layout the four-lane test takes. A true
// result speaks for the packet as a whole, so callers still test each lane with LaneMeetsBox.
bool PacketMeetsAnyBox(const RayPacket& packet, float shortest, const Vector3f& fallback, const float* boxes, size_t count)
{
    float cx[4], cy[4], cz[4], ex[4], ey[4], ez[4];
    for (int lane = 0; lane < 4; ++lane)
    {
        const BatchLane box = BatchLaneOf(packet, lane, shortest, fallback);
        cx[lane] = box.centre.x, cy[lane] = box.centre.y, cz[lane] = box.centre.z;
        ex[lane] = box.halfExtents.x, ey[lane] = box.halfExtents.y, ez[lane] = box.halfExtents.z;
    }
    return AnyBoxOverlaps4(cx, cy, cz, ex, ey, ez, boxes, count);
}

// Two boxes are apart as soon as their centres differ on one axis by more than the sum of the half
// extents; an exact touch still meets. A lane with centre 2 and half extent 2.5 meets a box with
// centre 5 and half extent 0.5, since 3 is not greater than 3.
bool LaneMeetsBox(const BatchLane& lane, const float* box)
{
    for (int axis = 0; axis < 3; ++axis)
        if (std::fabs(lane.centre[axis] - box[axis]) > lane.halfExtents[axis] + box[3 + axis])
            return false;
    return true;
}

PhysicsLib::Pose ShapeWorldPose(const PhysicsLib::Shape& shape)
{
    return shape.getActor()->getGlobalPose() * shape.getLocalPose();
}

// The candidate gathering: every shape that passes the cast filter is kept
// (up to the capacity) and none is reported to the library.
class CollectBroadphaseTerrain : public CastFilter
{
public:
    CollectBroadphaseTerrain(int32_t layerMask, int32_t triggerInteraction, size_t capacity)
        : CastFilter(PhysicsLib::kQueryHitNone, layerMask, triggerInteraction), m_Capacity(capacity)
    {
    }

    // The gathering is a side effect of the filter call: the answer is none for each shape, so the
    // library has nothing to store. It runs before the exact test, so a gathered shape need not
    // touch the query box. Once the capacity is reached, further shapes are passed over in the
    // order the library visits them.
    PhysicsLib::QueryHitType preFilter(const PhysicsLib::FilterData&, const PhysicsLib::Shape* shape, const PhysicsLib::RigidActor* actor, uint32_t&) override
    {
        if (shape == nullptr || shapes.size() >= m_Capacity || !AcceptsShape(*shape, actor))
            return PhysicsLib::kQueryHitNone;
        if (Collider* collider = static_cast<Collider*>(shape->getUserData()))
            shapes.push_back(BatchCandidate{ collider, shape->getGeometry(), ShapeWorldPose(*shape) });
        return PhysicsLib::kQueryHitNone;
    }

    std::vector<BatchCandidate, stl_allocator<BatchCandidate, kMemTempAlloc> > shapes;

private:
    size_t m_Capacity;
};

// A collider without a rigidbody reports its own ID as the body.
int32_t BodyInstanceIDOf(const Collider& collider)
{
    const Rigidbody* body = collider.GetRigidbody();
    return body != nullptr ? body->GetInstanceID() : collider.GetInstanceID();
}

// The lane's nearest non-trigger hit by squared distance from the origin.
bool SweepSphereClosest(const BatchLane& lane, const std::vector<BatchCandidate, stl_allocator<BatchCandidate, kMemTempAlloc> >& candidates,
    const float* boxes, bool initialOverlap, BatchCastResult& out)
{
    const PhysicsLib::Geometry sphere = PhysicsLib::Geometry::Sphere(lane.radius);
    const PhysicsLib::Pose start{ Quaternionf(), lane.origin };
    // The hit distance must be greater than this. Without initial overlaps a distance of 0 is
    // refused; with them, 0 and negative distances above -1 are accepted.
    const float nearest = initialOverlap ? -1.0f : 0.0f;
    float best = FLT_MAX;
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        const BatchCandidate& candidate = candidates[i];
        // Triggers are left out here even when the gathering filter let them through. The cheap
        // box test comes first to spare the exact sweep.
        if (!LaneMeetsBox(lane, boxes + 6 * i) || candidate.collider->GetIsTrigger())
            continue;
        PhysicsLib::SweepHit hit;
        if (!PhysicsLib::GeometryQuery::sweep(lane.direction, lane.length, sphere, start, candidate.geometry, candidate.pose, hit,
                initialOverlap ? kSweepFlagsWithOverlap : kSweepFlags))
            continue;
        // Ranking goes by the contact point's distance from the origin, not by how far the sphere
        // travelled: contacts at (3, 0, 0) and (2, 1, 0) give 9 and 5, so the second wins.
        const float squared = SqrMagnitude(hit.position - lane.origin);
        // The negated comparisons also refuse NaN. On a tie the earlier candidate stays.
        if (!(hit.distance > nearest) || !(squared < best))
            continue;
        best = squared;
        Vector3f normal = hit.normal;
        // For a start in contact, the normal is rebuilt to point from the contact to the sphere's
        // centre. If the two nearly coincide there is no usable direction, and world up stands in.
        if (hit.distance <= 0.0f)
        {
            const Vector3f away = lane.origin - hit.position;
            const float length = Magnitude(away);
            normal = length < 1e-5f ? Vector3f(0, 1, 0) : away / length;
        }
        out.normal = normal;
        // This is the sphere's centre at the hit, moved off the surface by a hair, and not the
        // contact itself. Contact (2.5, 0, 0), normal (-1, 0, 0) and radius 0.5 give about (2, 0,
        // 0).
        out.point = hit.position + normal * (lane.radius + 1e-6f);
        out.colliderInstanceID = candidate.collider->GetInstanceID();
        out.bodyInstanceID = BodyInstanceIDOf(*candidate.collider);
    }
    // FLT_MAX doubles as the mark for no hit; out is written only when a candidate was accepted.
    return best != FLT_MAX;
}
}

// One scene overlap around all packets gathers the candidates, then each lane is swept against
// that list without going back to the scene. Hits are appended to out, which is not cleared here.
// A lane that misses adds no entry, so readers must match results by laneIndex, not by position.
void PhysicsRaycast::BatchSphereCast(const RayPacket* packets, int32_t laneCount, dynamic_array<BatchCastResult>& out, int32_t layerMask,
    bool dynamicActors, int32_t candidateCapacity, int32_t triggerInteraction, bool initialOverlap)
{
    const PhysicsLib::Scene* scene = GetPhysicsScene();
    // The capacity must be positive before it is cast to size_t below, where a negative number
    // would become a huge reservation.
    if (scene == nullptr || packets == nullptr || laneCount <= 0 || candidateCapacity <= 0)
        return;
    // Rounds up to whole packets: 5 lanes give (5 + 3) / 4 = 2. Widening before the addition keeps
    // a count near the int32_t limit from overflowing.
    const size_t packetCount = (static_cast<size_t>(laneCount) + 3) / 4;
    Vector3f minimum, maximum;
    BatchCastBounds(packets, packetCount, minimum, maximum);

    CollectBroadphaseTerrain gather(layerMask, triggerInteraction, static_cast<size_t>(candidateCapacity));
    gather.shapes.reserve(static_cast<size_t>(candidateCapacity));
    PhysicsLib::OverlapBuffer none;
    // Without the pre-filter flag the library would not call gather.preFilter, and no candidate
    // would be collected.
    const uint32_t kinds = PhysicsLib::kQueryStatic | PhysicsLib::kQueryPreFilter | (dynamicActors ? PhysicsLib::kQueryDynamic : 0u);
    scene->overlap(PhysicsLib::Geometry::Box((maximum - minimum) * 0.5f), PhysicsLib::Pose{ Quaternionf(), (minimum + maximum) * 0.5f }, none,
        PhysicsLib::QueryFilterData(PhysicsLib::FilterData(), kinds), &gather);
    if (gather.shapes.empty())
        return;
    std::vector<float, stl_allocator<float, kMemTempAlloc> > boxes;
    boxes.reserve(gather.shapes.size() * 6);
    // Boxes are appended in the order of gather.shapes, because the sweep finds the box of
    // candidate i at offset 6 * i.
    for (const BatchCandidate& candidate : gather.shapes)
        AppendCandidateBox(*candidate.collider->GetShape(), boxes);

    const Vector3f noDirection(0, 0, 0);
    for (size_t p = 0; p < packetCount; ++p)
    {
        if (!PacketMeetsAnyBox(packets[p], 1e-6f, noDirection, boxes.data(), gather.shapes.size()))
            continue;
        for (int laneSlot = 0; laneSlot < 4; ++laneSlot)
        {
            const int32_t laneIndex = packets[p].laneIndex[laneSlot];
            // Slots left over by the rounding are skipped: 5 lanes occupy 8 slots, and an index of
            // 5 or more has no cast behind it.
            if (laneIndex >= laneCount)
                continue;
            const BatchLane lane = BatchLaneOf(packets[p], laneSlot, 1e-6f, noDirection);
            BatchCastResult result;
            if (!SweepSphereClosest(lane, gather.shapes, boxes.data(), initialOverlap, result))
                continue;
            result.laneIndex = laneIndex;
            result.origin = lane.origin;
            result.direction = lane.direction;
            out.push_back(result);
        }
    }
}

// Tests the packets against the caller's colliders alone, with no scene query, layer mask or
// trigger rule. Each lane of a packet that meets a box gets 1 or 0. The early returns and skipped
// packets leave result as it was, so the caller has to fill it beforehand.
void PhysicsRaycast::BatchSphereCastAny(RayPacketWithResults* packets, size_t packetCount, Collider* const* colliders, size_t colliderCount)
{
    if (packets == nullptr || packetCount == 0 || colliders == nullptr || colliderCount == 0)
        return;
    // BatchCastBounds walks a contiguous array of RayPacket, while the input interleaves rays with
    // results, hence the copy.
    std::vector<RayPacket, stl_allocator<RayPacket, kMemTempAlloc> > rays;
    rays.reserve(packetCount);
    for (size_t p = 0; p < packetCount; ++p)
        rays.push_back(packets[p].rays);
    Vector3f minimum, maximum;
    BatchCastBounds(rays.data(), packetCount, minimum, maximum);
    const Vector3f centre = (minimum + maximum) * 0.5f, half = (maximum - minimum) * 0.5f;

    std::vector<const PhysicsLib::Shape*, stl_allocator<const PhysicsLib::Shape*, kMemTempAlloc> > kept;
    std::vector<float, stl_allocator<float, kMemTempAlloc> > boxes;
    for (size_t i = 0; i < colliderCount; ++i)
    {
        const Collider* collider = colliders[i];
        const GameObject* gameObject = collider != nullptr ? collider->GetGameObject() : nullptr;
        if (gameObject == nullptr || !gameObject->IsActive() || collider->GetShape() == nullptr)
            continue;
        AppendCandidateBox(*collider->GetShape(), boxes);
        // The pointer is taken after the append, since growing the vector may move its storage.
        const float* box = boxes.data() + boxes.size() - 6;
        bool meets = true;
        for (int axis = 0; axis < 3; ++axis)
            meets = meets && std::fabs(centre[axis] - box[axis]) <= half[axis] + box[3 + axis];
        // A box that misses the joint bounds is removed again, so that kept[i] and the floats at 6
        // * i stay paired.
        if (meets)
            kept.push_back(collider->GetShape());
        else
            boxes.resize(boxes.size() - 6);
    }
    if (kept.empty())
        return;

    // Casts of almost no length get a unit direction here, unlike in BatchSphereCast, which passes
    // a zero vector.
    const Vector3f up(0, 1, 0);
    for (size_t p = 0; p < packetCount; ++p)
    {
        if (!PacketMeetsAnyBox(packets[p].rays, 1e-5f, up, boxes.data(), kept.size()))
            continue;
        for (int laneSlot = 0; laneSlot < 4; ++laneSlot)
        {
            const BatchLane lane = BatchLaneOf(packets[p].rays, laneSlot, 1e-5f, up);
            const PhysicsLib::Geometry sphere = PhysicsLib::Geometry::Sphere(lane.radius);
            int32_t touched = 0;
            // One touch answers the question, so the loop stops there without looking for the
            // nearest.
            for (size_t i = 0; i < kept.size() && touched == 0; ++i)
            {
                PhysicsLib::SweepHit hit;
                // Flags 0 ask for no hit details because only the yes or no is used; the bool is
                // stored as 1 or 0.
                touched = LaneMeetsBox(lane, boxes.data() + 6 * i) &&
                          PhysicsLib::GeometryQuery::sweep(lane.direction, lane.length, sphere, PhysicsLib::Pose{ Quaternionf(), lane.origin },
                              kept[i]->getGeometry(), ShapeWorldPose(*kept[i]), hit, 0);
            }
            packets[p].result[laneSlot] = touched;
        }
    }
}
