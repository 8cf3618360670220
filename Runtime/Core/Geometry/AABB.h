#pragma once
// Axis-aligned boxes, by centre and half size (AABB) and by corners
// (MinMaxAABB), and the routines that move and measure them.
#include <limits>
#include "Runtime/Core/Math/Vector3.h"

class Matrix4x4f;
struct Quaternionf;

struct AABB
{
    Vector3f m_Center;
    Vector3f m_Extent;

    // Centre and extent all zero.
    static const AABB zero;

    constexpr AABB() = default;
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }

    // centre ± extent with x changing fastest, then y, then z.
    void GetVertices(Vector3f out[8]) const;

    friend constexpr bool operator==(const AABB&, const AABB&) = default;
};

inline constexpr AABB AABB::zero = AABB();

struct MinMaxAABB
{
    Vector3f m_Min;
    Vector3f m_Max;

    // Empty: min +infinity, max -infinity, so that the first point encapsulated
    // becomes the whole box.
    constexpr MinMaxAABB()
        : m_Min(kInfinity, kInfinity, kInfinity), m_Max(-kInfinity, -kInfinity, -kInfinity) {}
    constexpr MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}

    void Encapsulate(const Vector3f& point);
    // The same box by centre and half size.
    AABB ToAABB() const { return AABB((m_Min + m_Max) * 0.5f, (m_Max - m_Min) * 0.5f); }

private:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
};

// centre' = M × (centre, 1); extent'_i = Σ_j abs(M(i, j)) × extent_j.
void TransformAABB(const AABB& aabb, const Matrix4x4f& matrix, AABB& out);
// By a rotation then a translation.
void TransformAABB(const AABB& aabb, const Vector3f& position, const Quaternionf& rotation, AABB& out);
// The inverse of the rotation-and-translation form.
void InverseTransformAABB(const AABB& aabb, const Vector3f& position, const Quaternionf& rotation, AABB& out);
// The tight box around the eight transformed corners (projective matrices too
// keep their rows 0-2 only; no divide).
void TransformAABBSlow(const AABB& aabb, const Matrix4x4f& matrix, AABB& out);
void TransformAABBSlow(const MinMaxAABB& aabb, const Matrix4x4f& matrix, MinMaxAABB& out);

// The box point closest to point and its squared distance; inside the box the
// point itself and 0.
void CalculateClosestPoint(const Vector3f& point, const AABB& aabb, Vector3f& outPoint, float& outSqrDistance);
float CalculateSqrDistance(const Vector3f& point, const AABB& aabb);

// No face of inner lies outside outer.
bool IsContainedInAABB(const AABB& inner, const AABB& outer);
