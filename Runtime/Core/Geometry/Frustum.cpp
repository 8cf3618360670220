/*
 * Recovers the eight corners of a frustum from a matrix, cuts a depth range out of them and finds
 * a sphere from four of them. Corners 0 to 3 form the face at clip z -1 and 4 to 7 the face at +1
 * in the same order, and the split relies on that pairing. The sphere comes from a pair of corners
 * where that suffices, otherwise from the general four-point solve. Pyramid points are built
 * separately, straight from a transform's axes.
 */
#include "Runtime/Core/Geometry/Frustum.h"
#include <cmath>
#include "Runtime/Core/Math/Matrix4x4.h"

// Clip-space x and y of the four corners of a frustum face, in corner order.
static const float kCornerSigns[4][2] = { { -1.0f, -1.0f }, { 1.0f, -1.0f }, { 1.0f, 1.0f }, { -1.0f, 1.0f } };

void GetFrustumCorners(const Matrix4x4f& m, Vector3f out[kFrustumCornerCount])
{
    for (int i = 0; i < kFrustumCornerCount; ++i)
    {
        const float x = kCornerSigns[i % 4][0];
        const float y = kCornerSigns[i % 4][1];
        const float z = i < 4 ? -1.0f : 1.0f;
        // This is the fourth component of m × (x, y, z, 1), so m must map clip space to the wanted
        // space, as an inverse projection does.
        const float w = m.Get(3, 3) + x * m.Get(3, 0) + y * m.Get(3, 1) + z * m.Get(3, 2);
        if (std::fabs(w) > 1e-7f)
        {
            for (int row = 0; row < 3; ++row)
                out[i][row] = (m.Get(row, 3) + x * m.Get(row, 0) + y * m.Get(row, 1) + z * m.Get(row, 2)) / w;
        }
        else
        {
            // A w this near 0 has no usable finite corner, so the origin is written instead of a
            // huge or undefined quotient.
            out[i] = Vector3f(0.0f, 0.0f, 0.0f);
        }
    }
}

void SplitFrustumCorners(const Vector3f corners[kFrustumCornerCount], Vector3f out[kFrustumCornerCount], float nearFraction, float farFraction)
{
    // Every output reads its near and far source before out may overwrite it.
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f nearCorner = corners[i];
        const Vector3f edge = corners[4 + i] - nearCorner;
        // Fractions run from 0 at the near face to 1 at the far one: with depths 1 and 11,
        // fractions 0.2 and 0.5 give 3 and 6.
        out[i] = nearCorner + edge * nearFraction;
        out[4 + i] = nearCorner + edge * farFraction;
    }
}

// A sphere through the ends of one diagonal that also holds both given points;
// false when it does not.
static bool TryDiagonalSphere(const Vector3f& a, const Vector3f& b, const Vector3f& other0, const Vector3f& other1,
    Vector3f& outCenter, float& outSqrRadius)
{
    const Vector3f center = (a + b) * 0.5f;
    const float sqrRadius = SqrMagnitude(a - center);
    if (SqrMagnitude(other0 - center) > sqrRadius || SqrMagnitude(other1 - center) > sqrRadius)
        return false;
    outCenter = center;
    outSqrRadius = sqrRadius;
    return true;
}

void CalculateBoundingSphere(const Vector3f corners[kFrustumCornerCount], Vector3f& outCenter, float& outRadius)
{
    const Vector3f& a = corners[0];
    const Vector3f& b = corners[3];
    const Vector3f& c = corners[5];
    const Vector3f& d = corners[7];
    float sqrRadius;
    // A sphere with two points as its diameter is the smallest that holds both, so if it also
    // covers the other two, no smaller sphere holds all four. The second pair is tried only when
    // the first fails.
    if (TryDiagonalSphere(c, d, a, b, outCenter, sqrRadius) || TryDiagonalSphere(a, b, c, d, outCenter, sqrRadius))
    {
        outRadius = std::sqrt(sqrRadius);
        return;
    }
    const Vector3f points[4] = { a, b, c, d };
    CalculateCircumsphere(points, outCenter, outRadius);
}

// Determinant of a 4x4 matrix of doubles given by rows.
static double Determinant4x4(const double m[4][4])
{
    // The s terms are 2x2 minors of rows 0 and 1, the c terms those of rows 2 and 3. The sum pairs
    // minors of complementary columns, such as s0 (columns 0, 1) with c5 (columns 2, 3).
    const double s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    const double s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
    const double s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3];
    const double s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
    const double s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3];
    const double s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
    const double c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];
    const double c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2];
    const double c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
    const double c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2];
    const double c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
    const double c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3];
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

void CalculateCircumsphere(const Vector3f points[4], Vector3f& outCenter, float& outRadius)
{
    // Columns per row k: x, y, z, r = |p_k|², 1. Each determinant picks four
    // of them. The whole computation stays in double: the terms of far-away
    // points cancel heavily.
    enum { X, Y, Z, R, One };
    double values[4][5];
    for (int k = 0; k < 4; ++k)
    {
        const double x = points[k].x, y = points[k].y, z = points[k].z;
        values[k][X] = x;
        values[k][Y] = y;
        values[k][Z] = z;
        values[k][R] = x * x + y * y + z * z;
        values[k][One] = 1.0;
    }
    auto determinant = [&values](int c0, int c1, int c2, int c3) {
        double m[4][4];
        for (int k = 0; k < 4; ++k)
        {
            m[k][0] = values[k][c0];
            m[k][1] = values[k][c1];
            m[k][2] = values[k][c2];
            m[k][3] = values[k][c3];
        }
        return Determinant4x4(m);
    };
    // Each point satisfies |p|² = 2 centre·p + k, where k = radius² - |centre|². Cramer's rule
    // solves the four equations by putting R in the column of the unknown. The points must not
    // share a plane, since a is then 0.
    const double a = determinant(X, Y, Z, One);
    const double dx = determinant(R, Y, Z, One);
    const double dy = determinant(X, R, Z, One);
    const double dz = determinant(X, Y, R, One);
    // Having R first rather than last takes three column swaps and flips the sign, so k = -c / a,
    // which is why the root below subtracts c / a.
    const double c = determinant(R, X, Y, Z);
    const double centerX = dx * 0.5 / a, centerY = dy * 0.5 / a, centerZ = dz * 0.5 / a;
    outCenter = Vector3f(static_cast<float>(centerX), static_cast<float>(centerY), static_cast<float>(centerZ));
    outRadius = static_cast<float>(std::sqrt(centerX * centerX + centerY * centerY + centerZ * centerZ - c / a));
}

void CalculatePyramidPoints(const Matrix4x4f& matrix, float range, float cotangent, Vector3f out[5])
{
    const Vector3f apex = matrix.GetPosition();
    // Half the base width for unit axes: range 10 with cotangent 2 gives 5. The cotangent must not
    // be 0.
    const float h = range / cotangent;
    const Vector3f x = matrix.GetAxisX() * h;
    const Vector3f y = matrix.GetAxisY() * h;
    const Vector3f z = matrix.GetAxisZ() * range;
    out[0] = apex;
    // The base corners go round in order, so neighbours from 1 to 4 share an edge, as do 4 and 1.
    out[1] = apex - x - y + z;
    out[2] = apex + x - y + z;
    out[3] = apex + x + y + z;
    out[4] = apex - x + y + z;
}
