/*
 * Decides whether boxes and spheres overlap. Box pairs are compared axis by axis and rejected at
 * the first separated axis. A sphere overlaps when its distance to the box is below its radius.
 * For a transformed box the scale class picks the path: either the sphere is carried into box
 * space, which needs one common scale, or separations are measured in world space along the box's
 * face normals.
 */
#include "Runtime/Core/Geometry/BoundsIntersection.h"
#include <algorithm>
#include <cmath>

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
    {
        // The negated comparison also rejects NaN input, since any ordered comparison with NaN is
        // false.
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) < a.m_Extent[i] + b.m_Extent[i]))
            return false;
    }
    return true;
}

bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
    {
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) <= a.m_Extent[i] + b.m_Extent[i]))
            return false;
    }
    return true;
}

bool IntersectMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b)
{
    for (int i = 0; i < 3; ++i)
    {
        if (a.m_Min[i] > b.m_Max[i] || a.m_Max[i] < b.m_Min[i])
            return false;
    }
    return true;
}

bool IntersectionMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB& out)
{
    // Leaving here keeps out unchanged, and past this point the larger min cannot exceed the
    // smaller max for well-formed boxes.
    if (!IntersectMinMaxAABB(a, b))
        return false;
    for (int i = 0; i < 3; ++i)
    {
        out.m_Min[i] = std::max(a.m_Min[i], b.m_Min[i]);
        out.m_Max[i] = std::min(a.m_Max[i], b.m_Max[i]);
    }
    return true;
}

bool IntersectAABBSphere(const AABB& aabb, const Vector4f& sphere)
{
    return CalculateSqrDistance(Vector3f(sphere.x, sphere.y, sphere.z), aabb) < sphere.w * sphere.w;
}

// v / |v|, or zero for a vector at most 1e-5 long (a collapsed axis measures
// nothing instead of poisoning the test with NaN).
static Vector3f NormalizeOrZero(const Vector3f& v, float& outLength)
{
    outLength = Magnitude(v);
    return outLength > 1e-5f ? v / outLength : Vector3f();
}

// No scale or uniform scale: the sphere goes into the box's space.
static bool IntersectSphereUniformlyScaled(const AABB& aabb, const Matrix4x4f& m, MatrixScaleClass scaleKind, const Vector4f& sphere)
{
    // The length of the x axis stands for all three, which holds only when the scale is uniform.
    const float inverseScale = scaleKind == kMatrixUniformScale ? 1.0f / Magnitude(m.GetAxisX()) : 1.0f;
    const float inverseScaleSqr = inverseScale * inverseScale;
    const Vector3f offset = Vector3f(sphere.x, sphere.y, sphere.z) - m.GetPosition();
    // An axis of length s brings in s twice, once from the offset and once from the dot product,
    // hence the inverse square: at scale 2 an offset of 4 gives 8 / 4 = 2 in box space.
    const Vector3f local(inverseScaleSqr * Dot(offset, m.GetAxisX()), inverseScaleSqr * Dot(offset, m.GetAxisY()),
        inverseScaleSqr * Dot(offset, m.GetAxisZ()));
    const float radius = sphere.w * inverseScale;
    return CalculateSqrDistance(local, aabb) < radius * radius;
}

// Non-uniform scale: the distances from the box centre are measured along the
// box's face normals. Orthogonal axes give the exact box-to-point distance; on
// skewed axes only the largest separation counts.
static bool IntersectSphereNonUniformlyScaled(const AABB& aabb, const Matrix4x4f& m, const Vector4f& sphere)
{
    const Vector3f sphereCenter(sphere.x, sphere.y, sphere.z);
    const float sqrRadius = sphere.w * sphere.w;
    const Vector3f d = sphereCenter - m.MultiplyPoint3(aabb.m_Center);
    if (SqrMagnitude(d) < sqrRadius)
        return true;

    const Vector3f columns[3] = { m.GetAxisX(), m.GetAxisY(), m.GetAxisZ() };
    Vector3f axes[3];
    float lengths[3];
    for (int i = 0; i < 3; ++i)
        axes[i] = NormalizeOrZero(columns[i], lengths[i]);

    const float skew = std::max(std::fabs(Dot(axes[0], axes[1])), std::max(std::fabs(Dot(axes[1], axes[2])), std::fabs(Dot(axes[2], axes[0]))));
    const bool skewed = skew > 1e-4f;
    // Edges of a skewed box are not perpendicular to its faces, so projecting on them would not
    // give the distance to a face.
    if (skewed)
    {
        // The face normals: the columns of the transposed inverse basis.
        Matrix4x4f basis;
        basis.SetBasis(axes[0], axes[1], axes[2]);
        Matrix4x4f inverse;
        InvertAffineMatrix4x4(basis, inverse);
        inverse.Transpose();
        float unused;
        axes[0] = NormalizeOrZero(inverse.GetAxisX(), unused);
        axes[1] = NormalizeOrZero(inverse.GetAxisY(), unused);
        axes[2] = NormalizeOrZero(inverse.GetAxisZ(), unused);
    }

    float separation[3];
    for (int i = 0; i < 3; ++i)
    {
        // The other two edges lie in the face and add nothing along its normal, so the half size
        // is this edge's projection alone. For orthogonal axes that is simply its scaled length.
        const float halfSize = skewed ? aabb.m_Extent[i] * Dot(columns[i], axes[i]) : aabb.m_Extent[i] * lengths[i];
        separation[i] = std::max(std::fabs(Dot(d, axes[i])) - std::fabs(halfSize), 0.0f);
    }
    // Summing squares needs perpendicular normals. On skewed ones the sum could exceed the true
    // distance and miss an overlap, which the largest single separation cannot do.
    if (skewed)
        return std::max(separation[0], std::max(separation[1], separation[2])) < sphere.w;
    return separation[0] * separation[0] + separation[1] * separation[1] + separation[2] * separation[2] < sqrRadius;
}

bool IntersectAABBSphereTransformed(const AABB& aabb, const Matrix4x4f& matrix, MatrixScaleClass scaleKind, const Vector4f& sphere)
{
    if ((scaleKind & kMatrixNonUniformScale) == 0)
        return IntersectSphereUniformlyScaled(aabb, matrix, scaleKind, sphere);
    return IntersectSphereNonUniformlyScaled(aabb, matrix, sphere);
}
