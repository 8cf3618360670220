/*
 * Tests points and rays against a segment with a radius by treating the capsule as two straight
 * sides and two end circles. The world-space entries bring the point or ray into the capsule's
 * frame and work there; for a ray they then rotate just the normal back, since a rigid move leaves
 * the fraction unchanged. SegmentAsPolygon2D hands the same kind of segment over as a polygon
 * shape.
 */
#include "Runtime/Physics2D/Library/CapsuleGeometry.h"

#include <cmath>
#include <box2d/b2_polygon_shape.h>

namespace
{
const float kCapsuleEpsilon = 1.1920929e-7f;
const float kDegenerateSegmentSquared = 1.4210855e-14f;
const float kSegmentParallelTolerance = 1.1920929e-5f;
const float kSegmentEndTolerance = 1.0000119f;

// Solves the ray against the circle as a quadratic and takes the smaller root, the entry point.
// From (3, 0) to (-3, 0) with centre (1, 0) and radius 0.5, dd is 36, k is -12 and sigma is 9, so
// root is -9, a is 9 and the fraction is 0.25.
bool CapsuleEndCircleRayCast(b2RayCastOutput* output, const b2RayCastInput& input, const b2Vec2& centre, float radius)
{
    const b2Vec2 d = input.p2 - input.p1;
    const float dd = b2Dot(d, d);
    const b2Vec2 s = input.p1 - centre;
    const float b = b2Dot(s, s) - radius * radius;
    const float k = b2Dot(d, s);
    const float sigma = k * k - dd * b;
    if (sigma < 0.0f)
        return false;
    const float root = k + std::sqrt(sigma);
    const float a = -root;
    // A positive root means the entry lies behind the start. Scaling the limit by dd puts off the
    // division until there is a hit.
    if (root > 0.0f || a > input.maxFraction * dd)
        return false;
    output->fraction = a / dd;
    output->normal = s + output->fraction * d;
    if (output->normal.Length() >= kCapsuleEpsilon)
        output->normal.Normalize();
    return true;
}

bool CapsuleContainsLocalPoint(const Capsule2D& capsule, const b2Vec2& point)
{
    const b2Vec2 offset = point - ClosestPointOnSegment2D(capsule.vertex1, capsule.vertex2, point);
    return b2Dot(offset, offset) <= capsule.radius * capsule.radius;
}
}

b2Vec2 ClosestPointOnSegment2D(const b2Vec2& a, const b2Vec2& b, const b2Vec2& p)
{
    const b2Vec2 e = b - a;
    const float lengthSquared = b2Dot(e, e);
    if (lengthSquared < kDegenerateSegmentSquared)
        return a;
    const float t = b2Clamp(b2Dot(p - a, e) / lengthSquared, 0.0f, 1.0f);
    return a + t * e;
}

bool CapsuleTestPoint2D(const Capsule2D& capsule, const b2Transform& xf, const b2Vec2& point)
{
    return CapsuleContainsLocalPoint(capsule, b2MulT(xf, point));
}

b2RayCastInput RayIntoFrame2D(const b2RayCastInput& input, const b2Transform& xf)
{
    b2RayCastInput local;
    local.p1 = b2MulT(xf, input.p1);
    local.p2 = b2MulT(xf, input.p2);
    local.maxFraction = input.maxFraction;
    return local;
}

bool OneSidedSegmentRayCast2D(b2RayCastOutput* output, const b2RayCastInput& input, const b2Vec2& start, const b2Vec2& end)
{
    const b2Vec2 d = input.p2 - input.p1;
    const b2Vec2 e = end - start;
    const float den = b2Cross(d, e);
    // Written as a negated test so that a NaN is refused too. Rays parallel to the segment or
    // coming from its left stop here.
    if (!(den < -kSegmentParallelTolerance))
        return false;
    const b2Vec2 b = input.p1 - start;
    const b2Vec2 normal(e.y, -e.x);
    const float a = b2Dot(b, normal);
    if (a < 0.0f || a > input.maxFraction * -den)
        return false;
    const float mu = b2Cross(b, d);
    // mu over -den is the place along the segment, 0 at start and 1 at end; a sliver past either
    // end still counts.
    if (mu < den * kSegmentParallelTolerance || mu > den * -kSegmentEndTolerance)
        return false;
    output->fraction = a / -den;
    output->normal = normal;
    if (e.Length() >= kCapsuleEpsilon)
        output->normal.Normalize();
    return true;
}

bool CapsuleRayCast2D(b2RayCastOutput* output, const b2RayCastInput& input, const Capsule2D& capsule, const b2Transform& xf)
{
    if (!CapsuleRayCastInFrame2D(output, RayIntoFrame2D(input, xf), capsule))
        return false;
    output->normal = b2Mul(xf.q, output->normal);
    return true;
}

bool CapsuleRayCastInFrame2D(b2RayCastOutput* output, const b2RayCastInput& input, const Capsule2D& capsule)
{
    if (CapsuleContainsLocalPoint(capsule, input.p1))
        return false;
    const b2Vec2& w1 = capsule.vertex1;
    const b2Vec2& w2 = capsule.vertex2;
    const b2Vec2 e = w2 - w1;
    const float c = b2Cross(e, w1 - input.p1);
    const float radius = capsule.radius;
    // Compares the start's distance from the segment's line with the radius. Inside that band a
    // side cannot be the first hit. A zero-length segment fails the test as well, which keeps the
    // division by e.Length() from being reached.
    if (c * c > radius * radius * b2Dot(e, e))
    {
        const b2Vec2 n = (radius / e.Length()) * b2Vec2(e.y, -e.x);
        // The sign of c tells which side the start is on. The second call swaps the ends, as the
        // one-sided cast needs the start on the segment's right.
        const bool hit = c >= 0.0f ? OneSidedSegmentRayCast2D(output, input, w1 + n, w2 + n)
                                   : OneSidedSegmentRayCast2D(output, input, w2 - n, w1 - n);
        if (hit)
            return true;
    }
    const b2Vec2 d = input.p2 - input.p1;
    if (b2Dot(d, d) < kCapsuleEpsilon)
        return false;
    const bool secondFirst = b2DistanceSquared(input.p1, w2) < b2DistanceSquared(input.p1, w1);
    const b2Vec2& nearer = secondFirst ? w2 : w1;
    const b2Vec2& farther = secondFirst ? w1 : w2;
    return CapsuleEndCircleRayCast(output, input, nearer, radius) || CapsuleEndCircleRayCast(output, input, farther, radius);
}

void SegmentAsPolygon2D(b2PolygonShape& polygon, const b2Vec2& w1, const b2Vec2& w2, float radius)
{
    // The fields are filled by hand because b2PolygonShape::Set needs at least three points. For
    // (0, 0) to (2, 0) the normals come out as (0, -1) and (0, 1).
    polygon.m_count = 2;
    polygon.m_radius = radius;
    polygon.m_vertices[0] = w1;
    polygon.m_vertices[1] = w2;
    polygon.m_centroid = 0.5f * (w1 + w2);
    b2Vec2 normal(w2.y - w1.y, -(w2.x - w1.x));
    if (normal.Length() >= kCapsuleEpsilon)
        normal.Normalize();
    polygon.m_normals[0] = normal;
    polygon.m_normals[1] = -normal;
}
