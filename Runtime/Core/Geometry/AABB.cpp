/*
 * Moves axis-aligned boxes through matrices and rotations and measures them against points and
 * each other. The fast transforms move the centre as a point and build the new extent from
 * absolute matrix entries, while the slow ones push all eight corners through the matrix and bound
 * the results. The closest-point query works on offsets from the box centre, and the plain
 * distance query reuses it and drops the point.
 */
#include "Runtime/Core/Geometry/AABB.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"

void AABB::GetVertices(Vector3f out[8]) const
{
    for (int i = 0; i < 8; ++i)
    {
        // Bits 0, 1 and 2 of i choose the sign on x, y and z: i = 5 is binary 101 and gives (+, -,
        // +).
        const Vector3f sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        out[i] = Vector3f(m_Center.x + sign.x * m_Extent.x, m_Center.y + sign.y * m_Extent.y, m_Center.z + sign.z * m_Extent.z);
    }
}

void MinMaxAABB::Encapsulate(const Vector3f& point)
{
    for (int i = 0; i < 3; ++i)
    {
        m_Min[i] = std::min(m_Min[i], point[i]);
        m_Max[i] = std::max(m_Max[i], point[i]);
    }
}

// extent'_i = Σ_j abs(R(i, j)) × extent_j over the upper 3x3 of a matrix.
template<class Matrix>
static Vector3f AbsTransformExtent(const Matrix& m, const Vector3f& extent)
{
    Vector3f out;
    // Absolute values let each box axis add its full reach whatever its direction: a row (0.6,
    // -0.8, 0) with extent (1, 2, 3) gives 0.6 + 1.6 = 2.2.
    for (int i = 0; i < 3; ++i)
        out[i] = std::fabs(m.Get(i, 0)) * extent.x + std::fabs(m.Get(i, 1)) * extent.y + std::fabs(m.Get(i, 2)) * extent.z;
    return out;
}

void TransformAABB(const AABB& aabb, const Matrix4x4f& matrix, AABB& out)
{
    // Computed before out is written, so out may be the same object as aabb.
    const Vector3f extent = AbsTransformExtent(matrix, aabb.m_Extent);
    out.m_Center = matrix.MultiplyPoint3(aabb.m_Center);
    out.m_Extent = extent;
}

void TransformAABB(const AABB& aabb, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f m;
    QuaternionToMatrix(rotation, m);
    const Vector3f extent = AbsTransformExtent(m, aabb.m_Extent);
    out.m_Center = m.MultiplyVector3(aabb.m_Center) + position;
    out.m_Extent = extent;
}

void InverseTransformAABB(const AABB& aabb, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f m;
    // The conjugate equals the inverse only for a unit quaternion, so rotation must be normalized.
    QuaternionToMatrix(Conjugate(rotation), m);
    const Vector3f extent = AbsTransformExtent(m, aabb.m_Extent);
    // The translation comes off first because the forward transform adds it last.
    out.m_Center = m.MultiplyVector3(aabb.m_Center - position);
    out.m_Extent = extent;
}

static MinMaxAABB TransformedCornerBounds(const AABB& aabb, const Matrix4x4f& matrix)
{
    Vector3f corners[8];
    aabb.GetVertices(corners);
    MinMaxAABB bounds;
    for (const Vector3f& corner : corners)
        bounds.Encapsulate(matrix.MultiplyPoint3(corner));
    return bounds;
}

void TransformAABBSlow(const AABB& aabb, const Matrix4x4f& matrix, AABB& out)
{
    out = TransformedCornerBounds(aabb, matrix).ToAABB();
}

void TransformAABBSlow(const MinMaxAABB& aabb, const Matrix4x4f& matrix, MinMaxAABB& out)
{
    out = TransformedCornerBounds(aabb.ToAABB(), matrix);
}

void CalculateClosestPoint(const Vector3f& point, const AABB& aabb, Vector3f& outPoint, float& outSqrDistance)
{
    Vector3f v = point - aabb.m_Center;
    float sqrDistance = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float extent = aabb.m_Extent[i];
        if (v[i] < -extent)
        {
            const float delta = v[i] + extent;
            sqrDistance += delta * delta;
            v[i] = -extent;
        }
        else if (v[i] > extent)
        {
            // With centre 1, extent 1 and point 4, v is 3, delta is 2, the sum grows by 4 and v is
            // clamped to 1.
            const float delta = v[i] - extent;
            sqrDistance += delta * delta;
            v[i] = extent;
        }
    }
    // At zero distance the point is returned as given, since adding the centre back to v could
    // round it.
    if (sqrDistance != 0.0f)
    {
        outPoint = aabb.m_Center + v;
        outSqrDistance = sqrDistance;
    }
    else
    {
        outPoint = point;
        outSqrDistance = 0.0f;
    }
}

float CalculateSqrDistance(const Vector3f& point, const AABB& aabb)
{
    Vector3f closest;
    float sqrDistance;
    CalculateClosestPoint(point, aabb, closest, sqrDistance);
    return sqrDistance;
}

bool IsContainedInAABB(const AABB& inner, const AABB& outer)
{
    const Vector3f innerMin = inner.GetMin(), innerMax = inner.GetMax();
    const Vector3f outerMin = outer.GetMin(), outerMax = outer.GetMax();
    for (int i = 0; i < 3; ++i)
    {
        if (innerMin[i] < outerMin[i] || innerMax[i] > outerMax[i])
            return false;
    }
    return true;
}
