/*
 * Finds where rays and segments meet planes, lines and triangles by solving for the parameter t
 * along the ray or first segment. Each test first rejects a near-zero divisor with
 * kParallelEpsilon, then divides and checks the range. The functions share just the two constants
 * and keep no state, so they can be called in any order.
 */
#include "Runtime/Core/Geometry/Ray.h"
#include <cmath>

// Determinants at most this large count as zero (parallel or flat).
static const float kParallelEpsilon = 1e-6f;
static const float kSegmentParameterTolerance = 1e-5f;

bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& outT)
{
    // Neither vector is normalized here, so a very short direction also counts as parallel.
    const float d = Dot(plane.normal, ray.direction);
    if (std::fabs(d) <= kParallelEpsilon)
        return false;
    // outT is written before the sign test, so a crossing behind the origin changes it although
    // the result is false.
    outT = (-Dot(plane.normal, ray.origin) - plane.distance) / d;
    return outT > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& outPoint)
{
    const Vector3f ab = b - a;
    const float d = Dot(plane.normal, ab);
    if (std::fabs(d) <= kParallelEpsilon)
        return false;
    const float t = (-Dot(plane.normal, a) - plane.distance) / d;
    if (t < 0.0f || t > 1.0f)
        return false;
    outPoint = a + ab * t;
    return true;
}

bool IntersectLineSegment2D(const Vector2f& p0, const Vector2f& p1, const Vector2f& q0, const Vector2f& q1, Vector2f& outPoint)
{
    const Vector2f d1 = p1 - p0;
    const Vector2f d2 = q1 - q0;
    const float denominator = d1.x * d2.y - d1.y * d2.x;
    if (std::fabs(denominator) <= kParallelEpsilon)
        return false;
    // With p0-p1 from (0, 0) to (1, 0) and q0-q1 from (0.5, 1) to (0.5, 2), the denominator is 1
    // and t is 0.5.
    const float t = ((q0.x - p0.x) * d2.y - d2.x * (q0.y - p0.y)) / denominator;
    if (t < -kSegmentParameterTolerance || t > 1.0f + kSegmentParameterTolerance)
        return false;
    outPoint = p0 + d1 * t;
    return true;
}

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float& outT)
{
    const Vector3f e1 = b - a;
    const Vector3f e2 = c - a;
    const Vector3f p = Cross(ray.direction, e2);
    const float det = Dot(e1, p);
    if (std::fabs(det) < kParallelEpsilon)
        return false;
    const Vector3f s = ray.origin - a;
    // Dividing by the signed det makes u and v come out the same for both facings.
    const float u = Dot(s, p) / det;
    if (u < 0.0f || u > 1.0f)
        return false;
    const Vector3f q = Cross(s, e1);
    const float v = Dot(ray.direction, q) / det;
    // u and v weigh b and c; a sum above 1 lies beyond the edge b-c.
    if (v < 0.0f || u + v > 1.0f)
        return false;
    const float t = Dot(e2, q) / det;
    if (t < 0.0f)
        return false;
    outT = t;
    return true;
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return 0.5f * Magnitude(Cross(b - a, c - a));
}
