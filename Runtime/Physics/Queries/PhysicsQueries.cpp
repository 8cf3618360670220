/*
 * Runs raycasts and overlaps on the physics scene and turns the library's hits into engine
 * records. Each query builds a CastFilter that carries the layer mask and the resolved trigger
 * rule, picks the query flags that decide which filter callbacks run, and then reads a hit buffer
 * or lets a collector append to a list. The list queries share one set of buffers, which must be
 * created before use and whose contents are replaced by the next query of the same kind. Without a
 * scene the queries report nothing.
 */
#include "Runtime/Physics/Queries/PhysicsQueries.h"

#include <cfloat>
#include <cmath>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"

namespace
{
// Passed to the library as the size of the touch arrays in PhysicsQueryBuffers, so it must not
// exceed their 128 elements.
const uint32_t kQueryBufferCapacity = 128;
// The largest float below 2^63.
const float kLargestOverlapRadius = 9.2233715e18f;
const uint32_t kQueryBothKinds = PhysicsLib::kQueryStatic | PhysicsLib::kQueryDynamic;

// Null before creation and after release; RaycastAllInto and OverlapSphereInto check for that.
PhysicsQueryBuffers* s_PhysicsQueryBuffers = nullptr;

// An explicit collide or ignore wins over the settings. Other values follow m_QueriesHitTriggers,
// and without a manager triggers are hit.
bool QueriesHitTriggers(int32_t triggerInteraction)
{
    if (triggerInteraction == kQueryTriggerCollide)
        return true;
    if (triggerInteraction == kQueryTriggerIgnore)
        return false;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager == nullptr || manager->m_QueriesHitTriggers;
}

// Appends every touch the library hands over, converted.
struct RaycastAllCollector : PhysicsLib::RaycastCallback
{
    RaycastAllCollector(PhysicsQueryBuffers& buffers) : PhysicsLib::RaycastCallback(buffers.raycastTouches, kQueryBufferCapacity), out(buffers.raycastHits) {}

    bool processTouches(const PhysicsLib::RaycastHit* buffer, uint32_t count) override
    {
        // Touches may arrive in several calls, so room is made on top of what is already in the
        // list.
        out.reserve(out.size() + count);
        for (uint32_t i = 0; i < count; ++i)
        {
            RaycastHit hit;
            ConvertRaycastHit(buffer[i], hit);
            out.push_back(hit);
        }
        // True lets the query go on after this batch.
        return true;
    }
    // Hands over the touches still waiting in the buffer when the query ends; without this they
    // would not reach the list.
    void finalizeQuery() override { processTouches(touches, nbTouches); }

    dynamic_array<RaycastHit>& out;
};

// Works like RaycastAllCollector but keeps only the collider behind each shape. Nothing removes
// duplicates, so a collider appears once per reported shape.
struct OverlapColliderCollector : PhysicsLib::OverlapCallback
{
    OverlapColliderCollector(PhysicsQueryBuffers& buffers) : PhysicsLib::OverlapCallback(buffers.overlapTouches, kQueryBufferCapacity), out(buffers.colliders) {}

    bool processTouches(const PhysicsLib::OverlapHit* buffer, uint32_t count) override
    {
        out.reserve(out.size() + count);
        for (uint32_t i = 0; i < count; ++i)
            out.push_back(static_cast<Collider*>(buffer[i].shape->getUserData()));
        return true;
    }
    void finalizeQuery() override { processTouches(touches, nbTouches); }

    dynamic_array<Collider*>& out;
};

// Hands each reported shape that passes the filter to the caller's
// collector and reports no hit, so the library keeps nothing.
class PostFilteredUserCollector : public CastFilter
{
public:
    PostFilteredUserCollector(int32_t layerMask, int32_t triggerInteraction, OverlapCollectorFunction collector, void* context)
        : CastFilter(PhysicsLib::kQueryHitTouch, layerMask, triggerInteraction), m_Collector(collector), m_Context(context)
    {
    }

    // Runs after the exact overlap test, so the collector sees only shapes that really overlap.
    // The query asks for no pre-filter, which is why the mask, trigger and body rules are applied
    // here.
    PhysicsLib::QueryHitType postFilter(const PhysicsLib::FilterData&, const PhysicsLib::QueryHit& hit) override
    {
        if (hit.shape != nullptr && AcceptsShape(*hit.shape, hit.actor))
            if (Collider* collider = static_cast<Collider*>(hit.shape->getUserData()))
                m_Collector(*collider, m_Context);
        return PhysicsLib::kQueryHitNone;
    }

private:
    OverlapCollectorFunction m_Collector;
    void* m_Context;
};
}

float LibraryQueryDistance(float maxDistance)
{
    // Only +infinity is replaced; negative infinity and NaN pass through unchanged.
    return maxDistance == INFINITY ? FLT_MAX : maxDistance;
}

uint32_t RaycastHitFlags()
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    uint32_t flags = PhysicsLib::kHitPosition | PhysicsLib::kHitNormal | PhysicsLib::kHitDistance | PhysicsLib::kHitUV;
    if (manager != nullptr && manager->m_QueriesHitBackfaces)
        flags |= PhysicsLib::kHitMeshBothSides;
    return flags;
}

// The trigger rule is resolved once here, so a single query applies the same rule to each shape it
// meets.
CastFilter::CastFilter(PhysicsLib::QueryHitType hitType, int32_t layerMask, int32_t triggerInteraction)
    : m_HitType(hitType)
    , m_LayerMask(layerMask)
    , m_HitTriggers(QueriesHitTriggers(triggerInteraction))
{
}

bool CastFilter::AcceptsShape(const PhysicsLib::Shape& shape, const PhysicsLib::RigidActor* actor) const
{
    if (!m_HitTriggers && (shape.getFlags() & PhysicsLib::kShapeTrigger) != 0)
        return false;
    // An actor without user data has no rigidbody to ask, and its shapes go on to the layer test.
    const Rigidbody* body = actor != nullptr ? static_cast<const Rigidbody*>(actor->getUserData()) : nullptr;
    if (body != nullptr && !body->GetDetectCollisions())
        return false;
    // Mask -5 has every bit set but bit 2, so layer 2 is refused and layer 3 accepted. The & 31
    // keeps the shift within the 32 bits, and the unsigned types make bit 31 usable.
    return (static_cast<uint32_t>(m_LayerMask) & (1u << (shape.getQueryFilterData().word0 & 31))) != 0;
}

PhysicsLib::QueryHitType CastFilter::preFilter(const PhysicsLib::FilterData&, const PhysicsLib::Shape* shape, const PhysicsLib::RigidActor* actor, uint32_t&)
{
    return shape != nullptr && AcceptsShape(*shape, actor) ? m_HitType : PhysicsLib::kQueryHitNone;
}

// The hit is cast to a LocationHit, so only queries whose hits have a distance may request this
// filter.
PhysicsLib::QueryHitType CastFilter::postFilter(const PhysicsLib::FilterData&, const PhysicsLib::QueryHit& hit)
{
    // Only the location queries ask for the post-filter.
    return static_cast<const PhysicsLib::LocationHit&>(hit).distance > 0.0f ? m_HitType : PhysicsLib::kQueryHitNone;
}

PhysicsQueryBuffers::PhysicsQueryBuffers()
    : colliders(kMemPhysics)
    , raycastHits(kMemPhysics)
{
    // Reserving up front lets queries of up to 128 results fill the lists without growing them.
    colliders.reserve(kQueryBufferCapacity);
    raycastHits.reserve(kQueryBufferCapacity);
}

void CreatePhysicsQueryBuffers()
{
    // A repeated call keeps the existing buffers, and so the lists already handed out.
    if (s_PhysicsQueryBuffers == nullptr)
        s_PhysicsQueryBuffers = NewWithLabel<PhysicsQueryBuffers>(kMemPhysics);
}

void ReleasePhysicsQueryBuffers()
{
    DeleteWithLabel(s_PhysicsQueryBuffers, kMemPhysics);
    // Clearing the pointer makes later list queries return their empty list and allows a new
    // creation.
    s_PhysicsQueryBuffers = nullptr;
}

PhysicsQueryBuffers* GetPhysicsQueryBuffers()
{
    return s_PhysicsQueryBuffers;
}

// The shape's user data is taken to be its Collider without a check. A hit without a shape
// converts to a null collider, which is why Collider::Raycast fills in the shape first.
void ConvertRaycastHit(const PhysicsLib::RaycastHit& hit, RaycastHit& out)
{
    out.m_Point = hit.position;
    out.m_Normal = hit.normal;
    out.m_FaceID = -1;
    out.m_Distance = hit.distance;
    out.m_UV = Vector2f(hit.u, hit.v);
    out.m_Collider = hit.shape != nullptr ? static_cast<Collider*>(hit.shape->getUserData()) : nullptr;
}

// Blocking hits make the library keep the nearest accepted one. On false, out is left untouched.
bool RaycastClosest(const Vector3f& origin, const Vector3f& direction, RaycastHit& out, int32_t layerMask, int32_t triggerInteraction,
    float maxDistance)
{
    const PhysicsLib::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return false;
    CastFilter filter(PhysicsLib::kQueryHitBlock, layerMask, triggerInteraction);
    PhysicsLib::RaycastBuffer hit;
    const PhysicsLib::QueryFilterData filterData(PhysicsLib::FilterData(), kQueryBothKinds | PhysicsLib::kQueryPreFilter | PhysicsLib::kQueryPostFilter);
    scene->raycast(origin, direction, LibraryQueryDistance(maxDistance), hit, RaycastHitFlags(), filterData, &filter);
    if (!hit.hasBlock || hit.block.shape == nullptr)
        return false;
    ConvertRaycastHit(hit.block, out);
    return true;
}

// The any-hit flag lets the library stop at the first accepted hit, which need not be the nearest.
// No hit details are requested, since only the yes or no is returned.
bool RaycastAny(const Vector3f& origin, const Vector3f& direction, int32_t layerMask, int32_t triggerInteraction, float maxDistance)
{
    const PhysicsLib::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return false;
    CastFilter filter(PhysicsLib::kQueryHitBlock, layerMask, triggerInteraction);
    PhysicsLib::RaycastBuffer hit;
    const PhysicsLib::QueryFilterData filterData(
        PhysicsLib::FilterData(), kQueryBothKinds | PhysicsLib::kQueryPreFilter | PhysicsLib::kQueryPostFilter | PhysicsLib::kQueryAnyHit);
    scene->raycast(origin, direction, LibraryQueryDistance(maxDistance), hit, 0, filterData, &filter);
    return hit.hasBlock && hit.block.shape != nullptr;
}

const dynamic_array<RaycastHit>& RaycastAllInto(const Vector3f& origin, const Vector3f& direction, int32_t layerMask, int32_t triggerInteraction,
    float maxDistance)
{
    // Static, so that the returned reference outlives the call.
    static const dynamic_array<RaycastHit> s_NoRaycastHits(kMemPhysics);
    PhysicsQueryBuffers* buffers = GetPhysicsQueryBuffers();
    const PhysicsLib::Scene* scene = GetPhysicsScene();
    if (buffers == nullptr || scene == nullptr)
        return s_NoRaycastHits;
    buffers->raycastHits.clear();
    // Touch hits do not end the ray, so shapes behind the first one are reported as well.
    CastFilter filter(PhysicsLib::kQueryHitTouch, layerMask, triggerInteraction);
    RaycastAllCollector collector(*buffers);
    const PhysicsLib::QueryFilterData filterData(PhysicsLib::FilterData(), kQueryBothKinds | PhysicsLib::kQueryPreFilter | PhysicsLib::kQueryPostFilter);
    scene->raycast(origin, direction, LibraryQueryDistance(maxDistance), collector, RaycastHitFlags(), filterData, &filter);
    return buffers->raycastHits;
}

const dynamic_array<Collider*>& OverlapSphereInto(const Vector3f& centre, float radius, int32_t layerMask, int32_t triggerInteraction)
{
    static const dynamic_array<Collider*> s_NoOverlaps(kMemPhysics);
    PhysicsQueryBuffers* buffers = GetPhysicsQueryBuffers();
    const PhysicsLib::Scene* scene = GetPhysicsScene();
    if (buffers == nullptr || scene == nullptr)
        return s_NoOverlaps;
    buffers->colliders.clear();
    CastFilter filter(PhysicsLib::kQueryHitTouch, layerMask, triggerInteraction);
    OverlapColliderCollector collector(*buffers);
    // No post-filter here: CastFilter::postFilter would read a distance from the hit, which suits
    // raycasts only.
    const PhysicsLib::QueryFilterData filterData(PhysicsLib::FilterData(), kQueryBothKinds | PhysicsLib::kQueryPreFilter);
    // Infinity and NaN both fail the comparison and become the largest radius.
    const float clamped = radius < kLargestOverlapRadius ? radius : kLargestOverlapRadius;
    scene->overlap(PhysicsLib::Geometry::Sphere(clamped), PhysicsLib::Pose{ Quaternionf(), centre }, collector, filterData, &filter);
    return buffers->colliders;
}

void OverlapBoxWithCollector(const Vector3f& centre, const Vector3f& halfExtents, const Quaternionf& rotation, int32_t layerMask,
    int32_t triggerInteraction, OverlapCollectorFunction collector, void* context)
{
    const PhysicsLib::Scene* scene = GetPhysicsScene();
    if (scene == nullptr || collector == nullptr)
        return;
    PostFilteredUserCollector filter(layerMask, triggerInteraction, collector, context);
    // One slot is enough, because the filter answers none for each shape after calling the
    // collector; the buffer is not read afterwards.
    PhysicsLib::OverlapHit single;
    PhysicsLib::OverlapBuffer buffer(&single, 1);
    const PhysicsLib::QueryFilterData filterData(PhysicsLib::FilterData(), kQueryBothKinds | PhysicsLib::kQueryPostFilter);
    scene->overlap(PhysicsLib::Geometry::Box(halfExtents), PhysicsLib::Pose{ rotation, centre }, buffer, filterData, &filter);
}
