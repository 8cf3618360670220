/*
 * Builds, inverts and multiplies 3x3 matrices, chiefly as rotations. Inversion borrows the 4x4
 * code by widening and narrowing again, while the rotation builders compute their columns directly
 * from the input vectors. The Set functions overwrite the object and return it so that calls can
 * be chained; inversion and LookRotationToMatrix report success as a bool instead.
 */
#include "Runtime/Core/Math/Matrix3x3.h"

#include <utility>

#include "Runtime/Core/Math/Matrix4x4.h"

Matrix3x3f::Matrix3x3f(const Matrix4x4f& m)
    : Matrix3x3f(m.GetAxisX(), m.GetAxisY(), m.GetAxisZ())
{
}

Vector3f Matrix3x3f::MultiplyVector3(const Vector3f& v) const
{
    return Vector3f(
        m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
}

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    *this = identity;
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    std::swap(Get(0, 1), Get(1, 0));
    std::swap(Get(0, 2), Get(2, 0));
    std::swap(Get(1, 2), Get(2, 1));
    return *this;
}

bool Matrix3x3f::Invert()
{
    Matrix4x4f widened(*this);
    // Source and destination may be the same object because InvertMatrix4x4 copies its input
    // before it writes the result.
    const bool success = InvertMatrix4x4(widened, widened);
    *this = Matrix3x3f(widened);
    return success;
}

bool Matrix3x3f::InvertTranspose()
{
    const bool success = Invert();
    Transpose();
    return success;
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& other)
{
    // The product is built aside because the old elements are still needed while it is formed, and
    // other may be this same matrix.
    Matrix3x3f product;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            product.Get(row, column) = Get(row, 0) * other.Get(0, column) + Get(row, 1) * other.Get(1, column) + Get(row, 2) * other.Get(2, column);
    *this = product;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& axis, float angle)
{
    // With axis +Y and a quarter turn, s = 1, c = 0 and t = 1, so the third column is (1, 0, 0)
    // and +Z goes to +X.
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    const float t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;

    *this = Matrix3x3f(
        Vector3f(c + t * x * x, t * x * y + s * z, t * x * z - s * y),
        Vector3f(t * x * y - s * z, c + t * y * y, t * y * z + s * x),
        Vector3f(t * x * z + s * y, t * y * z - s * x, c + t * z * z));
    return *this;
}

Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    // The dot product decides between the three cases; in double so that the
    // thresholds 1 -+ 1e-6 are meaningful.
    const double e = static_cast<double>(from.x) * to.x + static_cast<double>(from.y) * to.y + static_cast<double>(from.z) * to.z;

    // Nearly equal vectors give a cross product close to zero, and the general case below divides
    // by its squared length.
    if (e > 1.0 - 1e-6)
        return SetIdentity();

    if (e < -1.0 + 1e-6)
    {
        // Opposite vectors: turn 180 degrees about any axis perpendicular to from.
        Vector3f left(0.0f, from.z, -from.y);
        // Here from lies almost along X, which makes the first choice too short to normalize.
        if (from.y * from.y + from.z * from.z < 1e-6f)
            left = Vector3f(-from.z, 0.0f, from.x);
        left = Normalize(left);
        const Vector3f up = Cross(left, from);

        // This keeps up and negates from and left. For from = (1, 0, 0), left is (0, 0, 1) and up
        // is (0, 1, 0), giving the diagonal -1, 1, -1.
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                Get(row, column) = up[row] * up[column] - from[row] * from[column] - left[row] * left[column];
        return *this;
    }

    const float ef = static_cast<float>(e);
    const Vector3f v = Cross(from, to);
    // For unit vectors h equals 1 / (1 + e). Turning X onto Y has e = 0, v = (0, 0, 1) and h = 1,
    // so the first column becomes (0, 1, 0).
    const float h = (1.0f - ef) / Dot(v, v);
    const float hvx = h * v.x, hvz = h * v.z;
    const float hvxy = hvx * v.y, hvxz = hvx * v.z, hvyz = hvz * v.y;

    *this = Matrix3x3f(
        Vector3f(ef + hvx * v.x, hvxy + v.z, hvxz - v.y),
        Vector3f(hvxy - v.z, ef + h * v.y * v.y, hvyz + v.x),
        Vector3f(hvxz + v.y, hvyz - v.x, ef + hvz * v.z));
    return *this;
}

bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& out)
{
    const float viewLength = Magnitude(view);
    if (viewLength < 1e-5f)
    {
        out.SetIdentity();
        return false;
    }
    const Vector3f z = view / viewLength;

    Vector3f x = Cross(up, z);
    const float xLength = Magnitude(x);
    if (xLength < 1e-5f)
    {
        out.SetIdentity();
        return false;
    }
    x /= xLength;

    const Vector3f y = Cross(z, x);
    // If the length of x overflowed to infinity, dividing by it made x zero and y with it, which
    // this test catches.
    if (std::fabs(SqrMagnitude(y) - 1.0f) > 1e-6f)
        return false;

    out = Matrix3x3f(x, y, z);
    return true;
}
