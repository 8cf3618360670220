#pragma once
// The queries of the 2D world: ray casts along a 2D segment, the crossing of
// a 3D ray with the colliders' planes, and point and circle overlaps. Every
// query copies and normalises the caller's filter; hits and colliders come
// back in temporary lists. Main thread only.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Objects/Modules/Physics2DScriptRecords.h"

class b2Fixture;
class Collider2D;
struct Ray;

typedef dynamic_array<RaycastHit2D> RaycastHitList2D;
typedef dynamic_array<Collider2D*> ColliderList2D;

// Rays shorter than this (squared) cast nothing: the library asserts on a
// zero ray.
const float kMinRaycastLengthSquared2D = 1.4210855e-14f;
// The cast length that stands in for an infinite distance.
const float kInfiniteRaycastLength2D = 100000.0f;

// Infinite depths to the float range, angles into [0, 359.9999], each range
// ordered.
ContactFilter2D NormalizeContactFilter2D(const ContactFilter2D& filter);
// Triggers (with the settings' switch), layer mask and depth; the normal
// angle only when a normal is given.
bool Physics2DFixturePassesFilter(const b2Fixture& fixture, const ContactFilter2D& filter, const Vector2f* normal);
// The world z of the collider's Transform (0 without one).
float ColliderDepth2D(const Collider2D& collider);

namespace Physics2DQueries
{
    // At most capacity hits, nearest first; 0 when capacity is 0.
    int32_t Raycast(const Vector2f& origin, const Vector2f& direction, float distance, const ContactFilter2D& filter, RaycastHit2D* hits, int32_t capacity);
    // Appends the hits of the ray with the colliders' planes, nearest plane
    // first along the ray; answers their number.
    int32_t GetRayIntersectionAll(const Ray& ray, float distance, int32_t layerMask, RaycastHitList2D& hits);
    int32_t GetRayIntersection(const Ray& ray, float distance, int32_t layerMask, RaycastHit2D* hits, int32_t capacity);
    // The colliders containing the point, by ascending depth.
    int32_t OverlapPoint(const Vector2f& point, const ContactFilter2D& filter, ColliderList2D& colliders);
    // The lowest-depth collider the circle overlaps, or null.
    Collider2D* OverlapCircle(const Vector2f& centre, float radius, const ContactFilter2D& filter);
    // The every-collider core of ray casts: with startInColliders (or the
    // settings' switch) the colliders containing start lead at fraction 0.
    int32_t RaycastAll(const Vector2f& start, const Vector2f& end, const ContactFilter2D& filter, bool startInColliders, RaycastHitList2D& hits);
}
