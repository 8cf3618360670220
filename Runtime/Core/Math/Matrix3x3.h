#pragma once

#include "Runtime/Core/Math/Vector3.h"

class Matrix4x4f;

// 3x3 float matrix, column-major: element (row r, column c) at index r + 3c.
// Vectors are columns multiplied on the right (M * v).
class Matrix3x3f
{
public:
    float m_Data[9];

    static const Matrix3x3f identity;
    static const Matrix3x3f zero;

    // Default construction gives the zero matrix.
    constexpr Matrix3x3f() : m_Data{} {}
    constexpr Matrix3x3f(const Vector3f& column0, const Vector3f& column1, const Vector3f& column2)
        : m_Data{column0.x, column0.y, column0.z, column1.x, column1.y, column1.z, column2.x, column2.y, column2.z} {}
    // The upper-left 3x3 of m.
    explicit Matrix3x3f(const Matrix4x4f& m);

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 3]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }

    Vector3f GetColumn(int column) const { return Vector3f(m_Data[column * 3], m_Data[column * 3 + 1], m_Data[column * 3 + 2]); }

    Vector3f MultiplyVector3(const Vector3f& v) const;

    Matrix3x3f& SetIdentity();
    Matrix3x3f& Transpose();
    // Inverts in place through the general 4x4 inverse; on failure the matrix
    // becomes zero and false is returned.
    bool Invert();
    // Inverse transpose (the normal matrix); false as Invert.
    bool InvertTranspose();

    // this = this * other
    Matrix3x3f& operator*=(const Matrix3x3f& other);

    // Rotation by angle (radians) about the unit axis.
    Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);
    // Shortest rotation taking the unit vector from onto the unit vector to.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);
};

inline constexpr Matrix3x3f Matrix3x3f::identity(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f));
inline constexpr Matrix3x3f Matrix3x3f::zero;

// Rotation whose columns are right, up and forward, forward along view and up
// in the plane of view and up. Fails (false) when view is shorter than 1e-5 or
// parallel to up, writing the identity; when the basis is not orthonormal it
// fails and leaves out untouched.
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& out);
