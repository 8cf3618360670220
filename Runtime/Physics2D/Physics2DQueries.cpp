#include "Runtime/Physics2D/Physics2DQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>
#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorldState.h"

namespace
{
const float kLargestDepth2D = 3.4028235e38f;
const float kLargestNormalAngle2D = 359.9999f;
const float kRadiansToDegreesForFilter = 57.29578f;
const float kPointCircleRadius2D = 1e-5f;
const float kNoZTravel2D = 1e-6f;
const int32_t kReservedRaycastHits2D = 64;

bool QueriesHitTriggers2D()
{
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    return settings != nullptr && settings->m_QueriesHitTriggers;
}

// Outside below the minimum or above the maximum; NaN is neither.
bool RejectedByRange2D(float value, float minimum, float maximum, bool useOutside)
{
    if (std::isnan(value))
        return false;
    const bool outside = value < minimum || value > maximum;
    return useOutside ? !outside : outside;
}

void OrderRange2D(float& minimum, float& maximum)
{
    if (minimum > maximum)
        std::swap(minimum, maximum);
}

Collider2D* ColliderOfQueryFixture(const b2Fixture& fixture)
{
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
}

Vector2f NormalizedOrZero2D(const Vector2f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? Vector2f(v.x / length, v.y / length) : Vector2f(0.0f, 0.0f);
}

struct DepthSortedCollider2D
{
    float depth;
    Collider2D* collider;
};

// Each depth is read once, not per comparison. Without room for the keys
// the colliders are sorted in place, reading the depths per comparison.
void SortCollidersByDepth(ColliderList2D& colliders)
{
    if (colliders.size() < 2)
        return;
    dynamic_array<DepthSortedCollider2D> keyed(kMemTempAlloc);
    keyed.resize_uninitialized(colliders.size());
    if (keyed.size() != colliders.size())
    {
        std::sort(colliders.begin(), colliders.end(), [](Collider2D* a, Collider2D* b) { return ColliderDepth2D(*a) < ColliderDepth2D(*b); });
        return;
    }
    for (size_t i = 0; i < colliders.size(); ++i)
        keyed[i] = DepthSortedCollider2D{ ColliderDepth2D(*colliders[i]), colliders[i] };
    std::sort(keyed.begin(), keyed.end(), [](const DepthSortedCollider2D& a, const DepthSortedCollider2D& b) { return a.depth < b.depth; });
    for (size_t i = 0; i < colliders.size(); ++i)
        colliders[i] = keyed[i].collider;
}

struct FractionKey2D
{
    float fraction;
    uint32_t index;
};
typedef dynamic_array<FractionKey2D> FractionOrder2D;

// The hits' indices by fraction, ascending. Sorting a two-word key per hit
// moves far less than sorting the hits themselves; the comparisons, and so
// the order, are the same. Empty when the keys could not be allocated.
void OrderByFraction2D(const RaycastHitList2D& hits, FractionOrder2D& order)
{
    order.resize_uninitialized(hits.size());
    if (order.size() != hits.size())
    {
        order.clear();
        return;
    }
    for (size_t i = 0; i < hits.size(); ++i)
        order[i] = FractionKey2D{ hits[i].m_Fraction, static_cast<uint32_t>(i) };
    std::sort(order.begin(), order.end(), [](const FractionKey2D& a, const FractionKey2D& b) { return a.fraction < b.fraction; });
}

void SortHitsByFraction2D(RaycastHitList2D& hits)
{
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.m_Fraction < b.m_Fraction; });
}

// Every fixture the segment meets; one hit per collider, its nearest.
class Raycast2DQuery : public b2RayCastCallback
{
public:
    Raycast2DQuery(const ContactFilter2D& filter, const Vector2f& start, RaycastHitList2D& hits)
        : m_Filter(filter), m_Start(start), m_Hits(hits), m_HeldBefore(!hits.empty()),
          m_TriggersOnly(!filter.m_UseLayerMask && !filter.m_UseDepth && !filter.m_UseNormalAngle),
          m_TriggersPass(filter.m_UseTriggers && QueriesHitTriggers2D()) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        const Vector2f hitNormal(normal.x, normal.y);
        Collider2D* collider = ColliderOfQueryFixture(*fixture);
        if (!Passes(*fixture, collider, hitNormal))
            return -1.0f;
        RaycastHit2D hit;
        hit.m_Centroid = hit.m_Point = Vector2f(point.x, point.y);
        hit.m_Normal = hitNormal;
        hit.m_Fraction = fraction;
        const Vector2f offset = hit.m_Point - m_Start;
        hit.m_Distance = fraction > 0.0f ? std::sqrt(offset.x * offset.x + offset.y * offset.y) : 0.0f;
        hit.m_Collider = collider;
        // Every fixture of a collider is in its list, and a one-child shape
        // meets the ray once: only a collider of several fixtures, or one
        // held from the start, can be listed already.
        if (m_HeldBefore || hit.m_Collider->GetFixtures().size() > 1)
        {
            for (RaycastHit2D& held : m_Hits)
            {
                if (held.m_Collider != hit.m_Collider)
                    continue;
                if (fraction < held.m_Fraction)
                    held = hit;
                return 1.0f;
            }
        }
        m_Hits.push_back(hit);
        // Never clip: every fixture along the segment is reported.
        return 1.0f;
    }

private:
    // A filter that asks nothing but the trigger rule (the usual one) is
    // decided here, with the settings read once per cast: it spares every
    // fixture the general test's call. Any other filter takes that test.
    bool Passes(const b2Fixture& fixture, const Collider2D* collider, const Vector2f& normal) const
    {
        if (!m_TriggersOnly)
            return Physics2DFixturePassesFilter(fixture, m_Filter, &normal);
        return collider != nullptr && (m_TriggersPass || !collider->m_IsTrigger);
    }

    const ContactFilter2D& m_Filter;
    Vector2f m_Start;
    RaycastHitList2D& m_Hits;
    bool m_HeldBefore;
    bool m_TriggersOnly;
    bool m_TriggersPass;
};

// The colliders whose shapes pass the subclass's test: listed once each,
// or, without a list, only the lowest-depth one, the first of equals. A
// query that answers one collider keeps it as the colliders come, so that
// it builds no list; the depth sort of the list puts the same depth first
// (it leaves equal depths in no particular order, so the first of them is
// one of its answers).
class Overlap2DQueryBase : public b2QueryCallback
{
public:
    Overlap2DQueryBase(const ContactFilter2D& filter, ColliderList2D* colliders) : m_Filter(filter), m_Colliders(colliders) {}

    bool ReportFixture(b2Fixture* fixture) override
    {
        if (!Physics2DFixturePassesFilter(*fixture, m_Filter, nullptr))
            return true;
        Collider2D* collider = ColliderOfQueryFixture(*fixture);
        if (m_Colliders == nullptr)
        {
            // Only a collider lower than the one kept can take its place
            // (the first of equals stays), so the depth, read anyway, comes
            // before the costlier shape test and spares it for the rest.
            const float depth = ColliderDepth2D(*collider);
            if ((m_Lowest == nullptr || depth < m_LowestDepth) && TestFixture(*fixture))
            {
                m_Lowest = collider;
                m_LowestDepth = depth;
            }
            return true;
        }
        // As for ray casts, only a collider of several fixtures comes twice.
        if (collider->GetFixtures().size() > 1 && std::find(m_Colliders->begin(), m_Colliders->end(), collider) != m_Colliders->end())
            return true;
        if (TestFixture(*fixture))
            m_Colliders->push_back(collider);
        return true;
    }

    // The colliders in the order the broad phase reports them.
    void Collect()
    {
        if (b2World* world = GetPhysics2DWorld())
            world->QueryAABB(this, ComputeQueryBox());
    }

    // The listed colliders by depth; the query has a list.
    int32_t Run()
    {
        Collect();
        SortCollidersByDepth(*m_Colliders);
        return static_cast<int32_t>(m_Colliders->size());
    }

    // The lowest-depth collider met by a query without a list, or null.
    Collider2D* Lowest() const { return m_Lowest; }

protected:
    virtual b2AABB ComputeQueryBox() const = 0;
    virtual bool TestFixture(const b2Fixture& fixture) const = 0;

private:
    const ContactFilter2D& m_Filter;
    ColliderList2D* m_Colliders;
    Collider2D* m_Lowest = nullptr;
    float m_LowestDepth = 0.0f;
};

class OverlapPointQuery2D : public Overlap2DQueryBase
{
public:
    OverlapPointQuery2D(const Vector2f& point, const ContactFilter2D& filter, ColliderList2D& colliders)
        : Overlap2DQueryBase(filter, &colliders), m_Point(point.x, point.y) {}

protected:
    b2AABB ComputeQueryBox() const override
    {
        b2AABB box;
        box.lowerBound = box.upperBound = m_Point;
        return box;
    }
    bool TestFixture(const b2Fixture& fixture) const override { return fixture.TestPoint(m_Point); }

private:
    b2Vec2 m_Point;
};

class OverlapCircleQuery2D : public Overlap2DQueryBase
{
public:
    // Answers the lowest-depth collider only (Lowest), building no list.
    OverlapCircleQuery2D(const Vector2f& centre, float radius, const ContactFilter2D& filter)
        : Overlap2DQueryBase(filter, nullptr), m_PointMode(radius < kPointCircleRadius2D)
    {
        m_Circle.m_radius = radius;
        m_Circle.m_p.Set(centre.x, centre.y);
        m_Identity.SetIdentity();
    }

protected:
    b2AABB ComputeQueryBox() const override
    {
        b2AABB box;
        if (m_PointMode)
            box.lowerBound = box.upperBound = m_Circle.m_p;
        else
            m_Circle.ComputeAABB(&box, m_Identity, 0);
        return box;
    }
    bool TestFixture(const b2Fixture& fixture) const override
    {
        if (m_PointMode)
            return fixture.TestPoint(m_Circle.m_p);
        const b2Shape& shape = *fixture.GetShape();
        const b2Transform& transform = fixture.GetBody()->GetTransform();
        const int32 children = shape.GetChildCount();
        for (int32 child = 0; child < children; ++child)
            if (b2TestOverlap(&m_Circle, 0, &shape, child, m_Identity, transform))
                return true;
        return false;
    }

private:
    b2CircleShape m_Circle;
    b2Transform m_Identity;
    bool m_PointMode;
};
}

ContactFilter2D NormalizeContactFilter2D(const ContactFilter2D& filter)
{
    ContactFilter2D result = filter;
    if (std::isinf(result.m_MinDepth))
        result.m_MinDepth = -kLargestDepth2D;
    if (std::isinf(result.m_MaxDepth))
        result.m_MaxDepth = kLargestDepth2D;
    OrderRange2D(result.m_MinDepth, result.m_MaxDepth);
    float& minimum = result.m_MinNormalAngle;
    if (!std::isfinite(minimum) || minimum < 0.0f)
        minimum = 0.0f;
    else if (minimum > kLargestNormalAngle2D)
        minimum = kLargestNormalAngle2D;
    float& maximum = result.m_MaxNormalAngle;
    if (!std::isfinite(maximum) || maximum > kLargestNormalAngle2D)
        maximum = kLargestNormalAngle2D;
    else if (maximum < 0.0f)
        maximum = 0.0f;
    OrderRange2D(minimum, maximum);
    return result;
}

float ColliderDepth2D(const Collider2D& collider)
{
    const GameObject* gameObject = collider.GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition().z : 0.0f;
}

bool Physics2DFixturePassesFilter(const b2Fixture& fixture, const ContactFilter2D& filter, const Vector2f* normal)
{
    const Collider2D* collider = ColliderOfQueryFixture(fixture);
    if (collider == nullptr)
        return false;
    if (collider->m_IsTrigger && !(filter.m_UseTriggers && QueriesHitTriggers2D()))
        return false;
    if (filter.m_UseLayerMask)
    {
        const GameObject* gameObject = collider->GetGameObject();
        const uint32_t layer = gameObject != nullptr ? gameObject->GetLayer() : 0;
        if (layer >= 32 || (static_cast<uint32_t>(filter.m_LayerMask) & (1u << layer)) == 0)
            return false;
    }
    if (filter.m_UseDepth && RejectedByRange2D(ColliderDepth2D(*collider), filter.m_MinDepth, filter.m_MaxDepth, filter.m_UseOutsideDepth))
        return false;
    if (normal != nullptr && filter.m_UseNormalAngle)
    {
        float angle = std::atan2(normal->y, normal->x) * kRadiansToDegreesForFilter;
        angle -= kLargestNormalAngle2D * std::floor(angle / kLargestNormalAngle2D);
        if (RejectedByRange2D(angle, filter.m_MinNormalAngle, filter.m_MaxNormalAngle, filter.m_UseOutsideNormalAngle))
            return false;
    }
    return true;
}

namespace
{
// RaycastAll's hits, not yet ordered by fraction; true when the segment was
// long enough to cast, and so the hits are to be ordered.
bool CastSegment2D(const Vector2f& start, const Vector2f& end, const ContactFilter2D& filter, bool startInColliders, RaycastHitList2D& hits)
{
    const ContactFilter2D normalized = NormalizeContactFilter2D(filter);
    const Vector2f delta = end - start;
    const float lengthSquared = delta.x * delta.x + delta.y * delta.y;
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    if (startInColliders || (settings != nullptr && settings->m_QueriesStartInColliders))
    {
        ColliderList2D containing(kMemTempAlloc);
        OverlapPointQuery2D(start, normalized, containing).Run();
        const Vector2f back = lengthSquared > kMinRaycastLengthSquared2D ? NormalizedOrZero2D(start - end) : Vector2f(0.0f, 0.0f);
        for (Collider2D* collider : containing)
        {
            RaycastHit2D hit;
            hit.m_Centroid = hit.m_Point = start;
            hit.m_Normal = back;
            hit.m_Distance = 0.0f;
            hit.m_Fraction = 0.0f;
            hit.m_Collider = collider;
            hits.push_back(hit);
        }
    }
    b2World* world = GetPhysics2DWorld();
    if (lengthSquared > kMinRaycastLengthSquared2D && world != nullptr)
    {
        Raycast2DQuery query(normalized, start, hits);
        world->RayCast(&query, b2Vec2(start.x, start.y), b2Vec2(end.x, end.y));
        return true;
    }
    return false;
}
}

namespace Physics2DQueries
{
int32_t RaycastAll(const Vector2f& start, const Vector2f& end, const ContactFilter2D& filter, bool startInColliders, RaycastHitList2D& hits)
{
    if (CastSegment2D(start, end, filter, startInColliders, hits))
        SortHitsByFraction2D(hits);
    return static_cast<int32_t>(hits.size());
}

int32_t Raycast(const Vector2f& origin, const Vector2f& direction, float distance, const ContactFilter2D& filter, RaycastHit2D* hits, int32_t capacity)
{
    if (capacity <= 0 || hits == nullptr)
        return 0;
    const Vector2f unit = NormalizedOrZero2D(direction);
    const bool infinite = distance == std::numeric_limits<float>::infinity();
    Vector2f end = origin + unit * (infinite ? kInfiniteRaycastLength2D : distance);
    const Vector2f travel = end - origin;
    if (!std::isfinite(travel.x * travel.x + travel.y * travel.y))
        end = origin + unit * kInfiniteRaycastLength2D;
    // Only the first hits by fraction leave the query, so they are copied
    // out through a sorted order of keys rather than sorted in place first.
    RaycastHitList2D all(kMemTempAlloc);
    // A row of hits in one allocation, not one per doubling.
    all.reserve(size_t(std::min(capacity, kReservedRaycastHits2D)));
    FractionOrder2D order(kMemTempAlloc);
    if (CastSegment2D(origin, end, filter, false, all))
    {
        OrderByFraction2D(all, order);
        if (order.size() != all.size())
            SortHitsByFraction2D(all);
    }
    const int32_t count = std::min(static_cast<int32_t>(all.size()), capacity);
    for (int32_t i = 0; i < count; ++i)
    {
        hits[i] = order.empty() ? all[size_t(i)] : all[order[size_t(i)].index];
        if (infinite)
            hits[i].m_Fraction *= kInfiniteRaycastLength2D;
    }
    return count;
}

int32_t GetRayIntersectionAll(const Ray& ray, float distance, int32_t layerMask, RaycastHitList2D& hits)
{
    hits.clear();
    const float length = std::sqrt(Dot(ray.direction, ray.direction));
    const Vector3f d = length > 0.0f ? ray.direction / length : Vector3f(0.0f, 0.0f, 0.0f);
    const bool infinite = distance == std::numeric_limits<float>::infinity();
    const float scale = infinite ? 1.0f : 1.0f / distance;
    const float reach = infinite ? kInfiniteRaycastLength2D : distance;
    const float farZ = ray.origin.z + d.z * reach;
    if (!(std::fabs(ray.origin.z - farZ) > kNoZTravel2D))
        return 0;

    ContactFilter2D filter = {};
    filter.m_UseTriggers = true;
    filter.m_UseLayerMask = true;
    filter.m_LayerMask = layerMask;
    filter.m_UseDepth = true;
    filter.m_MinDepth = ray.origin.z;
    filter.m_MaxDepth = farZ;
    filter.m_MaxNormalAngle = kLargestNormalAngle2D;
    RaycastHitList2D candidates(kMemTempAlloc);
    const Vector2f start(ray.origin.x, ray.origin.y);
    if (RaycastAll(start, start + Vector2f(d.x, d.y) * reach, filter, true, candidates) == 0)
        return 0;

    const bool ascending = ray.origin.z < farZ;
    std::sort(candidates.begin(), candidates.end(), [ascending](const RaycastHit2D& a, const RaycastHit2D& b) {
        const float za = ColliderDepth2D(*a.m_Collider);
        const float zb = ColliderDepth2D(*b.m_Collider);
        return ascending ? za < zb : za > zb;
    });
    const Ray unitRay{ ray.origin, d };
    for (RaycastHit2D& hit : candidates)
    {
        const float z = ColliderDepth2D(*hit.m_Collider);
        const Vector3f normal(0.0f, 0.0f, ascending ? 1.0f : -1.0f);
        float t = 0.0f;
        if (!IntersectRayPlane(unitRay, Plane(normal, -normal.z * z), t))
            continue;
        const Vector2f crossing(ray.origin.x + t * d.x, ray.origin.y + t * d.y);
        if (!hit.m_Collider->OverlapPoint(crossing))
            continue;
        hit.m_Point = crossing;
        hit.m_Distance = hit.m_Fraction = t * scale;
        hits.push_back(hit);
    }
    return static_cast<int32_t>(hits.size());
}

int32_t GetRayIntersection(const Ray& ray, float distance, int32_t layerMask, RaycastHit2D* hits, int32_t capacity)
{
    RaycastHitList2D all(kMemTempAlloc);
    const int32_t count = std::min(GetRayIntersectionAll(ray, distance, layerMask, all), capacity);
    for (int32_t i = 0; i < count; ++i)
        hits[i] = all[size_t(i)];
    return count > 0 ? count : 0;
}

int32_t OverlapPoint(const Vector2f& point, const ContactFilter2D& filter, ColliderList2D& colliders)
{
    const ContactFilter2D normalized = NormalizeContactFilter2D(filter);
    return OverlapPointQuery2D(point, normalized, colliders).Run();
}

Collider2D* OverlapCircle(const Vector2f& centre, float radius, const ContactFilter2D& filter)
{
    const ContactFilter2D normalized = NormalizeContactFilter2D(filter);
    OverlapCircleQuery2D query(centre, radius, normalized);
    query.Collect();
    return query.Lowest();
}
}

bool Physics2DManager::GetRayIntersection(const Ray& ray, int32_t layerMask, RaycastHit2D& hit, float distance)
{
    return Physics2DQueries::GetRayIntersection(ray, distance, layerMask, &hit, 1) == 1;
}

GameObject* Physics2DManager::GetHitGameObject(const RaycastHit2D& hit)
{
    if (hit.m_Collider == nullptr)
        return nullptr;
    if (const Rigidbody2D* rigidbody = hit.m_Collider->GetAttachedRigidbody(false))
        return rigidbody->GetGameObject();
    return hit.m_Collider->GetGameObject();
}
