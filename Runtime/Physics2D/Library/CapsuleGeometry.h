#pragma once
// Capsule geometry for the rounded tests: a segment with a radius. The
// packaged library's shape set cannot grow, so capsules are plain values
// that live on the stack while a rounded polygon is tested.
#include <box2d/b2_collision.h>

class b2PolygonShape;

// A segment in the body frame with a radius.
struct Capsule2D
{
    b2Vec2 vertex1;
    b2Vec2 vertex2;
    float radius;
};

// The point of the segment (a, b) nearest to p; a for a degenerate segment.
b2Vec2 ClosestPointOnSegment2D(const b2Vec2& a, const b2Vec2& b, const b2Vec2& p);
// The world point lies within the radius of the transformed segment.
bool CapsuleTestPoint2D(const Capsule2D& capsule, const b2Transform& xf, const b2Vec2& point);
// A ray starting inside the capsule gets no hit; otherwise the side facing
// the ray start, then the end circles (nearer first).
bool CapsuleRayCast2D(b2RayCastOutput* output, const b2RayCastInput& input, const Capsule2D& capsule, const b2Transform& xf);
// The same with the ray already in the capsule's frame; the normal stays in
// that frame. Shapes made of several capsules move the ray once per cast.
bool CapsuleRayCastInFrame2D(b2RayCastOutput* output, const b2RayCastInput& input, const Capsule2D& capsule);
// The ray's points seen from the frame xf; the fraction limit is kept.
b2RayCastInput RayIntoFrame2D(const b2RayCastInput& input, const b2Transform& xf);
// A ray hit on the segment seen from its right-hand side only.
bool OneSidedSegmentRayCast2D(b2RayCastOutput* output, const b2RayCastInput& input, const b2Vec2& start, const b2Vec2& end);
// The segment (w1, w2) as a two-vertex polygon with the radius.
void SegmentAsPolygon2D(b2PolygonShape& polygon, const b2Vec2& w1, const b2Vec2& w2, float radius);
